#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// What the four sheet records cannot hold, kept in one more record of the data file, after the
// sheet records:
//   0  2  record ID 120        6  2  version (1)
//   2  4  size S (bytes after this field, 32-bit signed)
//   8  S-2 sections, one after the other: tag 16 bits, length L 32 bits, L bytes
// A reader that seeks its records by ID skips it by its size, as it skips any record it does not
// know. A file whose document keeps no section gets no such record, so it is byte for byte the
// file it always was.
//
// The record keeps every section it read, also those of tags this program does not know, and
// writes them back in their order and byte for byte. A section is set or replaced by its tag;
// a new tag goes after the others. Per-entry data (a bank's reference of an imported entry, a
// cleared mark) are one section per purpose whose bytes are items keyed by the sheet's record
// ID and the entry's index in its record as saved (EntryData); the save's own order keeps
// those indexes in step with the entries.
class ExtensionRecord {
public:
    static constexpr int16_t recordId = 120;
    static constexpr int16_t recordVersion = 1;

    // The tags of the sections. Take a new number for a new purpose; never reuse one, since
    // files written with it keep it.
    enum Tag : uint16_t {
        codePage = 1,        // the code page the texts were typed in
        codeNames = 2,       // names and kinds of the cashbook's codes
        bankReferences = 3,  // a bank's id of an imported entry (EntryData)
        clearedMarks = 4,    // cleared bank entries (EntryData)
        repeatRules = 5,     // repeat rules of due dates (EntryData)
        addressBook = 6,
    };

    // Which entry a piece of entry data belongs to.
    struct EntryKey {
        int16_t sheetId;
        int16_t index;  // the entry's place in its sheet record as saved
        auto operator<=>(const EntryKey&) const = default;
    };
    using EntryData = std::map<EntryKey, std::string>;

    // Nothing to write: no section, and no record of another version kept.
    bool empty() const { return sections.empty() && !foreign && tail.empty(); }
    void clear();

    // The bytes of a section, or null when there is none of that tag.
    const std::string* section(uint16_t tag) const;
    // Sets (or replaces) a section. False when the record holds one of another version, which
    // this program keeps unchanged and does not write into.
    bool setSection(uint16_t tag, std::string bytes);
    void removeSection(uint16_t tag);
    // The tags present, in their order.
    std::vector<uint16_t> tags() const;

    // The code page the texts were typed in (437 or 895), kept as a 16-bit number in the
    // codePage section; 0 when the record does not say (or says something else).
    int recordedCodePage() const;
    // Records it. False as setSection.
    bool recordCodePage(int page);

    // A section of entry data and back. Items: sheet ID 16 bits, entry index 16 bits, length L
    // 32 bits, L bytes, ordered by sheet ID and index. unpack answers false (keeping the items
    // before the fault) when the bytes do not divide into items.
    static std::string packEntryData(const EntryData& data);
    static bool unpackEntryData(std::string_view bytes, EntryData& data);
    // The entry data of a section (empty when there is none), and setting them: no items
    // remove the section.
    EntryData entryData(uint16_t tag) const;
    bool setEntryData(uint16_t tag, const EntryData& data);

    // Takes the record from the bytes of a whole data file (identifier included): the first
    // record of ID 120 found by walking the records by their sizes from the first one, as the
    // sheets' search does. Without one the record is empty. What does not read cleanly is kept
    // as it stands and said in `problems` (when given), one line each. Answers whether the file
    // had such a record.
    bool read(std::string_view fileBytes, std::vector<std::string>* problems = nullptr);
    // Appends the record; nothing when it is empty. False when the stream failed or the
    // record is too large for its size field.
    bool write(std::ostream& out) const;

private:
    struct Section {
        uint16_t tag;
        std::string bytes;
    };
    Section* find(uint16_t tag);

    std::vector<Section> sections;
    // A record of another version: its version and body, kept as read.
    bool foreign = false;
    int16_t foreignVersion = 0;
    // Bytes at the end of the body that do not make a whole section, kept as read.
    std::string tail;
};
