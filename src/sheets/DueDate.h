#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "format/DueDateEntry.h"
#include "sheets/NavigateSheet.h"

// The sheet of payments due: due date, booking date, signed amount, the running total in
// due-date order and a text. Rows are ordered by the due date; nothing compares the due dates
// with today.
class DueDate : public NavigateSheet {
public:
    DueDate();
    ~DueDate() override;

    void pasteEntry(const Entry* entry) override;
    void deleteCurrentEntry() override;
    std::unique_ptr<Entry> copyCurrentEntry() override;
    // The payments in the cashbook's report style with this sheet's own columns.
    std::string reportText() override;
    int16_t save(std::ostream& out) override;
    void showFrom(int16_t index) override;
    void restoreRow() override;
    void backupRow() override;
    int16_t read(std::istream& in) override;
    int16_t freeMemory() override;
    void saveExtensions(ExtensionRecord& record) override;
    void readExtensions(const ExtensionRecord& record) override;

    static constexpr int16_t columns = 5;

protected:
    std::unique_ptr<Entry> entryFromRow(int16_t row, const Entry* shown,
                                        InputRefusal& refused) override;
    void fillRow(int16_t row, const Entry& entry) override;
    void showAmountCells(const Entry& entry) override;
    bool stepsOverBalanceAlways() const override { return false; }
    int32_t sortKey(const Entry& entry) const override;
    const char* className() const override { return "DueDate"; }
};
