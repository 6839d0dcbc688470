/*
 * Turns the bytes of a data file into four sheets of entries and back, and describes in lines of
 * text what is wrong with them. readFile fetches the bytes, loadChosen empties the object and
 * checks the identifier, and loadSheets reads each chosen sheet into its entries and a report.
 * problemsOf then makes the reports into problem lines, and checkValues adds those about the
 * entries' values. In the other direction save tests that the sheets fit, build serialises them,
 * and AtomicFile replaces the file. Sheets, reports and choices are arrays in the order of
 * sheetInfos, so one index means the same sheet in each.
 */
#include "format/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <new>
#include <sstream>

#include "format/AtomicFile.h"
#include "format/ByteStream.h"
#include "format/EntryMarks.h"
#include "format/RecordIO.h"
#include "foundation/BlockArena.h"

namespace {

// The bytes an entry takes beyond date, amount and description; both the check of a single entry
// and the smallest size of a whole sheet add it.
size_t ownFieldSize(DataFile::Kind kind) {
    return static_cast<size_t>(SheetKinds::info(kind).ownFieldSize);
}

// Stands for "the bytes hold a whole entry". describeSheet compares the answer with this text to
// tell a lack of memory from damage, so no other branch of entryFailure may return the same words.
constexpr const char* entryReadable = "it cannot be read";

// Why the entry that starts at `at` could not be read.
std::string entryFailure(std::string_view bytes, size_t at, DataFile::Kind kind) {
    // These 17 bytes must be there before the count can be fetched: an entry at offset 100 needs a
    // file of at least 117 bytes.
    constexpr size_t headerSize = 7 + 8 + 2;  // date, amount, description count
    if (at + headerSize > bytes.size()) return "the file ends inside it";
    // The count follows the 7 bytes of the date and the 8 of the amount, hence offset 15.
    const uint16_t count = RecordIO::getUInt16(bytes.data() + at + 15);
    // The count is one more than the number of characters, so even an empty description has count
    // 1 and a 0 cannot belong to an entry.
    if (count == 0) return "its description record has count 0";
    // The count is read unsigned, so a value with the top bit set arrives here as a large number
    // and not as a negative one: 32768 is reported as a description of 32767 characters.
    if (count > 32767) {
        return "its description of " + std::to_string(count - 1) +
               " characters is longer than a sheet can hold";
    }
    // With a count of 6 and an own field of 7 bytes the entry takes 17 + 6 + 7 = 30 bytes, all of
    // which must lie within the file.
    if (at + headerSize + count + ownFieldSize(kind) > bytes.size()) {
        return "the file ends inside it";
    }
    return entryReadable;
}

std::string sheetLabel(const DataFile::SheetInfo& info) {
    return std::string(info.name) + " sheet (ID " + std::to_string(info.id) + ")";
}

}  // namespace

// Each sheet takes its kind from the table entry of the same index. The loops that use one index
// for sheets, choices and reports depend on this.
DataFile::DataFile() : diagnostics(&std::cerr) {
    for (size_t i = 0; i < sheets.size(); ++i) sheets[i].kind = sheetInfos[i].kind;
}

std::string DataFile::fileName(const std::string& chosen) {
    // Only the name itself counts: the dots of "..", "./" or a folder's name are no extension.
    const size_t slash = chosen.rfind('/');
    // For "a.b/book" the slash is at 3 and the search for a dot starts at 4, so the folder's dot
    // is passed over and the result is "a.b/book.vcd".
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (chosen.find('.', nameStart) != std::string::npos) return chosen;
    return chosen + ".vcd";
}

std::unique_ptr<Entry> DataFile::makeEntry(Kind kind) {
    return makeEntry(kind, nullptr);
}

std::unique_ptr<Entry> DataFile::makeEntry(Kind kind, const char* description) {
    return info(kind).makeEntry(description);
}

std::string DataFile::saveRoom(int64_t likelySize) {
    std::string room;
    // The size is only a hint, so a useless one is no error. Bounding it here also keeps the sum
    // below from overflowing: a hint of 8000 reserves 9000 bytes.
    if (likelySize <= 0 || static_cast<uint64_t>(likelySize) > largestFileSize) return room;
    const auto size = static_cast<size_t>(likelySize);
    try {
        room.reserve(size + size / 8);
    } catch (const std::bad_alloc&) {
    }
    // The local string itself is returned, so it is moved or built in place and keeps its reserved
    // capacity; a copy of an empty string would not have to.
    return room;
}

int16_t DataFile::writeIdentifier(std::ostream& out) {
    out.write(identifier.data(), static_cast<std::streamsize>(identifier.size()));
    return out.good() ? 1 : 0;
}

int16_t DataFile::checkIdentifier(std::istream& in) {
    char buffer[5] = {};
    in.read(buffer, 5);
    // A short read counts as a mismatch even when the bytes that did arrive agree with the
    // identifier.
    if (in.gcount() != 5) return 0;
    return std::string_view(buffer, 5) == identifier ? 1 : 0;
}

DataFile::Sheet& DataFile::sheet(Kind kind) {
    return sheets[SheetKinds::indexOf(kind)];
}

const DataFile::Sheet& DataFile::sheet(Kind kind) const {
    // The other overload only picks an array element and changes nothing, and the result becomes
    // const again on return.
    return const_cast<DataFile*>(this)->sheet(kind);
}

// The sheet keeps ownership: the pointers are valid only until its entries are removed or
// replaced.
std::vector<const Entry*> DataFile::entryPointers(Kind kind) const {
    std::vector<const Entry*> pointers;
    for (const auto& entry : sheet(kind).entries) pointers.push_back(entry.get());
    return pointers;
}

// Each record is a 2-byte ID, a 4-byte size and that many bytes of content. The walk stops at the
// first size it cannot follow, because the start of the next record is then unknown.
void DataFile::describeStructure(std::string_view bytes, const SheetChoice& chosen,
                                 std::vector<std::string>& problems) {
    std::map<int16_t, size_t> firstOfId;
    size_t position = SheetRecord::firstRecordOffset;
    while (position < bytes.size()) {
        const size_t left = bytes.size() - position;
        if (left < 6) {
            problems.push_back(std::to_string(left) + " trailing byte" + (left == 1 ? "" : "s") +
                               " after the last record, at offset " + std::to_string(position));
            return;
        }
        const int16_t id = RecordIO::getInt16(bytes.data() + position);
        const int32_t size = RecordIO::getInt32(bytes.data() + position + 2);
        // This test must come before the casts to unsigned below, which would turn a negative size
        // into a huge one.
        if (size < 0) {
            problems.push_back("record of ID " + std::to_string(id) + " at offset " +
                               std::to_string(position) + " has a negative size (" +
                               std::to_string(size) + ")");
            return;
        }
        // At least 6 bytes are left here, so the subtraction cannot wrap. With 20 bytes left a
        // size of 14 just fits, and 15 is reported.
        if (static_cast<uint64_t>(size) > left - 6) {
            problems.push_back("record of ID " + std::to_string(id) + " at offset " +
                               std::to_string(position) + " claims " + std::to_string(size) +
                               " bytes, but only " + std::to_string(left - 6) + " follow");
            return;
        }
        for (size_t i = 0; i < sheetInfos.size(); ++i) {
            const SheetInfo& sheetInfo = sheetInfos[i];
            // Records of other IDs, and those of sheets that were not asked for, are stepped over
            // without a line.
            if (sheetInfo.id != id || !chosen[i]) continue;
            if (firstOfId.count(id)) {
                problems.push_back("second record of the " + sheetLabel(sheetInfo) + " at offset " +
                                   std::to_string(position) + " is ignored");
            } else {
                firstOfId[id] = position;
            }
        }
        // Even a record of size 0 moves the position on by 6, so the walk always comes to an end.
        position += 6 + static_cast<size_t>(size);
    }
}

void DataFile::noteOutOfMemory() {
    // Set before any text is made, so that ranOutOfMemory tells the truth even when no line can be
    // stored.
    outOfMemory = true;
    try {
        addProblem("out of memory while reading the file");
    } catch (const std::bad_alloc&) {
        // A short text fits into any string without new memory.
        if (!problems.empty()) problems.back() = "out of memory";
    }
}

int16_t DataFile::load(std::string_view bytes) {
    SheetChoice all;
    all.fill(true);
    return loadChosen(bytes, all);
}

int16_t DataFile::load(std::string_view bytes, std::span<const Kind> kinds) {
    // Starts with every sheet off; a kind named twice in `kinds` just sets the same flag again.
    SheetChoice chosen{};
    for (Kind kind : kinds) chosen[SheetKinds::indexOf(kind)] = true;
    return loadChosen(bytes, chosen);
}

// The old contents go before the identifier is checked, so bytes that are no data file leave empty
// sheets and not those of the load before.
int16_t DataFile::loadChosen(std::string_view bytes, const SheetChoice& chosen) {
    problems.clear();
    outOfMemory = false;
    extensionRecord.clear();
    {
        // Lives while all four sheets drop their entries and ends with this block, before any new
        // entry is read.
        BlockArena::Releases releases;
        for (Sheet& s : sheets) {
            s.found = false;
            s.version = 0;
            s.entries.clear();
        }
    }
    const bool isDataFile =
        bytes.size() >= identifier.size() && bytes.substr(0, identifier.size()) == identifier;
    try {
        if (!isDataFile) {
            addProblem(bytes.size() < identifier.size()
                           ? "not a Vellicor data file: shorter than the identifier \"VCRDX\""
                           : "not a Vellicor data file: it does not start with \"VCRDX\"");
            return 0;
        }
        loadSheets(bytes, chosen);
    } catch (const std::bad_alloc&) {
        // Entries read up to this point stay in their sheets.
        noteOutOfMemory();
    }
    // The result speaks only of the identifier: a damaged file or a load that ran out of memory
    // still gives 1, so a caller must also look at getProblems and ranOutOfMemory.
    return isDataFile ? 1 : 0;
}

void DataFile::loadSheets(std::string_view bytes, const SheetChoice& chosen) {
    // The reading steps' lines would only repeat what the problems say.
    std::ostream discard(nullptr);
    // The records are read where the bytes lie; a copy of a whole file would only cost time.
    ByteStream in(bytes);
    // The report of a sheet that is not chosen keeps its initial values; problemsOf passes it over
    // by the same choice.
    std::array<SheetRecord::ReadReport, 4> reports;
    for (size_t i = 0; i < sheets.size(); ++i) {
        Sheet& s = sheets[i];
        const Kind kind = s.kind;
        if (!chosen[i]) continue;
        // Reading the sheet before may have run into the end of the bytes; without the reset that
        // state would carry over and this sheet would fail as well.
        in.clear();
        recordOf(kind, discard)
            .read(in, info(kind), s.entries, SheetRecord::Messages{}, &reports[i]);
        s.found = reports[i].found;
        s.version = reports[i].versionFound;
    }
    bool shortOfMemory = false;
    // This assignment replaces the whole list, so lines made with addProblem must come after it.
    // The call also fills extensionRecord, which the marks below are taken from.
    problems = problemsOf(bytes, reports, chosen, shortOfMemory, &extensionRecord);
    if (shortOfMemory) outOfMemory = true;
    // The entries carry their cleared marks and repeat rules, as the program's sheets do.
    for (Sheet& s : sheets) {
        const SheetInfo& sheetInfo = info(s.kind);
        if (const int unread = EntryMarks::apply(extensionRecord, sheetInfo.id, s.entries)) {
            addProblem(unreadMarks(sheetInfo, unread));
        }
    }
    // Comes last because it looks at the entries now in the sheets and adds its lines behind those
    // about the file's structure.
    checkValues();
}

// An empty sheet counts as whole, since 0 entries read equals a count of 0. A size field that
// disagrees with the entries does not matter here; only describeSheet reports that.
bool DataFile::readWhole(const SheetRecord::ReadReport& report) {
    return report.found && report.versionRead && report.versionFound == sheetVersion &&
           report.countRead && report.count >= 0 && report.entriesRead == report.count &&
           !report.outOfMemory && report.failedEntryOffset < 0;
}

// Serves callers that have read the sheets themselves and hold only the reports, so all four
// sheets are described.
std::vector<std::string> DataFile::problemsOf(std::string_view bytes,
                                              const std::array<SheetRecord::ReadReport, 4>& reports,
                                              bool& outOfMemory, ExtensionRecord* extensions) {
    SheetChoice all;
    all.fill(true);
    // The marks are checked against the extension record, so one is read into this local when the
    // caller does not want to keep it.
    ExtensionRecord ownRecord;
    ExtensionRecord& record = extensions ? *extensions : ownRecord;
    std::vector<std::string> problems = problemsOf(bytes, reports, all, outOfMemory, &record);
    // A mark that does not read is dropped by the next save of its sheet: it counts as damage,
    // as an entry that does not read does.
    for (size_t i = 0; i < sheetInfos.size(); ++i) {
        // No entries are at hand here, so the marks are checked against the number of entries each
        // report says were read.
        const int unread = EntryMarks::unreadable(record, sheetInfos[i].id, reports[i].entriesRead);
        if (unread > 0) problems.push_back(unreadMarks(sheetInfos[i], unread));
    }
    return problems;
}

std::string DataFile::unreadMarks(const SheetInfo& sheet, int unread) {
    return std::string("extension record: ") + std::to_string(unread) + " mark" +
           (unread == 1 ? "" : "s") + " of the " + sheet.name +
           " sheet (cleared or repeat) that do not read";
}

// The lines come in a fixed order: the sheets in table order, then the structure of the records,
// then the extension record.
std::vector<std::string> DataFile::problemsOf(std::string_view bytes,
                                              const std::array<SheetRecord::ReadReport, 4>& reports,
                                              const SheetChoice& chosen, bool& outOfMemory,
                                              ExtensionRecord* extensions) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < sheetInfos.size(); ++i) {
        if (chosen[i]) describeSheet(sheetInfos[i].kind, reports[i], bytes, problems, outOfMemory);
    }
    describeStructure(bytes, chosen, problems);
    // The extension record is read even when nobody wants it, because reading it is what adds its
    // problems to the list.
    ExtensionRecord ownRecord;
    (extensions ? *extensions : ownRecord).read(bytes, &problems);
    return problems;
}

// Follows the order in which a record is read and returns at the first missing part, since the
// later fields of the report then say nothing.
void DataFile::describeSheet(Kind kind, const SheetRecord::ReadReport& report,
                             std::string_view bytes, std::vector<std::string>& problems,
                             bool& outOfMemory) {
    const std::string label = sheetLabel(info(kind));
    if (!report.found) {
        problems.push_back(label + ": no sheet record");
        return;
    }
    // The report's offset lies behind the 2-byte ID; taking 2 off gives the start of the record,
    // the same offset that describeStructure names.
    const std::string at = " (record at offset " + std::to_string(report.recordOffset - 2) + ")";
    if (!report.versionRead) {
        problems.push_back(label + ": the file ends before the version field" + at);
        return;
    }
    if (report.versionFound != sheetVersion) {
        problems.push_back(label + ": version " + std::to_string(report.versionFound) +
                           ", expected " + std::to_string(sheetVersion) + at);
        return;
    }
    if (!report.countRead) {
        problems.push_back(label + ": the file ends before the entry count" + at);
        return;
    }
    if (report.count < 0) {
        problems.push_back(label + ": negative entry count " + std::to_string(report.count) + at);
    }
    // Every entry takes at least its fixed part and an empty description.
    const int64_t smallest = 7 + 8 + 3 + static_cast<int64_t>(ownFieldSize(kind));
    // The size field also covers the 4 bytes of version and count. A size of 40 leaves 36 bytes
    // for entries, room for two of the smallest 18-byte kind, so a count of 3 is reported as
    // needing 54. The sums are made in 64 bits so that a damaged count or size cannot overflow
    // them.
    const int64_t room = int64_t{report.size} - 4;
    // Set once a line accounts for entries that do not fill the record; the comparison of sizes at
    // the end would only report the same damage again.
    bool countExplained = false;
    if (report.count > 0 && smallest * report.count > room) {
        problems.push_back(label + ": entry count " + std::to_string(report.count) +
                           " needs at least " + std::to_string(smallest * report.count) +
                           " bytes, the record holds " + std::to_string(room < 0 ? 0 : room) + at);
        countExplained = true;
    }
    if (report.outOfMemory) {
        outOfMemory = true;
        problems.push_back(label + ": out of memory after " + std::to_string(report.entriesRead) +
                           " entries");
    } else if (report.failedEntryOffset >= 0) {
        // The report tells only where reading stopped, so the bytes at that offset are examined
        // again to find the reason.
        const std::string why =
            entryFailure(bytes, static_cast<size_t>(report.failedEntryOffset), kind);
        // Bytes that hold a whole entry only fail to read when its text found no memory.
        if (why == entryReadable) {
            outOfMemory = true;
            problems.push_back(label + ": out of memory after " +
                               std::to_string(report.entriesRead) + " entries");
            // Leaves before the sizes are compared: the entries fall short for want of memory,
            // which says nothing about the size field.
            return;
        }
        // Entries are numbered from 1 and the failed one follows those that were read: after 4
        // good entries it is entry 5.
        problems.push_back(label + ": entry " + std::to_string(report.entriesRead + 1) + " of " +
                           std::to_string(report.count) + " at offset " +
                           std::to_string(report.failedEntryOffset) + " cannot be read: " + why);
        countExplained = true;
    }
    // Catches what the checks above let through, such as a record with spare bytes behind its last
    // counted entry.
    if (report.bytesRead != report.size && !countExplained) {
        problems.push_back(label + ": size field says " + std::to_string(report.size) +
                           " bytes, the entries take " + std::to_string(report.bytesRead) + at);
    }
}

namespace {

// Tests the two ranges separately and leaves the year alone, so 31.2. passes while a month 13 or a
// day 0 does not.
bool onSomeCalendar(const Date& date) {
    return date.getMonth() >= 1 && date.getMonth() <= 12 && date.getDay() >= 1 &&
           date.getDay() <= 31;
}

std::string storedDate(const Date& date) {
    return std::to_string(date.getDay()) + "." + std::to_string(date.getMonth()) + "." +
           std::to_string(date.getYear());
}

}  // namespace

void DataFile::checkValues() {
    for (const Sheet& s : sheets) {
        for (size_t i = 0; i < s.entries.size(); ++i) {
            const Entry& entry = *s.entries[i];
            const double amount = entry.getAmount();
            // Guards the cast below: only entries of the due dates sheet are DueDateEntry objects,
            // and for the others the condition ends before the cast is reached.
            const bool dueDate = s.kind == Kind::Due;
            if (std::isfinite(amount) && onSomeCalendar(entry.getDate()) &&
                (!dueDate ||
                 onSomeCalendar(static_cast<const DueDateEntry&>(entry).getDueDate()))) {
                continue;
            }
            // The texts are made only for an entry that has something to report.
            const std::string which =
                sheetLabel(info(s.kind)) + ": entry " + std::to_string(i + 1) + " ";
            // The tests from here on are independent, so one entry can give several lines: an
            // infinite amount with a month 13 gives two.
            if (std::isnan(amount)) addProblem(which + "has an amount that is not a number");
            if (std::isinf(amount)) {
                addProblem(which + "has an infinite amount (" + (amount < 0 ? "-" : "+") + "inf)");
            }
            if (!onSomeCalendar(entry.getDate())) {
                addProblem(which + "has the date " + storedDate(entry.getDate()) +
                           ", which no calendar has");
            }
            if (s.kind == Kind::Due) {
                const Date& due = static_cast<const DueDateEntry&>(entry).getDueDate();
                if (!onSomeCalendar(due)) {
                    addProblem(which + "has the due date " + storedDate(due) +
                               ", which no calendar has");
                }
            }
        }
    }
}

// `out` is assigned only at the very end, so a build that fails leaves the caller's string as it
// was.
int16_t DataFile::build(std::string& out) const try {
    std::ostringstream stream(std::ios::out | std::ios::binary);
    writeIdentifier(stream);
    for (const Sheet& s : sheets) {
        const std::vector<const Entry*> pointers = entryPointers(s.kind);
        // Asked before the sheet is written, so that a sheet that does not fit is refused with its
        // own diagnostic line.
        if (!SheetRecord::fitsRecord(pointers, "DataFile::build()", *diagnostics)) return 0;
        if (!recordOf(s.kind, *diagnostics)
                 .write(stream, pointers,
                        "DataFile::build(): Error! mismatch in bytesize and saved "
                        "amount. Values are: bytesize=")) {
            return 0;
        }
    }
    // A refusal while the stream is still good means the record is too large; when the stream
    // itself has failed, the test below reports memory instead.
    if (!extensionRecord.write(stream) && stream) {
        *diagnostics << "DataFile::build(): Error! The extension record is too large to save"
                     << std::endl;
        return 0;
    }
    // A stream that ran out of memory has failed, and its bytes are not the whole file.
    if (!stream) {
        *diagnostics << "DataFile::build(): Error! Out of memory" << std::endl;
        return 0;
    }
    // Called on an rvalue, str() hands over the stream's buffer, which spares a second copy of the
    // whole file.
    out = std::move(stream).str();
    return 1;
} catch (const std::bad_alloc&) {
    *diagnostics << "DataFile::build(): Error! Out of memory" << std::endl;
    return 0;
}

int DataFile::save(const std::string& path, const std::string& backup) const try {
    std::string bytes;
    // build answers 0 for a sheet that does not fit as well as for a lack of memory. Testing the
    // sheets first lets the caller tell EOVERFLOW from ENOMEM.
    for (const Sheet& s : sheets) {
        if (!SheetRecord::fitsRecord(entryPointers(s.kind), "DataFile::save()", *diagnostics)) {
            return EOVERFLOW;
        }
    }
    // Every sheet fits its record, so a build that fails has run out of memory.
    if (!build(bytes)) return ENOMEM;
    AtomicFile file(path);
    file.setDiagnostics(*diagnostics);
    if (!backup.empty()) file.setBackupPath(backup);
    return file.write(bytes);
} catch (const std::bad_alloc&) {
    return ENOMEM;
}

bool DataFile::readFile(const std::string& path, std::string& bytes, uint64_t largest) try {
    // Only a plain file is read: a pipe would wait for a writer for ever, a device (a link to
    // /dev/zero) never ends. Asked before the file is opened, and again of what was opened.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = notPlainFile;
        return false;
    }
    // The name may have come to mean something else since stat. O_NONBLOCK keeps the open from
    // waiting for a pipe's writer, O_NOCTTY keeps a terminal from becoming the controlling one,
    // and O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    // Closes the descriptor on every way out, including an allocation that throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Describes the opened file itself, so the type and size used from here on belong to what is
    // read, whatever the name means by now.
    if (::fstat(fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        errno = notPlainFile;
        return false;
    }
    // A file larger than any data file can be is refused before memory is taken for it.
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > std::min(largest, largestFileSize)) {
        errno = EFBIG;
        return false;
    }
    std::string contents;
    // The size known beforehand is taken in one piece; a file without a size of its own (the
    // kernel's files) or one that grows meanwhile is read on in pieces up to the same limit.
    contents.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    while (have < contents.size()) {
        const ssize_t n = ::read(fd, contents.data() + have, contents.size() - have);
        // A signal interrupted the call before any byte was read; the same read is simply tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    // When the file turned out shorter than told, this cuts off the zero bytes that the first
    // resize put behind the data.
    contents.resize(have);
    // What follows the told size is taken in pieces; the buffer only grows when there is more.
    char piece[readPiece];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        // Tested before the piece is added, so the buffer never passes the limit: with 90000 bytes
        // held and a limit of 100000, a full piece of 16384 is refused.
        if (contents.size() + static_cast<size_t>(n) > std::min(largest, largestFileSize)) {
            errno = EFBIG;
            return false;
        }
        contents.append(piece, static_cast<size_t>(n));
    }
    // The caller's string changes only here, after the end of the file was reached; a failure
    // above leaves it untouched.
    bytes = std::move(contents);
    return true;
} catch (const std::bad_alloc&) {
    // The locals are gone by the time the handler runs, so closing the descriptor cannot overwrite
    // this value.
    errno = ENOMEM;
    return false;
}

std::string DataFile::readFailureText(int err, uint64_t largest) {
    switch (err) {
        case notPlainFile:
            return "not a plain file";
        case EFBIG:
            // Takes the same minimum as readFile, so the number shown is the limit that was really
            // applied.
            return "larger than a data file can be (" +
                   std::to_string(std::min(largest, largestFileSize)) + " bytes)";
        // An errno of 0 gives no reason, and its system text would read like a success; the
        // general input/output error is named instead.
        case 0:
            return std::strerror(EIO);
        default:
            return std::strerror(err);
    }
}
