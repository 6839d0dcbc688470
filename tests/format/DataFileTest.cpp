/*
 * Tests how four sheets of entries become the bytes of a data file and come back, and what load
 * reports when those bytes are damaged. Most tests start from one small sample: its bytes are
 * loaded again, reordered, cut or overwritten at known offsets, and the resulting sheets and
 * problem lines are compared. load and build return 1 on success, save returns 0. A damaged file
 * still loads with 1 once its identifier is right, so the problems have to be asked for
 * separately.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FormatTestSupport.h"
#include "format/DataFile.h"

namespace {

// Five bytes of identifier, then for each sheet a two-byte ID, a four-byte size and as many bytes
// as the size says, here 4: version 1 and entry count 0. Numbers have their low byte first. The
// IDs are 101, 102, 106 and 105, so due comes before card, and 5 + 4 * 10 makes 45 bytes.
const std::string emptyFile = hexBytes(
    "56 43 52 44 58"
    " 65 00 04 00 00 00 01 00 00 00"
    " 66 00 04 00 00 00 01 00 00 00"
    " 6A 00 04 00 00 00 01 00 00 00"
    " 69 00 04 00 00 00 01 00 00 00");

// The sheet gets a clone of its own, so the entry passed in may be a temporary.
template <class E>
void add(DataFile& file, DataFile::Kind kind, const E& entry) {
    file.sheet(kind).entries.push_back(entry.clone());
}

// Tests below patch this file at fixed offsets. A changed text, entry or order here moves those
// offsets and the sizes in the expected messages.
DataFile sampleFile() {
    DataFile file;
    add(file, DataFile::Kind::Bank, bankEntry("5.12.2003", -450, "Rent", 12));
    add(file, DataFile::Kind::Bank, bankEntry("6.12.2003", 1200.5, "Salary", 13));
    add(file, DataFile::Kind::Cash, cashEntry("5.12.2003", -12.5, "abc", 3));
    add(file, DataFile::Kind::Due, dueEntry("10.12.2003", "5.12.2003", -99.99, "Phone"));
    add(file, DataFile::Kind::Card, cashEntry("7.12.2003", -20, "Books", 0));
    return file;
}

std::string bytesOf(const DataFile& file) {
    std::string bytes;
    // A failed build is noted at this one place, so callers use the bytes without a check of their
    // own.
    EXPECT_EQ(file.build(bytes), 1);
    return bytes;
}

// Gives the bytes one entry is stored as, which lets two entries be compared whatever their class.
std::string bytesOf(const Entry& entry) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    entry.write(out);
    return out.str();
}

TEST(DataFileLayout, FourEmptySheetsAreTheFortyFiveByteFile) {
    DataFile file;
    const std::string bytes = bytesOf(file);
    EXPECT_EQ(bytes.size(), 45u);
    EXPECT_EQ(toHex(bytes), toHex(emptyFile));

    DataFile loaded;
    EXPECT_EQ(loaded.load(bytes), 1);
    EXPECT_TRUE(loaded.getProblems().empty());
    for (const auto& info : DataFile::sheetInfos) {
        // An empty sheet and a missing one both have no entries; found tells them apart.
        EXPECT_TRUE(loaded.sheet(info.kind).found) << info.name;
        EXPECT_TRUE(loaded.sheet(info.kind).entries.empty());
    }
}

TEST(DataFileLayout, LoadAndBuildRoundTrip) {
    const std::string bytes = bytesOf(sampleFile());
    DataFile loaded;
    ASSERT_EQ(loaded.load(bytes), 1);
    EXPECT_TRUE(loaded.getProblems().empty());
    EXPECT_EQ(loaded.sheet(DataFile::Kind::Bank).entries.size(), 2u);
    // The entry must come back as the class that belongs to its sheet, not merely as some Entry.
    EXPECT_EQ(loaded.sheet(DataFile::Kind::Due).entries.at(0)->isA(String("DueDateEntry")), 1);
    EXPECT_EQ(bytesOf(loaded), bytes);
}

TEST(DataFileLayout, UnknownRecordBetweenSheetsIsSkipped) {
    const std::string bytes = bytesOf(sampleFile());
    // The due-date record follows the bank and cash records.
    size_t at = 5;
    // Each step skips the six bytes of ID and size and then as many as the size says: from the
    // bank record at 5, with size 54, to 65. Only the two low bytes of the size are read, which is
    // enough for records this small.
    for (int i = 0; i < 2; ++i) {
        const auto size = static_cast<unsigned char>(bytes[at + 2]) |
                          (static_cast<unsigned char>(bytes[at + 3]) << 8);
        at += 6 + size;
    }
    ASSERT_EQ(bytes[at], 0x6A);
    // ID 103 belongs to none of the four sheets; its size of 3 lets load step over the contents.
    const std::string withExtra =
        bytes.substr(0, at) + hexBytes("67 00 03 00 00 00 AA BB CC") + bytes.substr(at);
    DataFile loaded;
    ASSERT_EQ(loaded.load(withExtra), 1);
    EXPECT_TRUE(loaded.getProblems().empty());
    std::string rebuilt = bytesOf(loaded);
    EXPECT_EQ(rebuilt, bytes);  // the unknown record is not written back
}

TEST(DataFileLayout, RecordsInAnyOrderAreFound) {
    const std::string bytes = bytesOf(sampleFile());
    // Reverse the four records.
    std::vector<std::string> records;
    size_t at = 5;
    while (at < bytes.size()) {
        const auto size = static_cast<unsigned char>(bytes[at + 2]) |
                          (static_cast<unsigned char>(bytes[at + 3]) << 8);
        records.push_back(bytes.substr(at, 6 + size));
        at += 6 + size;
    }
    ASSERT_EQ(records.size(), 4u);
    // The records were collected as bank, cash, due and card. build writes them in its own fixed
    // order, so the turned file comes out in the usual one again.
    const std::string reversed = "VCRDX" + records[3] + records[2] + records[1] + records[0];
    DataFile loaded;
    loaded.load(reversed);
    EXPECT_TRUE(loaded.getProblems().empty());
    EXPECT_EQ(bytesOf(loaded), bytes);
}

TEST(DataFileIdentifier, OtherOrShortFilesAreNoDataFiles) {
    // Nothing at all, too few letters, a wrong last letter, and small letters in place of
    // capitals. The last one has four sound records behind it and is refused all the same.
    const std::string files[] = {"", "VCR", "VCRD", "VCRDY", "vcrdx" + emptyFile.substr(5)};
    for (const std::string& bytes : files) {
        std::istringstream in(bytes, std::ios::in | std::ios::binary);
        EXPECT_EQ(DataFile::checkIdentifier(in), 0) << bytes;
        DataFile file;
        EXPECT_EQ(file.load(bytes), 0);
        ASSERT_EQ(file.getProblems().size(), 1u);
        EXPECT_NE(file.getProblems()[0].find("not a Vellicor data file"), std::string::npos);
    }
    std::istringstream in(emptyFile, std::ios::in | std::ios::binary);
    EXPECT_EQ(DataFile::checkIdentifier(in), 1);
}

// The identifier alone makes it a data file, so load returns 1 and names each absent sheet on a
// line of its own, in the order of the file's records.
TEST(DataFileIdentifier, IdentifierOnlyLeavesEverySheetMissing) {
    DataFile file;
    EXPECT_EQ(file.load("VCRDX"), 1);
    const std::vector<std::string> expected{
        "bank sheet (ID 101): no sheet record", "cash sheet (ID 102): no sheet record",
        "due sheet (ID 106): no sheet record", "card sheet (ID 105): no sheet record"};
    EXPECT_EQ(file.getProblems(), expected);
}

TEST(DataFileName, DotlessNamesGetTheExtension) {
    struct Case {
        const char* chosen;
        const char* used;
    };
    // Only the name after the last "/" counts: the dots of "..", "./" and a folder's name are
    // no extension of the file.
    const Case cases[] = {{"MONEY", "MONEY.vcd"},
                          {"C:\\DATA.1\\MONEY", "C:\\DATA.1\\MONEY"},
                          {"money.VCD", "money.VCD"},
                          {"dir.d/money", "dir.d/money.vcd"},
                          {"home/money", "home/money.vcd"},
                          {"../escaped", "../escaped.vcd"},
                          {"./plain", "./plain.vcd"},
                          {"my.files/home", "my.files/home.vcd"},
                          {"my.files/home.old", "my.files/home.old"},
                          {"dir/.hidden", "dir/.hidden"}};
    // A dot anywhere after the last "/" keeps the name as it is, even a leading one as in .hidden.
    // The backslash is no separator here, so the dot of DATA.1 counts as one in the name and
    // nothing is added.
    for (const Case& c : cases) EXPECT_EQ(DataFile::fileName(c.chosen), c.used);
}

// The check finds each kind of damage and names it on one line.
TEST(DataFileCheck, EachDamageIsOneProblemLine) {
    const std::string good = bytesOf(sampleFile());
    // Overwrites bytes without changing the length, so the offsets behind them stay right.
    auto patched = [&good](size_t at, std::string_view bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    // Offsets in the sample: bank record at 5 (entries of 24 and 26 bytes, S = 54),
    // cash at 65, due at 97, card at 137.
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // Within a record the size is at +2, the version at +6, the count at +8 and the first entry at
    // +10. So 11 is the bank's version (5 + 6), 73 the cash count (65 + 8) and 7 the bank's size,
    // where hex 30 is 48. The count is signed: FF FF reads as -1.
    const Case cases[] = {
        {"bank version 2", patched(11, hexBytes("02 00")),
         "bank sheet (ID 101): version 2, expected 1 (record at offset 5)"},
        {"cash count too large", patched(73, hexBytes("09 00")),
         "cash sheet (ID 102): entry count 9 needs at least 171 bytes, the record holds 22 "
         "(record at offset 65)"},
        {"string count 0", patched(5 + 10 + 15, hexBytes("00 00")),
         "bank sheet (ID 101): entry 1 of 2 at offset 15 cannot be read: its description record "
         "has count 0"},
        {"size field too small", patched(7, hexBytes("30 00 00 00")),
         "bank sheet (ID 101): size field says 48 bytes, the entries take 54 (record at offset 5)"},
        {"trailing bytes", good + "xy", "2 trailing bytes after the last record, at offset 171"},
        {"truncated", good.substr(0, good.size() - 4),
         "card sheet (ID 105): entry 1 of 1 at offset 147 cannot be read: the file ends inside "
         "it"},
        {"negative count", patched(73, hexBytes("FF FF")),
         "cash sheet (ID 102): negative entry count -1 (record at offset 65)"},
    };
    // The offsets above fit only a sample of this length, so the test stops here if it changed.
    ASSERT_EQ(good.size(), 171u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFile file;
        EXPECT_EQ(file.load(c.bytes), 1);
        const auto& problems = file.getProblems();
        ASSERT_FALSE(problems.empty());
        // Only the first line is pinned; further lines are let through.
        EXPECT_EQ(problems[0], c.problem);
    }
}

// A load of some sheets reads those as a whole load does and leaves the others alone: their
// damage is not looked for, and they stay empty and not found.
TEST(DataFileCheck, LoadOfChosenSheetsReadsThoseAndReportsOnlyTheirProblems) {
    const std::string good = bytesOf(sampleFile());
    // The bank record's version (offset 11) made 2: the bank sheet is damaged.
    std::string bytes = good;
    bytes.replace(11, 2, hexBytes("02 00"));
    // The cash record's count (offset 73) made -1: the cashbook is damaged.
    std::string cashDamaged = good;
    cashDamaged.replace(73, 2, hexBytes("FF FF"));
    const DataFile::Kind cashAndDue[] = {DataFile::Kind::Cash, DataFile::Kind::Due};
    DataFile whole;
    ASSERT_EQ(whole.load(bytes), 1);
    ASSERT_EQ(whole.getProblems().size(), 1u);
    DataFile some;
    ASSERT_EQ(some.load(bytes, cashAndDue), 1);
    // The bank's wrong version would show up here if sheets that were not chosen were read too.
    EXPECT_EQ(some.getProblems(), std::vector<std::string>{});
    for (const auto& info : DataFile::sheetInfos) {
        SCOPED_TRACE(info.name);
        const bool chosen = info.kind == DataFile::Kind::Cash || info.kind == DataFile::Kind::Due;
        EXPECT_EQ(some.sheet(info.kind).found, chosen);
        if (!chosen) {
            EXPECT_TRUE(some.sheet(info.kind).entries.empty());
            continue;
        }
        ASSERT_EQ(some.sheet(info.kind).entries.size(), whole.sheet(info.kind).entries.size());
        EXPECT_EQ(some.sheet(info.kind).version, 1);
        for (size_t i = 0; i < some.sheet(info.kind).entries.size(); ++i) {
            // Comparing the written bytes covers every stored field of the entry.
            EXPECT_EQ(bytesOf(*some.sheet(info.kind).entries[i]),
                      bytesOf(*whole.sheet(info.kind).entries[i]));
        }
    }
    // The damage of a chosen sheet is reported as by the whole load.
    DataFile cashOnly;
    const DataFile::Kind cash[] = {DataFile::Kind::Cash};
    ASSERT_EQ(cashOnly.load(cashDamaged, cash), 1);
    DataFile cashWhole;
    cashWhole.load(cashDamaged);
    ASSERT_FALSE(cashOnly.getProblems().empty());
    EXPECT_EQ(cashOnly.getProblems()[0],
              "cash sheet (ID 102): negative entry count -1 (record at offset 65)");
    EXPECT_EQ(cashOnly.getProblems(), cashWhole.getProblems());
    // No file is no file, whatever is chosen.
    DataFile none;
    EXPECT_EQ(none.load("VCRD", cash), 0);
    EXPECT_FALSE(none.getProblems().empty());
}

// One wrong size field sends the walk from record to record astray; the sheets after it are
// still found by their sound records and read whole, and the check still names the damage.
TEST(DataFileCheck, WrongSizeFieldLeavesTheOtherSheetsWhole) {
    DataFile sample = sampleFile();
    // Forty more entries each make the due and card records long, so a sheet that is not found
    // again costs many entries.
    for (int i = 0; i < 40; ++i) {
        add(sample, DataFile::Kind::Due, dueEntry("10.12.2003", "5.12.2003", -i, "Due"));
        add(sample, DataFile::Kind::Card, cashEntry("7.12.2003", -i, "Card", 1));
    }
    const std::string good = bytesOf(sample);
    // The cashbook record at offset 65 holds one entry of 18 bytes: S = 22.
    struct Case {
        const char* name;
        const char* size;
    };
    // Sizes have their low byte first, so the third is 0x40000000, far past the end of the file.
    // With a size of zero the next record would be looked for at 71, in the cashbook's own version
    // field.
    const Case cases[] = {{"a few bytes too many", "19 00 00 00"},
                          {"a few bytes too few", "13 00 00 00"},
                          {"far beyond the end", "00 00 00 40"},
                          {"zero", "00 00 00 00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        // 67 is the size field: the record's offset 65 plus the two bytes of its ID.
        bytes.replace(67, 4, hexBytes(c.size));
        DataFile file;
        ASSERT_EQ(file.load(bytes), 1);
        EXPECT_FALSE(file.getProblems().empty());
        for (DataFile::Kind kind : {DataFile::Kind::Bank, DataFile::Kind::Cash, DataFile::Kind::Due,
                                    DataFile::Kind::Card}) {
            EXPECT_TRUE(file.sheet(kind).found);
            EXPECT_EQ(file.sheet(kind).entries.size(), sample.sheet(kind).entries.size());
        }
        // What was read whole writes back as the sound file.
        EXPECT_EQ(bytesOf(file), good);
    }
}

// Every prefix and many single-byte changes of a good file load without harm; only the whole
// file is clean.
TEST(DataFileCheck, DamagedFilesNeverBreakTheReader) {
    const std::string good = bytesOf(sampleFile());
    for (size_t cut = 0; cut < good.size(); ++cut) {
        DataFile file;
        // The return value is left alone, since it is 0 for cuts inside the identifier; the
        // problems must be there for each cut.
        file.load(good.substr(0, cut));
        EXPECT_FALSE(file.getProblems().empty()) << cut;
    }
    // Zero and one, then the edges of a signed byte: the largest positive value, the sign bit
    // alone and all bits set.
    const unsigned char values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    // Starts behind the identifier, which must stay whole for load to return 1. Problems are not
    // asked for, since a value may equal the byte it replaces and leave the file as it was.
    for (size_t at = 5; at < good.size(); ++at) {
        for (unsigned char v : values) {
            std::string bytes = good;
            bytes[at] = static_cast<char>(v);
            DataFile file;
            EXPECT_EQ(file.load(bytes), 1);
        }
    }
}

TEST(DataFileSave, SheetBeyondTheLimitWritesNothing) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / "vc_datafile_limit";
    // Clears what a run that stopped early may have left, or the count of files at the end would
    // be off.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "MONEY.vcd").string();
    // Puts a good file in place first, so that the refused save has something it could spoil.
    ASSERT_EQ(DataFile().save(path), 0);

    DataFile big;
    const CashEntry e = cashEntry("1.1.2003", 1, "");
    // The file's count field is a signed 16-bit number, so 32767 entries are the most it can hold;
    // this is one more.
    for (int i = 0; i < 32768; ++i) add(big, DataFile::Kind::Card, e);
    // Has to exist before the save whose message it catches.
    ErrorCapture errors;
    EXPECT_NE(big.save(path), 0);
    EXPECT_NE(errors.text().find("Too many entries to save: 32768"), std::string::npos);
    std::string onDisk;
    ASSERT_TRUE(DataFile::readFile(path, onDisk));
    EXPECT_EQ(onDisk, emptyFile);
    // One item in the folder means that the refused save left no second file beside the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

}  // namespace
