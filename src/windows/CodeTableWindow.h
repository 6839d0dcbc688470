#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "format/CodeNames.h"
#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;
class TextField;

// The code table: the named codes of the cashbook and the credit card by number, and the
// fields of the chosen one (its number, its name, whether it books income or expense). Add
// names the code in the fields (or renames it) and empties them for the next one, Delete
// takes the chosen code's name away,
// Print prints the table. Tab goes from field to field, Up and Down (PgUp, PgDn) or a click
// choose in the list, Enter in a field adds; the kind key or a click on the kind button
// switches income and expense; OK and Escape close the window.
//
// The window works on its own copy of the names and tells the owner the whole table after
// each change.
class CodeTableWindow : public Frame {
public:
    using ChangeListener = std::function<void(const CodeNames& names)>;
    static constexpr int16_t visibleRows = 14;
    // The fields: 0 the code's number, 1 its name.
    static constexpr int16_t fieldCount = 2;

    explicit CodeTableWindow(const CodeNames& names);
    ~CodeTableWindow() override;

    void setChangeListener(ChangeListener listener) { changed = std::move(listener); }
    // Told the text of the table to print, UTF-8.
    void setPrintListener(std::function<void(const std::string&)> listener) {
        printer = std::move(listener);
    }
    void setRepaintListener(std::function<void()> listener) { redraw = std::move(listener); }

    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState* state) override;
    void actionPerformed() override;

    // The operations of the buttons.
    void addCode();
    void deleteCode();
    void switchKind();
    void print();
    // The printed table, UTF-8.
    std::string tableText() const;

    void select(int16_t row);
    void focusField(int16_t field);
    const CodeNames& getNames() const { return names; }
    int16_t getSelected() const { return selected; }
    CodeNames::Kind getKind() const { return kind; }
    // The text of a field as the screen shows it (code page bytes).
    std::string fieldText(int16_t field) const;
    // Whether a name (code page bytes) is kept whole in the data file. The name field takes
    // no more, with a notice; a name longer than the box scrolls within it.
    static bool nameKept(const std::string& text);
    // The text of the notice line under the buttons (empty when all is well).
    std::string noticeText() const;
    Button* findButton(int16_t slot) const;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

private:
    int16_t takeKey(uint16_t key);
    void showList();
    void showKind();
    void fillFields(int code);
    void refresh();

    String name;
    CodeNames names;
    std::vector<CodeNames::Code> listed;
    int16_t selected = -1;
    int16_t top = 0;
    int16_t focused = 0;
    // Whether the next character typed replaces the focused field's text (FieldKeys).
    bool fresh = true;
    CodeNames::Kind kind = CodeNames::Kind::Expense;
    bool escapePending = false;
    bool handlingKey = false;
    bool refreshPending = false;
    ChangeListener changed;
    std::function<void(const std::string&)> printer;
    std::function<void()> redraw;

    std::array<std::unique_ptr<TextField>, fieldCount> fields;
    std::array<std::unique_ptr<Label>, fieldCount + 1> labels;
    std::array<std::unique_ptr<Label>, visibleRows> rows;
    std::unique_ptr<Label> notice;
    std::unique_ptr<Button> kindButton;
    std::vector<std::unique_ptr<Button>> buttons;
    std::unique_ptr<Panel> panel;
};
