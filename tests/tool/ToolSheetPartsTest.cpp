// The reading commands read a sound file only as far as their sheets need (the records of the
// other sheets are passed over). What they report must be what the whole file says: the same
// report, the same problems and the same exit status, also for damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BalanceReport.h"
#include "ToolTestSupport.h"
#include "format/RecordIO.h"
#include "format/SheetBytes.h"

namespace {

namespace fs = std::filesystem;

std::string randomFile(std::mt19937& random) {
    DataFile file;
    for (const DataFile::SheetInfo& info : DataFile::sheetInfos) {
        auto& entries = file.sheet(info.kind).entries;
        const int count = static_cast<int>(random() % 40);
        int day = 1, month = static_cast<int>(random() % 12) + 1, year = 1995;
        for (int i = 0; i < count; ++i) {
            day += static_cast<int>(random() % 9);
            if (day > 28) day -= 28, ++month;
            if (month > 12) month = 1, ++year;
            std::unique_ptr<Entry> e = DataFile::makeEntry(info.kind);
            const Date date(static_cast<uint8_t>(day), static_cast<int16_t>(month),
                            static_cast<int16_t>(year));
            e->setDate(date);
            e->setAmount(static_cast<double>(static_cast<int>(random() % 200000) - 100000) / 100);
            e->setDescription(
                std::string(random() % 12, static_cast<char>('a' + random() % 26)).c_str());
            if (info.kind == DataFile::Kind::Due) {
                static_cast<DueDateEntry&>(*e).setDueDate(date);
            }
            entries.push_back(std::move(e));
        }
    }
    std::string bytes;
    EXPECT_EQ(file.build(bytes), 1);
    return bytes;
}

// Offsets of the records' heads, from the identifier on, as far as the sizes lead.
std::vector<size_t> recordHeads(const std::string& bytes) {
    std::vector<size_t> heads;
    size_t at = 5;
    while (at + 6 <= bytes.size()) {
        heads.push_back(at);
        const int32_t size = RecordIO::getInt32(bytes.data() + at + 2);
        if (size < 0) break;
        at += 6 + static_cast<size_t>(size);
    }
    return heads;
}

void putInt32(std::string& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One kind of damage, or none (variant 0).
std::string damaged(std::string bytes, int variant, std::mt19937& random) {
    const std::vector<size_t> heads = recordHeads(bytes);
    const size_t head = heads.empty() ? 5 : heads[random() % heads.size()];
    switch (variant) {
        case 0:
            break;
        case 1:  // one byte anywhere
            bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
            break;
        case 2:  // cut short
            bytes.resize(random() % bytes.size());
            break;
        case 3:  // a record's size field off by a little or a lot
            if (head + 6 <= bytes.size()) {
                const int32_t size = RecordIO::getInt32(bytes.data() + head + 2);
                putInt32(bytes, head + 2,
                         random() % 2 ? size + static_cast<int32_t>(random() % 41) - 20
                                      : static_cast<int32_t>(random()));
            }
            break;
        case 4:  // trailing bytes
            bytes += std::string(1 + random() % 9, static_cast<char>(random() % 256));
            break;
        case 5:  // a record repeated at the end
            if (heads.size() > 1) {
                const size_t next = heads[1] > head ? heads[1] : bytes.size();
                bytes += bytes.substr(heads[0], next - heads[0]);
            }
            break;
        case 6:  // a sheet's entry count changed
            if (head + 10 <= bytes.size()) {
                bytes[head + 8] = static_cast<char>(random() % 256);
            }
            break;
        default:  // a sheet's version changed
            if (head + 8 <= bytes.size()) bytes[head + 6] ^= 1;
            break;
    }
    return bytes;
}

// What the balance command shows when it reads the whole file.
ToolRun fromWholeFile(const std::string& path, DataFile::Kind kind) {
    std::string bytes;
    EXPECT_TRUE(DataFile::readFile(path, bytes));
    DataFile file;
    const DataFile::Kind kinds[] = {kind};
    if (!file.load(bytes, kinds)) {
        return {VellicorTool::fileProblem, "", path + ": " + file.getProblems().front() + "\n"};
    }
    ToolRun run{file.getProblems().empty() ? VellicorTool::ok : VellicorTool::fileProblem,
                BalanceReport::text(file, kind, 30), ""};
    for (const std::string& problem : file.getProblems()) run.err += path + ": " + problem + "\n";
    return run;
}

TEST(ToolSheetParts, BalanceShowsWhatTheWholeFileSaysOnRandomAndDamagedFiles) {
    const fs::path dir = fs::temp_directory_path() / ("vc-parts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "parts.vcd").string();
    std::mt19937 random(20261225);
    int partsTaken = 0, wholeAgain = 0;
    for (int round = 0; round < 240; ++round) {
        const int variant = round % 8;
        SCOPED_TRACE("round " + std::to_string(round) + ", damage " + std::to_string(variant));
        const std::string bytes = damaged(randomFile(random), variant, random);
        writeText(path, bytes);
        for (const DataFile::SheetInfo& info : DataFile::sheetInfos) {
            SCOPED_TRACE(info.name);
            const ToolRun expected = fromWholeFile(path, info.kind);
            const ToolRun run = runTool({"balance", path, "--sheet", info.name});
            EXPECT_EQ(run.status, expected.status);
            EXPECT_EQ(run.out, expected.out);
            EXPECT_EQ(run.err, expected.err);

            // Where the parts read sound, the whole file reads sound too, with the same
            // entries (and marks) in the chosen sheet.
            const DataFile::Kind kinds[] = {info.kind};
            SheetBytes parts;
            DataFile fromParts, whole;
            if (!parts.read(path, kinds) || !fromParts.load(parts.bytes(), kinds) ||
                !fromParts.getProblems().empty()) {
                ++wholeAgain;
                continue;
            }
            ++partsTaken;
            ASSERT_EQ(whole.load(bytes, kinds), 1);
            EXPECT_TRUE(whole.getProblems().empty());
            std::string a, b;
            ASSERT_EQ(fromParts.build(a), 1);
            ASSERT_EQ(whole.build(b), 1);
            EXPECT_EQ(a, b);
            // A sound file leaves the other sheets' records unread.
            if (variant == 0 && parts.bytes().size() == bytes.size()) {
                EXPECT_EQ(std::string(parts.bytes().substr(0, 5)), bytes.substr(0, 5));
            }
        }
        if (variant == 0) {
            // The undamaged file is always taken by its parts.
            for (const DataFile::SheetInfo& info : DataFile::sheetInfos) {
                const DataFile::Kind kinds[] = {info.kind};
                SheetBytes parts;
                EXPECT_TRUE(parts.read(path, kinds)) << info.name;
            }
        }
    }
    // Both ways were taken often enough to mean something.
    EXPECT_GT(partsTaken, 200);
    EXPECT_GT(wholeAgain, 100);
    fs::remove_all(dir);
}

TEST(ToolSheetParts, AFileOfManyRecordsIsReadWhole) {
    // The identifier and then zero bytes: a chain of empty records of no sheet's ID. Read by
    // its parts it would take a read per record head; it is left to the whole-file read,
    // which says what the file is.
    std::mt19937 random(11);
    std::string bytes = randomFile(random);
    const fs::path path = fs::temp_directory_path() / ("vc-zeros-" + std::to_string(::getpid()));
    const DataFile::Kind kinds[] = {DataFile::Kind::Cash};
    for (size_t records : {1u, 40u, 200000u}) {
        SCOPED_TRACE(records);
        writeText(path, bytes.substr(0, 5) + std::string(6 * records, '\0'));
        SheetBytes parts;
        EXPECT_EQ(parts.read(path.string(), kinds), records < 64);
        const ToolRun expected = fromWholeFile(path.string(), DataFile::Kind::Cash);
        const ToolRun run = runTool({"balance", path.string(), "--sheet", "cash"});
        EXPECT_EQ(run.status, expected.status);
        EXPECT_EQ(run.out, expected.out);
        EXPECT_EQ(run.err, expected.err);
    }
    fs::remove(path);
}

TEST(ToolSheetParts, OtherSheetsRecordsAreLeftUnread) {
    std::mt19937 random(7);
    std::string bytes;
    do bytes = randomFile(random);
    while (recordHeads(bytes).size() < 4);
    const fs::path path = fs::temp_directory_path() / ("vc-unread-" + std::to_string(::getpid()));
    writeText(path, bytes);
    const DataFile::Kind kinds[] = {DataFile::Kind::Cash};
    SheetBytes parts;
    ASSERT_TRUE(parts.read(path.string(), kinds));
    ASSERT_EQ(parts.bytes().size(), bytes.size());
    const int16_t cashId = DataFile::info(DataFile::Kind::Cash).id;
    for (size_t head : recordHeads(bytes)) {
        const int32_t size = RecordIO::getInt32(bytes.data() + head + 2);
        const std::string_view have = parts.bytes().substr(head, 6 + static_cast<size_t>(size));
        const std::string_view file = std::string_view(bytes).substr(head, have.size());
        // Every head is read; the body only of the cash sheet's record and of records that
        // are no sheet's (the extension record).
        EXPECT_EQ(have.substr(0, 6), file.substr(0, 6));
        const int16_t id = RecordIO::getInt16(bytes.data() + head);
        bool otherSheet = false;
        for (const DataFile::SheetInfo& info : DataFile::sheetInfos) {
            otherSheet = otherSheet || (info.id == id && id != cashId);
        }
        if (otherSheet && size > 0) {
            EXPECT_EQ(have.substr(6), std::string(static_cast<size_t>(size), '\0')) << id;
        } else {
            EXPECT_EQ(have.substr(6), file.substr(6)) << id;
        }
    }
    fs::remove(path);
}

}  // namespace
