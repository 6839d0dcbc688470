/*
 * Moves the marks of single entries between the entries of a sheet and the items of an extension
 * record. On the way in, apply hands each item to setMark, and unreadable counts refused items
 * through the same setMark without needing the sheet's entries. On the way out, collect asks
 * markOf for each entry and replaceItems swaps the result in for the sheet's old items. Items find
 * their entry by position alone, so the entry order must not change between filling the record and
 * applying it.
 */
#include "format/EntryMarks.h"

#include <string>
#include <typeinfo>

#include "format/BankEntry.h"
#include "format/DueDateEntry.h"
#include "format/SheetKinds.h"

namespace {

// The sheet's items of a section replaced by `mine`, the other sheets' items kept.
bool replaceItems(ExtensionRecord& record, uint16_t tag, int16_t sheetId,
                  const ExtensionRecord::EntryData& mine) {
    ExtensionRecord::EntryData data = record.entryData(tag);
    for (auto it = data.begin(); it != data.end();) {
        it = it->first.sheetId == sheetId ? data.erase(it) : std::next(it);
    }
    data.insert(mine.begin(), mine.end());
    // With no items and no such section there is nothing to remove, so this counts as success
    // without asking the record to change.
    if (data.empty() && !record.section(tag)) return true;
    return record.setEntryData(tag, data);
}

}  // namespace

int EntryMarks::apply(const ExtensionRecord& record, int16_t sheetId, const Entries& entries) {
    int unread = 0;
    for (const uint16_t tag : {ExtensionRecord::clearedMarks, ExtensionRecord::repeatRules}) {
        for (const auto& [key, bytes] : record.entryData(tag)) {
            if (key.sheetId != sheetId || key.index < 0 ||
                static_cast<std::size_t>(key.index) >= entries.size()) {
                continue;
            }
            Entry* entry = entries[static_cast<std::size_t>(key.index)].get();
            // A cast of a null pointer gives null, so an empty slot or an entry of another kind is
            // passed over here and not counted as unread.
            const bool fits = tag == ExtensionRecord::clearedMarks
                                  ? dynamic_cast<BankEntry*>(entry) != nullptr
                                  : dynamic_cast<DueDateEntry*>(entry) != nullptr;
            if (fits && !setMark(*entry, tag, bytes)) ++unread;
        }
    }
    return unread;
}

int EntryMarks::unreadable(const ExtensionRecord& record, int16_t sheetId, int32_t entryCount) {
    uint16_t tag = 0;
    if (sheetId == SheetKinds::info(SheetKind::Bank).id) tag = ExtensionRecord::clearedMarks;
    if (sheetId == SheetKinds::info(SheetKind::Due).id) tag = ExtensionRecord::repeatRules;
    if (tag == 0) return 0;
    BankEntry bank;
    DueDateEntry due;
    // Each item is tried on a throwaway entry of the fitting kind, so the checks are the same ones
    // apply runs and no real entry changes. Later items simply overwrite earlier ones.
    Entry& probe = tag == ExtensionRecord::clearedMarks ? static_cast<Entry&>(bank) : due;
    int unread = 0;
    for (const auto& [key, bytes] : record.entryData(tag)) {
        if (key.sheetId != sheetId || key.index < 0 || key.index >= entryCount) continue;
        if (!setMark(probe, tag, bytes)) ++unread;
    }
    return unread;
}

std::string EntryMarks::markOf(const Entry& entry, uint16_t& tag) {
    // The kinds themselves are told by their type alone, which costs less than the casts'
    // walk through the class tree; a save asks this of every entry of two sheets.
    const std::type_info& type = typeid(entry);
    // Only a class derived further gets as far as the dynamic_cast; the two exact types are
    // settled by typeid.
    const BankEntry* bank = type == typeid(BankEntry)      ? static_cast<const BankEntry*>(&entry)
                            : type == typeid(DueDateEntry) ? nullptr
                                                           : dynamic_cast<const BankEntry*>(&entry);
    const DueDateEntry* due = bank != nullptr ? nullptr
                              : type == typeid(DueDateEntry)
                                  ? static_cast<const DueDateEntry*>(&entry)
                                  : dynamic_cast<const DueDateEntry*>(&entry);
    if (bank) {
        if (!bank->isCleared()) return std::string();
        tag = ExtensionRecord::clearedMarks;
        return std::string(1, static_cast<char>(bank->getCleared()));
    }
    if (due) {
        if (due->getRepeat().empty()) return std::string();
        tag = ExtensionRecord::repeatRules;
        return due->getRepeat().pack();
    }
    return std::string();
}

bool EntryMarks::setMark(Entry& entry, uint16_t tag, const std::string& bytes) {
    if (tag == ExtensionRecord::clearedMarks) {
        auto* bank = dynamic_cast<BankEntry*>(&entry);
        // An entry without a mark has no item at all, so a stored byte of 0 is refused like any
        // other value outside 1 and 2.
        if (!bank || bytes.size() != 1 || (bytes[0] != 1 && bytes[0] != 2)) return false;
        bank->setCleared(static_cast<BankEntry::Cleared>(bytes[0]));
        return true;
    }
    if (tag == ExtensionRecord::repeatRules) {
        auto* due = dynamic_cast<DueDateEntry*>(&entry);
        RepeatRule rule;
        // Unpacking goes into a local rule first, so a refused item leaves the entry's present
        // rule as it was.
        if (!due || !RepeatRule::unpack(bytes, rule)) return false;
        due->setRepeat(rule);
        return true;
    }
    return false;
}

bool EntryMarks::collect(ExtensionRecord& record, int16_t sheetId, const Entries& entries) {
    ExtensionRecord::EntryData cleared;
    ExtensionRecord::EntryData rules;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An empty slot still uses up its index, which keeps the keys of the later entries equal
        // to their positions.
        if (!entries[i]) continue;
        uint16_t tag = 0;
        std::string mark = markOf(*entries[i], tag);
        if (mark.empty()) continue;
        const ExtensionRecord::EntryKey key{sheetId, static_cast<int16_t>(i)};
        (tag == ExtensionRecord::clearedMarks ? cleared : rules)[key] = std::move(mark);
    }
    // Only the sheets that have such marks own their items; those of any other sheet stay.
    bool taken = true;
    if (sheetId == SheetKinds::info(SheetKind::Bank).id) {
        taken = replaceItems(record, ExtensionRecord::clearedMarks, sheetId, cleared);
    }
    if (sheetId == SheetKinds::info(SheetKind::Due).id) {
        // The call stands before taken so that it runs even after an earlier refusal; with the
        // operands the other way round it could be skipped.
        taken = replaceItems(record, ExtensionRecord::repeatRules, sheetId, rules) && taken;
    }
    return taken;
}
