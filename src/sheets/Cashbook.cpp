#include "sheets/Cashbook.h"

#include <cstdlib>
#include <iostream>
#include <new>

#include "format/SheetKinds.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "toolkit/SpreadSheet.h"

const int16_t Cashbook::headerSlots[Cashbook::columns] = {80, 12, 137, 83, 77, 148};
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
        return;
    }
    setUpGrid(headerSlots, columnWidths);
}

Cashbook::~Cashbook() {
    if (grid) NavigateSheet::freeMemory();
    destroyEntries();
}

// ---------------------------------------------------------------------------------------------
// Row mapping

std::unique_ptr<CashEntry> Cashbook::cashEntryFromRow(SpreadSheet& g, int16_t row) {
    std::unique_ptr<CashEntry> entry(new (std::nothrow) CashEntry());
    if (!entry) return nullptr;
    entry->setDate(g.getCellText(row, 0));
    entry->setCode(static_cast<uint8_t>(std::atol(g.getCellText(row, 1).data()) & 0xFF));
    double amount = std::strtod(g.getCellText(row, 2).data(), nullptr);
    const double expense = std::strtod(g.getCellText(row, 3).data(), nullptr);
    if (expense != 0.0) amount = -expense;
    entry->setAmount(amount);
    entry->setDescription(g.getCellText(row, 5));
    return entry;
}

void Cashbook::fillCashRow(SpreadSheet& g, int16_t row, const Entry& entry) {
    g.setValueAt(row, 0, entry.getDate().toShortText());
    const CashEntry* cash = dynamic_cast<const CashEntry*>(&entry);
    const int code = cash ? cash->getCode() : 0;
    g.setValueAt(row, 1, code != 0 ? String(std::to_string(code).c_str()) : String(""));
    const double amount = entry.getAmount();
    if (amount >= 0.0) {
        g.setValueAt(row, 2, floatToText(amount, 9));
        g.setValueAt(row, 3, String(""));
    } else {
        g.setValueAt(row, 3, floatToText(-amount, 9));
        g.setValueAt(row, 2, String(""));
    }
    g.setValueAt(row, 5, entry.getDescription());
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

std::unique_ptr<Entry> Cashbook::entryFromRow(int16_t row) {
    if (!grid) return nullptr;
    return cashEntryFromRow(*grid, row);
}

void Cashbook::fillRow(int16_t row, const Entry& entry) {
    if (grid) fillCashRow(*grid, row, entry);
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

std::string Cashbook::cashReport(const std::vector<std::unique_ptr<Entry>>& list, bool withCodes) {
    std::string text;
    text += "|   ";
    text += languageText(80);
    text += "   | ";
    text += languageText(12);
    text += " | ";
    text += languageText(137);
    text += " | ";
    text += languageText(83);
    text += " |  ";
    text += languageText(77);
    text += "  |      ";
    text += languageText(148);
    text += "       |\n";
    text += "+----------+------+-----------+-----------+-----------+------------------------\n";
    double running = 0.0;
    for (const auto& e : list) {
        const double amount = e->getAmount();
        text += "|";
        text += e->getDate().toReportText().data();
        text += " | ";
        const CashEntry* cash = withCodes ? dynamic_cast<const CashEntry*>(e.get()) : nullptr;
        if (cash && cash->getCode() != 0) {
            text += intToText(cash->getCode(), 4).data();
            text += " | ";
        } else {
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
        text += e->getDescription().data();
        text += "\n";
    }
    return text;
}

std::string Cashbook::reportText() {
    return cashReport(entries, false);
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

int16_t Cashbook::read(std::istream& in) {
    SheetRecord::Messages messages;
    messages.notFound = "Cashbook::read(): Did not find any work sheet to load!\n";
    messages.version = "Cashbok::read(): Error! Mismatch in version number.\n";
    messages.count = "Cashbook::read(): Unable to read entry size\n";
    messages.byteCount =
        "Cashbook::read(): Error! mismatch in bytesize and read amount. Values are: bytesize=";
    messages.outOfMemory = "Cashbook::read(): Out of memory!\n";
    return readGridRecord(in, headerSlots, columnWidths,
                          SheetKinds::info(SheetKind::Cash).makeEntry, messages);
}
