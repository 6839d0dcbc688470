#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "FormatTestSupport.h"
#include "format/ByteStream.h"
#include "format/DataFile.h"
#include "format/ExtensionRecord.h"
#include "format/SheetRecord.h"

namespace {

// A data file with one entry in each sheet, as the program writes it.
std::string plainFile() {
    DataFile file;
    file.sheet(DataFile::Kind::Bank)
        .entries.push_back(bankEntry("5.12.2003", -450, "Rent", 12).clone());
    file.sheet(DataFile::Kind::Cash)
        .entries.push_back(cashEntry("5.12.2003", -12.5, "Bread", 3).clone());
    file.sheet(DataFile::Kind::Due)
        .entries.push_back(dueEntry("10.12.2003", "5.12.2003", -99.99, "Phone").clone());
    file.sheet(DataFile::Kind::Card)
        .entries.push_back(cashEntry("7.12.2003", -20, "Books", 0).clone());
    std::string bytes;
    EXPECT_EQ(file.build(bytes), 1);
    return bytes;
}

// An extension record: ID 120, the size, the version and the given body.
std::string extensionRecord(const std::string& body, int16_t version = 1) {
    std::string record = hexBytes("78 00");
    const uint32_t size = static_cast<uint32_t>(body.size() + 2);
    for (int i = 0; i < 4; ++i) record += static_cast<char>((size >> (8 * i)) & 0xFF);
    record += static_cast<char>(version & 0xFF);
    record += static_cast<char>((version >> 8) & 0xFF);
    return record + body;
}

// A section of a tag this program does not know (0x7F01, 5 bytes), and one it does (code page).
const std::string unknownSection = hexBytes("01 7F 05 00 00 00 DE AD 00 BE EF");
const std::string codePageSection = hexBytes("01 00 02 00 00 00 7F 03");

std::string built(const DataFile& file) {
    std::string bytes;
    EXPECT_EQ(file.build(bytes), 1);
    return bytes;
}

TEST(ExtensionRecord, FileWithoutOneIsWrittenAsBeforeAndGetsNone) {
    const std::string bytes = plainFile();
    DataFile file;
    ASSERT_EQ(file.load(bytes), 1);
    EXPECT_TRUE(file.getProblems().empty());
    EXPECT_TRUE(file.extensions().empty());
    EXPECT_EQ(toHex(built(file)), toHex(bytes));

    std::ostringstream out(std::ios::out | std::ios::binary);
    EXPECT_TRUE(file.extensions().write(out));
    EXPECT_EQ(out.str(), "");
}

// Sections of any tag come back byte for byte and in their order, also when the program sets
// one of its own beside them.
TEST(ExtensionRecord, UnknownSectionsRoundTripByteForByte) {
    const std::string bytes = plainFile() + extensionRecord(unknownSection + codePageSection);
    DataFile file;
    ASSERT_EQ(file.load(bytes), 1);
    EXPECT_TRUE(file.getProblems().empty());
    EXPECT_EQ(file.extensions().tags(), (std::vector<uint16_t>{0x7F01, 1}));
    ASSERT_NE(file.extensions().section(0x7F01), nullptr);
    EXPECT_EQ(toHex(*file.extensions().section(0x7F01)), "DE AD 00 BE EF");
    EXPECT_EQ(toHex(built(file)), toHex(bytes));

    // Replacing a section keeps its place; a new tag goes behind the others.
    ASSERT_TRUE(file.extensions().setSection(ExtensionRecord::codePage, hexBytes("5F 03")));
    ASSERT_TRUE(file.extensions().setSection(0x0200, ""));
    EXPECT_EQ(
        toHex(built(file)),
        toHex(plainFile() + extensionRecord(unknownSection + hexBytes("01 00 02 00 00 00 5F 03") +
                                            hexBytes("00 02 00 00 00 00"))));

    // Taking every section out takes the record out as well.
    for (uint16_t tag : file.extensions().tags()) file.extensions().removeSection(tag);
    EXPECT_EQ(toHex(built(file)), toHex(plainFile()));
}

// The sheets find their records by ID and skip the extension record by its size, wherever it
// stands: behind the four records or, written by some later program, between them.
TEST(ExtensionRecord, SheetsReaderSkipsIt) {
    const std::string plain = plainFile();
    // The cashbook's record starts behind the bank's (identifier 5, bank record 10 + 21).
    const size_t cashAt = 5 + 10 + 7 + 8 + 2 + 5 + 2;
    ASSERT_EQ(static_cast<unsigned char>(plain[cashAt]), 102);
    const std::string record = extensionRecord(unknownSection);
    const std::string layouts[] = {plain + record,
                                   plain.substr(0, cashAt) + record + plain.substr(cashAt)};
    for (const std::string& bytes : layouts) {
        ErrorCapture errors;
        for (const auto& info : DataFile::sheetInfos) {
            SCOPED_TRACE(info.name);
            ByteStream in(bytes);
            std::vector<std::unique_ptr<Entry>> entries;
            const int16_t result = DataFile::recordOf(info.kind).read(
                in, [&info](const char* text) { return info.makeEntry(text); }, entries,
                SheetRecord::Messages{});
            EXPECT_EQ(result, 0);
            EXPECT_EQ(entries.size(), 1u);
        }
        EXPECT_EQ(errors.text(), "");

        DataFile file;
        ASSERT_EQ(file.load(bytes), 1);
        EXPECT_TRUE(file.getProblems().empty());
        EXPECT_EQ(file.extensions().tags(), (std::vector<uint16_t>{0x7F01}));
    }
}

// What does not read as sections is kept as it stands and said; a record of another version
// is kept whole and not written into.
TEST(ExtensionRecord, DamagedOrForeignRecordsAreKeptAsTheyStand) {
    struct Case {
        const char* what;
        std::string record;
        const char* problem;
        std::vector<uint16_t> tags;
    };
    const Case cases[] = {
        {"section longer than the record",
         extensionRecord(codePageSection + hexBytes("09 00 10 00 00 00 01 02")),
         "runs past the end of the record",
         {1}},
        {"a few bytes after the last section",
         extensionRecord(codePageSection + hexBytes("AA")),
         "runs past the end of the record",
         {1}},
        {"another version", extensionRecord(unknownSection, 2), "version 2, expected 1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = plainFile() + c.record;
        DataFile file;
        ASSERT_EQ(file.load(bytes), 1);
        ASSERT_EQ(file.getProblems().size(), 1u);
        EXPECT_NE(file.getProblems()[0].find(c.problem), std::string::npos)
            << file.getProblems()[0];
        EXPECT_EQ(file.extensions().tags(), c.tags);
        EXPECT_EQ(toHex(built(file)), toHex(bytes));
    }
    DataFile foreign;
    foreign.load(plainFile() + extensionRecord(unknownSection, 2));
    EXPECT_FALSE(foreign.extensions().setSection(ExtensionRecord::codePage, "x"));
}

TEST(ExtensionRecord, EntryDataAreKeyedBySheetAndIndex) {
    ExtensionRecord record;
    const ExtensionRecord::EntryData data{{{101, 0}, "REF-1"}, {{101, 7}, ""}, {{102, 3}, "x"}};
    ASSERT_TRUE(record.setEntryData(ExtensionRecord::bankReferences, data));
    ASSERT_NE(record.section(ExtensionRecord::bankReferences), nullptr);
    EXPECT_EQ(toHex(*record.section(ExtensionRecord::bankReferences)),
              "65 00 00 00 05 00 00 00 52 45 46 2D 31 "
              "65 00 07 00 00 00 00 00 "
              "66 00 03 00 01 00 00 00 78");
    EXPECT_EQ(record.entryData(ExtensionRecord::bankReferences), data);

    // Items cut short keep those before them.
    ExtensionRecord::EntryData partial;
    std::string cut = *record.section(ExtensionRecord::bankReferences);
    cut.pop_back();
    EXPECT_FALSE(ExtensionRecord::unpackEntryData(cut, partial));
    EXPECT_EQ(partial.size(), 2u);

    ASSERT_TRUE(record.setEntryData(ExtensionRecord::bankReferences, {}));
    EXPECT_TRUE(record.empty());
}

}  // namespace
