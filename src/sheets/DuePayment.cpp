/*
 * Pays an entry of the due-date sheet by booking a new entry in the cash, bank or card sheet, then
 * moves the due entry to its next date or removes it. A stored entry is not edited in place: a
 * changed copy goes through replaceEntry, which sorts it in, marks the sheet modified and tells
 * the observers. An index therefore holds only until its sheet next changes.
 */
#include "sheets/DuePayment.h"

#include <memory>
#include <new>

#include "format/CashEntry.h"
#include "format/DueDateEntry.h"
#include "sheets/DueDate.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"
#include "sheets/UndoHistory.h"

namespace {

// Null for an index outside the sheet or an entry of another type.
const DueDateEntry* dueAt(const DueDate& sheet, int16_t index) {
    if (index < 0 || index >= sheet.entryCount()) return nullptr;
    return dynamic_cast<const DueDateEntry*>(sheet.entryAt(index));
}

}  // namespace

NavigateSheet* DuePayment::sheetOf(SheetBook& book, RepeatRule::PayInto into) {
    switch (into) {
        case RepeatRule::PayInto::cash:
            return book.sheet(SheetKind::Cash);
        case RepeatRule::PayInto::bank:
            return book.sheet(SheetKind::Bank);
        case RepeatRule::PayInto::card:
            return book.sheet(SheetKind::Card);
        default:
            return nullptr;
    }
}

DuePayment::Outcome DuePayment::pay(SheetBook& book, int16_t index, const Date& today) {
    Outcome outcome;
    DueDate* dueSheet = book.dueDate();
    const DueDateEntry* due = dueSheet ? dueAt(*dueSheet, index) : nullptr;
    if (!due) return outcome;
    const RepeatRule& rule = due->getRepeat();
    NavigateSheet* into = sheetOf(book, rule.payInto);
    if (!into) return outcome;

    std::unique_ptr<Entry> booking = into->makeEntry();
    if (!booking) return outcome;
    booking->setDate(rule.onDueDate ? due->getDueDate() : today);
    booking->setAmount(due->getAmount());
    booking->setDescription(due->getDescription());

    // The due entry's next state is made before anything changes, so that a lack of memory
    // leaves both sheets as they were.
    Date next;
    const bool repeats = rule.next(due->getDueDate(), next);
    std::unique_ptr<DueDateEntry> moved;
    if (repeats) {
        moved.reset(new (std::nothrow) DueDateEntry(*due));
        if (!moved) return outcome;
        moved->setDueDate(next);
    }
    // The booking and the due entry's change are one step of the undo history.
    UndoHistory::Group step(book.history());
    // A full sheet answers -1 here, while the due entry is still untouched. The booking lands in
    // another sheet, so index stays valid.
    const int32_t booked = into->addEntry(std::move(booking));
    if (booked < 0) return outcome;
    outcome.paid = true;
    outcome.sheet = into;
    outcome.bookedIndex = booked;
    if (moved) {
        // The new date can shift the entry: the first of three, moved past both others, gives
        // dueIndex 2. The old entry is gone afterwards, and due and rule with it.
        outcome.dueIndex = dueSheet->replaceEntry(index, std::move(moved));
    } else {
        dueSheet->removeEntry(index);
    }
    return outcome;
}

bool DuePayment::setRule(DueDate& sheet, int16_t index, const RepeatRule& rule) {
    const DueDateEntry* due = dueAt(sheet, index);
    if (!due) return false;
    // An equal rule succeeds without a store, so the sheet is not marked modified.
    if (due->getRepeat() == rule) return true;
    std::unique_ptr<DueDateEntry> changed(new (std::nothrow) DueDateEntry(*due));
    if (!changed) return false;
    changed->setRepeat(rule);
    return sheet.replaceEntry(index, std::move(changed)) >= 0;
}

std::vector<int16_t> DuePayment::dueUpTo(const DueDate& sheet, int64_t untilDay) {
    std::vector<int16_t> found;
    for (int16_t i = 0; i < sheet.entryCount(); ++i) {
        const DueDateEntry* due = dueAt(sheet, i);
        // The limit is inclusive: day 20000 is found for untilDay 20000, not for 19999.
        if (due && due->getDueDate().dayNumber() <= untilDay) found.push_back(i);
    }
    return found;
}
