#include "sheets/DueDate.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#include "format/SheetKinds.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "toolkit/SpreadSheet.h"

namespace {

const int16_t headerSlots[DueDate::columns] = {169, 168, 76, 77, 148};
const int16_t columnWidths[DueDate::columns] = {100, 110, 100, 105, 239};

// A header label centred in a report column of `width` characters (kept whole when longer).
std::string centred(const char* label, size_t width) {
    const size_t length = std::strlen(label);
    if (length >= width) return label;
    const size_t left = (width - length) / 2;
    return std::string(left, ' ') + label + std::string(width - length - left, ' ');
}

}  // namespace

DueDate::DueDate() {
    sheetId = SheetKinds::info(SheetKind::Due).id;
    version = SheetKinds::version;
    columnCount = columns;
    balanceColumn = 3;
    keyColumn = 0;
    amountColumns = 1U << 2;  // amount
    editing = 0;
    if (!setColumnTypes({0, 0, 1, 1, 2})) {
        std::cerr << "DueDate::DueDate(): Error! Not enough memory to continue." << std::endl;
        return;
    }
    setUpGrid(headerSlots, columnWidths);
}

DueDate::~DueDate() {
    if (grid) NavigateSheet::freeMemory();
    destroyEntries();
}

int32_t DueDate::sortKey(const Entry& entry) const {
    // Payments are ordered by the day they fall due.
    const DueDateEntry* due = dynamic_cast<const DueDateEntry*>(&entry);
    return dateKey(due ? due->getDueDate() : entry.getDate(), entry);
}

// ---------------------------------------------------------------------------------------------
// Row mapping

std::unique_ptr<Entry> DueDate::entryFromRow(int16_t row) {
    if (!grid) return nullptr;
    std::unique_ptr<DueDateEntry> entry(new (std::nothrow) DueDateEntry());
    if (!entry) return nullptr;
    entry->setDueDate(grid->getCellText(row, 0));
    entry->setDate(grid->getCellText(row, 1));
    entry->setAmount(std::strtod(grid->getCellText(row, 2).data(), nullptr));
    entry->setDescription(grid->getCellText(row, 4));
    return entry;
}

void DueDate::fillRow(int16_t row, const Entry& entry) {
    if (!grid) return;
    const DueDateEntry* due = dynamic_cast<const DueDateEntry*>(&entry);
    grid->setValueAt(row, 0, (due ? due->getDueDate() : entry.getDate()).toShortText());
    grid->setValueAt(row, 1, entry.getDate().toShortText());
    grid->setValueAt(row, 2, floatToText(entry.getAmount(), 9));
    grid->setValueAt(row, 4, entry.getDescription());
}

void DueDate::showAmountCells(const Entry& entry) {
    if (grid) grid->setValueAt(currentRow, 2, floatToText(entry.getAmount(), 9));
}

void DueDate::showFrom(int16_t index) {
    showFromWithBalances(index);
}

void DueDate::backupRow() {
    backupRowCommon();
}

void DueDate::restoreRow() {
    restoreRowCommon();
}

void DueDate::pasteEntry(const Entry* entry) {
    if (!entry) return;
    std::unique_ptr<DueDateEntry> due(new (std::nothrow) DueDateEntry());
    if (!due) return;
    due->setDate(entry->getDate());
    due->setAmount(entry->getAmount());
    due->setDescription(entry->getDescription());
    const DueDateEntry* from =
        entry->isA(String("DueDateEntry")) ? dynamic_cast<const DueDateEntry*>(entry) : nullptr;
    due->setDueDate(from ? from->getDueDate() : entry->getDate());
    pasteConverted(std::move(due));
}

void DueDate::deleteCurrentEntry() {
    deleteCurrentEntryCommon(columns);
}

std::unique_ptr<Entry> DueDate::copyCurrentEntry() {
    return copyCurrentEntryCommon();
}

// ---------------------------------------------------------------------------------------------
// Report

std::string DueDate::reportText() {
    std::string text;
    text += "|" + centred(languageText(169), 10);
    text += "|" + centred(languageText(168), 10);
    text += "|" + centred(languageText(76), 11);
    text += "|" + centred(languageText(77), 11);
    text += "|      ";
    text += languageText(148);
    text += "       |\n";
    text += "+----------+----------+-----------+-----------+------------------------\n";
    double running = 0.0;
    for (const auto& e : entries) {
        const DueDateEntry* due = dynamic_cast<const DueDateEntry*>(e.get());
        text += "|";
        text += (due ? due->getDueDate() : e->getDate()).toReportText().data();
        text += " |";
        text += e->getDate().toReportText().data();
        text += " | ";
        text += floatToText(e->getAmount(), 9).data();
        text += " | ";
        running += e->getAmount();
        text += floatToText(running, 9).data();
        text += " | ";
        text += e->getDescription().data();
        text += "\n";
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Data file

int16_t DueDate::save(std::ostream& out) {
    return saveRecord(out, "");
}

int16_t DueDate::freeMemory() {
    return freeGridAndEntries();
}

int16_t DueDate::read(std::istream& in) {
    // A missing or unreadable record is only reported by the record search itself.
    SheetRecord::Messages messages;
    return readGridRecord(in, headerSlots, columnWidths, SheetKinds::info(SheetKind::Due).makeEntry,
                          messages);
}
