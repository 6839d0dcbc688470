#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Date.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class ListBox;
class Panel;
class TextField;

// The due entries that fall due within the next days or are overdue, one line each (due
// date, amount, text), with Pay for the chosen one (its button, or Enter in the list; a double
// click on a line only chooses it, and a double click on Pay pays once), and the balances the
// cashbook and the bank account will have on a day to come with the payments due up to it (typed
// into the date field; Enter or the button shows them). OK (Escape) closes it. Tab goes between the
// list and the date field.
class RemindersWindow : public Frame {
public:
    struct Line {
        int16_t index;  // the entry's place in the due-date sheet
        std::string text;
    };
    // The lines of what is due now; called again after each Pay.
    using Lines = std::function<std::vector<Line>()>;
    // Pays the entry of that index; answers whether the window stays open (it closes when the
    // payment needs another dialog first).
    using Pay = std::function<bool(int16_t index)>;
    // The text of the balances on the day.
    using Projection = std::function<std::string(const Date& day)>;

    RemindersWindow(Lines lines, Pay pay, Projection projection, const Date& projectOn,
                    std::function<void()> repaintRequest);
    ~RemindersWindow() override;

    // The lines afresh; false when nothing is due any more.
    bool refresh();
    // Pays the chosen line's entry.
    void payChosen();
    // Reads the date field and shows the balances on it; false (with the problem shown) when
    // the field holds no date.
    bool showProjection();
    // The header over the lines.
    static std::string headerLine();
    // A line as the list shows it: due date, amount, text.
    static std::string lineText(const Date& due, double amount, const std::string& text);

    int16_t keyTyped(uint16_t key) override;
    String getActionCommand() override { return String(); }
    String getName() override { return String(); }

    ListBox* getList() const { return list.get(); }
    TextField* getDateField() const { return dateField.get(); }
    Label* getProjectionLabel() const { return projectionLabel.get(); }
    Button* getPayButton() const { return payButton.get(); }
    const std::vector<Line>& getLines() const { return shown; }

private:
    Lines lines;
    Pay pay;
    Projection projection;
    std::function<void()> repaintRequest;
    std::vector<Line> shown;

    std::unique_ptr<ListBox> list;
    std::unique_ptr<Label> dateLabel;
    std::unique_ptr<Label> projectionLabel;
    std::unique_ptr<TextField> dateField;
    std::unique_ptr<Button> payButton;
    std::unique_ptr<Button> projectButton;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Panel> panel;
};
