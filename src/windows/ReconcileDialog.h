#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Date.h"
#include "toolkit/Frame.h"

class BankAccount;
class Button;
class Label;
class Panel;
class TextField;

// Checking the bank account against a statement: the statement's closing date and balance are
// typed in; the dialog shows the total of the cleared entries booked up to that date and the
// difference to the balance (Enter or Tab shows them afresh). OK marks those entries reconciled
// and closes when the two agree; when they do not, the difference stays shown and nothing is
// marked. Cancel (Escape) closes it.
class ReconcileDialog : public Frame {
public:
    ReconcileDialog(BankAccount& sheet, const Date& closing, std::function<void()> reconciled,
                    std::function<void()> repaintRequest);
    ~ReconcileDialog() override;

    // Reads the fields and shows the cleared total and the difference; false (with the
    // problem shown) when a field does not read.
    bool showFigures();
    // OK: the entries marked when the figures agree (the window closes then).
    bool reconcile();

    int16_t keyTyped(uint16_t key) override;
    void actionPerformed() override;
    String getActionCommand() override { return String(); }
    String getName() override { return String(); }

    TextField* getDateField() const { return dateField.get(); }
    TextField* getBalanceField() const { return balanceField.get(); }
    Label* getFiguresLabel() const { return figuresLabel.get(); }

private:
    bool readFields(Date& closing, double& balance);

    BankAccount& sheet;
    std::function<void()> reconciled;
    std::function<void()> repaintRequest;
    bool figuresPending = false;

    std::unique_ptr<Label> statementLabel;
    std::unique_ptr<Label> figuresLabel;
    std::unique_ptr<TextField> dateField;
    std::unique_ptr<TextField> balanceField;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<Panel> panel;
};
