#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "format/RepeatRule.h"
#include "foundation/Date.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;
class TextField;

// The dialog of one due entry: whether and how often it repeats (every N days, weeks, months
// or years, or once), until when (empty: no end), the sheet a Pay books it into, and whether
// that booking is dated on the due date rather than today. OK (Enter) hands the rule on and
// closes; a field that does not read says so and keeps the dialog; Cancel (Escape) closes it.
// Tab goes between the two fields.
class DueRuleDialog : public Frame {
public:
    // `dueDate` is the entry's due date (the day a monthly rule keeps); `title` its text.
    DueRuleDialog(const std::string& title, const Date& dueDate, const RepeatRule& start,
                  std::function<void(const RepeatRule&)> accepted,
                  std::function<void()> repaintRequest);
    ~DueRuleDialog() override;

    // Reads the fields into a rule; false (with the problem shown) when one does not read.
    bool readRule(RepeatRule& rule);
    // The name the dialog shows for a unit ("once" for none), from its language text.
    static std::string unitLabel(RepeatRule::Unit unit);
    // The name of a sheet to pay into ("?" while none is chosen).
    static std::string payIntoLabel(RepeatRule::PayInto into);

    int16_t keyTyped(uint16_t key) override;
    void actionPerformed() override;
    String getActionCommand() override { return String(); }
    String getName() override { return String(); }

    TextField* getEveryField() const { return everyField.get(); }
    TextField* getUntilField() const { return untilField.get(); }
    Button* getUnitButton() const { return unitButton.get(); }
    Button* getPayButton() const { return payButton.get(); }
    Button* getDueDateButton() const { return dueDateButton.get(); }
    Label* getStatusLabel() const { return statusLabel.get(); }

private:
    void showChoices();
    void accept();

    Date dueDate;
    RepeatRule rule;
    bool acceptPending = false;
    std::function<void(const RepeatRule&)> accepted;
    std::function<void()> repaintRequest;

    std::unique_ptr<Label> everyLabel;
    std::unique_ptr<Label> untilLabel;
    std::unique_ptr<Label> payLabel;
    std::unique_ptr<Label> statusLabel;
    std::unique_ptr<TextField> everyField;
    std::unique_ptr<TextField> untilField;
    std::unique_ptr<Button> unitButton;
    std::unique_ptr<Button> payButton;
    std::unique_ptr<Button> dueDateButton;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<Panel> panel;
};
