#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "format/AddressBook.h"
#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;
class TextField;

// The address book: a list of people and firms sorted by name, narrowed while a name is typed
// into the search field, and the seven fields of the chosen address. Add empties the fields for
// a new address and, once one is typed, stores it; Change replaces the chosen address by the
// fields, Delete removes it, Print prints the whole list.
// Tab and Shift+Tab go from field to field, Up and Down (PgUp, PgDn) choose in the list, a
// click chooses a row or a field; OK and Escape close the window.
//
// The window works on its own copy of the addresses and tells the owner of each change with
// the address before and after it, which is what an undo of address changes needs to keep.
class AddressBookWindow : public Frame {
public:
    using Address = AddressBook::Address;
    struct Change {
        enum class Kind { Add, Change, Delete };
        Kind kind;
        Address before;  // empty for Add
        Address after;   // empty for Delete
    };
    using ChangeListener =
        std::function<void(const Change& change, const std::vector<Address>& all)>;

    static constexpr int16_t visibleRows = 16;
    // The field that has the focus: 0 the search, 1 to 7 the address fields.
    static constexpr int16_t fieldCount = 8;

    explicit AddressBookWindow(std::vector<Address> addresses);
    ~AddressBookWindow() override;

    void setChangeListener(ChangeListener listener) { changed = std::move(listener); }
    // Told the text of the list to print, UTF-8.
    void setPrintListener(std::function<void(const std::string&)> listener) {
        printer = std::move(listener);
    }
    // Told after every change of what the window shows, so that the owner redraws it.
    void setRepaintListener(std::function<void()> listener) { redraw = std::move(listener); }

    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState* state) override;
    void actionPerformed() override;

    // The operations of the buttons.
    void addAddress();
    void changeAddress();
    void deleteAddress();
    void print();
    // The printed list, UTF-8.
    std::string listText() const;

    void select(int16_t match);
    void focusField(int16_t field);
    const std::vector<Address>& getAddresses() const { return addresses; }
    // Indexes into getAddresses of the addresses the search lets through, in list order.
    const std::vector<std::size_t>& getMatches() const { return matches; }
    int16_t getSelected() const { return selected; }
    int16_t getFocusedField() const { return focused; }
    // The text of a field as the screen shows it (code page bytes).
    std::string fieldText(int16_t field) const;
    // Whether a field's text (code page bytes) is kept whole in the data file: its UTF-8
    // fits a field of the address book. A field longer than the box scrolls within it.
    static bool keptWhole(const std::string& text);
    Button* findButton(int16_t slot) const;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

private:
    int16_t takeKey(uint16_t key);
    // The address the seven fields hold, UTF-8.
    Address fromFields() const;
    void fillFields(const Address& a);
    // The matches of the search text; keeps the choice on `keep` (an address index) when it
    // is among them.
    void search(std::ptrdiff_t keep = -1);
    void showList();
    void tell(Change::Kind kind, const Address& before, const Address& after);
    void refresh();

    String name;
    std::vector<Address> addresses;
    std::vector<std::size_t> matches;
    int16_t selected = -1;
    int16_t top = 0;
    int16_t focused = 0;
    // Whether the next character typed replaces the focused field's text (FieldKeys).
    bool fresh = true;
    bool escapePending = false;
    bool handlingKey = false;
    bool refreshPending = false;
    ChangeListener changed;
    std::function<void(const std::string&)> printer;
    std::function<void()> redraw;

    std::unique_ptr<Label> searchLabel;
    std::array<std::unique_ptr<TextField>, fieldCount> fields;
    std::array<std::unique_ptr<Label>, fieldCount> labels;
    std::array<std::unique_ptr<Label>, visibleRows> rows;
    std::vector<std::unique_ptr<Button>> buttons;
    std::unique_ptr<Panel> panel;
};
