#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "format/Entry.h"
#include "format/ExtensionRecord.h"

// The marks of single entries that the data file keeps in its extension record rather than in
// the sheet records: the cleared marks of bank entries (one byte an entry: 1 cleared,
// 2 reconciled) and the repeat rules of due entries (RepeatRule's item). Items are keyed by
// the sheet's ID and the entry's index in its record, so they are taken after a read and put
// back before each save, in the order the save writes the entries.
class EntryMarks {
public:
    using Entries = std::vector<std::unique_ptr<Entry>>;

    // Gives the entries of the sheet `sheetId` the marks the record keeps for them: bank
    // entries their cleared marks, due entries their rules. Items of indexes the sheet does
    // not have, or that do not read, are left in the record as they are. The number of items
    // that could not be read.
    static int apply(const ExtensionRecord& record, int16_t sheetId, const Entries& entries);
    // Puts the marks of the entries back into the record: the sheet's items are replaced, the
    // other sheets' items kept. A section left without items is removed. False when the record
    // refused to take them (a record of another version).
    static bool collect(ExtensionRecord& record, int16_t sheetId, const Entries& entries);
    // The mark of one entry as an item of its section: `tag` is set to clearedMarks or
    // repeatRules. Empty (tag untouched) when the entry has none.
    static std::string markOf(const Entry& entry, uint16_t& tag);
    // Gives the entry the mark of an item of section `tag`. False when the item does not read
    // or is not one for an entry of its kind.
    static bool setMark(Entry& entry, uint16_t tag, const std::string& bytes);
    // The number of items the sheet `sheetId` owns (the bank sheet's cleared marks, the due
    // sheet's repeat rules) for one of its first `entryCount` entries that do not read: the
    // items apply leaves out and the sheet's next collect drops.
    static int unreadable(const ExtensionRecord& record, int16_t sheetId, int32_t entryCount);
};
