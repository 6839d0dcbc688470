#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "format/EntrySearch.h"
#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class ListBox;
class NavigateSheet;
class Panel;
class TextField;

// The search dialog: a piece of the description, an amount or a range of amounts and a range
// of dates (EntrySearch says how each is read), over one sheet or all four. Search (its
// button, or Enter in a field) lists the matching entries with their sheet, date, amount and
// text; Enter or a double click on a result, or OK, closes the dialog with that result chosen;
// Cancel (Escape) closes it without. Tab and Shift+Tab go round the fields and the list.
class SearchDialog : public Frame {
public:
    // A sheet that can be searched, with the name the dialog shows for it.
    struct Sheet {
        std::string name;
        NavigateSheet* sheet = nullptr;
    };
    // What was typed, kept from one search to the next. `scope` is the searched sheet's index,
    // -1 for all of them.
    struct Fields {
        std::string text;
        std::string amount;
        std::string dateFrom;
        std::string dateTo;
        int16_t scope = -1;
    };

    // The characters each field takes; a text longer than its box scrolls within it. The text
    // takes what a field holds; the amount a range of the two longest amounts a sheet holds
    // with blanks around the dots ("-9999999.99 .. -9999999.99"), a date the longest form of
    // one.
    static constexpr int16_t kTextCells = String::maxLength;
    static constexpr int16_t kAmountCells = 26;
    static constexpr int16_t kDateCells = 10;

    // `repaintRequest` asks for the whole screen to be drawn again, which the dialog needs
    // after a search has filled its list outside of an event of its own.
    SearchDialog(std::vector<Sheet> sheets, const Fields& start, int codePage,
                 std::function<void()> repaintRequest);
    ~SearchDialog() override;

    // Reads the fields and lists what they find; false (with the problem shown) when a field
    // cannot be read.
    bool runSearch();
    // The entries of the sheets in scope that `search` finds, sheet by sheet in the order of
    // `sheets`, each in index order.
    static std::vector<EntrySearch::Hit> findIn(const EntrySearch& search,
                                                const std::vector<Sheet>& sheets, int16_t scope);
    // A menu item's text without the key written after it ("Cashbook" of "Cashbook   F5").
    static std::string plainLabel(const char* menuText);
    // A result as the list shows it.
    static std::string resultLine(const Sheet& sheet, int32_t index);

    // After the dialog closed: whether a result was chosen, and which.
    bool isChosen() const { return chosen; }
    EntrySearch::Hit getChosen() const { return chosenHit; }
    // The fields as last read, and the search they made (valid once hasSearched).
    const Fields& getFields() const { return fields; }
    const EntrySearch& getSearch() const { return search; }
    bool hasSearched() const { return searched; }
    const std::vector<EntrySearch::Hit>& getHits() const { return hits; }

    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState* state) override;
    String getActionCommand() override { return String(); }
    String getName() override { return String(); }

    TextField* getTextField() const { return textField.get(); }
    TextField* getAmountField() const { return amountField.get(); }
    TextField* getDateFromField() const { return fromField.get(); }
    TextField* getDateToField() const { return toField.get(); }
    ListBox* getList() const { return list.get(); }
    Button* getSearchButton() const { return searchButton.get(); }
    Button* getScopeButton() const { return scopeButton.get(); }
    Button* getOkButton() const { return okButton.get(); }
    Button* getCancelButton() const { return cancelButton.get(); }
    Label* getStatusLabel() const { return statusLabel.get(); }

private:
    // The fields and the list, in the order Tab goes round them.
    std::array<Component*, 5> focusOrder() const;
    int16_t focusedIndex() const;
    void focusOn(int16_t index);
    void readFields();
    void showScope();
    void choose();
    std::string scopeName() const;
    // The field with the focus and the number of characters it may hold, or null.
    TextField* focusedField(int16_t& cells) const;

    std::vector<Sheet> sheets;
    int codePage;
    std::function<void()> repaintRequest;
    Fields fields;
    EntrySearch search;
    bool searched = false;
    std::vector<EntrySearch::Hit> hits;
    bool chosen = false;
    EntrySearch::Hit chosenHit;

    std::unique_ptr<Label> textLabel;
    std::unique_ptr<Label> amountLabel;
    std::unique_ptr<Label> datesLabel;
    std::unique_ptr<Label> dashLabel;
    std::unique_ptr<Label> statusLabel;
    std::unique_ptr<TextField> textField;
    std::unique_ptr<TextField> amountField;
    std::unique_ptr<TextField> fromField;
    std::unique_ptr<TextField> toField;
    std::unique_ptr<Button> searchButton;
    std::unique_ptr<Button> scopeButton;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<ListBox> list;
    std::unique_ptr<Panel> panel;
};
