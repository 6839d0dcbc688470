#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "sheets/NavigateSheet.h"

// The sheet of a credit card account: the cashbook's columns, entries, row mapping and record
// layout under its own sheet ID. Like the due dates it lets the cursor rest on the balance
// while no row is edited.
class CreditCard : public NavigateSheet {
public:
    CreditCard();
    ~CreditCard() override;

    void pasteEntry(const Entry* entry) override;
    void deleteCurrentEntry() override;
    std::unique_ptr<Entry> copyCurrentEntry() override;
    // The card's bookings in the cashbook's report layout, with their codes.
    std::string reportText() override;
    int16_t save(std::ostream& out) override;
    void showFrom(int16_t index) override;
    void restoreRow() override;
    void backupRow() override;
    int16_t read(std::istream& in) override;
    int16_t freeMemory() override;
    // The code names the file keeps.
    void readExtensions(const ExtensionRecord& record) override { readCodeNames(record); }

protected:
    std::unique_ptr<Entry> entryFromRow(int16_t row, const Entry* shown,
                                        InputRefusal& refused) override;
    void fillRow(int16_t row, const Entry& entry) override;
    void showAmountCells(const Entry& entry) override;
    // Income and expense are one amount: completing fills them only when neither was typed.
    int16_t completionGroup(int16_t column) const override;
    bool stepsOverBalanceAlways() const override { return false; }
    const char* className() const override { return "CreditCard"; }
    int16_t codeColumn() const override { return 1; }
};
