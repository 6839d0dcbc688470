// A sheet record read from bytes in memory (a string stream, a ByteStream) takes its sound
// entry records straight from those bytes. These tests hold that reading against the reading
// through the stream's calls, which a stream over bytes it does not show takes: for every kind
// of entry, for sound files, for files cut at every length and for damaged records, the
// entries, the report, the diagnostics and the stream afterwards are the same.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "format/ByteStream.h"
#include "format/DataFile.h"
#include "format/SheetRecord.h"
#include "services/HeapBudget.h"

namespace {

// A stream buffer over a copy of the bytes that is neither a string buffer nor a ByteStream,
// so the record can only be read through the stream's calls.
class OpaqueBuffer : public std::streambuf {
public:
    explicit OpaqueBuffer(std::string bytes) : held(std::move(bytes)) {
        setg(held.data(), held.data(), held.data() + held.size());
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode) override {
        off_type base = direction == std::ios_base::cur   ? gptr() - eback()
                        : direction == std::ios_base::end ? egptr() - eback()
                                                          : 0;
        const off_type target = base + offset;
        if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    std::string held;
};

struct Outcome {
    int16_t result = 0;
    std::vector<std::string> entries;  // each entry's record as it writes it
    SheetRecord::ReadReport report;
    std::string errors;
    std::ios::iostate state{};
    int64_t position = 0;
};

std::string bytesOfEntry(const Entry& e) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    e.write(out);
    return out.str();
}

const SheetRecord::Messages messages{"not found\n", "version\n", "count\n",
                                     "bytes=", "out of memory\n"};

// How the entries are made: by a factory that takes the description (each record's fields
// then taken by the entry), or by the kind's own maker, which takes the whole record at once.
enum class Making { byFactory, byKind };

Outcome readWith(std::istream& in, DataFile::Kind kind, Making making = Making::byFactory) {
    Outcome o;
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<const Entry*> told;
    {
        ErrorCapture errors;
        if (making == Making::byKind) {
            o.result = DataFile::recordOf(kind).read(
                in, DataFile::info(kind), entries, messages, &o.report,
                [&told](const Entry& entry) { told.push_back(&entry); });
        } else {
            o.result = DataFile::recordOf(kind).read(
                in, [kind](const char* text) { return DataFile::makeEntry(kind, text); }, entries,
                messages, &o.report);
        }
        o.errors = errors.text();
    }
    if (making == Making::byKind) {
        // Every entry kept was told of, once and in order, and nothing else was.
        std::vector<const Entry*> keptEntries;
        for (const auto& e : entries) keptEntries.push_back(e.get());
        EXPECT_EQ(told, keptEntries);
    }
    for (const auto& e : entries) o.entries.push_back(bytesOfEntry(*e));
    o.state = in.rdstate();
    in.clear();
    o.position = static_cast<int64_t>(in.tellg());
    return o;
}

void expectSame(const Outcome& a, const Outcome& b) {
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.entries, b.entries);
    EXPECT_EQ(a.errors, b.errors);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.report.found, b.report.found);
    EXPECT_EQ(a.report.size, b.report.size);
    EXPECT_EQ(a.report.countRead, b.report.countRead);
    EXPECT_EQ(a.report.count, b.report.count);
    EXPECT_EQ(a.report.entriesRead, b.report.entriesRead);
    EXPECT_EQ(a.report.failedEntryOffset, b.report.failedEntryOffset);
    EXPECT_EQ(a.report.bytesRead, b.report.bytesRead);
    EXPECT_EQ(a.report.outOfMemory, b.report.outOfMemory);
}

// Reads the bytes through a string stream, a ByteStream and the opaque stream, with the
// entries made either way; all agree.
Outcome expectAllAgree(const std::string& file, DataFile::Kind kind) {
    OpaqueBuffer opaque(file);
    std::istream slow(&opaque);
    const Outcome reference = readWith(slow, kind);
    for (Making making : {Making::byFactory, Making::byKind}) {
        SCOPED_TRACE(making == Making::byKind ? "made by the kind" : "made by a factory");
        {
            SCOPED_TRACE("string stream");
            std::istringstream in(file, std::ios::in | std::ios::binary);
            expectSame(readWith(in, kind, making), reference);
        }
        {
            SCOPED_TRACE("ByteStream");
            ByteStream in(file);
            expectSame(readWith(in, kind, making), reference);
        }
    }
    {
        SCOPED_TRACE("opaque stream, made by the kind");
        OpaqueBuffer again(file);
        std::istream in(&again);
        expectSame(readWith(in, kind, Making::byKind), reference);
    }
    return reference;
}

// A file holding one sheet record of the kind: entries with descriptions of several lengths,
// one of them with a stored weekday that does not belong to its date.
struct Sample {
    std::string file;
    std::vector<size_t> starts;  // offset of each entry record, then the end of the last
};

Sample sample(DataFile::Kind kind) {
    const char* texts[] = {"", "abc", "Groceries and more", "z"};
    std::vector<std::unique_ptr<Entry>> list;
    int n = 0;
    for (const char* text : texts) {
        std::unique_ptr<Entry> e = DataFile::makeEntry(kind, text);
        e->setDate(makeDate("5.12.2003"));
        e->setAmount(-12.5 * ++n);
        if (auto* bank = dynamic_cast<BankEntry*>(e.get())) bank->setNumber(int16_t(300 + n));
        if (auto* cash = dynamic_cast<CashEntry*>(e.get())) cash->setCode(uint8_t(n));
        if (auto* due = dynamic_cast<DueDateEntry*>(e.get())) due->setDueDate(makeDate("9.1.2004"));
        list.push_back(std::move(e));
    }
    std::vector<const Entry*> pointers;
    for (const auto& e : list) pointers.push_back(e.get());
    std::ostringstream out(std::ios::out | std::ios::binary);
    out.write("VCRDX", 5);
    EXPECT_EQ(DataFile::recordOf(kind).write(out, pointers, ""), 1);
    Sample s;
    s.file = out.str();
    s.starts.push_back(5 + 10);
    for (const auto& e : list) s.starts.push_back(s.starts.back() + size_t(e->saveSize()));
    // The second entry's date is stored with a weekday of its own (Thursday for a Friday).
    s.file[s.starts[1]] = 4;
    return s;
}

const DataFile::Kind kinds[] = {DataFile::Kind::Bank, DataFile::Kind::Cash, DataFile::Kind::Due,
                                DataFile::Kind::Card};

}  // namespace

TEST(SheetRecordFromBytes, SoundRecordReadsAllEntriesAsTheStreamDoes) {
    for (DataFile::Kind kind : kinds) {
        SCOPED_TRACE(DataFile::info(kind).name);
        const Sample s = sample(kind);
        const Outcome o = expectAllAgree(s.file, kind);
        EXPECT_EQ(o.entries.size(), 4u);
        EXPECT_EQ(o.errors, "");
        EXPECT_EQ(o.position, static_cast<int64_t>(s.file.size()));
        // The weekday stored on its own is kept as it stands.
        ASSERT_EQ(o.entries.size(), 4u);
        EXPECT_EQ(o.entries[1][0], 4);
    }
}

TEST(SheetRecordFromBytes, FileCutAtEveryLengthReadsAsTheStreamDoes) {
    for (DataFile::Kind kind : kinds) {
        const Sample s = sample(kind);
        for (size_t cut = 0; cut <= s.file.size(); ++cut) {
            SCOPED_TRACE(std::string(DataFile::info(kind).name) + " cut at " + std::to_string(cut));
            expectAllAgree(s.file.substr(0, cut), kind);
        }
    }
}

TEST(SheetRecordFromBytes, DamagedRecordsReadAsTheStreamDoes) {
    struct Damage {
        const char* what;
        void (*apply)(std::string& file, const std::vector<size_t>& starts);
    };
    const Damage damages[] = {
        {"zero inside a text",
         [](std::string& f, const std::vector<size_t>& at) { f[at[2] + 17 + 3] = '\0'; }},
        {"text without its zero",
         [](std::string& f, const std::vector<size_t>& at) { f[at[1] + 17 + 3] = 'q'; }},
        {"description count 0",
         [](std::string& f, const std::vector<size_t>& at) {
             f[at[2] + 15] = 0;
             f[at[2] + 16] = 0;
         }},
        {"description count past the file",
         [](std::string& f, const std::vector<size_t>& at) { f[at[3] + 16] = 0x10; }},
        {"description count past what a text holds",
         [](std::string& f, const std::vector<size_t>& at) {
             f[at[1] + 15] = char(0xFF);
             f[at[1] + 16] = char(0xFF);
         }},
        {"more entries counted than stored",
         [](std::string& f, const std::vector<size_t>&) { f[5 + 8] = 9; }},
        {"fewer entries counted than stored",
         [](std::string& f, const std::vector<size_t>&) { f[5 + 8] = 2; }},
        {"negative entry count",
         [](std::string& f, const std::vector<size_t>&) { f[5 + 9] = char(0x80); }},
        {"size field too small", [](std::string& f, const std::vector<size_t>&) { f[5 + 2] = 7; }},
    };
    for (DataFile::Kind kind : kinds) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(DataFile::info(kind).name) + ": " + d.what);
            Sample s = sample(kind);
            d.apply(s.file, s.starts);
            expectAllAgree(s.file, kind);
        }
    }
}

TEST(SheetRecordFromBytes, ReadingStartsWhereTheStreamStands) {
    // Two records of the same sheet behind one another: the search takes the first, and the
    // stream is left right behind it for whatever reads next.
    const Sample s = sample(DataFile::Kind::Cash);
    const std::string twice = s.file + s.file.substr(5);
    const Outcome o = expectAllAgree(twice, DataFile::Kind::Cash);
    EXPECT_EQ(o.entries.size(), 4u);
    EXPECT_EQ(o.position, static_cast<int64_t>(s.file.size()));
}

TEST(SheetRecordFromBytes, EntryThatCannotBeMadeStopsReadingAsBefore) {
    const Sample s = sample(DataFile::Kind::Cash);
    for (int allowed = 0; allowed <= 4; ++allowed) {
        SCOPED_TRACE(allowed);
        std::vector<std::unique_ptr<Entry>> entries;
        int made = 0;
        auto limited = [&made, allowed](const char* text) -> std::unique_ptr<Entry> {
            return made++ < allowed ? std::make_unique<CashEntry>(text) : nullptr;
        };
        ErrorCapture errors;
        std::istringstream in(s.file, std::ios::in | std::ios::binary);
        SheetRecord::ReadReport report;
        EXPECT_EQ(
            DataFile::recordOf(DataFile::Kind::Cash).read(in, limited, entries, messages, &report),
            0);
        EXPECT_EQ(entries.size(), static_cast<size_t>(allowed));
        EXPECT_EQ(report.outOfMemory, allowed < 4);
        const bool said = errors.text().find("out of memory\n") != std::string::npos;
        EXPECT_EQ(said, allowed < 4);
        if (allowed < 4) {
            // The bytes read stop at the entry that could not be made.
            EXPECT_EQ(report.bytesRead, static_cast<int64_t>(s.starts[size_t(allowed)]) - 5 - 6);
        }
    }
}

TEST(SheetRecordFromBytes, EntriesOfARecordShareFewAllocationsAndGiveAllBack) {
    // Several thousand entries of every kind: reading them takes a few chunks for all their
    // objects and texts rather than two allocations per entry, and destroying them (in any
    // order) gives every byte back.
    for (DataFile::Kind kind : kinds) {
        SCOPED_TRACE(DataFile::info(kind).name);
        constexpr int count = 5000;
        std::vector<std::unique_ptr<Entry>> list;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<Entry> e =
                DataFile::makeEntry(kind, ("entry number " + std::to_string(i)).c_str());
            e->setDate(makeDate("5.12.2003"));
            e->setAmount(i);
            list.push_back(std::move(e));
        }
        std::vector<const Entry*> pointers;
        for (const auto& e : list) pointers.push_back(e.get());
        std::ostringstream out(std::ios::out | std::ios::binary);
        out.write("VCRDX", 5);
        ASSERT_EQ(DataFile::recordOf(kind).write(out, pointers, ""), 1);
        const std::string file = out.str();

        const size_t held = heapBytesHeld();
        const size_t allocations = heapAllocationCount();
        std::vector<std::unique_ptr<Entry>> read;
        ByteStream in(file);
        ASSERT_EQ(DataFile::recordOf(kind).read(
                      in, [kind](const char* text) { return DataFile::makeEntry(kind, text); },
                      read, messages),
                  0);
        EXPECT_LT(heapAllocationCount() - allocations, 20u);
        ASSERT_EQ(read.size(), list.size());
        for (size_t i = 0; i < read.size(); ++i) {
            ASSERT_EQ(bytesOfEntry(*read[i]), bytesOfEntry(*list[i])) << i;
        }
        // Entries replaced and destroyed one by one, from the middle outwards.
        for (size_t i = read.size() / 2; i < read.size(); ++i) read[i] = read[i]->clone();
        for (size_t i = 0; i < read.size() / 2; ++i) read[i].reset();
        read.clear();
        read.shrink_to_fit();
        EXPECT_EQ(heapBytesHeld(), held);
    }
}
