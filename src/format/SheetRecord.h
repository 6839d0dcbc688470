#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/Entry.h"

struct SheetKindInfo;

// One sheet's record of the data file and the steps that find, read and write it:
//   0  2  sheet ID            6  2  version
//   2  4  size S (bytes after this field, 32-bit signed)
//   8  2  entry count         10 S-4 the entry records
// The records follow the 5-byte file identifier; a sheet finds its own by ID, skipping the others
// by their size, so the order of the records and records of unknown IDs do not matter.
class SheetRecord {
public:
    // A sheet can index at most this many entries (16-bit signed indexes and count).
    static constexpr int32_t maxEntries = 32767;
    // Offset of the first record: right behind the file identifier.
    static constexpr int64_t firstRecordOffset = 5;

    // The sheet's own diagnostics. Each text is written exactly as given (a text that needs an
    // end of line carries its "\n"); an empty text writes nothing. Plain texts, so that a read
    // short of memory can still set them up and say what happened.
    struct Messages {
        const char* notFound = "";     // no record with the sheet's ID
        const char* version = "";      // the version field is not the sheet's version
        const char* count = "";        // the entry count could not be read
        const char* byteCount = "";    // written before "S , byteread=n\n" on a size mismatch
        const char* outOfMemory = "";  // a new entry could not be made; reading stops
    };

    // What the reading steps met; the data file check turns this into its problem lines.
    struct ReadReport {
        bool found = false;
        int64_t recordOffset = -1;  // offset of the size field of the record that was used
        int32_t size = 0;
        bool versionRead = false;
        int16_t versionFound = 0;
        bool countRead = false;
        int16_t count = 0;
        int32_t entriesRead = 0;
        int64_t failedEntryOffset = -1;  // start of the first entry that could not be read
        int64_t bytesRead = 0;           // bytes taken after the size field
        bool outOfMemory = false;
    };

    using EntryFactory = std::function<std::unique_ptr<Entry>()>;
    // Makes an entry of the sheet's kind with the given description (null: the empty text);
    // null when out of memory.
    using TextEntryFactory = std::function<std::unique_ptr<Entry>(const char* description)>;

    // Every diagnostic of the record's steps (the design's lines, meant for errors.log) goes to
    // `diagnostics`; std::cerr without one.
    SheetRecord(int16_t sheetId, int16_t version);
    SheetRecord(int16_t sheetId, int16_t version, std::ostream& diagnostics);

    int16_t getSheetId() const { return sheetId; }
    int16_t getVersion() const { return version; }

    // Positions the stream at the size field of this sheet's record. 1 if found, 0 if not.
    // The search only moves forward: a negative size, or a record of another ID that would end
    // beyond the end of the stream, ends it as "not found".
    int16_t seekID(std::istream& in) const;
    // Reads the version field; 1 when it is this sheet's version.
    int16_t checkVersion(std::istream& in) const;

    // The reading steps after the sheet has emptied itself: find the record, check the
    // version, read the count and then the entries (made by `make`) into `entries`, stopping at
    // the first that fails. Results: -1 record missing or another version, the nonzero stream
    // state when the count could not be read, else 0 (also after a failed entry or a size
    // mismatch, which are only reported; the entries read so far stay).
    int16_t read(std::istream& in, const EntryFactory& make,
                 std::vector<std::unique_ptr<Entry>>& entries, const Messages& messages,
                 ReadReport* report = nullptr) const;
    // The same steps with a factory that takes the description. When the stream lies over
    // bytes in memory (ByteStream, string stream), every sound entry record is then taken
    // from those bytes directly, its entry made with its text in one step; the first record
    // that is cut short, damaged or cannot be made so is read through the stream as above,
    // with the same results and diagnostics.
    int16_t read(std::istream& in, const TextEntryFactory& make,
                 std::vector<std::unique_ptr<Entry>>& entries, const Messages& messages,
                 ReadReport* report = nullptr) const;
    // Told of each entry as it joins the entries, while its fields are still at hand.
    using EntryKept = std::function<void(const Entry& entry)>;
    // The same steps for entries of the given kind (its makeEntry as the factory): a sound
    // record in memory is made into its entry in one step by the kind's takeEntry. `kept`, when
    // set, is told of every entry kept.
    int16_t read(std::istream& in, const SheetKindInfo& kind,
                 std::vector<std::unique_ptr<Entry>>& entries, const Messages& messages,
                 ReadReport* report = nullptr, const EntryKept& kept = {}) const;

    // 1 when a sheet with these entries can be stored: at most maxEntries entries, no
    // description longer than Entry::maxDescriptionLength, and a size that fits the field.
    // Otherwise writes what is wrong to `diagnostics` (std::cerr without), prefixed by `who`,
    // and returns 0.
    static int16_t fitsRecord(std::span<const Entry* const> entries, const char* who);
    static int16_t fitsRecord(std::span<const Entry* const> entries, const char* who,
                              std::ostream& diagnostics);

    // The writing steps: ID, size, version, count, entries. A sheet that fitsRecord refuses
    // writes nothing at all. `byteCountMessage` precedes "S , bytesaved=n\n" when the written
    // entries do not take S - 4 bytes. Result 1 when the stream is good, else 0.
    int16_t write(std::ostream& out, std::span<const Entry* const> entries,
                  const std::string& byteCountMessage) const;

    // A record counts as sound where it starts at `at` with this sheet's ID and version, its
    // size is room for its entry count and it ends within the file. A record that is not
    // sound is looked for elsewhere by its contents when the file is read.
    bool plausible(std::string_view bytes, int64_t at) const;

private:
    // The reading steps; `fromBytes` allows taking records from the bytes in memory.
    // `kind`, where given, makes the entries taken from the bytes; `kept` is told of each.
    int16_t readSteps(std::istream& in, const TextEntryFactory& make, bool fromBytes,
                      const SheetKindInfo* kind, const EntryKept& kept,
                      std::vector<std::unique_ptr<Entry>>& entries, const Messages& messages,
                      ReadReport* report) const;
    // The search's way past a damaged record: a wrong size field sends the walk from record
    // to record astray, so the record is then looked for by its contents. Only bytes in
    // memory are searched.
    bool plausibleAt(std::istream& in, int64_t at, int64_t end) const;
    // Offset of the first sound record of this sheet, or -1.
    int64_t scanFor(std::istream& in, int64_t end) const;
    // Positions the stream at the size field of the sound record found by scanFor: 1, else 0.
    int16_t recoverRecord(std::istream& in, int64_t end) const;
    // Takes entries from the bytes while they are sound; returns how many were taken and
    // moves `start` behind them. Sets `outOfMemory` when an entry could not be made.
    int32_t takeEntries(std::string_view bytes, int64_t& start, int32_t count,
                        const TextEntryFactory& make, const SheetKindInfo* kind,
                        const EntryKept& kept, std::vector<std::unique_ptr<Entry>>& entries,
                        bool& outOfMemory) const;

    // The entries' records made in memory and handed to the stream in one piece (`entryBytes`
    // bytes together): a full sheet is tens of thousands of records, and each stream call
    // costs more than the bytes it moves. False, writing nothing, where the entries are to be
    // written one by one instead: a failed stream, an entry that is no longer alive, no memory
    // for the piece.
    static bool writeEntries(std::ostream& out, std::span<const Entry* const> entries,
                             size_t entryBytes);

    // fitsRecord that also tells the bytes of the entries' records together.
    static int16_t fitsRecord(std::span<const Entry* const> entries, const char* who,
                              std::ostream& diagnostics, int64_t& entryBytes);

    // Writes a message text as it stands (an empty text writes nothing).
    void writeText(const char* text) const;

    int16_t sheetId;
    int16_t version;
    std::ostream* diagnostics;
};
