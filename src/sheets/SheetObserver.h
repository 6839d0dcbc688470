#pragma once

#include <cstdint>

class Entry;
class NavigateSheet;

// Told of every change a sheet makes to its entries after they were read: the recovery
// journal writes each one down as it happens, so that a crash loses nothing booked. The
// calls come after the change, in the order of the changes; replaying them in that order on
// the sheet as it was read gives the sheet as it is.
class SheetObserver {
public:
    virtual ~SheetObserver() = default;
    // Entry `index` was stored: a new last entry when `previous` is null, else in place of
    // `previous` (still alive during the call).
    virtual void entryStored(NavigateSheet& sheet, int32_t index, const Entry* previous) = 0;
    // Entry `index` was removed; `removed` is still alive during the call.
    virtual void entryRemoved(NavigateSheet& sheet, int32_t index, const Entry& removed) = 0;
    // The sheet's sort, run for the entry at `trackedIndex`, changed the order of the entries.
    virtual void entriesSorted(NavigateSheet& sheet, int16_t trackedIndex) = 0;
};
