/*
 * Moves the rows judged new out of a statement into a sheet and keeps the extension record's
 * per-entry data attached to the right entries. That data is keyed by an entry's place, and
 * inserting rows shifts places, so book first ties each item to its entry's address, then inserts,
 * then writes the items back under the new places. The references found this way can be read back
 * for the duplicate check.
 */
#include "import/StatementBooking.h"

#include <map>

#include "import/CsvImport.h"

namespace {

// The extension record's sections whose items are keyed by an entry's place in its sheet.
constexpr uint16_t entryDataTags[] = {ExtensionRecord::bankReferences,
                                      ExtensionRecord::clearedMarks, ExtensionRecord::repeatRules};

}  // namespace

std::vector<std::string> StatementBooking::references(const DataFile& file, DataFile::Kind kind) {
    const int16_t id = DataFile::info(kind).id;
    std::vector<std::string> found;
    for (const auto& [key, bytes] : file.extensions().entryData(ExtensionRecord::bankReferences)) {
        if (key.sheetId == id) found.push_back(bytes);
    }
    return found;
}

// An example: a cleared mark stored for place 3 is tied to that entry; if a new row sorts in
// before it, the entry sits at place 4 and its mark is written back under 4.
size_t StatementBooking::book(DataFile& file, DataFile::Kind kind, Statement& statement,
                              const std::vector<DuplicateCheck::Verdict>& verdicts,
                              bool& referencesKept) {
    const int16_t id = DataFile::info(kind).id;
    auto& entries = file.sheet(kind).entries;
    ExtensionRecord& record = file.extensions();

    // Each item of this sheet by the entry it belongs to; items of places the sheet does not
    // have stay as they are.
    std::map<uint16_t, ExtensionRecord::EntryData> data;
    std::map<uint16_t, std::map<const Entry*, std::string>> byEntry;
    for (uint16_t tag : entryDataTags) {
        data[tag] = record.entryData(tag);
        for (auto it = data[tag].begin(); it != data[tag].end();) {
            const auto& [key, bytes] = *it;
            if (key.sheetId == id && key.index >= 0 &&
                static_cast<size_t>(key.index) < entries.size()) {
                // The bytes are copied before the erase, since key and bytes refer into the map
                // node that the erase destroys.
                byEntry[tag][entries[static_cast<size_t>(key.index)].get()] = bytes;
                it = data[tag].erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<std::unique_ptr<Entry>> fresh;
    // Verdicts pair with rows by position; rows past the shorter list stay in the statement, as do
    // those not judged new.
    for (size_t i = 0; i < statement.rows.size() && i < verdicts.size(); ++i) {
        if (verdicts[i] != DuplicateCheck::Verdict::New) continue;
        Statement::Row& row = statement.rows[i];
        if (!row.reference.empty()) {
            // The address is taken before the move below, which leaves row.entry null.
            byEntry[ExtensionRecord::bankReferences][row.entry.get()] = row.reference;
        }
        fresh.push_back(std::move(row.entry));
    }
    const size_t added = fresh.size();
    // The sort moves the owners, not the entries: the addresses above stay valid.
    CsvImport::append(file, kind, std::move(fresh));

    referencesKept = true;
    for (uint16_t tag : entryDataTags) {
        const auto& mine = byEntry[tag];
        // No section is created for a tag that has neither items nor an existing section.
        if (mine.empty() && !record.section(tag)) continue;
        for (size_t i = 0; i < entries.size(); ++i) {
            auto found = mine.find(entries[i].get());
            if (found != mine.end()) data[tag][{id, static_cast<int16_t>(i)}] = found->second;
        }
        if (!record.setEntryData(tag, data[tag])) referencesKept = false;
    }
    return added;
}
