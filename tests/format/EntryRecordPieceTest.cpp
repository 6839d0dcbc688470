#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "format/RecordIO.h"
#include "format/SheetRecord.h"

// Entries move through the stream as whole records. These tests hold that against the record
// built field by field (Date::write, the amount, String::save, the kind's own field) and read
// field by field (Date::read, the amount), also for records that end early.

namespace {

std::string dateBytes(const Date& d) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    d.write(out);
    return out.str();
}

// The record of an entry as its fields write themselves one after the other.
std::string fieldByField(const Entry& e, const std::string& own) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    e.getDate().write(out);
    RecordIO::writeDouble(out, e.getAmount());
    e.getDescription().save(out);
    out.write(own.data(), static_cast<std::streamsize>(own.size()));
    return out.str();
}

std::string ownField(const Entry& e) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    if (const auto* bank = dynamic_cast<const BankEntry*>(&e)) {
        RecordIO::writeInt16(out, bank->getNumber());
    } else if (const auto* due = dynamic_cast<const DueDateEntry*>(&e)) {
        due->getDueDate().write(out);
    } else if (const auto* cash = dynamic_cast<const CashEntry*>(&e)) {
        out.put(static_cast<char>(cash->getCode()));
    }
    return out.str();
}

// A date record whose weekday does not belong to its day (Thursday for a Friday).
std::string oddWeekdayDate() {
    std::string bytes = dateBytes(makeDate("5.12.2003"));
    bytes[0] = 4;
    return bytes;
}

}  // namespace

// Descriptions of every length class, around the size up to which a record is put together
// without a heap buffer, up to the longest a String holds.
TEST(EntryRecordPiece, WholeRecordEqualsTheFieldsWrittenOneByOne) {
    for (size_t length : {0u, 1u, 200u, 237u, 238u, 239u, 240u, 256u, 1000u, 32766u}) {
        const std::string text(length, 'x');
        std::unique_ptr<Entry> kinds[] = {
            bankEntry("31.12.2029", -450.75, text.c_str(), -2).clone(),
            cashEntry("1.1.1970", 1e15 + 0.25, text.c_str(), 255).clone(),
            dueEntry("29.2.2004", "28.2.2004", -0.1, text.c_str()).clone()};
        for (const auto& e : kinds) {
            SCOPED_TRACE(std::to_string(length) + " " + std::to_string(e->saveSize()));
            const std::string bytes = recordOf(*e);
            EXPECT_EQ(bytes, fieldByField(*e, ownField(*e)));
            EXPECT_EQ(static_cast<int32_t>(bytes.size()), e->saveSize());
        }
    }
}

// A weekday that does not fit the date is no weekday the program computes; it is kept as it
// was stored, in the booking date and in the due date alike.
TEST(EntryRecordPiece, StoredWeekdayIsKeptAsItStands) {
    const DueDateEntry written = dueEntry("10.12.2003", "5.12.2003", 1.0, "odd");
    std::string bytes = recordOf(written);
    bytes.replace(0, 7, oddWeekdayDate());
    bytes.replace(bytes.size() - 7, 7, oddWeekdayDate());
    DueDateEntry e;
    std::istringstream in(bytes, std::ios::in | std::ios::binary);
    ASSERT_EQ(e.read(in), 1);
    EXPECT_EQ(e.getDate().getWeekday(), 4);
    EXPECT_EQ(e.getDueDate().getWeekday(), 4);
    EXPECT_EQ(e.getDate().getDay(), 5);
    EXPECT_EQ(recordOf(e), bytes);
}

// A record cut anywhere leaves the date and the amount as far as the field-by-field reads
// would have taken them, and the stream failed.
TEST(EntryRecordPiece, CutRecordTakesWhatTheFieldsWouldHaveTaken) {
    const std::string bytes = recordOf(cashEntry("24.6.2011", -19.5, "text", 4));
    for (size_t cut = 0; cut < 16; ++cut) {
        SCOPED_TRACE(cut);
        ErrorCapture quiet;
        const std::string part = bytes.substr(0, cut);
        CashEntry e = cashEntry("1.1.1999", 3.0, "before", 1);
        std::istringstream in(part, std::ios::in | std::ios::binary);
        EXPECT_EQ(e.read(in), 0);
        EXPECT_TRUE(in.fail());

        Date expectedDate = makeDate("1.1.1999");
        double expectedAmount = 3.0;
        std::istringstream steps(part, std::ios::in | std::ios::binary);
        expectedDate.read(steps);
        RecordIO::readDouble(steps, expectedAmount);
        EXPECT_EQ(e.getDate(), expectedDate);
        EXPECT_EQ(e.getAmount(), expectedAmount);
    }
}

// A stream that has already failed gets the same diagnostics as the separate field writes
// give, and nothing is written.
TEST(EntryRecordPiece, FailedStreamReportsAsTheFieldsDo) {
    const CashEntry e = cashEntry("1.1.2003", 1, "abc", 2);
    std::string fromFields;
    std::string fromRecord;
    {
        ErrorCapture errors;
        std::ostringstream out(std::ios::out | std::ios::binary);
        out.setstate(std::ios::badbit);
        fieldByField(e, "");
        e.getDescription().save(out);
        fromFields = errors.text();
    }
    {
        ErrorCapture errors;
        std::ostringstream out(std::ios::out | std::ios::binary);
        out.setstate(std::ios::badbit);
        EXPECT_EQ(e.write(out), 0);
        EXPECT_TRUE(out.str().empty());
        fromRecord = errors.text();
    }
    EXPECT_EQ(fromRecord, fromFields);
    EXPECT_EQ(fromRecord, "Error writing to the file in String: abc\n");
}

// The first entry that cannot be read is reported where it starts, also behind entries of
// different lengths.
TEST(EntryRecordPiece, FailedEntryIsReportedAtItsOwnStart) {
    const std::string texts[] = {"", "abc", std::string(300, 'y'), "z"};
    std::vector<CashEntry> written;
    for (const std::string& t : texts) written.push_back(cashEntry("2.3.2004", 1.5, t.c_str()));
    std::vector<const Entry*> pointers;
    for (const CashEntry& e : written) pointers.push_back(&e);
    const SheetRecord record(102, 1);
    std::ostringstream out(std::ios::out | std::ios::binary);
    out.write("VCRDX", 5);
    ASSERT_EQ(record.write(out, pointers, ""), 1);
    const std::string file = out.str();

    std::vector<size_t> starts{5 + 10};
    for (const CashEntry& e : written) starts.push_back(starts.back() + e.saveSize());
    for (size_t k = 0; k < written.size(); ++k) {
        for (size_t cut = starts[k]; cut < starts[k + 1]; cut += 7) {
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(cut));
            ErrorCapture quiet;
            std::istringstream in(file.substr(0, cut), std::ios::in | std::ios::binary);
            std::vector<std::unique_ptr<Entry>> entries;
            SheetRecord::ReadReport report;
            record.read(
                in, [] { return std::unique_ptr<Entry>(new CashEntry()); }, entries,
                SheetRecord::Messages{}, &report);
            EXPECT_EQ(report.entriesRead, static_cast<int32_t>(k));
            EXPECT_EQ(report.failedEntryOffset, static_cast<int64_t>(starts[k]));
        }
    }
}
