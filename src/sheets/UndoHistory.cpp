/*
 * Records the changes that the watched sheets report and plays them backwards or forwards for undo
 * and redo. Each callback copies what it needs into a Change, and record puts it into the open
 * step or a new one. takeStep moves a step between the undo and redo lists while apply replays its
 * changes on the sheets. Replaying needs the sheets to be exactly as the step left them, so a
 * change that cannot be kept or replayed empties the whole history. `held` is the sum of the bytes
 * of the steps in both lists.
 */
#include "sheets/UndoHistory.h"

#include <algorithm>
#include <new>
#include <utility>

#include "format/Entry.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"

struct UndoHistory::Change {
    // The order matters: record takes the kinds up to Removed as changes of a single entry, which
    // can become a step's first.
    enum Kind : uint8_t { Stored, Appended, Removed, Moved, Reordered, Other };
    Kind kind = Other;
    int16_t sheet = 0;
    int32_t index = -1;
    int32_t to = -1;                // Moved: the place moved to
    std::unique_ptr<Entry> before;  // Stored, Removed
    std::unique_ptr<Entry> after;   // Stored, Appended
    // What the sheet keeps for the entry (its bank reference, ...): of the entry added
    // (Appended) or removed (Removed), given back with it.
    NavigateSheet::KeptData kept;
    // order[i] is the former place of the entry now at i.
    std::vector<int32_t> order;      // Reordered
    std::unique_ptr<Action> action;  // Other
};

struct UndoHistory::Step {
    std::vector<Change> changes;
    // The sum of bytesOf over the changes; the same figure is taken off `held` when the step
    // leaves its list.
    std::size_t bytes = 0;
    // The step's first change of an entry, where it was made, and where its entry stands
    // after the step (-1 once the step removed it again).
    bool hasFirst = false;
    Change::Kind firstKind = Change::Other;
    int16_t firstSheet = 0;
    int32_t firstIndex = -1;
    int32_t firstNow = -1;
};

namespace {

// What a kept entry costs beyond its record: the object and its heap blocks.
constexpr std::size_t kEntryOverhead = 96;

std::unique_ptr<Entry> copyOf(const Entry* entry) {
    return entry ? entry->clone() : nullptr;
}

}  // namespace

UndoHistory::UndoHistory(SheetBook& document) : book(document) {}

UndoHistory::~UndoHistory() {
    unwatch();
}

void UndoHistory::watch() {
    clear();
    watching = true;
    for (std::size_t i = 0; i < SheetBook::count; ++i) {
        NavigateSheet* sheet = book.sheetAt(i);
        // It is all or nothing: if one sheet does not take the observer, the history leaves the
        // others too, since steps with one sheet's changes missing could not be replayed reliably.
        if (sheet && !sheet->addObserver(this)) watching = false;
    }
    if (!watching) unwatch();
}

void UndoHistory::unwatch() {
    watching = false;
    for (std::size_t i = 0; i < SheetBook::count; ++i) {
        if (NavigateSheet* sheet = book.sheetAt(i)) sheet->removeObserver(this);
    }
}

// The group depth is left alone, so a group that is open now still finds its matching end.
void UndoHistory::clear() {
    undoSteps.clear();
    redoSteps.clear();
    held = 0;
    stepOpen = false;
}

void UndoHistory::failed() {
    // The failure may come in the middle of a replay; with the flag left set, all later changes
    // would be ignored.
    applying = false;
    clear();
}

void UndoHistory::setLimits(std::size_t steps, std::size_t bytes) {
    maxSteps = std::max<std::size_t>(steps, 1);
    maxBytes = bytes;
    trim();
}

void UndoHistory::beginGroup() {
    if (depth++ != 0) return;
    // The first change of the group must open a step of its own and not join the one before.
    // Nested groups return above, so the listener hears of the outermost one only.
    stepOpen = false;
    if (stepListener) stepListener->stepBegins();
}

void UndoHistory::endGroup() {
    // An end without a beginning is ignored, so the depth cannot wrap below zero.
    if (depth == 0) return;
    if (--depth != 0) return;
    // Closes the step, so that a sort after the group does not join it.
    stepOpen = false;
    if (stepListener) stepListener->stepEnds();
}

NavigateSheet* UndoHistory::sheetById(int16_t id) const {
    for (std::size_t i = 0; i < SheetBook::count; ++i) {
        NavigateSheet* sheet = book.sheetAt(i);
        if (sheet && sheet->getSheetId() == id) return sheet;
    }
    return nullptr;
}

// An estimate for the memory limit: the record size of an entry stands in for its real size, with
// a fixed addition for the object itself.
std::size_t UndoHistory::bytesOf(const Change& change) {
    std::size_t bytes = sizeof(Change) + change.order.size() * sizeof(int32_t);
    for (const Entry* entry : {change.before.get(), change.after.get()}) {
        if (entry) bytes += kEntryOverhead + static_cast<std::size_t>(entry->saveSize());
    }
    for (const auto& kept : change.kept) {
        if (kept) bytes += kept->size();
    }
    if (change.action) bytes += change.action->bytes();
    return bytes;
}

UndoHistory::Step& UndoHistory::openNewStep() {
    undoSteps.push_back(std::make_unique<Step>());
    stepOpen = true;
    return *undoSteps.back();
}

void UndoHistory::trim() {
    std::size_t drop = 0;
    // Drops the oldest undo steps but spares the newest, even when that one alone exceeds the
    // limit. Redo steps count and are not dropped: with 4 undo steps, 1 redo step and a limit of
    // 3, two undo steps go. The emptied places are erased together at the end, so the list shifts
    // once.
    while (undoSteps.size() - drop > 1 &&
           (undoSteps.size() - drop + redoSteps.size() > maxSteps || held > maxBytes)) {
        held -= undoSteps[drop]->bytes;
        undoSteps[drop].reset();
        ++drop;
    }
    undoSteps.erase(undoSteps.begin(), undoSteps.begin() + static_cast<std::ptrdiff_t>(drop));
}

void UndoHistory::follow(Step& step, const Change& change) {
    // Only changes in the first entry's own sheet can shift it, and an entry already removed has
    // no place to follow. Stored and Appended need no case below, as neither moves an existing
    // entry.
    if (!step.hasFirst || change.sheet != step.firstSheet || step.firstNow < 0) return;
    int32_t& now = step.firstNow;
    switch (change.kind) {
        case Change::Removed:
            if (now == change.index) {
                now = -1;
            } else if (now > change.index) {
                --now;
            }
            break;
        case Change::Moved:
            if (now == change.index) {
                now = change.to;
            } else if (change.index < change.to && now > change.index && now <= change.to) {
                // With the entry at 4, a move from 2 to 6 closes the gap below it and leaves it at
                // 3; the reverse move from 6 to 2 pushes it to 5.
                --now;
            } else if (change.to < change.index && now >= change.to && now < change.index) {
                ++now;
            }
            break;
        case Change::Reordered: {
            // The new place is where the old one is listed: with the order {2, 0, 1} the entry
            // from 2 now stands at 0.
            const auto at = std::find(change.order.begin(), change.order.end(), now);
            now = at == change.order.end() ? -1 : static_cast<int32_t>(at - change.order.begin());
            break;
        }
        default:
            break;
    }
}

void UndoHistory::record(Change change, bool joins) {
    // Replaying changes the sheets as well; those changes belong to a step that exists already and
    // must not be recorded again.
    if (applying || !watching) return;
    try {
        // A new change: what was undone can no longer be made again.
        for (const auto& step : redoSteps) held -= step->bytes;
        redoSteps.clear();
        // Inside a group every change joins the open step. Outside one only moves and reorders do,
        // so that the sort following a stored entry is undone together with it.
        const bool toOpen = stepOpen && !undoSteps.empty() && (depth > 0 || joins);
        Step& step = toOpen ? *undoSteps.back() : openNewStep();
        follow(step, change);
        if (!step.hasFirst && change.kind <= Change::Removed) {
            step.hasFirst = true;
            step.firstKind = change.kind;
            step.firstSheet = change.sheet;
            step.firstIndex = change.index;
            step.firstNow = change.kind == Change::Removed ? -1 : change.index;
        }
        // Measured before the move below, which leaves the change without its contents.
        const std::size_t bytes = bytesOf(change);
        step.changes.push_back(std::move(change));
        step.bytes += bytes;
        held += bytes;
        trim();
    } catch (const std::bad_alloc&) {
        // A change the history could not keep would make every older step wrong.
        failed();
    }
}

void UndoHistory::add(std::unique_ptr<Action> action) {
    // An action handed over during undo or redo is dropped, as record would do. Being of kind
    // Other it does not become a step's first change, so a step made only of actions yields a
    // Place without a sheet.
    if (!action || applying) return;
    Change change;
    change.kind = Change::Other;
    change.action = std::move(action);
    record(std::move(change), false);
}

void UndoHistory::entryStored(NavigateSheet& sheet, int32_t index, const Entry* previous) {
    if (applying) return;
    Change change;
    change.kind = previous ? Change::Stored : Change::Appended;
    change.sheet = sheet.getSheetId();
    change.index = index;
    try {
        // The previous entry lives only for this call, hence the copies. They are made before
        // record's own try block, so running out of memory is handled here as well.
        change.before = copyOf(previous);
        change.after = copyOf(sheet.entryAt(static_cast<int16_t>(index)));
        if (!previous) change.kept = sheet.keptDataOf(sheet.entryAt(static_cast<int16_t>(index)));
    } catch (const std::bad_alloc&) {
        failed();
        return;
    }
    record(std::move(change), false);
}

void UndoHistory::entryRemoved(NavigateSheet& sheet, int32_t index, const Entry& removed) {
    if (applying) return;
    Change change;
    change.kind = Change::Removed;
    change.sheet = sheet.getSheetId();
    change.index = index;
    try {
        change.before = removed.clone();
        // What the sheet keeps for the entry is taken along, so that undoing the removal can give
        // it back.
        change.kept = sheet.keptDataOf(&removed);
    } catch (const std::bad_alloc&) {
        failed();
        return;
    }
    record(std::move(change), false);
}

void UndoHistory::entriesSorted(NavigateSheet& sheet, int16_t) {
    if (applying) return;
    const NavigateSheet::SortChange& sort = sheet.lastSortChange();
    // An empty order means that the sort moved a single entry, which costs far less to keep than
    // the whole order.
    if (sort.order.empty()) {
        entryMoved(sheet, sort.from, sort.to);
    } else {
        entriesReordered(sheet, sort.order);
    }
}

void UndoHistory::entryMoved(NavigateSheet& sheet, int32_t from, int32_t to) {
    // A move to the same place changes nothing and would only leave an undo step without effect.
    if (applying || from == to) return;
    Change change;
    change.kind = Change::Moved;
    change.sheet = sheet.getSheetId();
    change.index = from;
    change.to = to;
    record(std::move(change), true);
}

void UndoHistory::entriesReordered(NavigateSheet& sheet, const std::vector<int32_t>& order) {
    if (applying) return;
    Change change;
    change.kind = Change::Reordered;
    change.sheet = sheet.getSheetId();
    try {
        change.order = order;
    } catch (const std::bad_alloc&) {
        failed();
        return;
    }
    record(std::move(change), true);
}

// Plays one change forwards for redo or backwards for undo. False means that the sheet is missing
// or does not fit the change, and the caller then gives up the history. Entries are handed over as
// fresh copies, so the change can be replayed again in the other direction.
bool UndoHistory::apply(const Change& change, bool forward) {
    if (change.kind == Change::Other) {
        if (forward) {
            change.action->redo();
        } else {
            change.action->undo();
        }
        return true;
    }
    NavigateSheet* sheet = sheetById(change.sheet);
    if (!sheet) return false;
    switch (change.kind) {
        case Change::Stored:
            return sheet->replayStore(change.index, false,
                                      copyOf(forward ? change.after.get() : change.before.get()));
        case Change::Appended:
            if (forward) {
                return sheet->replayStore(change.index, true, copyOf(change.after.get()),
                                          change.kept);
            }
            // Everything done after the addition has been taken back by now, so the entry must be
            // the last one again; otherwise the sheet is not in the expected state.
            return change.index == sheet->entryCount() - 1 && sheet->replayRemove(change.index);
        case Change::Removed: {
            if (forward) return sheet->replayRemove(change.index);
            // Put back where it stood: added as the last entry, then moved to its place.
            const int32_t last = sheet->entryCount();
            // With 5 entries and the removed one from place 2, it is added at 5 and moved to 2,
            // which shifts the entries at 2 to 4 up by one. A place beyond the end cannot be
            // restored.
            if (change.index > last) return false;
            if (!sheet->replayStore(last, true, copyOf(change.before.get()), change.kept)) {
                return false;
            }
            return change.index == last || sheet->replayMove(last, change.index);
        }
        case Change::Moved:
            return forward ? sheet->replayMove(change.index, change.to)
                           : sheet->replayMove(change.to, change.index);
        case Change::Reordered: {
            if (forward) return sheet->replayReorder(change.order);
            // Builds the inverse order: {2, 0, 1} turned A, B, C into C, A, B, and its inverse {1,
            // 2, 0} brings back A, B, C.
            std::vector<int32_t> back(change.order.size(), -1);
            for (std::size_t i = 0; i < change.order.size(); ++i) {
                const int32_t from = change.order[i];
                if (from < 0 || static_cast<std::size_t>(from) >= back.size()) return false;
                back[static_cast<std::size_t>(from)] = static_cast<int32_t>(i);
            }
            return sheet->replayReorder(back);
        }
        default:
            return false;
    }
}

UndoHistory::Place UndoHistory::undo() {
    return takeStep(undoSteps, redoSteps, false);
}

UndoHistory::Place UndoHistory::redo() {
    return takeStep(redoSteps, undoSteps, true);
}

UndoHistory::Place UndoHistory::takeStep(std::vector<std::unique_ptr<Step>>& from,
                                         std::vector<std::unique_ptr<Step>>& to, bool forward) {
    stepOpen = false;
    Place place;
    if (from.empty()) return place;
    // The step's changes are one step for the other observers too, also outside a group.
    const Group whole(*this);
    // Room for the step on the other side before anything changes.
    to.reserve(to.size() + 1);
    std::unique_ptr<Step> taken = std::move(from.back());
    from.pop_back();
    Step& step = *taken;
    held -= step.bytes;
    // While this is set, the callbacks return at once and the replay leaves no new steps behind.
    applying = true;
    try {
        // Undo takes the changes back newest first; redo makes them again in their order.
        const std::size_t count = step.changes.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!apply(step.changes[forward ? i : count - 1 - i], forward)) {
                failed();
                return place;
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is passed on to the caller here, whereas record absorbs it.
        failed();
        throw;
    }
    applying = false;
    if (step.hasFirst) {
        place.sheet = sheetById(step.firstSheet);
        // Undone, an entry the step added is gone again: the place where it stood.
        const bool followed = forward || step.firstKind == Change::Appended;
        place.index = followed && step.firstNow >= 0 ? step.firstNow : step.firstIndex;
    }
    held += step.bytes;
    to.push_back(std::move(taken));
    // The index may equal the entry count, one past the last entry, for example after undoing the
    // addition of the last one.
    if (place.sheet) place.index = std::clamp<int32_t>(place.index, 0, place.sheet->entryCount());
    return place;
}
