#pragma once

#include <cstdint>
#include <vector>

class Entry;
class NavigateSheet;

// Told of every change a sheet makes to its entries after they were read: the recovery
// journal writes each one down as it happens, so that a crash loses nothing booked, and the
// undo history keeps what it needs to take each one back. The calls come after the change, in
// the order of the changes; replaying them in that order on the sheet as it was read gives the
// sheet as it is (NavigateSheet::replayStore and its siblings).
class SheetObserver {
public:
    virtual ~SheetObserver() = default;
    // Entry `index` was stored: a new last entry when `previous` is null, else in place of
    // `previous` (still alive during the call).
    virtual void entryStored(NavigateSheet& sheet, int32_t index, const Entry* previous) = 0;
    // Entry `index` was removed; `removed` is still alive during the call.
    virtual void entryRemoved(NavigateSheet& sheet, int32_t index, const Entry& removed) = 0;
    // The sheet's sort, run for the entry at `trackedIndex`, changed the order of the entries.
    // How it changed the order is NavigateSheet::lastSortChange() during the call.
    virtual void entriesSorted(NavigateSheet& sheet, int16_t trackedIndex) = 0;
    // Entry `from` was moved to `to`, the ones between shifting by one place (an undo of a
    // sort, or the place of an entry put back).
    virtual void entryMoved(NavigateSheet& sheet, int32_t from, int32_t to) = 0;
    // The entries were put into another order: the entry now at i stood at order[i].
    virtual void entriesReordered(NavigateSheet& sheet, const std::vector<int32_t>& order) = 0;
};
