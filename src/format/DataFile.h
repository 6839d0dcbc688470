#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/Entry.h"
#include "format/ExtensionRecord.h"
#include "format/SheetKinds.h"
#include "format/SheetRecord.h"

// The ".vcd" data file: the identifier "VCRDX" and one sheet record per sheet, written in the
// order of SheetKinds::table (bank account ID 101, cashbook 102, due dates 106, credit card 105),
// then the extension record when it has anything to keep. A reader finds each record by its ID,
// so any order is accepted and records of unknown IDs are skipped.
//
// Besides the file-level helpers the program uses, a DataFile holds the four sheets' entries in
// memory, which is what the tool and the tests work on: load reads them as the program's open
// does and lists every problem it meets; build makes the bytes the program's save would write.
class DataFile {
public:
    using Kind = SheetKind;
    using SheetInfo = SheetKindInfo;
    // In the order of writing.
    static constexpr const auto& sheetInfos = SheetKinds::table;
    static constexpr int16_t sheetVersion = SheetKinds::version;
    static constexpr std::string_view identifier{"VCRDX"};

    struct Sheet {
        Kind kind = Kind::Bank;
        bool found = false;   // the file had a record of this sheet
        int16_t version = 0;  // the record's version, when it could be read
        std::vector<std::unique_ptr<Entry>> entries;
    };

    DataFile();

    // The name a chosen file name stands for: ".vcd" is appended when the name itself (the
    // path's last part, after its last "/") has no ".".
    static std::string fileName(const std::string& chosen);
    static const SheetInfo& info(Kind kind) { return SheetKinds::info(kind); }
    // A new, empty entry of the kind a sheet holds (null when out of memory).
    static std::unique_ptr<Entry> makeEntry(Kind kind);
    // The same with its description (null: the empty text).
    static std::unique_ptr<Entry> makeEntry(Kind kind, const char* description);
    static SheetRecord recordOf(Kind kind) { return SheetRecord(info(kind).id, sheetVersion); }
    static SheetRecord recordOf(Kind kind, std::ostream& diagnostics) {
        return SheetRecord(info(kind).id, sheetVersion, diagnostics);
    }

    // An empty buffer with room for a save whose file was `likelySize` bytes when last read or
    // written, and an eighth more, so that the stream the file is made in (constructed from
    // it) does not grow and copy its bytes again and again. Without room (no size known, not
    // enough memory) the plain empty buffer: the stream then grows as it needs.
    static std::string saveRoom(int64_t likelySize);

    // Writes the five identifier bytes; 1 when the stream is good.
    static int16_t writeIdentifier(std::ostream& out);
    // Reads five bytes; 1 when they are the identifier (a shorter stream is not a data file).
    static int16_t checkIdentifier(std::istream& in);

    Sheet& sheet(Kind kind);
    const Sheet& sheet(Kind kind) const;
    // The sheet's entries as the plain pointers the record and period steps take.
    std::vector<const Entry*> entryPointers(Kind kind) const;
    // What the file keeps beyond the four sheets; load reads it, build writes it back.
    ExtensionRecord& extensions() { return extensionRecord; }
    const ExtensionRecord& extensions() const { return extensionRecord; }

    // Reads the four sheets from the bytes of a file. Every sheet starts afresh, so one damaged
    // record does not stop the others. Returns 1 when the bytes start with the identifier.
    // `problems` then lists, one line each, everything that keeps the file from reading cleanly.
    // The reading steps' own diagnostics are not written anywhere: the problems say it all.
    int16_t load(std::string_view bytes);
    // The same for the sheets of `kinds` only: the records of the others are not read (their
    // sheets stay empty and not found) and the problems leave them out, so that a command that
    // needs one sheet does not pay for four. The extension record is read as by load.
    int16_t load(std::string_view bytes, std::span<const Kind> kinds);
    const std::vector<std::string>& getProblems() const { return problems; }
    // The last load ran out of memory: what it read is a prefix of the file, and the problems
    // say so ("out of memory") whenever there was room left to say it.
    bool ranOutOfMemory() const { return outOfMemory; }

    // The file's bytes as the program writes them. Returns 0, building nothing, when a sheet
    // cannot be stored in its record (too many entries, a description too long).
    int16_t build(std::string& out) const;
    // build, then replace the file atomically. Returns 0 on success, else an errno
    // (EOVERFLOW when a sheet cannot be stored, ENOMEM when memory ran out); the old file then
    // stays as it was. `backup`, when given, receives a copy of the replaced file.
    int save(const std::string& path, const std::string& backup = "") const;

    // The largest entry record of a sheet: date, amount, the longest description and the
    // kind's own field (a due date).
    static constexpr int64_t largestEntrySize = 7 + 8 + 2 + (Entry::maxDescriptionLength + 1) + 7;
    // The largest file that can hold data: the identifier, the four sheet records, each as
    // large as its size field and its entry count allow, and one more record of the largest
    // size for what the four cannot hold. Anything larger is no data file.
    static constexpr int64_t largestRecordSize =
        6 + std::min<int64_t>(INT32_MAX, 4 + SheetRecord::maxEntries * largestEntrySize);
    static constexpr uint64_t largestFileSize =
        5 + 4 * static_cast<uint64_t>(largestRecordSize) + 6 + uint64_t{INT32_MAX};
    // The errno of readFile for a name that is no plain file (a pipe, a device).
    static constexpr int notPlainFile = ENODEV;

    // The whole contents of a plain file; false when it cannot be read, with errno telling
    // why: EISDIR a folder, notPlainFile a pipe, device or socket (never opened for reading, so
    // nothing waits), EFBIG a file larger than largestFileSize (refused before it is read),
    // ENOMEM no memory for its bytes (nothing is then taken for the whole).

    // Where build and save write their diagnostic lines (a sheet that cannot be stored, a
    // failed step of the write); std::cerr unless set. The stream must outlive the calls.
    void setDiagnostics(std::ostream& stream) { diagnostics = &stream; }
    // `largest` is the size past which a file is refused as EFBIG (a reader that has less
    // memory than largestFileSize to hold it tells so).
    static bool readFile(const std::string& path, std::string& bytes,
                         uint64_t largest = largestFileSize);
    // The reason for a readFile failure with that errno, as one short phrase (`largest` as
    // given to readFile).
    static std::string readFailureText(int err, uint64_t largest = largestFileSize);

    // What load reports, for sheets that the program's own sheets read from `bytes` (in the
    // order of sheetInfos): one line per problem, the same lines the check gives, those of the
    // extension record (read into `extensions` when given) and of its marks that do not read
    // included. Sets `outOfMemory` when a
    // sheet ran out of memory on the way.
    static std::vector<std::string> problemsOf(
        std::string_view bytes, const std::array<SheetRecord::ReadReport, 4>& reports,
        bool& outOfMemory, ExtensionRecord* extensions = nullptr);
    // Which sheets (in the order of sheetInfos) a load reads.
    using SheetChoice = std::array<bool, SheetKinds::count>;
    // The sheet's record was found and every entry it counts was read.
    static bool readWhole(const SheetRecord::ReadReport& report);

private:
    // The problem line of `unread` marks of the sheet that do not read.
    static std::string unreadMarks(const SheetInfo& sheet, int unread);
    static void describeSheet(Kind kind, const SheetRecord::ReadReport& report,
                              std::string_view bytes, std::vector<std::string>& problems,
                              bool& outOfMemory);
    // Walks the records by their sizes, as the search for an ID does, to find what lies
    // outside any record and the records that no sheet will ever use.
    static void describeStructure(std::string_view bytes, const SheetChoice& chosen,
                                  std::vector<std::string>& problems);
    static std::vector<std::string> problemsOf(
        std::string_view bytes, const std::array<SheetRecord::ReadReport, 4>& reports,
        const SheetChoice& chosen, bool& outOfMemory, ExtensionRecord* extensions);
    int16_t loadChosen(std::string_view bytes, const SheetChoice& chosen);
    // Entries whose values no sheet can have made: amounts that are no number or infinite,
    // dates of a month 0 or 13 or a day 0 (a day past the month's end is kept as typed).
    void checkValues();
    void addProblem(std::string text) { problems.push_back(std::move(text)); }
    void loadSheets(std::string_view bytes, const SheetChoice& chosen);
    void noteOutOfMemory();
    // Bytes read at a time past the size a file told.
    static constexpr size_t readPiece = 16384;

    std::array<Sheet, SheetKinds::count> sheets;
    ExtensionRecord extensionRecord;
    std::vector<std::string> problems;
    bool outOfMemory = false;
    std::ostream* diagnostics;
};
