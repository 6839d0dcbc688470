#include "sheets/NavigateSheet.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <new>

#include "format/ExtensionRecord.h"
#include "format/PeriodTotal.h"
#include "format/SheetKinds.h"
#include "foundation/BlockArena.h"
#include "foundation/CodePage.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "sheets/SheetObserver.h"
#include "toolkit/SpreadSheet.h"
#include "toolkit/SpreadSheetRow.h"
#include "toolkit/TextField.h"

NavigateSheet::NavigateSheet() : diagnostics(&std::cerr) {
    // Room for the program's observers (the recovery journal and the undo history), so that
    // watching a sheet made whole never needs memory.
    observers.reserve(2);
}

NavigateSheet::~NavigateSheet() = default;

// ---------------------------------------------------------------------------------------------
// Component slots

int16_t NavigateSheet::mouseClicked(MouseState* state) {
    if (!grid || state == nullptr) return 0;
    int16_t row, column;
    if (!grid->cellAt(state->x, state->y, row, column)) return 0;
    clickCell(row, column);
    return 1;
}

void NavigateSheet::clickCell(int16_t row, int16_t column) {
    // The balance is worked out, never typed: a click on it goes to the amount beside it.
    if (column == balanceColumn)
        column = static_cast<int16_t>(balanceColumn > 0 ? balanceColumn - 1 : balanceColumn + 1);
    const int32_t count = static_cast<int32_t>(entries.size());
    // Below the entries there is only the one empty row to go to.
    const int32_t target = std::min<int32_t>(topIndex + row, count);
    if (paging) {
        // The unfinished row is on another page: it is booked as leaving it by a key would,
        // and the cursor then goes to the entry clicked.
        const int32_t edited = savedTopIndex + currentRow;
        returnFromPaging();
        if (target == edited)
            grid->clickCell(currentRow, column);
        else
            bookEditedRow(target, column);
    } else if (editing && target - topIndex != currentRow) {
        grid->clickCell(static_cast<int16_t>(target - topIndex), column);
        if (bookEditedRow(target, column) == 0) currentRow = grid->getCurrentRow();
    } else {
        grid->clickCell(static_cast<int16_t>(target - topIndex), column);
        currentRow = grid->getCurrentRow();
        if (!editing) keepCursorInReach();
    }
    updateOffer(0);
}

int16_t NavigateSheet::mouseWheel(MouseState* state) {
    if (!grid || state == nullptr || state->wheel == 0) return 0;
    const uint32_t at = grid->getPosition(), size = grid->getSize();
    const int32_t gx = static_cast<int16_t>(at & 0xFFFF), gy = static_cast<int16_t>(at >> 16);
    const int32_t gw = static_cast<int16_t>(size & 0xFFFF), gh = static_cast<int16_t>(size >> 16);
    if (state->x < gx || state->x >= gx + gw || state->y < gy || state->y >= gy + gh) return 0;
    const uint16_t key = state->wheel < 0 ? keyPgUp : keyPgDn;
    for (int16_t n = static_cast<int16_t>(std::abs(state->wheel)); n > 0; --n) {
        if (!pageKey(key)) break;
    }
    grid->setReplaceOnType(1);
    updateOffer(0);
    return 1;
}

int16_t NavigateSheet::mousePressed(MouseState* state) {
    if (grid) grid->mousePressed(state);
    return 0;
}

int16_t NavigateSheet::mouseReleased(MouseState* state) {
    if (grid) grid->mouseReleased(state);
    return 0;
}

String NavigateSheet::getActionCommand() {
    return String(name);
}

String NavigateSheet::getName() {
    return String(name);
}

void NavigateSheet::paint(Graphics& g) {
    showCodeNames();
    if (grid) grid->paint(g);
}

void NavigateSheet::repaint(Graphics& g) {
    if (!grid) {
        *diagnostics << "NavigateSheet::repaint(): Error in Assertion! SpreadSheet has NULL value."
                     << std::endl;
        return;
    }
    showCodeNames();
    grid->repaint(g);
}

// ---------------------------------------------------------------------------------------------
// Operations the concrete sheets override

void NavigateSheet::pasteEntry(const Entry*) {}
void NavigateSheet::setEntryAt(int16_t, String*) {}
void NavigateSheet::deleteCurrentEntry() {}
std::unique_ptr<Entry> NavigateSheet::copyCurrentEntry() {
    return nullptr;
}
std::string NavigateSheet::reportText() {
    return std::string();
}
void NavigateSheet::getEntryAt(int16_t, String*) {}
int16_t NavigateSheet::save(std::ostream&) {
    return 0;
}
void NavigateSheet::showAmounts() {
    const int32_t a = topIndex + currentRow;
    if (grid && a >= 0 && a < static_cast<int32_t>(entries.size())) {
        showAmountCells(*entries[static_cast<size_t>(a)]);
    }
    showBalancesFromCurrentRow();
}
void NavigateSheet::restoreRow() {}
void NavigateSheet::backupRow() {}
void NavigateSheet::commitRow() {
    lastStoreIndex = -1;
    refusedColumn = 0;
    refusal = InputRefusal();
    if (!grid) return;
    const int32_t a = topIndex + currentRow;
    const int32_t count = static_cast<int32_t>(entries.size());
    const Entry* shown = a >= 0 && a < count ? entries[static_cast<size_t>(a)].get() : nullptr;
    InputRefusal why;
    std::unique_ptr<Entry> entry = entryFromRow(currentRow, shown, why);
    if (why.refused()) {
        refuse(why);
        return;
    }
    if (storeEntryAt(a, std::move(entry)) < 0 && !shown && count >= maxEntries) {
        refuse(TypedInput::sheetFull());
    }
}
void NavigateSheet::showEntryInRow(int16_t, int16_t) {}
int16_t NavigateSheet::read(std::istream&) {
    return -1;
}
std::unique_ptr<Entry> NavigateSheet::entryFromRow(int16_t, const Entry*, InputRefusal&) {
    return nullptr;
}

void NavigateSheet::refuse(const InputRefusal& why) {
    refusal = why;
    refusedColumn = why.column >= 0 ? why.column : int16_t(0);
    if (refusalListener) refusalListener(refusal);
}
void NavigateSheet::fillRow(int16_t, const Entry&) {}
void NavigateSheet::showAmountCells(const Entry&) {}

void NavigateSheet::showFrom(int16_t index) {
    lastIndex = static_cast<int16_t>(entries.size() - 1);
    int32_t a = index;
    int16_t row = 0;
    while (a >= 0 && a < static_cast<int32_t>(entries.size()) && row < gridRows) {
        showEntryInRow(static_cast<int16_t>(a), row);
        ++a;
        ++row;
    }
    clearRowsFrom(row);
}

int16_t NavigateSheet::freeMemory() {
    if (!grid) {
        std::cerr << "NavigateSheet::freeMemory(): Error. Deleting NULL Spreadsheet pointer!"
                  << std::endl;
    }
    grid.reset();
    if (xref) {
        std::cerr << "NavigateSheet::freeMemory(): Error, xref variable not NULL!" << std::endl;
        xref = nullptr;
    }
    return 0;
}

const Entry* NavigateSheet::entryAt(int16_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(entries.size())) return nullptr;
    return entries[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------------------------------------
// Set-up

int16_t NavigateSheet::createGrid() {
    if (balanceColumn == -1) balanceColumn = columnCount;
    grid.reset(new (std::nothrow) SpreadSheet(gridRows, columnCount, 0));
    if (!grid || !grid->isValid()) {
        grid.reset();
        return -1;
    }
    return 0;
}

bool NavigateSheet::setColumnTypes(std::initializer_list<int16_t> types) {
    columnTypes.reset(new (std::nothrow) int16_t[types.size()]);
    if (!columnTypes) return false;
    std::copy(types.begin(), types.end(), columnTypes.get());
    return true;
}

int16_t NavigateSheet::setUpGrid(const int16_t* headerSlots, const int16_t* widths) {
    if (createGrid() != 0) return -1;
    grid->setSize(640, 437);
    grid->setPosition(0, 38);
    for (int16_t c = 0; c < columnCount; ++c) {
        grid->setHeaderLabel(c, String(languageText(headerSlots[c])));
    }
    for (int16_t c = 0; c < columnCount; ++c) grid->setColumnWidth(c, widths[c]);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Entries

int32_t NavigateSheet::storeEntryAt(int32_t index, std::unique_ptr<Entry> entry) {
    lastStoreIndex = -1;
    if (!entry) return -1;
    // A String holds fewer characters than the record's count field allows today; the check
    // keeps the record's limit should the text ever grow longer.
    const int32_t length = entry->getDescription().length();
    if (length > Entry::maxDescriptionLength) {
        *diagnostics << className()
                     << "::storeEntry(): Error! The text of the entry is longer than "
                     << Entry::maxDescriptionLength << " characters; the entry is not stored."
                     << std::endl;
        return -1;
    }
    const int32_t count = static_cast<int32_t>(entries.size());
    if (index > lastIndex || index >= count) {
        if (count >= maxEntries) {
            *diagnostics << className() << "::storeEntry(): Error! The sheet already holds "
                         << maxEntries << " entries; no further entry can be added." << std::endl;
            return -1;
        }
        try {
            facts.reserve(entries.size() + 1);
            entries.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            *diagnostics << className()
                         << "::storeEntry(): Error! Not enough memory to add the entry."
                         << std::endl;
            return -1;
        }
        // A row typed further down than the first empty row becomes the last entry.
        lastIndex = static_cast<int16_t>(entries.size() - 1);
        if (facts.size() + 1 == entries.size()) facts.push_back(EntryFacts{0, 0.0, 0});
        noteFacts(static_cast<size_t>(lastIndex));
        invalidateBalances(lastIndex);
        lastStoreIndex = lastIndex;
        keepReplayed(entries[static_cast<size_t>(lastIndex)].get());
        for (SheetObserver* o : observers) o->entryStored(*this, lastStoreIndex, nullptr);
        return lastStoreIndex;
    }
    if (index < 0) return -1;
    std::unique_ptr<Entry> previous = std::move(entries[static_cast<size_t>(index)]);
    // An edited entry is still the bank's transaction it was imported as, and keeps its mark.
    for (auto& kept : entryData) {
        if (auto found = kept.find(previous.get()); found != kept.end()) {
            std::string bytes = std::move(found->second);
            kept.erase(found);
            kept[entry.get()] = std::move(bytes);
        }
    }
    entries[static_cast<size_t>(index)] = std::move(entry);
    noteFacts(static_cast<size_t>(index));
    invalidateBalances(index);
    lastStoreIndex = index;
    keepReplayed(entries[static_cast<size_t>(index)].get());
    for (SheetObserver* o : observers) o->entryStored(*this, lastStoreIndex, previous.get());
    return lastStoreIndex;
}

void NavigateSheet::removeEntryAt(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(entries.size())) return;
    std::unique_ptr<Entry> removed = std::move(entries[static_cast<size_t>(index)]);
    entries.erase(entries.begin() + index);
    if (facts.size() == entries.size() + 1) facts.erase(facts.begin() + index);
    lastIndex = static_cast<int16_t>(entries.size() - 1);
    invalidateBalances(index);
    if (!removed) return;
    // The observers may still ask what the entry kept (keptDataOf) before it goes.
    for (SheetObserver* o : observers) o->entryRemoved(*this, index, *removed);
    for (auto& kept : entryData) kept.erase(removed.get());
}

void NavigateSheet::destroyEntries() {
    for (auto& kept : entryData) kept.clear();
    // The entries and their texts lie together in a few chunks: counted off them in runs.
    BlockArena::Releases releases;
    while (!entries.empty()) entries.pop_back();
    facts.clear();
    lastIndex = -1;
    invalidateBalances(0);
}

// ---------------------------------------------------------------------------------------------
// Bank references and imported entries

void NavigateSheet::saveEntryData(ExtensionRecord& record) const {
    for (size_t t = 0; t < keptEntryTags.size(); ++t) {
        const uint16_t tag = keptEntryTags[t];
        const auto& kept = entryData[t];
        const ExtensionRecord::EntryData data = record.entryData(tag);
        ExtensionRecord::EntryData wanted = data;
        std::erase_if(wanted, [this](const auto& item) { return item.first.sheetId == sheetId; });
        if (!kept.empty()) {
            for (size_t i = 0; i < entries.size(); ++i) {
                const auto found = kept.find(entries[i].get());
                if (found == kept.end()) continue;
                wanted[{sheetId, static_cast<int16_t>(i)}] = found->second;
            }
        }
        // A record of another version is kept as it stands; then nothing can be set.
        if (wanted != data) record.setEntryData(tag, wanted);
    }
}

void NavigateSheet::readEntryData(const ExtensionRecord& record) {
    for (size_t t = 0; t < keptEntryTags.size(); ++t) {
        auto& kept = entryData[t];
        kept.clear();
        for (const auto& [key, bytes] : record.entryData(keptEntryTags[t])) {
            // Items of places the sheet does not have stay in the record as they are.
            if (key.sheetId != sheetId || key.index < 0) continue;
            if (static_cast<size_t>(key.index) >= entries.size()) continue;
            kept[entries[static_cast<size_t>(key.index)].get()] = bytes;
        }
    }
}

void NavigateSheet::keepReplayed(const Entry* stored) {
    if (!replayKept || !stored) return;
    for (size_t t = 0; t < replayKept->size(); ++t) {
        if ((*replayKept)[t]) entryData[t][stored] = *(*replayKept)[t];
    }
}

NavigateSheet::KeptData NavigateSheet::keptDataOf(const Entry* entry) const {
    KeptData data;
    for (size_t t = 0; t < entryData.size(); ++t) {
        if (const auto found = entryData[t].find(entry); found != entryData[t].end()) {
            data[t] = found->second;
        }
    }
    return data;
}

std::string NavigateSheet::referenceAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return std::string();
    const auto found = bankReferences().find(entries[static_cast<size_t>(index)].get());
    return found == bankReferences().end() ? std::string() : found->second;
}

std::vector<std::string> NavigateSheet::references() const {
    std::vector<std::string> all;
    all.reserve(bankReferences().size());
    for (const auto& item : bankReferences()) all.push_back(item.second);
    return all;
}

int32_t NavigateSheet::bookImported(std::vector<std::unique_ptr<Entry>> imported,
                                    const std::vector<std::string>& references) {
    if (commitPendingRow() < 0) return -1;
    if (entries.size() + imported.size() > static_cast<size_t>(maxEntries)) return -1;
    if (imported.empty()) return 0;
    // The room first, so that memory running out books nothing rather than a part.
    entries.reserve(entries.size() + imported.size());
    facts.reserve(entries.size() + imported.size());
    bankReferences().reserve(bankReferences().size() + imported.size());
    int32_t booked = 0;
    for (size_t i = 0; i < imported.size(); ++i) {
        Entry* entry = imported[i].get();
        if (!entry) continue;
        // Kept before the entry is stored, so that the observers (the undo history) see it.
        const bool referenced = i < references.size() && !references[i].empty();
        if (referenced) bankReferences()[entry] = references[i];
        if (storeEntryAt(static_cast<int32_t>(entries.size()), std::move(imported[i])) < 0) {
            bankReferences().erase(entry);
            break;
        }
        ++booked;
    }
    if (booked > 0) {
        sortAll(static_cast<int16_t>(entries.size() - 1));
        modified = 1;
    }
    abandonRow();
    // The cursor goes to the empty row after the entries, as after a paste.
    selectIndex(entryCount());
    showFrom(topIndex);
    return booked;
}

// ---------------------------------------------------------------------------------------------
// Sorting

int32_t NavigateSheet::dateKey(const Date& date, const Entry& entry) {
    const int32_t year = date.getYear();
    const int32_t month = date.getMonth();
    const int32_t day = date.getDay();
    // The key is the number that the "yyyymmdd" text reads as. For every date whose fields
    // have at most two digits for month and day that is plain arithmetic; anything stranger
    // (only a damaged file can hold it) goes through the text itself.
    if (year >= 0 && month >= 0 && month <= 99 && day <= 99) {
        return year * 10000 + month * 100 + day;
    }
    return static_cast<int32_t>(std::strtol(entry.getFunction(0).data(), nullptr, 10));
}

int32_t NavigateSheet::sortKey(const Entry& entry) const {
    return dateKey(entry.getDate(), entry);
}

NavigateSheet::CrossRefEntry* NavigateSheet::buildCrossRefEntries() {
    const size_t count = entries.size();
    try {
        if (xrefStore.size() < std::max<size_t>(count, 1))
            xrefStore.resize(std::max<size_t>(count, 1));
    } catch (const std::bad_alloc&) {
        *diagnostics
            << "NavigateSheet::buildCrossRefEntries(): Error! Not enough memory to perform "
               "sorting."
            << std::endl;
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) xrefStore[i] = CrossRefEntry{entries[i].get(), keyAt(i)};
    xref = xrefStore.data();
    return xref;
}

int16_t NavigateSheet::sortEntries(CrossRefEntry* refs, int16_t count, int16_t trackedIndex) {
    if (!refs || count <= 1 || count != static_cast<int32_t>(entries.size())) return trackedIndex;
    lastSortMoved = false;
    auto byKey = [](const CrossRefEntry& a, const CrossRefEntry& b) { return a.key < b.key; };
    // A commit mostly leaves the entries in order already; then nothing moves.
    if (std::is_sorted(refs, refs + count, byKey)) return trackedIndex;

    // The order wanted is the stable one: equal keys keep their earlier order, exactly as a
    // selection sort that always takes the first of equal keys and shifts the others up.
    const int32_t t = trackedIndex;
    if (t >= 0 && t < count) {
        const int32_t p = stablePlaceOfTracked(count, t, [refs](int32_t i) { return refs[i].key; });
        if (p >= 0) {
            if (p < t) std::rotate(refs + p, refs + t, refs + t + 1);
            if (p > t) std::rotate(refs + t, refs + t + 1, refs + p + 1);
            moveEntry(t, p);
            return static_cast<int16_t>(p);
        }
    }

    const Entry* tracked = (t >= 0 && t < count) ? entries[static_cast<size_t>(t)].get() : nullptr;
    // The observers learn the whole new order (an undo puts it back). Sorting the indices
    // stably by the same keys gives the same order as the sort of the array.
    sortChange = SortChange{};
    if (!observers.empty()) {
        sortChange.order.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) sortChange.order[static_cast<size_t>(i)] = i;
        std::stable_sort(sortChange.order.begin(), sortChange.order.end(),
                         [refs](int32_t a, int32_t b) { return refs[a].key < refs[b].key; });
    }
    std::stable_sort(refs, refs + count, byKey);

    int32_t firstChanged = count;
    for (int32_t i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].get() != refs[i].entry) {
            firstChanged = i;
            break;
        }
    }
    // The array holds the same pointers in the new order; hand ownership over without any
    // allocation.
    for (int32_t i = 0; i < count; ++i) {
        static_cast<void>(entries[static_cast<size_t>(i)].release());
    }
    int16_t result = trackedIndex;
    for (int32_t i = 0; i < count; ++i) {
        entries[static_cast<size_t>(i)].reset(refs[i].entry);
        if (refs[i].entry == tracked) result = static_cast<int16_t>(i);
    }
    noteAllFacts();
    invalidateBalances(firstChanged);
    lastSortMoved = firstChanged < count;
    return result;
}

template <class KeyAt>
int32_t NavigateSheet::stablePlaceOfTracked(int32_t count, int32_t t, KeyAt keyAt) {
    // One pass over the keys: are the others in order, and how many of them belong in front
    // of the tracked entry? Its stable place is behind every other entry of a smaller key and
    // behind those of an equal key that stood before it.
    const int32_t k = keyAt(t);
    int32_t p = 0;
    int32_t previous = INT32_MIN;
    for (int32_t j = 0; j < count; ++j) {
        if (j == t) continue;
        const int32_t key = keyAt(j);
        if (key < previous) return -1;  // more than the one entry is out of place
        previous = key;
        if (key < k || (key == k && j < t)) ++p;
    }
    return p;
}

void NavigateSheet::moveEntry(int32_t from, int32_t to) {
    const bool withFacts = facts.size() == entries.size();
    if (to < from) {
        std::rotate(entries.begin() + to, entries.begin() + from, entries.begin() + from + 1);
        if (withFacts)
            std::rotate(facts.begin() + to, facts.begin() + from, facts.begin() + from + 1);
    } else if (to > from) {
        std::rotate(entries.begin() + from, entries.begin() + from + 1, entries.begin() + to + 1);
        if (withFacts)
            std::rotate(facts.begin() + from, facts.begin() + from + 1, facts.begin() + to + 1);
    }
    if (to != from) invalidateBalances(std::min(from, to));
    lastSortMoved = to != from;
    sortChange.from = from;
    sortChange.to = to;
    sortChange.order.clear();
}

int32_t NavigateSheet::moveTrackedIntoPlace(int32_t t) {
    const int32_t count = static_cast<int32_t>(entries.size());
    if (facts.size() != entries.size() || t < 0 || t >= count) return -1;
    const int32_t p = stablePlaceOfTracked(
        count, t, [this](int32_t i) { return facts[static_cast<size_t>(i)].key; });
    if (p >= 0) moveEntry(t, p);
    return p;
}

int16_t NavigateSheet::sortAll(int16_t trackedIndex) {
    lastSortMoved = false;
    int16_t d = trackedIndex;
    const int32_t moved = moveTrackedIntoPlace(trackedIndex);
    if (moved >= 0) {
        d = static_cast<int16_t>(moved);
    } else {
        CrossRefEntry* refs = buildCrossRefEntries();
        if (refs) d = sortEntries(refs, static_cast<int16_t>(entries.size()), trackedIndex);
        freeCrossRefEntries();
    }
    if (lastSortMoved) {
        for (SheetObserver* o : observers) o->entriesSorted(*this, trackedIndex);
    }
    return d;
}

bool NavigateSheet::replayStore(int32_t index, bool appended, std::unique_ptr<Entry> entry,
                                const KeptData& kept) {
    const int32_t count = static_cast<int32_t>(entries.size());
    if (!entry || (appended ? index != count : index < 0 || index >= count)) return false;
    // The entry has what it keeps before the observers hear of it, so that the journal writes
    // it down with the entry.
    replayKept = &kept;
    const int32_t at = storeEntryAt(appended ? count : index, std::move(entry));
    replayKept = nullptr;
    if (at != index) return false;
    modified = 1;
    return true;
}

bool NavigateSheet::replayRemove(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(entries.size())) return false;
    removeEntryAt(index);
    modified = 1;
    return true;
}

bool NavigateSheet::replaySort(int16_t trackedIndex) {
    if (trackedIndex < 0 || trackedIndex >= static_cast<int32_t>(entries.size())) return false;
    sortAll(trackedIndex);
    modified = 1;
    return true;
}

bool NavigateSheet::replayMove(int32_t from, int32_t to) {
    const int32_t count = static_cast<int32_t>(entries.size());
    if (from < 0 || from >= count || to < 0 || to >= count) return false;
    if (from == to) return true;
    moveEntry(from, to);
    modified = 1;
    for (SheetObserver* o : observers) o->entryMoved(*this, from, to);
    return true;
}

bool NavigateSheet::replayReorder(const std::vector<int32_t>& order) {
    const size_t count = entries.size();
    if (order.size() != count) return false;
    std::vector<char> seen(count, 0);
    for (const int32_t from : order) {
        if (from < 0 || static_cast<size_t>(from) >= count || seen[static_cast<size_t>(from)])
            return false;
        seen[static_cast<size_t>(from)] = 1;
    }
    std::vector<std::unique_ptr<Entry>> reordered(count);
    for (size_t i = 0; i < count; ++i) {
        reordered[i] = std::move(entries[static_cast<size_t>(order[i])]);
    }
    entries.swap(reordered);
    noteAllFacts();
    invalidateBalances(0);
    modified = 1;
    for (SheetObserver* o : observers) o->entriesReordered(*this, order);
    return true;
}

bool NavigateSheet::addObserver(SheetObserver* observer) {
    if (!observer) return false;
    if (hasObserver(observer)) return true;
    try {
        observers.push_back(observer);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void NavigateSheet::removeObserver(SheetObserver* observer) {
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

bool NavigateSheet::hasObserver(const SheetObserver* observer) const {
    return std::find(observers.begin(), observers.end(), observer) != observers.end();
}

int32_t NavigateSheet::addEntry(std::unique_ptr<Entry> entry) {
    return replaceEntry(static_cast<int32_t>(entries.size()), std::move(entry));
}

int32_t NavigateSheet::replaceEntry(int32_t index, std::unique_ptr<Entry> entry) {
    const auto count = static_cast<int32_t>(entries.size());
    if (!entry || index < 0 || index > count) return -1;
    const int32_t at = storeEntryAt(index, std::move(entry));
    if (at < 0) return -1;
    const int16_t placed = sortAll(static_cast<int16_t>(at));
    modified = 1;
    showCommandChange(placed);
    return placed;
}

bool NavigateSheet::removeEntry(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(entries.size())) return false;
    removeEntryAt(index);
    modified = 1;
    showCommandChange(std::min<int32_t>(index, static_cast<int32_t>(entries.size())));
    return true;
}

void NavigateSheet::showCommandChange(int32_t index) {
    if (!grid) return;
    abandonRow();
    selectIndex(static_cast<int16_t>(index));
    showFrom(topIndex);
}

std::unique_ptr<Entry> NavigateSheet::makeEntry() const {
    const SheetKindInfo* kind = SheetKinds::byId(sheetId);
    return kind ? kind->makeEntry(nullptr) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Positions and filling

void NavigateSheet::selectIndex(int16_t index) {
    const int32_t a = std::max<int32_t>(index, 0);
    int32_t top = pageStep * (a / pageStep);
    int32_t row = a - top;
    if (row == 0 && top > 0) {
        top -= pageStep;
        row = pageStep;
    }
    topIndex = static_cast<int16_t>(top);
    currentRow = static_cast<int16_t>(row);
    if (grid) {
        grid->selectRow(currentRow);
        grid->selectColumn(0);
    }
}

void NavigateSheet::clearRowsFrom(int16_t row) {
    if (!grid) return;
    for (int16_t r = std::max<int16_t>(row, 0); r < gridRows; ++r) grid->clearRow(r);
}

bool NavigateSheet::hasDateKeys() const {
    return columnTypes && keyColumn >= 0 && keyColumn < columnCount &&
           columnTypes[static_cast<size_t>(keyColumn)] == 0;
}

NavigateSheet::EntryFacts NavigateSheet::factsOf(const Entry& entry, bool dateKeys) const {
    return EntryFacts{dateKeys ? sortKey(entry) : 0, entry.getAmount(),
                      PeriodTotal::fieldsOf(entry.getDate())};
}

void NavigateSheet::noteFacts(size_t index) {
    if (facts.size() != entries.size() || index >= entries.size()) return;
    facts[index] = factsOf(*entries[index], hasDateKeys());
}

size_t NavigateSheet::roomFor(size_t count) {
    // Room for the entries still to come as well, so that the first commits after a load do
    // not wait for fresh memory.
    return std::min<size_t>(count + count / 2 + 64, static_cast<size_t>(maxEntries));
}

void NavigateSheet::noteAllFacts(bool noted) {
    try {
        // The sort array and the balances get that room too.
        const size_t room = roomFor(entries.size());
        entries.reserve(room);
        facts.reserve(room);
        balances.reserve(room);
        xrefStore.reserve(room);
        if (xrefStore.size() < entries.size()) xrefStore.resize(entries.size());
        if (noted && facts.size() == entries.size()) return;
        facts.clear();
        const bool dateKeys = hasDateKeys();
        for (const auto& entry : entries) facts.push_back(factsOf(*entry, dateKeys));
    } catch (const std::bad_alloc&) {
        // Without room for the facts the entries themselves are read each time.
        facts.clear();
    }
}

int32_t NavigateSheet::keyAt(size_t index) const {
    if (facts.size() == entries.size()) return facts[index].key;
    return hasDateKeys() ? sortKey(*entries[index]) : 0;
}

double NavigateSheet::amountAt(size_t index) const {
    if (facts.size() == entries.size()) return facts[index].amount;
    return entries[index]->getAmount();
}

void NavigateSheet::invalidateBalances(int32_t index) {
    balancesValid = std::min(balancesValid, std::max<int32_t>(index, 0));
    // Every change of the entries passes here. An entry added at the end (the usual new row,
    // booked in date order) is added to the descriptions kept for completing; after any other
    // change they are read again at the next key that needs them.
    const auto count = static_cast<int32_t>(entries.size());
    if (completion.isValid() && index == count - 1 && completion.size() == count - 1) {
        const String& text = entries.back()->getDescription();
        completion.append(std::string_view(text.data(), static_cast<size_t>(text.length())));
    } else {
        completion.invalidate();
    }
}

double NavigateSheet::sumAmounts(int32_t n) {
    if (n < 0 || entries.empty()) return 0.0;
    const int32_t last = std::min<int32_t>(n, static_cast<int32_t>(entries.size()) - 1);
    if (balances.size() < entries.size()) {
        try {
            balances.resize(entries.size());
        } catch (const std::bad_alloc&) {
            // Without room for the running balances, sum directly.
            double s = 0.0;
            for (int32_t i = 0; i <= last; ++i) s += amountAt(static_cast<size_t>(i));
            return s;
        }
    }
    if (balancesValid <= last) {
        double s = balancesValid > 0 ? balances[static_cast<size_t>(balancesValid - 1)] : 0.0;
        for (int32_t i = balancesValid; i <= last; ++i) {
            s += amountAt(static_cast<size_t>(i));
            balances[static_cast<size_t>(i)] = s;
        }
        balancesValid = last + 1;
    }
    return balances[static_cast<size_t>(last)];
}

void NavigateSheet::showFromWithBalances(int16_t index) {
    lastIndex = static_cast<int16_t>(entries.size() - 1);
    int32_t a = std::max<int16_t>(index, 0);
    runningBalance = sumAmounts(a - 1);
    int16_t row = 0;
    const int32_t count = static_cast<int32_t>(entries.size());
    while (a < count && row < gridRows) {
        const Entry& e = *entries[static_cast<size_t>(a)];
        if (grid) {
            fillRow(row, e);
        }
        runningBalance = sumAmounts(a);
        if (grid) grid->setValueAt(row, balanceColumn, floatToText(runningBalance, 11));
        ++a;
        ++row;
    }
    clearRowsFrom(row);
}

void NavigateSheet::showBalancesFromCurrentRow() {
    const int32_t c = topIndex + currentRow;
    runningBalance = sumAmounts(c - 1);
    const int32_t count = static_cast<int32_t>(entries.size());
    for (int32_t i = std::max<int32_t>(c, 0); i < count && i < topIndex + gridRows; ++i) {
        runningBalance = sumAmounts(i);
        if (grid) {
            grid->setValueAt(static_cast<int16_t>(i - topIndex), balanceColumn,
                             floatToText(runningBalance, 11));
        }
    }
}

std::vector<PeriodTotal> NavigateSheet::periodTotals(int16_t periodDays) const {
    if (facts.size() == entries.size()) {
        // The kept amounts and date fields; an entry's date is read only where it changes.
        return PeriodTotal::runs(
            entries.size(), [this](size_t i) -> const Date& { return entries[i]->getDate(); },
            [this](size_t i) { return facts[i].amount; },
            [this](size_t i) { return facts[i].dateFields; }, periodDays);
    }
    std::vector<const Entry*> view;
    view.reserve(entries.size());
    for (const auto& e : entries) view.push_back(e.get());
    return PeriodTotal::periodTotals(view, periodDays);
}

void NavigateSheet::periodTotals(ObjLinkList& list, int16_t periodDays) {
    for (const PeriodTotal& t : periodTotals(periodDays)) {
        PeriodTotal* copy = new (std::nothrow) PeriodTotal(t.getDate(), t.getTotal());
        if (!copy) {
            *diagnostics << "NavigateSheet::periodTotals(): Error! Not enough memory for the "
                            "period totals."
                         << std::endl;
            return;
        }
        if (list.addNode(copy) != 0) {
            delete copy;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The editing cycle

void NavigateSheet::keepCursorInReach() {
    if (!grid) return;
    // Grid row of the first empty row after the entries; a page that ends before it has no
    // row to keep the cursor from.
    const int32_t firstEmpty = static_cast<int32_t>(entries.size()) - topIndex;
    const int16_t row = grid->getCurrentRow();
    if (firstEmpty >= gridRows || row <= firstEmpty) return;
    const int16_t column = grid->getCurrentColumn();
    const int16_t to = static_cast<int16_t>(std::max<int32_t>(firstEmpty, 0));
    grid->selectRow(to);
    grid->selectColumn(column);
    if (!editing) currentRow = to;
}

bool NavigateSheet::pageKey(uint16_t key) {
    // The row being typed is booked before its page goes, as leaving it by a key would, with
    // the cursor staying on it: typing never goes on into a row the screen no longer shows. A
    // refused row stays on screen, with its notice, and the page with it.
    if (editing && !paging && bookEditedRow(topIndex + currentRow, grid->getCurrentColumn()) < 0)
        return false;
    bool moved = false;
    if (key == keyPgDn) {
        if (static_cast<int32_t>(entries.size()) >= topIndex + gridRows) {
            topIndex = static_cast<int16_t>(topIndex + pageStep);
            moved = true;
        }
    } else if (topIndex >= pageStep) {
        topIndex = static_cast<int16_t>(topIndex - pageStep);
        moved = true;
    }
    if (moved) {
        showFrom(topIndex);
        if (paging && savedTopIndex == topIndex) {
            restoreRow();
            paging = 0;
            returnToSavedCell();
        }
    }
    keepCursorInReach();
    return true;
}

void NavigateSheet::returnToSavedCell() {
    if (!grid) return;
    grid->selectRow(currentRow);
    grid->selectColumn(savedColumn);
}

void NavigateSheet::returnFromPaging() {
    // Any key brings the user back to the page of the unfinished row, with the cursor where it
    // was, before the key does anything there.
    if (!paging) return;
    topIndex = savedTopIndex;
    showFrom(topIndex);
    restoreRow();
    paging = 0;
    returnToSavedCell();
}

void NavigateSheet::stepOverBalance(uint16_t key) {
    if (grid->getCurrentColumn() != balanceColumn || key == SpreadSheet::editInPlaceKey) return;
    // The credit card and due dates let the cursor rest on the balance while no row is edited;
    // the cashbook never does.
    if (!stepsOverBalanceAlways() && !(editing && grid->getCurrentRow() == currentRow)) return;
    // The balance is not edited: step over it in the direction of the movement.
    grid->keyTyped(key);
    if (key != keyTab && key != keyEnter && key != keyRight && key != keyShiftTab &&
        key != keyLeft) {
        *diagnostics << "NavigateSheet::keyTyped(): Error in Assertion! expecting the TAB, "
                        "SHIFT_TAB or ENTER key but its not. The code received is: 0x"
                     << std::hex << key << std::dec << std::endl;
        std::clog << std::hex << key << std::dec << std::endl;
    }
}

int16_t NavigateSheet::keyTyped(uint16_t key) {
    if (!grid) {
        *diagnostics << "NavigateSheet::keyTyped(): Error in Assertion! SpreadSheet has NULL value."
                     << std::endl;
        return 0;
    }
    if ((key == keyTab || key == keyRight) && acceptOffer()) return 1;
    if (key == keyTab || key == keyRight || key == keyEnter) takeCodeName();
    // Whatever the key does, the offer follows what is typed where the cursor ends up.
    struct OfferFollows {
        NavigateSheet& sheet;
        uint16_t key;
        ~OfferFollows() { sheet.updateOffer(key); }
    } follows{*this, key};
    if (key == keyPgDn || key == keyPgUp) {
        pageKey(key);
        return 1;
    }
    returnFromPaging();
    if (key == keyEscape) {
        if (!editing && grid->isModified() != 1) return 0;
        cancelPendingRow();
        return 1;
    }
    if (!takesKey(key)) return 1;
    // Whatever put the cursor where it is, a character never lands below the first empty row.
    keepCursorInReach();
    if (!grid->keyTyped(key)) return 0;
    stepOverBalance(key);
    const int16_t gridRow = grid->getCurrentRow();
    if (!editing) {
        editing = grid->isModified();
        currentRow = gridRow;
        keepCursorInReach();
        return 1;
    }
    if (gridRow == currentRow) return 1;
    // Left the last grid row downwards (Tab, Enter or Down wrap the grid round to row 0): the
    // cursor was going to the row after it, the first row of the next page.
    const bool wrappedDown = currentRow == pageStep && gridRow == 0;
    const int32_t target = topIndex + (wrappedDown ? gridRows : gridRow);
    bookEditedRow(target, grid->getCurrentColumn());
    return 1;
}

int16_t NavigateSheet::commitPendingRow() {
    if (!grid) return 0;
    returnFromPaging();
    if (!editing && grid->isModified() != 1) return 0;
    // As Tab past the row's last cell would: the cursor goes on to the row after it, where
    // typing replaces the cell it lands on.
    const int16_t booked = bookEditedRow(topIndex + currentRow + 1, 0);
    if (booked > 0) grid->setReplaceOnType(1);
    return booked;
}

void NavigateSheet::cancelPendingRow() {
    if (!grid) return;
    returnFromPaging();
    const int32_t a = topIndex + currentRow;
    if (a >= 0 && a < static_cast<int32_t>(entries.size())) {
        fillRow(currentRow, *entries[static_cast<size_t>(a)]);
        grid->setValueAt(currentRow, balanceColumn, floatToText(sumAmounts(a), 11));
    } else {
        // The new row starts afresh at its first cell.
        grid->clearRow(currentRow);
        grid->selectColumn(0);
    }
    editing = 0;
    grid->clearModified();
    grid->setReplaceOnType(1);
}

int32_t NavigateSheet::indexOfEntry(const Entry* entry, int32_t near) const {
    // Only one entry moved, so the one looked for stands at most one place off.
    const int32_t count = static_cast<int32_t>(entries.size());
    for (int32_t i = std::max(near - 1, 0); i <= near + 1 && i < count; ++i) {
        if (entries[static_cast<size_t>(i)].get() == entry) return i;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].get() == entry) return i;
    }
    return count;
}

void NavigateSheet::placeCursorAt(int32_t index, int16_t column) {
    if (index >= topIndex && index < topIndex + gridRows) {
        currentRow = static_cast<int16_t>(index - topIndex);
        grid->selectRow(currentRow);
    } else {
        selectIndex(static_cast<int16_t>(index));
    }
    grid->selectColumn(column);
}

int16_t NavigateSheet::bookEditedRow(int32_t target, int16_t column) {
    const int32_t edited = topIndex + currentRow;
    const int32_t countBefore = static_cast<int32_t>(entries.size());
    if (edited >= countBefore && grid->isRowBlank(currentRow)) {
        // Keys that left the new row empty (a text typed and erased) hold nothing to book.
        editing = 0;
        grid->clearModified();
        keepCursorInReach();
        return 0;
    }
    // The entry the cursor was going to; the empty row after the entries when none. Going to
    // the edited row itself (a page key) keeps the cursor on the entry booked.
    const bool stays = target == edited && edited < countBefore;
    const Entry* following = (target >= 0 && target < countBefore && target != edited)
                                 ? entries[static_cast<size_t>(target)].get()
                                 : nullptr;
    lastStoreIndex = -1;
    commitRow();
    if (lastStoreIndex < 0) {
        // The row was refused: it stays on screen as typed, with the cursor in it.
        grid->selectRow(currentRow);
        grid->selectColumn(refusedColumn);
        return -1;
    }
    const int16_t d = sortAll(static_cast<int16_t>(lastStoreIndex));
    modified = 1;
    editing = 0;
    grid->clearModified();
    // Typing goes on in the row the user moved to: the entry that was there, wherever the sort
    // put it, or else the first empty row, so that it never runs into another entry.
    const int32_t count = static_cast<int32_t>(entries.size());
    const int32_t cursor = stays ? d : following ? indexOfEntry(following, target) : count;
    // A new row starts at its first cell.
    if (!following && !stays) column = 0;
    const bool samePage = cursor >= topIndex && cursor < topIndex + gridRows;
    if (d == edited && !lastSortMoved && samePage) {
        // Nothing else moved: only the row's amounts and the balances from it on change.
        showAmounts();
        placeCursorAt(cursor, column);
    } else {
        placeCursorAt(cursor, column);
        showFrom(topIndex);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The code page of the texts

void NavigateSheet::setTextPage(int page) {
    const int before = getTextPage();
    textPage = CodePage::isKnown(page) ? page : 0;
    completion.invalidate();
    offerStored = String();
    offerShown = String();
    // The rows a read showed are shown again in the texts' own page.
    if (grid && getTextPage() != before) showFrom(topIndex);
}

int NavigateSheet::getTextPage() const {
    return textPage != 0 ? textPage : CodePage::current();
}

std::string NavigateSheet::shownText(std::string_view stored) const {
    return CodePage::convert(getTextPage(), CodePage::current(), stored);
}

String NavigateSheet::shownText(const String& stored) const {
    if (getTextPage() == CodePage::current()) return stored;
    return String(
        shownText(std::string_view(stored.data(), static_cast<size_t>(stored.length()))).c_str());
}

String NavigateSheet::storedText(const String& typed, const String* stored) const {
    const int page = getTextPage();
    if (page == CodePage::current()) return typed;
    if (stored && typed.equals(shownText(*stored)) == 1) return *stored;
    if (!stored && offerShown.length() > 0 && typed.equals(offerShown) == 1) return offerStored;
    return String(
        CodePage::convert(CodePage::current(), page,
                          std::string_view(typed.data(), static_cast<size_t>(typed.length())))
            .c_str());
}

bool NavigateSheet::takesKey(uint16_t key) const {
    if (key < 0x80 || key > 0xFF) return true;
    return CodePage::convertByte(CodePage::current(), getTextPage(), static_cast<uint8_t>(key)) !=
           0;
}

// ---------------------------------------------------------------------------------------------
// Completing a description

int16_t NavigateSheet::descriptionColumn() const {
    if (!columnTypes) return -1;
    for (int16_t c = 0; c < columnCount; ++c) {
        if (columnTypes[static_cast<size_t>(c)] == 2) return c;
    }
    return -1;
}

int16_t NavigateSheet::completionGroup(int16_t column) const {
    if (!columnTypes || column < 0 || column >= columnCount || column == balanceColumn)
        return keepTyped;
    switch (columnTypes[static_cast<size_t>(column)]) {
        case 0:
            return keepTyped;
        case 2:
            return takeOffered;
        default:
            return static_cast<int16_t>(takeOffered + 1 + column);
    }
}

void NavigateSheet::dropOffer() {
    if (offered >= 0 && grid) {
        if (SpreadSheet::SpreadSheetRow* row = grid->rowAt(offerRow)) {
            if (TextField* cell = row->cellAt(offerColumn)) cell->setSuggestion(String());
        }
    }
    offered = -1;
}

void NavigateSheet::updateOffer(uint16_t key) {
    if (!grid) return;
    const int16_t row = grid->getCurrentRow();
    const int16_t column = grid->getCurrentColumn();
    const auto count = static_cast<int32_t>(entries.size());
    // Only typing offers: Backspace, the keys that move and the one that took an offer leave
    // the text as the user has it.
    const bool typing = key >= 32 && key <= 255;
    int32_t found = -1;
    String typed;
    if (typing && !paging && column == descriptionColumn() && topIndex + row >= count) {
        typed = grid->getCellText(row, column);
        if (typed.length() > 0) {
            if (!completion.isValid()) {
                completion.rebuild(
                    count,
                    [this](int32_t i) {
                        const String& text = entries[static_cast<size_t>(i)]->getDescription();
                        return std::string_view(text.data(), static_cast<size_t>(text.length()));
                    },
                    getTextPage());
            }
            // The descriptions are looked up in their own page.
            const std::string wanted = CodePage::convert(
                CodePage::current(), getTextPage(),
                std::string_view(typed.data(), static_cast<size_t>(typed.length())), '\0');
            found = completion.find(wanted, count);
        }
    }
    if (offered >= 0 && (found < 0 || offerRow != row || offerColumn != column)) dropOffer();
    if (found < 0) return;
    SpreadSheet::SpreadSheetRow* gridRow = grid->rowAt(row);
    TextField* cell = gridRow ? gridRow->cellAt(column) : nullptr;
    if (!cell) return;
    offered = found;
    offerRow = row;
    offerColumn = column;
    const String description = shownText(entries[static_cast<size_t>(found)]->getDescription());
    cell->setSuggestion(String(description.data() + typed.length()));
}

bool NavigateSheet::acceptOffer() {
    if (offered < 0 || !grid || offered >= static_cast<int32_t>(entries.size())) return false;
    const int16_t row = grid->getCurrentRow();
    SpreadSheet::SpreadSheetRow* gridRow = grid->rowAt(row);
    TextField* cell = gridRow ? gridRow->cellAt(offerColumn) : nullptr;
    // The offer stands only while it is shown where the cursor is.
    if (row != offerRow || grid->getCurrentColumn() != offerColumn || !cell ||
        cell->getSuggestion().length() == 0) {
        dropOffer();
        return false;
    }
    const auto columns = static_cast<size_t>(columnCount);
    std::vector<String> typed(columns);
    std::vector<String> theirs(columns);
    grid->getRowTexts(row, typed.data());
    // The entry's texts as the sheet shows them, read back from the row it fills.
    const Entry& offer = *entries[static_cast<size_t>(offered)];
    fillRow(row, offer);
    if (getTextPage() != CodePage::current()) {
        offerStored = offer.getDescription();
        offerShown = shownText(offerStored);
    }
    grid->getRowTexts(row, theirs.data());
    std::vector<bool> groupTyped(columns + 2, false);
    for (int16_t c = 0; c < columnCount; ++c) {
        const int16_t group = completionGroup(c);
        if (group > takeOffered && static_cast<size_t>(group) < groupTyped.size() &&
            typed[static_cast<size_t>(c)].length() > 0) {
            groupTyped[static_cast<size_t>(group)] = true;
        }
    }
    std::vector<String> result(columns);
    for (int16_t c = 0; c < columnCount; ++c) {
        const int16_t group = completionGroup(c);
        const bool take = group == takeOffered ||
                          (group > takeOffered && static_cast<size_t>(group) < groupTyped.size() &&
                           !groupTyped[static_cast<size_t>(group)]);
        result[static_cast<size_t>(c)] = take ? theirs[static_cast<size_t>(c)] : typed[c];
    }
    grid->setRowTexts(row, result.data());
    grid->selectColumn(offerColumn);
    offered = -1;
    editing = 1;
    currentRow = row;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Common parts of the grid sheets

void NavigateSheet::backupRowCommon() {
    savedRow = currentRow;
    savedColumn = 0;
    savedTexts.clear();
    if (!grid) return;
    savedColumn = grid->getCurrentColumn();
    // The row is kept as typed: what is not yet a valid value comes back for correction.
    try {
        savedTexts.resize(static_cast<size_t>(columnCount));
    } catch (const std::bad_alloc&) {
        savedTexts.clear();
        return;
    }
    grid->getRowTexts(currentRow, savedTexts.data());
}

void NavigateSheet::restoreRowCommon() {
    currentRow = savedRow;
    if (grid && savedTexts.size() == static_cast<size_t>(columnCount)) {
        grid->setRowTexts(currentRow, savedTexts.data());
    }
    savedTexts.clear();
}

void NavigateSheet::abandonRow() {
    // Whatever was typed into the current row is gone with it; leaving the row afterwards
    // must not book it.
    editing = 0;
    paging = 0;
    savedTexts.clear();
    if (grid) grid->clearModified();
}

void NavigateSheet::deleteCurrentEntryCommon(int16_t cells) {
    abandonRow();
    const int32_t a = topIndex + currentRow;
    if (a > lastIndex) {
        if (grid) {
            for (int16_t c = 0; c < cells; ++c) grid->setValueAt(currentRow, c, String(""));
        }
        return;
    }
    if (entries.empty()) return;
    removeEntryAt(a);
    // A deleted entry is a change that a save must not lose.
    modified = 1;
    showFrom(topIndex);
}

std::unique_ptr<Entry> NavigateSheet::copyCurrentEntryCommon() {
    const int32_t a = topIndex + currentRow;
    if (a < 0 || a >= static_cast<int32_t>(entries.size())) return nullptr;
    return entries[static_cast<size_t>(a)]->clone();
}

void NavigateSheet::pasteConverted(std::unique_ptr<Entry> entry) {
    if (!entry) return;
    // A row still being typed is booked first; one that cannot be booked stays for correction
    // and the paste waits.
    if (commitPendingRow() < 0) return;
    // A pasted entry is always one more entry, sorted in by its date like a booked row; it
    // never takes the place of the entry under the cursor.
    refusal = InputRefusal();
    if (storeEntryAt(static_cast<int32_t>(entries.size()), std::move(entry)) < 0) {
        if (entries.size() >= static_cast<size_t>(maxEntries)) refuse(TypedInput::sheetFull());
        return;
    }
    sortAll(static_cast<int16_t>(lastStoreIndex));
    abandonRow();
    modified = 1;
    // Typing goes on in the empty row after the entries.
    selectIndex(entryCount());
    showFrom(topIndex);
}

// ---------------------------------------------------------------------------------------------
// The sheet record

int16_t NavigateSheet::readRecord(std::istream& in, const SheetKindInfo& kind,
                                  const SheetRecord::Messages& messages) {
    const SheetRecord record(sheetId, version, *diagnostics);
    // Each entry's facts are noted as it is made, while its fields are at hand: a second pass
    // over a full sheet's entries costs more than working them out. Where memory for them runs
    // out they are worked out afterwards, as after a sort.
    // The note keeps within the function's own room (one pointer), so that setting it up
    // needs no memory.
    struct Noting {
        NavigateSheet& sheet;
        bool dateKeys;
        bool short_ = false;
        void operator()(const Entry& entry) {
            if (short_) return;
            try {
                std::vector<EntryFacts>& facts = sheet.facts;
                if (facts.size() == facts.capacity()) {
                    facts.reserve(roomFor(std::max(sheet.entries.capacity(), facts.size() + 1)));
                }
                facts.push_back(sheet.factsOf(entry, dateKeys));
            } catch (const std::bad_alloc&) {
                short_ = true;
                sheet.facts.clear();
            }
        }
    } noting{*this, hasDateKeys()};
    facts.clear();
    const int16_t result = record.read(in, kind, entries, messages, &readReport,
                                       [&noting](const Entry& entry) { noting(entry); });
    noteAllFacts(!noting.short_);
    lastIndex = static_cast<int16_t>(entries.size() - 1);
    invalidateBalances(0);
    return result;
}

void NavigateSheet::noteReadShortOfMemory() {
    readReport = SheetRecord::ReadReport{};
    readReport.outOfMemory = true;
    readReport.entriesRead = static_cast<int32_t>(entries.size());
}

int16_t NavigateSheet::readGridRecord(std::istream& in, const int16_t* headerSlots,
                                      const int16_t* widths, const SheetKindInfo& kind,
                                      const SheetRecord::Messages& messages) {
    freeMemory();
    savedTexts.clear();
    editing = 0;
    paging = 0;
    topIndex = 0;
    currentRow = 0;
    if (columnTypes) setUpGrid(headerSlots, widths);
    const int16_t result = readRecord(in, kind, messages);
    selectIndex(entryCount());
    showFrom(topIndex);
    return result;
}

int16_t NavigateSheet::freeGridAndEntries() {
    NavigateSheet::freeMemory();
    destroyEntries();
    return 0;
}

int16_t NavigateSheet::saveRecord(std::ostream& out, const std::string& byteCountMessage) {
    std::vector<const Entry*> view;
    view.reserve(entries.size());
    for (const auto& e : entries) view.push_back(e.get());
    const SheetRecord record(sheetId, version, *diagnostics);
    const int16_t result = record.write(out, view, byteCountMessage);
    // A record that did not reach the stream leaves the changes unsaved.
    if (result) modified = 0;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Code names

namespace {

// A code cell's text as the number it holds, or -1 when it is no plain number 0-255.
int codeNumber(const String& text) {
    if (text.length() == 0 || text.length() > 3) return -1;
    int value = 0;
    for (int16_t i = 0; i < text.length(); ++i) {
        const char c = text.data()[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= 255 ? value : -1;
}

// The named code that the text typed into a code cell stands for: the one of exactly that
// name, else the first whose name starts with it; -1 for none.
int codeOfTypedName(const CodeNames& names, const String& typed) {
    if (typed.length() == 0 || codeNumber(typed) >= 0) return -1;
    const std::string utf8 = CodePage::toUtf8(
        CodePage::current(), std::string_view(typed.data(), static_cast<size_t>(typed.length())));
    if (const int exact = names.codeNamed(utf8); exact >= 0) return exact;
    const auto starting = names.startingWith(utf8);
    return starting.empty() ? -1 : starting.front().code;
}

}  // namespace

void NavigateSheet::setCodeNames(const CodeNames& names) {
    codeNames = names;
    showCodeNames();
}

void NavigateSheet::readCodeNames(const ExtensionRecord& record) {
    CodeNames names;
    if (!names.read(record)) {
        *diagnostics << "NavigateSheet::readCodeNames(): the code names of the file do not read "
                        "whole; those before the fault are kept"
                     << std::endl;
    }
    setCodeNames(names);
}

void NavigateSheet::showCodeNames() {
    const int16_t column = codeColumn();
    if (!grid || column < 0) return;
    const bool typingHere = editing && grid->getCurrentColumn() == column;
    for (int16_t row = 0; row < gridRows; ++row) {
        SpreadSheet::SpreadSheetRow* gridRow = grid->rowAt(row);
        TextField* cell = gridRow ? gridRow->cellAt(column) : nullptr;
        if (!cell) continue;
        const String text = grid->getCellText(row, column);
        std::string shown;
        const int number = codeNumber(text);
        if (number > 0 && codeNames.has(number)) {
            shown = " " + CodePage::fromUtf8(CodePage::current(), codeNames.name(number));
        } else if (typingHere && row == grid->getCurrentRow()) {
            // A name being typed: the rest of the name it starts, and the code it stands for.
            const int code = codeOfTypedName(codeNames, text);
            if (code >= 0) {
                const std::string name =
                    CodePage::fromUtf8(CodePage::current(), codeNames.name(code));
                const size_t typed = static_cast<size_t>(text.length());
                shown = (name.size() > typed ? name.substr(typed) : std::string()) + " =" +
                        std::to_string(code);
            }
        }
        cell->setSuggestion(String(shown.c_str()));
    }
}

bool NavigateSheet::takeCodeName() {
    const int16_t column = codeColumn();
    if (!grid || column < 0 || grid->getCurrentColumn() != column) return false;
    const int16_t row = grid->getCurrentRow();
    const int code = codeOfTypedName(codeNames, grid->getCellText(row, column));
    if (code < 0) return false;
    grid->setValueAt(row, column, String(std::to_string(code).c_str()));
    return true;
}
