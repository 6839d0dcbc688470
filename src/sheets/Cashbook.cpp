/*
 * Runs the cash book on a grid and supplies the row mapping and report of cash entries as static
 * functions that take any sheet. cashEntryFromRow reads an edited row and compares it with the
 * texts of the entry shown before; fillCashRow puts an entry into the grid. Both get their texts
 * from cashTexts, so the two directions agree. The object's own methods mostly pass its grid,
 * entries and layout on to these functions or to NavigateSheet. An expense is stored as a negative
 * amount and shown without its sign.
 */
#include "sheets/Cashbook.h"

#include <cstdlib>
#include <iostream>
#include <new>

#include "format/SheetKinds.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "sheets/ReportText.h"
#include "sheets/TypedRow.h"
#include "toolkit/SpreadSheet.h"

// Column n of the grid takes its header from place n here and its width from place n of
// columnWidths. The column numbers in the constructor and in the row mapping follow the same
// order, so all of them must change together.
const int16_t Cashbook::headerSlots[Cashbook::columns] = {
    TextSlot::kDateColumn,    TextSlot::kCodeColumn,    TextSlot::kIncomeColumn,
    TextSlot::kExpenseColumn, TextSlot::kBalanceColumn, TextSlot::kTextColumn};
const int16_t Cashbook::columnWidths[Cashbook::columns] = {85, 55, 85, 85, 100, 221};

Cashbook::Cashbook() {
    sheetId = SheetKinds::info(SheetKind::Cash).id;
    version = SheetKinds::version;
    columnCount = columns;
    balanceColumn = 4;
    keyColumn = 0;
    amountColumns = (1U << 2) | (1U << 3);  // income, expense
    runningBalance = 0.0;
    editing = 0;
    if (!setColumnTypes({0, 1, 1, 1, 1, 2})) {
        std::cerr << "Cashbook::Cashbok(): Error! Not enough memory to continue." << std::endl;
        // Without column types no grid is set up, so the methods that use the grid test it first.
        return;
    }
    setUpGrid(headerSlots, columnWidths);
}

Cashbook::~Cashbook() {
    // The qualified call bypasses Cashbook::freeMemory; the entries are dropped by the next call,
    // with or without a grid.
    if (grid) NavigateSheet::freeMemory();
    destroyEntries();
}

// ---------------------------------------------------------------------------------------------
// Row mapping

void Cashbook::cashTexts(const NavigateSheet& sheet, const Entry& entry, String* texts) {
    texts[0] = entry.getDate().toShortText();
    const CashEntry* cash = dynamic_cast<const CashEntry*>(&entry);
    // Code 0 stands for no code and shows as an empty cell; an entry that is not a CashEntry is
    // treated the same.
    const int code = cash ? cash->getCode() : 0;
    texts[1] = code != 0 ? String(std::to_string(code).c_str()) : String("");
    const double amount = entry.getAmount();
    // An amount of 0 shows under income here, but under expense in showCashAmounts and cashReport,
    // which test for more than 0.
    texts[2] = amount >= 0.0 ? floatToText(amount, 9) : String("");
    texts[3] = amount >= 0.0 ? String("") : floatToText(-amount, 9);
    texts[4] = String("");
    texts[5] = sheet.shownText(entry.getDescription());
}

// The caller gets a new entry only when the date, the code and the amount were all accepted, and
// `shown` is not changed. Null without a filled `refused` means that memory ran out.
std::unique_ptr<CashEntry> Cashbook::cashEntryFromRow(const NavigateSheet& sheet, SpreadSheet& g,
                                                      int16_t row, const Entry* shown,
                                                      InputRefusal& refused) {
    std::unique_ptr<CashEntry> entry(new (std::nothrow) CashEntry());
    if (!entry) return nullptr;
    String typed[columns];
    g.getRowTexts(row, typed);
    String before[columns];
    if (shown) cashTexts(sheet, *shown, before);
    TypedRow cells(typed, shown ? before : nullptr, headerSlots, refused);
    const CashEntry* cash = dynamic_cast<const CashEntry*>(shown);
    Date date;
    long code = 0;
    double amount = 0.0;
    // A row with an income and an expense both typed is refused: which one was meant?
    if (!cells.date(0, shown ? shown->getDate() : Date(), date) ||
        !cells.wholeNumber(1, 255, cash ? cash->getCode() : 0, code) ||
        !cells.inOrOut(2, 3, TypedRow::Both::refused, shown ? shown->getAmount() : 0.0, amount)) {
        return nullptr;
    }
    entry->setDate(date);
    // The code fits into one byte because wholeNumber was given 255 as its limit.
    entry->setCode(static_cast<uint8_t>(code));
    entry->setAmount(amount);
    entry->setDescription(sheet.storedText(typed[5], shown ? &shown->getDescription() : nullptr));
    return entry;
}

void Cashbook::fillCashRow(const NavigateSheet& sheet, SpreadSheet& g, int16_t row,
                           const Entry& entry) {
    String texts[columns];
    cashTexts(sheet, entry, texts);
    for (int16_t c = 0; c < columns; ++c) {
        // cashTexts leaves text 4 empty, and writing it would wipe the running balance from the
        // row.
        if (c != 4) g.setValueAt(row, c, texts[c]);
    }
}

void Cashbook::showCashAmounts(SpreadSheet& g, int16_t row, const Entry& entry) {
    const double x = entry.getAmount();
    if (x > 0.0) {
        g.setValueAt(row, 2, floatToText(x, 9));
    } else {
        g.setValueAt(row, 3, floatToText(-x, 9));
        g.setValueAt(row, 2, String(""));
    }
}

// The given entry is left as it is, and the caller owns the result. Null, when memory runs out, is
// passed on by pasteEntry as it stands.
std::unique_ptr<Entry> Cashbook::toCashEntry(const Entry& entry) {
    if (entry.isA(String("CashEntry"))) return entry.clone();
    // The cash records hold cash entries only: an entry of another kind (a due date) keeps its
    // booking date, amount and text and gets no code.
    std::unique_ptr<CashEntry> cash(new (std::nothrow) CashEntry());
    if (!cash) return nullptr;
    cash->setDate(entry.getDate());
    cash->setAmount(entry.getAmount());
    cash->setDescription(entry.getDescription());
    cash->setCode(0);
    return cash;
}

std::unique_ptr<Entry> Cashbook::entryFromRow(int16_t row, const Entry* shown,
                                              InputRefusal& refused) {
    if (!grid) return nullptr;
    return cashEntryFromRow(*this, *grid, row, shown, refused);
}

void Cashbook::fillRow(int16_t row, const Entry& entry) {
    if (grid) fillCashRow(*this, *grid, row, entry);
}

// ---------------------------------------------------------------------------------------------
// Editing

void Cashbook::showFrom(int16_t index) {
    showFromWithBalances(index);
}

void Cashbook::backupRow() {
    backupRowCommon();
}

void Cashbook::restoreRow() {
    restoreRowCommon();
}

void Cashbook::showAmountCells(const Entry& entry) {
    if (grid) showCashAmounts(*grid, currentRow, entry);
}

void Cashbook::pasteEntry(const Entry* entry) {
    if (!entry) return;
    pasteConverted(toCashEntry(*entry));
}

void Cashbook::deleteCurrentEntry() {
    deleteCurrentEntryCommon(columns);
}

std::unique_ptr<Entry> Cashbook::copyCurrentEntry() {
    return copyCurrentEntryCommon();
}

// ---------------------------------------------------------------------------------------------
// Report

std::string Cashbook::cashReport(const NavigateSheet& sheet,
                                 const std::vector<std::unique_ptr<Entry>>& list, bool withCodes) {
    // The blanks in the literals fix the layout: nine characters of amount and a blank on either
    // side fill the eleven dashes of the rule. A change to a number's width must be matched in the
    // blanks and in both rule lines.
    std::string text;
    text += "|   ";
    text += languageText(TextSlot::kDateColumn);
    text += "   | ";
    text += languageText(TextSlot::kCodeColumn);
    text += " | ";
    text += languageText(TextSlot::kIncomeColumn);
    text += " | ";
    text += languageText(TextSlot::kExpenseColumn);
    text += " |  ";
    text += languageText(TextSlot::kBalanceColumn);
    text += "  |      ";
    text += languageText(TextSlot::kTextColumn);
    text += "       |\n";
    text += "+----------+------+-----------+-----------+-----------+------------------------\n";
    // Amounts of 100 and -30 end with income 100, expense -30 and running 70; the expense total is
    // negated only when printed, giving 30.
    double running = 0.0, income = 0.0, expense = 0.0;
    for (const auto& e : list) {
        const double amount = e->getAmount();
        (amount > 0.0 ? income : expense) += amount;
        text += "|";
        text += e->getDate().toReportText().data();
        text += " | ";
        // Without codes the pointer stays null and every row takes the blank branch.
        const CashEntry* cash = withCodes ? dynamic_cast<const CashEntry*>(e.get()) : nullptr;
        if (cash && cash->getCode() != 0) {
            text += intToText(cash->getCode(), 4).data();
            text += " | ";
        } else {
            // Five blanks stand for the four-character number and the blank before its bar,
            // keeping the bars in line.
            text += "     | ";
        }
        if (amount > 0.0) {
            text += floatToText(amount, 9).data();
            text += " |           | ";
        } else {
            text += "          | ";
            text += floatToText(-amount, 9).data();
            text += " | ";
        }
        running += amount;
        text += floatToText(running, 9).data();
        text += " | ";
        text += sheet.shownText(e->getDescription()).data();
        text += "\n";
    }
    // The totals of the two columns and the balance they leave.
    text += "+----------+------+-----------+-----------+-----------+------------------------\n";
    text += "|" + ReportText::totalLabel(10) + "|      | ";
    text += floatToText(income, 9).data();
    text += " | ";
    text += floatToText(-expense, 9).data();
    text += " | ";
    text += floatToText(running, 9).data();
    text += " |\n";
    return text;
}

std::string Cashbook::reportText() {
    // The codes, as the sheet shows them.
    return cashReport(*this, entries, true);
}

// ---------------------------------------------------------------------------------------------
// Data file

int16_t Cashbook::save(std::ostream& out) {
    return saveRecord(out,
                      "Cashbook::save(): Error! mismatch in bytesize and saved amount. Values are: "
                      "bytesize=");
}

int16_t Cashbook::freeMemory() {
    return freeGridAndEntries();
}

// The header slots and widths are the ones the constructor uses, since the grid's columns must
// match the row mapping after a load too.
int16_t Cashbook::read(std::istream& in) {
    SheetRecord::Messages messages;
    messages.notFound = "Cashbook::read(): Did not find any work sheet to load!\n";
    messages.version = "Cashbok::read(): Error! Mismatch in version number.\n";
    messages.count = "Cashbook::read(): Unable to read entry size\n";
    messages.byteCount =
        "Cashbook::read(): Error! mismatch in bytesize and read amount. Values are: bytesize=";
    messages.outOfMemory = "Cashbook::read(): Out of memory!\n";
    return readGridRecord(in, headerSlots, columnWidths, SheetKinds::info(SheetKind::Cash),
                          messages);
}
