/*
 * Shows payments with the day each falls due, orders them by that day and keeps a running total of
 * their amounts. Texts typed in a grid row become a new entry in entryFromRow, and dueTexts turns
 * an entry back into row texts, which also serve as the comparison when an edited row is read. An
 * entry of another type is still accepted, its plain date then standing in for the due date.
 * Repeat rules travel through edits and pastes, and go to the data file in the extension record
 * beside the sheet's own record.
 */
#include "sheets/DueDate.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <typeinfo>

#include "format/EntryMarks.h"
#include "format/SheetKinds.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "sheets/ReportText.h"
#include "sheets/TypedRow.h"
#include "toolkit/SpreadSheet.h"

namespace {

// The position in these arrays is the column number used all through the code: 0 due date, 1
// booked on, 2 amount, 3 running total, 4 text. A change of order has to be made in the column
// types, dueTexts, entryFromRow and fillRow too.
const int16_t headerSlots[DueDate::columns] = {TextSlot::kDueDateColumn, TextSlot::kBookedOnColumn,
                                               TextSlot::kAmountColumn, TextSlot::kBalanceColumn,
                                               TextSlot::kTextColumn};
const int16_t columnWidths[DueDate::columns] = {100, 110, 100, 105, 239};

using ReportText::centred;

}  // namespace

DueDate::DueDate() {
    sheetId = SheetKinds::info(SheetKind::Due).id;
    version = SheetKinds::version;
    columnCount = columns;
    balanceColumn = 3;
    keyColumn = 0;
    // One bit per column: 1U << 2 marks column 2 only. Column 3 has the same column type but is
    // left out, as its figure is worked out rather than typed.
    amountColumns = 1U << 2;  // amount
    editing = 0;
    // On failure the grid is not set up; the row methods below test grid before they use it.
    if (!setColumnTypes({0, 0, 1, 1, 2})) {
        std::cerr << "DueDate::DueDate(): Error! Not enough memory to continue." << std::endl;
        return;
    }
    setUpGrid(headerSlots, columnWidths);
}

DueDate::~DueDate() {
    // The base version is named outright, so the override in this class is not what runs here. The
    // entries are destroyed whether or not there was a grid.
    if (grid) NavigateSheet::freeMemory();
    destroyEntries();
}

int32_t DueDate::sortKey(const Entry& entry) const {
    // Payments are ordered by the day they fall due.
    // Its own entries are told by their type first: a sheet's worth of casts costs more than
    // the rest of working out the keys.
    const DueDateEntry* due = typeid(entry) == typeid(DueDateEntry)
                                  ? static_cast<const DueDateEntry*>(&entry)
                                  : dynamic_cast<const DueDateEntry*>(&entry);
    // Entries of types derived from DueDateEntry fail the typeid test but still pass the cast; for
    // other types due is null and the entry's own date is the key.
    return dateKey(due ? due->getDueDate() : entry.getDate(), entry);
}

// ---------------------------------------------------------------------------------------------
// Row mapping

namespace {

// The five texts a row shows for an entry (the running total empty).
void dueTexts(const NavigateSheet& sheet, const Entry& entry, String* texts) {
    const DueDateEntry* due = dynamic_cast<const DueDateEntry*>(&entry);
    texts[0] = (due ? due->getDueDate() : entry.getDate()).toShortText();
    texts[1] = entry.getDate().toShortText();
    texts[2] = floatToText(entry.getAmount(), 9);
    texts[3] = String("");
    texts[4] = sheet.shownText(entry.getDescription());
}

}  // namespace

std::unique_ptr<Entry> DueDate::entryFromRow(int16_t row, const Entry* shown,
                                             InputRefusal& refused) {
    // Null also comes back without a grid or without memory, and refused has not been touched by
    // then.
    if (!grid) return nullptr;
    std::unique_ptr<DueDateEntry> entry(new (std::nothrow) DueDateEntry());
    if (!entry) return nullptr;
    String typed[columns];
    grid->getRowTexts(row, typed);
    String before[columns];
    if (shown) dueTexts(*this, *shown, before);
    // For a new row shown is null, so there are no earlier texts to compare with and the defaults
    // below are an empty Date and 0.0.
    TypedRow cells(typed, shown ? before : nullptr, headerSlots, refused);
    const DueDateEntry* due = dynamic_cast<const DueDateEntry*>(shown);
    Date dueDate;
    Date booked;
    double amount = 0.0;
    // The cells are read from left to right and the first one refused ends the reading, so nothing
    // is set on the entry unless all three were accepted.
    if (!cells.date(0, due ? due->getDueDate() : (shown ? shown->getDate() : Date()), dueDate) ||
        !cells.date(1, shown ? shown->getDate() : Date(), booked) ||
        !cells.amount(2, true, shown ? shown->getAmount() : 0.0, amount)) {
        return nullptr;
    }
    entry->setDueDate(dueDate);
    entry->setDate(booked);
    entry->setAmount(amount);
    entry->setDescription(storedText(typed[4], shown ? &shown->getDescription() : nullptr));
    // Changing a row keeps how the entry repeats and where it is paid into; a new due date
    // gives a monthly or yearly rule the day it falls on now.
    if (due) {
        RepeatRule rule = due->getRepeat();
        // The day changes only with the due date. A rule for day 31 whose payment now falls on 28
        // February keeps 31 when just the amount is edited; moved to 15 March, it gets 15.
        if (rule.repeats() && !(dueDate == due->getDueDate())) {
            rule.day = RepeatRule::repeating(dueDate, rule.every, rule.unit, rule.until).day;
        }
        entry->setRepeat(rule);
    }
    return entry;
}

void DueDate::fillRow(int16_t row, const Entry& entry) {
    if (!grid) return;
    String texts[columns];
    dueTexts(*this, entry, texts);
    for (int16_t c = 0; c < columns; ++c) {
        // dueTexts leaves the running total empty, so writing column 3 here would wipe the total
        // on show.
        if (c != 3) grid->setValueAt(row, c, texts[c]);
    }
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
    // Null for an entry of another sheet type: its date then serves as both booking and due date,
    // and it gets no repeat rule.
    const DueDateEntry* from =
        entry->isA(String("DueDateEntry")) ? dynamic_cast<const DueDateEntry*>(entry) : nullptr;
    due->setDueDate(from ? from->getDueDate() : entry->getDate());
    if (from) due->setRepeat(from->getRepeat());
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
    // The header widths 10, 10, 11 and 11 match the dashes of the ruled lines; an amount fills 11
    // as 9 with a blank on either side.
    std::string text;
    text += "|" + centred(languageText(TextSlot::kDueDateColumn), 10);
    text += "|" + centred(languageText(TextSlot::kBookedOnColumn), 10);
    text += "|" + centred(languageText(TextSlot::kAmountColumn), 11);
    text += "|" + centred(languageText(TextSlot::kBalanceColumn), 11);
    text += "|      ";
    text += languageText(TextSlot::kTextColumn);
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
        // Added before it is printed, so each row's total includes its own amount: 100, -30 and 50
        // show 100, 70 and 120, and the last line then repeats 120 in both columns. Without
        // entries that line shows zero twice.
        running += e->getAmount();
        text += floatToText(running, 9).data();
        text += " | ";
        text += shownText(e->getDescription()).data();
        text += "\n";
    }
    // The totals: what is due altogether.
    text += "+----------+----------+-----------+-----------+------------------------\n";
    text += "|" + ReportText::totalLabel(10) + "|          | ";
    text += floatToText(running, 9).data();
    text += " | ";
    text += floatToText(running, 9).data();
    text += " |\n";
    return text;
}

// ---------------------------------------------------------------------------------------------
// Data file

int16_t DueDate::save(std::ostream& out) {
    return saveRecord(out, "");
}

void DueDate::saveExtensions(ExtensionRecord& record) {
    // Saved under sheetId, which readExtensions has to pass as well to find the same marks again.
    EntryMarks::collect(record, sheetId, entries);
}

void DueDate::readExtensions(const ExtensionRecord& record) {
    // However many rules fail to read, one message is written and loading goes on.
    if (EntryMarks::apply(record, sheetId, entries) > 0) {
        *diagnostics << "DueDate::read(): a repeat rule of the file does not read; its entry "
                        "does not repeat"
                     << std::endl;
    }
}

int16_t DueDate::freeMemory() {
    return freeGridAndEntries();
}

int16_t DueDate::read(std::istream& in) {
    // A missing or unreadable record is only reported by the record search itself.
    SheetRecord::Messages messages;
    return readGridRecord(in, headerSlots, columnWidths, SheetKinds::info(SheetKind::Due),
                          messages);
}
