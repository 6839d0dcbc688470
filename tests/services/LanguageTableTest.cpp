#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CodePage.h"
#include "services/LanguageTable.h"

namespace {

namespace fs = std::filesystem;

// One record of language.dat with a distinct text and key per language, so a test can tell
// which column was loaded.
std::vector<unsigned char> makeRecord(int slot) {
    std::vector<unsigned char> record(LanguageTable::kRecordSize, 0);
    auto put = [&](int offset, int size, const std::string& text, int16_t key) {
        std::memcpy(record.data() + offset, text.data(), text.size());
        record[static_cast<size_t>(offset + size)] = static_cast<unsigned char>(key & 0xFF);
        record[static_cast<size_t>(offset + size + 1)] =
            static_cast<unsigned char>((key >> 8) & 0xFF);
    };
    const std::string n = std::to_string(slot);
    put(LanguageTable::kEnglishOffset, LanguageTable::kEnglishSize, "en" + n,
        static_cast<int16_t>(0x1000 + slot));
    put(LanguageTable::kCzechOffset, LanguageTable::kCzechSize, "cs" + n,
        static_cast<int16_t>(0x2000 + slot));
    put(LanguageTable::kSpanishOffset, LanguageTable::kSpanishSize, "es" + n,
        static_cast<int16_t>(0x3000 + slot));
    return record;
}

std::vector<unsigned char> makeFile(int records) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < records; ++i) {
        const std::vector<unsigned char> r = makeRecord(i);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

// Each test runs in a fresh directory of its own, with $VELLICOR_DATA_DIR pointing at an
// empty folder, so only the files the test writes are found.
class LanguageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        const char* oldData = std::getenv("VELLICOR_DATA_DIR");
        if (oldData != nullptr) savedDataDir = oldData;
        hadDataDir = oldData != nullptr;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("vellicor-language-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "empty-data");
        fs::current_path(dir);
        ::setenv("VELLICOR_DATA_DIR", (dir / "empty-data").c_str(), 1);
        LanguageTable::clear();
        CodePage::setCurrent(CodePage::kUs);
    }
    void TearDown() override {
        fs::current_path(previous);
        if (hadDataDir) {
            ::setenv("VELLICOR_DATA_DIR", savedDataDir.c_str(), 1);
        } else {
            ::unsetenv("VELLICOR_DATA_DIR");
        }
        fs::remove_all(dir);
        LanguageTable::clear();
        CodePage::setCurrent(CodePage::kUs);
    }

    void writeLanguageFile(const std::vector<unsigned char>& bytes) {
        std::ofstream out("language.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void writeConfiguration(const std::string& text) {
        std::ofstream out("Vellic.cfg", std::ios::binary);
        out << text;
    }
    // Runs the loader and returns what it wrote to the error stream.
    std::string load(int& result) {
        ::testing::internal::CaptureStderr();
        result = readLanguageFile();
        return ::testing::internal::GetCapturedStderr();
    }

    fs::path previous;
    fs::path dir;
    std::string savedDataDir;
    bool hadDataDir = false;
};

TEST_F(LanguageTableTest, TableIsEmptyBeforeLoading) {
    for (int slot : {0, 43, 183}) {
        EXPECT_STREQ(languageText(slot), "");
        EXPECT_EQ(languageKey(slot), 0);
    }
    // Slots outside the table never reach past it.
    EXPECT_STREQ(languageText(-1), "");
    EXPECT_STREQ(languageText(LanguageTable::kSlots), "");
    EXPECT_EQ(languageKey(LanguageTable::kSlots), 0);
}

TEST_F(LanguageTableTest, MissingFileFailsWithBothLines) {
    int result = 0;
    const std::string err = load(result);
    EXPECT_EQ(result, -1);
    EXPECT_NE(err.find("Vellicor::readLanguageFile(): Unable to open language data file. "
                       "Exiting!\n\t\t    extract language.dat from the installation package "
                       "please.\n"),
              std::string::npos)
        << err;
    EXPECT_STREQ(languageText(0), "");
}

TEST_F(LanguageTableTest, FullFileLoadsEverySlotInEnglishWithoutConfiguration) {
    writeLanguageFile(makeFile(184));
    int result = 1;
    const std::string err = load(result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(err.find("assertion"), std::string::npos) << err;
    for (int slot : {0, 1, 100, 183}) {
        EXPECT_EQ(std::string(languageText(slot)), "en" + std::to_string(slot));
        EXPECT_EQ(languageKey(slot), 0x1000 + slot);
    }
    EXPECT_EQ(CodePage::current(), CodePage::kUs);
}

TEST_F(LanguageTableTest, WrongRecordCountFailsWithTheAssertionLine) {
    struct Case {
        int records;
        int extraBytes;
    };
    for (const Case c : {Case{183, 0}, Case{185, 0}, Case{0, 0}, Case{183, 129}}) {
        SCOPED_TRACE(std::to_string(c.records) + " records + " + std::to_string(c.extraBytes));
        LanguageTable::clear();
        std::vector<unsigned char> bytes = makeFile(c.records);
        bytes.insert(bytes.end(), static_cast<size_t>(c.extraBytes), 'x');
        writeLanguageFile(bytes);
        int result = 0;
        const std::string err = load(result);
        EXPECT_EQ(result, -1);
        EXPECT_NE(
            err.find("Error, failed in assertion! 184 != " + std::to_string(c.records) + "\n"),
            std::string::npos)
            << err;
        // What was read stays loaded; a 185th record is counted but never stored.
        if (c.records > 0) {
            EXPECT_STREQ(languageText(0), "en0");
        }
        if (c.records >= 183) {
            EXPECT_STREQ(languageText(182), "en182");
        }
        if (c.records == 183) {
            EXPECT_STREQ(languageText(183), "");
        }
    }
}

// A caller that passes a stream gets the assertion line there and nothing on the error stream;
// a whole file writes no line at all.
TEST_F(LanguageTableTest, RecordsReadFromAStreamReportToTheStreamGiven) {
    for (const int records : {183, 184}) {
        SCOPED_TRACE(records);
        const std::vector<unsigned char> bytes = makeFile(records);
        std::istringstream in(std::string(bytes.begin(), bytes.end()),
                              std::ios::in | std::ios::binary);
        std::ostringstream diagnostics;
        ::testing::internal::CaptureStderr();
        const int result = LanguageTable::readRecords(in, LanguageTable::English, diagnostics);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(result, records == 184 ? 0 : -1);
        EXPECT_EQ(diagnostics.str(),
                  records == 184 ? "" : "Error, failed in assertion! 184 != 183\n");
        EXPECT_STREQ(languageText(182), "en182");
    }
}

TEST_F(LanguageTableTest, TrailingPartialRecordIsIgnored) {
    std::vector<unsigned char> bytes = makeFile(184);
    // A few bytes that look like the start of another record.
    const std::vector<unsigned char> extra = makeRecord(7);
    bytes.insert(bytes.end(), extra.begin(), extra.begin() + 100);
    writeLanguageFile(bytes);
    int result = 1;
    const std::string err = load(result);
    EXPECT_EQ(result, 0) << err;
    EXPECT_STREQ(languageText(183), "en183");
}

TEST_F(LanguageTableTest, ConfigurationWordChoosesTheColumn) {
    struct Case {
        const char* config;
        const char* expectedText;  // of slot 5
        int16_t expectedKey;
        int expectedPage;
    };
    const Case cases[] = {
        {"Personal Information {\n}\nCesky\n", "cs5", 0x2005, CodePage::kKamenicky},
        {"Cesky", "cs5", 0x2005, CodePage::kKamenicky},
        {"Espanol\n", "es5", 0x3005, CodePage::kUs},
        // The order of the tests decides, not the place of the word.
        {"Espanol Cesky", "cs5", 0x2005, CodePage::kKamenicky},
        {"Cesky\nEnglish\n", "en5", 0x1005, CodePage::kUs},
        {"Espanol English", "en5", 0x1005, CodePage::kUs},
        // The test is case-sensitive and wants the whole word.
        {"cesky espanol", "en5", 0x1005, CodePage::kUs},
        {"Cesk", "en5", 0x1005, CodePage::kUs},
        {"", "en5", 0x1005, CodePage::kUs},
        {"Display {\n\tdriver = VGA;\n}\nCeskyEspanol", "cs5", 0x2005, CodePage::kKamenicky},
    };
    writeLanguageFile(makeFile(184));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        LanguageTable::clear();
        CodePage::setCurrent(c.expectedPage == CodePage::kUs ? CodePage::kKamenicky
                                                             : CodePage::kUs);
        writeConfiguration(c.config);
        int result = 1;
        const std::string err = load(result);
        EXPECT_EQ(result, 0) << err;
        EXPECT_STREQ(languageText(5), c.expectedText);
        EXPECT_EQ(languageKey(5), c.expectedKey);
        EXPECT_EQ(CodePage::current(), c.expectedPage);
    }
}

TEST_F(LanguageTableTest, TextsThatFillTheirFieldLoadWhole) {
    // English 30 characters with the NUL in the field's last byte, Czech 43, Spanish 48.
    std::vector<unsigned char> bytes = makeFile(184);
    unsigned char* record = bytes.data() + 9 * LanguageTable::kRecordSize;
    const std::string en(30, 'E'), cs(43, 'C'), es(48, 'S');
    std::memcpy(record + LanguageTable::kEnglishOffset, en.data(), en.size());
    std::memcpy(record + LanguageTable::kCzechOffset, cs.data(), cs.size());
    std::memcpy(record + LanguageTable::kSpanishOffset, es.data(), es.size());
    writeLanguageFile(bytes);

    struct Case {
        const char* word;
        std::string expected;
        const char* neighbour;  // slot 10, which keeps its short text
    };
    const Case cases[] = {{"English", en, "en10"}, {"Cesky", cs, "cs10"}, {"Espanol", es, "es10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        LanguageTable::clear();
        writeConfiguration(c.word);
        int result = 1;
        load(result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(std::string(languageText(9)), c.expected);
        EXPECT_STREQ(languageText(10), c.neighbour);
    }
}

TEST_F(LanguageTableTest, TextWithoutItsNulStopsAtTheFieldEnd) {
    // A damaged file whose English field has no NUL: the text ends with the field, and the
    // key bytes that follow are not taken for characters.
    std::vector<unsigned char> bytes = makeFile(184);
    unsigned char* record = bytes.data() + 2 * LanguageTable::kRecordSize;
    std::memset(record + LanguageTable::kEnglishOffset, 'A', LanguageTable::kEnglishSize);
    record[LanguageTable::kEnglishSize] = 'K';
    record[LanguageTable::kEnglishSize + 1] = 'K';
    writeLanguageFile(bytes);
    int result = 1;
    load(result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::string(languageText(2)), std::string(31, 'A'));
    EXPECT_EQ(languageKey(2), 0x4B4B);
}

TEST_F(LanguageTableTest, SpanishTextWithoutItsNulStaysInsideItsSlot) {
    // The Spanish field is as wide as a slot: a damaged field of 49 letters without its NUL
    // keeps 48 of them. In the last slot a terminator written past the slot would land in the
    // key table, whose first key has a nonzero low byte here.
    std::vector<unsigned char> bytes = makeFile(184);
    const int slots[] = {2, 183};
    for (int slot : slots) {
        unsigned char* record = bytes.data() + slot * LanguageTable::kRecordSize;
        std::memset(record + LanguageTable::kSpanishOffset, 'S', LanguageTable::kSpanishSize);
    }
    bytes[LanguageTable::kSpanishOffset + LanguageTable::kSpanishSize] = 0x41;  // key 0x3041
    writeLanguageFile(bytes);
    writeConfiguration("Espanol");
    int result = 1;
    load(result);
    EXPECT_EQ(result, 0);
    for (int slot : slots) {
        EXPECT_EQ(std::string(languageText(slot)), std::string(LanguageTable::kTextSize - 1, 'S'));
    }
    EXPECT_STREQ(languageText(3), "es3");
    EXPECT_EQ(languageKey(0), 0x3041);
    EXPECT_EQ(languageKey(183), 0x3000 + 183);
}

TEST_F(LanguageTableTest, HighKeyCodesKeepTheirSixteenBits) {
    std::vector<unsigned char> bytes = makeFile(184);
    unsigned char* record = bytes.data() + 4 * LanguageTable::kRecordSize;
    record[LanguageTable::kEnglishSize] = 0x00;  // F12 = 0x8600
    record[LanguageTable::kEnglishSize + 1] = 0x86;
    writeLanguageFile(bytes);
    int result = 1;
    load(result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(static_cast<uint16_t>(languageKey(4)), 0x8600);
}

}  // namespace
