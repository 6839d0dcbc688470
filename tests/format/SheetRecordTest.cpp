/*
 * Checks how SheetRecord finds, reads and writes one sheet's record in a data file, mostly with
 * cash entries under ID 102. Small helpers build files in memory from the identifier "VCRDX" and a
 * chain of records, some with sizes or contents that do not fit, and capture the error text along
 * with the result. A record is a 2-byte ID, a 4-byte size, then a 2-byte version, a 2-byte entry
 * count and the entries, numbers low byte first. Offsets in the expectations follow from that
 * layout, with the first record at 5. The last tests cover the entry limit and streams that fail
 * while being written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "FormatTestSupport.h"
#include "format/RecordIO.h"
#include "format/SheetRecord.h"

namespace {

const SheetRecord cashRecord(102, 1);

// The expectations below repeat these texts letter for letter, so a change here has to be made
// there too. The fourth ends in "=" because the record appends the two numbers to it.
const SheetRecord::Messages cashMessages{
    "Cashbook::read(): Did not find any work sheet to load!\n",
    "Cashbok::read(): Error! Mismatch in version number.\n",
    "Cashbook::read(): Unable to read entry size\n",
    "Cashbook::read(): Error! mismatch in bytesize and read amount. Values are: bytesize=",
    "Cashbook::read(): Out of memory!\n"};

// Makes an entry without a description; reading then fills in all its fields from the record.
std::unique_ptr<Entry> newCash() {
    return std::make_unique<CashEntry>();
}

// A record header followed by `body`.
std::string record(int16_t id, int32_t size, std::string_view body) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    RecordIO::writeInt16(out, id);
    // The size is written as given and not worked out from the body, so that tests can build
    // records whose size is wrong.
    RecordIO::writeInt32(out, size);
    out << body;
    return out.str();
}

std::string emptySheet(int16_t id) {
    // Version 1 and count 0, which is 4 bytes of body and 10 bytes for the whole record.
    return record(id, 4, hexBytes("01 00 00 00"));
}

struct ReadResult {
    int16_t result;
    std::vector<std::unique_ptr<Entry>> entries;
    SheetRecord::ReadReport report;
    std::string errors;
};

ReadResult readCash(const std::string& file) {
    ReadResult r;
    // Has to exist before the read starts, and its text is fetched before it goes out of scope.
    ErrorCapture errors;
    std::istringstream in(file, std::ios::in | std::ios::binary);
    r.result = cashRecord.read(in, newCash, r.entries, cashMessages, &r.report);
    r.errors = errors.text();
    return r;
}

std::string writeCash(const std::vector<CashEntry>& entries) {
    std::vector<const Entry*> pointers;
    // The pointers refer to the caller's vector, which stays alive and unchanged until the write
    // is done.
    for (const CashEntry& e : entries) pointers.push_back(&e);
    std::ostringstream out(std::ios::out | std::ios::binary);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and do not
    // compile in a function that returns a string.
    EXPECT_EQ(cashRecord.write(out, pointers, "unused="), 1);
    return out.str();
}

TEST(SheetRecordWrite, EmptySheetIsTenBytes) {
    EXPECT_EQ(toHex(writeCash({})), "66 00 04 00 00 00 01 00 00 00");
}

TEST(SheetRecordWrite, SizeCountsEveryEntryRecord) {
    const std::string bytes =
        writeCash({cashEntry("5.12.2003", -12.5, "abc", 3), cashEntry("6.12.2003", 2, "")});
    // 4 + 22 + 19
    EXPECT_EQ(toHex(bytes.substr(0, 10)), "66 00 2D 00 00 00 01 00 02 00");
    // The size field leaves out the ID and itself: 51 bytes in all, less 6, gives the 45 (2D)
    // above. A cash entry takes 19 bytes plus its text, so "abc" makes 22.
    EXPECT_EQ(bytes.size(), 10u + 22 + 19);
}

TEST(SheetRecordRead, ReadsBackWhatWasWritten) {
    // The amount 1e9 + 0.01 would lose its cents in a float, so it shows that the full double is
    // stored.
    const std::vector<CashEntry> entries{cashEntry("5.12.2003", -12.5, "abc", 3),
                                         cashEntry("1.1.2003", 1e9 + 0.01, "x", 0)};
    const std::string file = "VCRDX" + writeCash(entries);
    ReadResult r = readCash(file);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errors, "");
    ASSERT_EQ(r.entries.size(), 2u);
    // Comparing the written form covers all stored fields at once, without naming them.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(recordOf(*r.entries[i]), recordOf(entries[i]));
    EXPECT_EQ(r.report.bytesRead, r.report.size);
}

TEST(SheetRecordSeek, SkipsOtherRecordsAndUsesTheFirstOfItsId) {
    // Two records with the same ID: the walk stops at the first, and the second is never merged
    // into it. Record 103 has a body too short for a version and a count, which does not matter,
    // as foreign records are skipped by size alone.
    const std::string mine = writeCash({cashEntry("5.12.2003", 1, "first")});
    const std::string second = writeCash({cashEntry("5.12.2003", 2, "second")});
    const std::string file =
        "VCRDX" + emptySheet(101) + record(103, 3, "abc") + mine + second + emptySheet(106);
    ReadResult r = readCash(file);
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_STREQ(r.entries[0]->getDescription().data(), "first");
    // 5 for the identifier, 10 for the empty sheet, 9 for record 103 (6 + 3) and 2 for the ID, so
    // the offset reported is that of the size field, not of the record's start.
    EXPECT_EQ(r.report.recordOffset, 5 + 10 + 9 + 2);
}

TEST(SheetRecordSeek, IdentifierOnlyIsNotFound) {
    ReadResult r = readCash("VCRDX");
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.errors,
              "NavigateSheet::seekID(): Unable to read sheet ID entry\n"
              "Cashbook::read(): Did not find any work sheet to load!\n");
    EXPECT_TRUE(r.entries.empty());
}

// The search never goes backwards or past the end. A walk stopped by a damaged record of
// another sheet then looks for the sheet's own record by its contents and takes it when it is
// sound; the damaged record of the sheet itself is not found.
TEST(SheetRecordSeek, BadSizesEndTheWalk) {
    struct Case {
        const char* name;
        std::string file;
        int16_t found;
        std::string message;
    };
    // The damaged record in front has no body and takes 6 bytes from offset 5, so the next record
    // starts at 11. The walk cannot get there by the size field: after the head it stands at 11,
    // and a size of -6 would lead back to 5, one of -11 to 0.
    const std::string foundAt11 =
        "NavigateSheet::seekID(): Sheet record of ID 102 found by its contents at offset 11\n";
    const Case cases[] = {
        {"other record, size -6 (would stand still)",
         "VCRDX" + record(101, -6, "") + emptySheet(102), 1,
         "NavigateSheet::seekID(): Error! Sheet record of ID 101 at offset 5 has a negative size: "
         "-6\n" +
             foundAt11},
        {"other record, size -11 (would go back)", "VCRDX" + record(101, -11, "") + emptySheet(102),
         1,
         "NavigateSheet::seekID(): Error! Sheet record of ID 101 at offset 5 has a negative size: "
         "-11\n" +
             foundAt11},
        {"own record, negative size", "VCRDX" + record(102, -1, hexBytes("01 00 00 00")), 0,
         "NavigateSheet::seekID(): Error! Sheet record of ID 102 at offset 5 has a negative size: "
         "-1\n"},
        {"other record beyond the end", "VCRDX" + record(101, 0x7FFFFFF0, "") + emptySheet(102), 1,
         "NavigateSheet::seekID(): Error! Sheet record of ID 101 at offset 5 ends beyond the end "
         "of the file\n" +
             foundAt11},
        {"other record beyond the end, no record of ours", "VCRDX" + record(101, 0x7FFFFFF0, ""), 0,
         "NavigateSheet::seekID(): Error! Sheet record of ID 101 at offset 5 ends beyond the end "
         "of the file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorCapture errors;
        std::istringstream in(c.file, std::ios::in | std::ios::binary);
        // Gives 1 when found and 0 when not. The message about the damaged record is printed in
        // both cases, even when the search by contents then succeeds.
        EXPECT_EQ(cashRecord.seekID(in), c.found);
        EXPECT_EQ(errors.text(), c.message);
        if (c.found == 1) {
            // A successful search leaves the stream right behind the ID, 11 + 2, where the size
            // field is read next.
            EXPECT_EQ(static_cast<int64_t>(in.tellg()), 13);
        }
    }
}

// The sheet's own record, cut short by the end of the file, still gives up what it holds.
TEST(SheetRecordRead, OwnOverlongRecordKeepsTheEntriesThatAreThere) {
    std::string file =
        "VCRDX" + writeCash({cashEntry("1.1.2003", 1, "a"), cashEntry("2.1.2003", 2, "b")});
    // Each entry takes 20 bytes, so the second keeps 17 of them. The size field still says 44 and
    // now points past the end of the file.
    file.resize(file.size() - 3);  // the second entry loses its last bytes
    ReadResult r = readCash(file);
    // Losing an entry is not a failed read: the result stays 0, and the loss shows in the report
    // and the error text.
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_STREQ(r.entries[0]->getDescription().data(), "a");
    // The failed entry is reported by where it starts, 35, not by where the bytes ran out.
    EXPECT_EQ(r.report.failedEntryOffset, 5 + 10 + 20);
    EXPECT_NE(r.errors.find("Cashbook::read(): Error! mismatch in bytesize and read amount. "
                            "Values are: bytesize=44 , byteread="),
              std::string::npos)
        << r.errors;
}

TEST(SheetRecordRead, VersionAndCountFailures) {
    {
        // The version is read in full but is the wrong one, so versionFound holds it and only the
        // caller's message appears.
        ReadResult r = readCash("VCRDX" + record(102, 4, hexBytes("02 00 00 00")));
        EXPECT_EQ(r.result, -1);
        EXPECT_EQ(r.errors, "Cashbok::read(): Error! Mismatch in version number.\n");
        EXPECT_EQ(r.report.versionFound, 2);
    }
    {
        // Half a version field: nothing can be compared, so versionRead stays false and a second
        // message comes ahead of the caller's.
        ReadResult r = readCash("VCRDX" + record(102, 4, hexBytes("01")));
        EXPECT_EQ(r.result, -1);
        EXPECT_EQ(r.errors,
                  "NavigateSheet::checkVersion(): Error! Version ID does not match.\n"
                  "Cashbok::read(): Error! Mismatch in version number.\n");
        EXPECT_FALSE(r.report.versionRead);
    }
    {
        // The version is sound but the count has one byte of its two. The result must differ from
        // both success and the -1 of a missing sheet or wrong version, so callers can tell them
        // apart.
        ReadResult r = readCash("VCRDX" + record(102, 4, hexBytes("01 00 05")));
        EXPECT_NE(r.result, 0);
        EXPECT_NE(r.result, -1);
        EXPECT_EQ(r.errors, "Cashbook::read(): Unable to read entry size\n");
    }
}

TEST(SheetRecordRead, SizeFieldThatDisagreesIsReportedAndEntriesStay) {
    std::string file = "VCRDX" + writeCash({cashEntry("1.1.2003", 1, "a")});
    // Offset 7 is the low byte of the size field, behind the identifier (5) and the ID (2). The
    // count decides how many entries are read, so the entry survives and the size serves as a
    // check: 2 + 2 + 20 = 24 against 30.
    file[7] = 30;  // the record says 30 bytes, the version, count and entry take 24
    ReadResult r = readCash(file);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.errors,
              "Cashbook::read(): Error! mismatch in bytesize and read amount. Values are: "
              "bytesize=30 , byteread=24\n");
}

TEST(SheetRecordRead, EntryThatCannotBeMadeStopsReading) {
    const std::string file =
        "VCRDX" + writeCash({cashEntry("1.1.2003", 1, "a"), cashEntry("2.1.2003", 2, "b")});
    std::vector<std::unique_ptr<Entry>> entries;
    int made = 0;
    // The second call gives null, which the record takes as being out of memory. It stops there,
    // keeps the first entry and still returns 0.
    auto oneOnly = [&made]() -> std::unique_ptr<Entry> {
        return made++ == 0 ? std::make_unique<CashEntry>() : nullptr;
    };
    ErrorCapture errors;
    std::istringstream in(file, std::ios::in | std::ios::binary);
    EXPECT_EQ(cashRecord.read(in, oneOnly, entries, cashMessages), 0);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_NE(errors.text().find("Cashbook::read(): Out of memory!\n"), std::string::npos);
}

TEST(SheetRecordLimits, AtMost32767EntriesAreStored) {
    std::vector<CashEntry> entries(32767, cashEntry("1.1.2003", 1, ""));
    std::vector<const Entry*> pointers;
    for (const CashEntry& e : entries) pointers.push_back(&e);
    {
        std::ostringstream out(std::ios::out | std::ios::binary);
        EXPECT_EQ(cashRecord.write(out, pointers, "x="), 1);
        // The count lies at offset 8, behind the ID, size and version. FF 7F is 32767, the largest
        // value of a signed 16-bit number; one more would read back as negative.
        EXPECT_EQ(toHex(out.str().substr(8, 2)), "FF 7F");
        EXPECT_EQ(out.str().size(), 10u + 32767u * 19u);
    }
    // A separate object, because adding to `entries` could move its elements and leave the
    // collected pointers dangling.
    CashEntry oneMore = cashEntry("2.1.2003", 1, "");
    pointers.push_back(&oneMore);
    ErrorCapture errors;
    std::ostringstream out(std::ios::out | std::ios::binary);
    EXPECT_EQ(cashRecord.write(out, pointers, "x="), 0);
    // The limit is checked before anything is written, so a refused sheet leaves no partial record
    // in the stream.
    EXPECT_EQ(out.str().size(), 0u);
    EXPECT_EQ(errors.text(),
              "NavigateSheet::save(): Error! Too many entries to save: 32768 (at most 32767)\n");
}

TEST(SheetRecordWrite, FailedStreamIsReportedAsFailure) {
    const CashEntry e = cashEntry("1.1.2003", 1, "a");
    const Entry* pointers[] = {&e};
    ErrorCapture errors;
    std::ostringstream out(std::ios::out | std::ios::binary);
    // The stream has failed before the first byte, yet the write carries on: the ID, the entry and
    // the closing byte count each report their own failure. The 24 is 4 plus the 20 bytes of the
    // entry.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(cashRecord.write(out, pointers, "Cashbook::save(): bytesize="), 0);
    EXPECT_EQ(errors.text(),
              "NavigateSheet::save(): Unable to save sheet ID number\n"
              "Error writing to the file in String: a\n"
              "Cashbook::save(): bytesize=24 , bytesaved=0\n");
}

// A stream buffer that takes `room` bytes and fails every byte after them.
class ShortBuffer : public std::streambuf {
public:
    // No put area is set up, so the bytes arrive one by one in overflow() and the cut falls
    // exactly after `room` of them, even within a block write.
    explicit ShortBuffer(size_t room) : room(room) {}
    std::string taken;

protected:
    int_type overflow(int_type c) override {
        // End-of-file as argument brings no character to store, so it is answered with success and
        // takes no room.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (taken.size() >= room) return traits_type::eof();
        taken.push_back(traits_type::to_char_type(c));
        return c;
    }
    pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode) override {
        // Supports just what tellp() asks for, the current position; a real seek fails.
        if (off != 0 || dir != std::ios::cur) return pos_type(-1);
        return pos_type(static_cast<off_type>(taken.size()));
    }

private:
    size_t room;
};

// The records of every kind are made in one piece: the bytes are those of each entry's own
// write, one after the other, and so is what a stream that fails part-way gets and says.
TEST(SheetRecordWrite, RecordsAreTheEntriesOwnWritesWhereverTheStreamFails) {
    // Chosen for their edges: an empty text, a day past the month's end, the highest one-byte code
    // and a negative number. They must come out the same in the joined record as in each entry's
    // own write.
    const CashEntry cash1 = cashEntry("1.1.2003", -12.5, "Bread", 7);
    const CashEntry cash2 = cashEntry("2.1.2003", 250, "", 0);
    const CashEntry cash3 = cashEntry("31.2.2003", 3, "Rent for March", 255);
    const BankEntry bank1 = bankEntry("5.12.2003", 100, "Salary", 1234);
    const BankEntry bank2 = bankEntry("6.12.2003", -40, "Cheque", -2);
    const DueDateEntry due1 = dueEntry("1.2.2004", "1.1.2004", -80, "Insurance");
    const DueDateEntry due2 = dueEntry("1.3.2004", "1.2.2004", -5.25, "Phone");
    struct Case {
        const char* name;
        SheetRecord record;
        std::vector<const Entry*> entries;
    };
    const Case cases[] = {
        {"cash", SheetRecord(102, 1), {&cash1, &cash2, &cash3}},
        {"bank", SheetRecord(101, 1), {&bank1, &bank2}},
        {"due", SheetRecord(106, 1), {&due1, &due2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string own;
        for (const Entry* e : c.entries) own += recordOf(*e);
        std::ostringstream whole(std::ios::out | std::ios::binary);
        ASSERT_EQ(c.record.write(whole, c.entries, "x="), 1);
        ASSERT_EQ(whole.str().size(), 10 + own.size());
        EXPECT_EQ(toHex(whole.str().substr(10)), toHex(own));

        // Cut at the header's end, inside each entry and at each entry's end.
        std::vector<size_t> rooms = {10};
        // For the cash entries of 24, 19 and 33 bytes the rooms are 10, 13, 33, 34, 37, 52, 53, 56
        // and 85.
        size_t end = 10;
        for (const Entry* e : c.entries) {
            rooms.push_back(end + 3);
            end += static_cast<size_t>(e->saveSize());
            rooms.push_back(end - 1);
            // The end of the last entry is left out: with that much room the write would succeed,
            // and the checks below expect failure.
            if (end < 10 + own.size()) rooms.push_back(end);
        }
        for (size_t room : rooms) {
            SCOPED_TRACE(room);
            // What the entries' own writes give behind the same header.
            std::string expectedErrors;
            std::string expectedBytes;
            {
                // The inner block ends this capture before the next one starts, so the two sets of
                // messages stay apart.
                ErrorCapture errors;
                ShortBuffer buffer(room);
                std::ostream out(&buffer);
                // The header is copied, not produced by the record, so this reference says nothing
                // about a failure inside it. That is why no room is smaller than 10.
                out.write(whole.str().data(), 10);
                // Entries behind the failing one are written too, since each adds its own message
                // on the failed stream and the record must report the same ones.
                for (const Entry* e : c.entries) e->write(out);
                expectedErrors = errors.text();
                expectedBytes = buffer.taken;
            }
            ErrorCapture errors;
            ShortBuffer buffer(room);
            std::ostream out(&buffer);
            EXPECT_EQ(c.record.write(out, c.entries, "x="), 0);
            EXPECT_EQ(toHex(buffer.taken), toHex(expectedBytes));
            // The closing line gives the full size, for cash 4 + 76 = 80, and 0 bytes saved no
            // matter how many the buffer took before it failed.
            EXPECT_EQ(errors.text(),
                      expectedErrors + "x=" + std::to_string(4 + own.size()) + " , bytesaved=0\n");
        }
    }
}

}  // namespace
