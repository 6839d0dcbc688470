#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "format/CashEntry.h"
#include "sheets/NavigateSheet.h"

class SpreadSheet;

// The cash book: one grid row per cash movement with its date, an optional code, the income
// or the expense, the running cash balance and a text. The credit card sheet shares its
// columns, row mapping and report layout through the static helpers below.
class Cashbook : public NavigateSheet {
public:
    Cashbook();
    ~Cashbook() override;

    void pasteEntry(const Entry* entry) override;
    void deleteCurrentEntry() override;
    std::unique_ptr<Entry> copyCurrentEntry() override;
    std::string reportText() override;
    int16_t save(std::ostream& out) override;
    void showFrom(int16_t index) override;
    void restoreRow() override;
    void backupRow() override;
    int16_t read(std::istream& in) override;
    int16_t freeMemory() override;
    // The code names the file keeps.
    void readExtensions(const ExtensionRecord& record) override { readCodeNames(record); }

    // Column layout shared with the credit card sheet.
    static constexpr int16_t columns = 6;
    static constexpr int16_t incomeColumn = 2;
    static constexpr int16_t expenseColumn = 3;
    static const int16_t headerSlots[columns];
    static const int16_t columnWidths[columns];

    // A cash entry from the cells of a grid row: date, code (0 to 255), income, expense
    // (which wins over an income typed in the same row) and text. `shown`: the entry the row
    // showed before it was edited, or null; a cell still showing its text keeps the stored
    // value. A cell without a valid value fills `refused` and gives no entry. `sheet` is the
    // sheet of the entries, whose page the text is kept in.
    static std::unique_ptr<CashEntry> cashEntryFromRow(const NavigateSheet& sheet,
                                                       SpreadSheet& grid, int16_t row,
                                                       const Entry* shown, InputRefusal& refused);
    // The six texts a row of `sheet` shows for an entry (the balance cell empty).
    static void cashTexts(const NavigateSheet& sheet, const Entry& entry, String* texts);
    // Fills a grid row from an entry; the balance cell is left to the caller.
    static void fillCashRow(const NavigateSheet& sheet, SpreadSheet& grid, int16_t row,
                            const Entry& entry);
    // The amount cells right after a commit: a positive amount under income (the expense cell
    // keeps what was typed), anything else under expense with the income cell emptied.
    static void showCashAmounts(SpreadSheet& grid, int16_t row, const Entry& entry);
    // The entry a paste stores: a copy of a cash entry, or a cash entry with the date, amount
    // and text of any other kind and code 0.
    static std::unique_ptr<Entry> toCashEntry(const Entry& entry);
    // The printable list of cash entries; `withCodes` fills the code column.
    static std::string cashReport(const NavigateSheet& sheet,
                                  const std::vector<std::unique_ptr<Entry>>& entries,
                                  bool withCodes);

protected:
    std::unique_ptr<Entry> entryFromRow(int16_t row, const Entry* shown,
                                        InputRefusal& refused) override;
    void fillRow(int16_t row, const Entry& entry) override;
    void showAmountCells(const Entry& entry) override;
    // Income and expense are one amount: completing fills them only when neither was typed.
    int16_t completionGroup(int16_t column) const override {
        return NavigateSheet::completionGroup(column == expenseColumn ? incomeColumn : column);
    }
    const char* className() const override { return "Cashbook"; }
    int16_t codeColumn() const override { return 1; }
};
