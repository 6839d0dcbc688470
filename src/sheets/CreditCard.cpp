/*
 * Runs a credit card account as a sheet of cash entries, borrowing the column layout, row
 * conversion and report from Cashbook's static functions. Loading, saving, cursor work and row
 * backup come from NavigateSheet. What this class adds is its own sheet ID, its messages and the
 * object whose grid and entries the borrowed functions work on. A change to Cashbook's columns or
 * row mapping therefore changes this sheet as well.
 */
#include "sheets/CreditCard.h"

#include <iostream>
#include <new>

#include "format/CashEntry.h"
#include "format/SheetKinds.h"
#include "sheets/Cashbook.h"
#include "toolkit/SpreadSheet.h"

CreditCard::CreditCard() {
    sheetId = SheetKinds::info(SheetKind::Card).id;
    version = SheetKinds::version;
    columnCount = Cashbook::columns;
    // These column numbers refer to Cashbook::headerSlots and must follow any change of order
    // there.
    balanceColumn = 4;
    keyColumn = 0;
    amountColumns = (1U << 2) | (1U << 3);  // income, expense
    runningBalance = 0.0;
    editing = 0;
    if (!setColumnTypes({0, 1, 1, 1, 1, 2})) {
        std::cerr << "CreditCard::CreditCard(): Error! Not enough memory to continue." << std::endl;
        // Leaves the sheet without a grid, which is why the row methods test it.
        return;
    }
    setUpGrid(Cashbook::headerSlots, Cashbook::columnWidths);
}

CreditCard::~CreditCard() {
    if (grid) NavigateSheet::freeMemory();
    destroyEntries();
}

std::unique_ptr<Entry> CreditCard::entryFromRow(int16_t row, const Entry* shown,
                                                InputRefusal& refused) {
    if (!grid) return nullptr;
    // Passing *this makes the description go through this sheet's storedText.
    return Cashbook::cashEntryFromRow(*this, *grid, row, shown, refused);
}

void CreditCard::fillRow(int16_t row, const Entry& entry) {
    if (grid) Cashbook::fillCashRow(*this, *grid, row, entry);
}

void CreditCard::showAmountCells(const Entry& entry) {
    if (grid) Cashbook::showCashAmounts(*grid, currentRow, entry);
}

void CreditCard::showFrom(int16_t index) {
    showFromWithBalances(index);
}

void CreditCard::backupRow() {
    backupRowCommon();
}

void CreditCard::restoreRow() {
    restoreRowCommon();
}

void CreditCard::pasteEntry(const Entry* entry) {
    if (!entry) return;
    // The pasted entry is converted into a new one, so the source stays untouched.
    pasteConverted(Cashbook::toCashEntry(*entry));
}

void CreditCard::deleteCurrentEntry() {
    deleteCurrentEntryCommon(Cashbook::columns);
}

std::unique_ptr<Entry> CreditCard::copyCurrentEntry() {
    return copyCurrentEntryCommon();
}

std::string CreditCard::reportText() {
    return Cashbook::cashReport(*this, entries, true);
}

int16_t CreditCard::save(std::ostream& out) {
    return saveRecord(out,
                      "CreditCard::save(): Error! mismatch in bytesize and saved amount. Values "
                      "are: bytesize=");
}

int16_t CreditCard::freeMemory() {
    return freeGridAndEntries();
}

int16_t CreditCard::read(std::istream& in) {
    SheetRecord::Messages messages;
    messages.notFound = "CreditCard::read(): Did not find any work sheet to load!\n";
    messages.version = "CreditCard::read(): Error! Mismatch in version number.\n";
    messages.count = "CreditCard::read(): Unable to read entry size\n";
    messages.byteCount =
        "CreditCard::read(): Error! mismatch in bytesize and read amount. Values are: bytesize=";
    messages.outOfMemory = "CreditCard::read(): Out of memory!\n";
    return readGridRecord(in, Cashbook::headerSlots, Cashbook::columnWidths,
                          SheetKinds::info(SheetKind::Card), messages);
}

// Column 3 is looked up as column 2, so the expense shares the group of the income; other columns
// are passed on unchanged.
int16_t CreditCard::completionGroup(int16_t column) const {
    return NavigateSheet::completionGroup(column == Cashbook::expenseColumn ? Cashbook::incomeColumn
                                                                            : column);
}
