// Files that the program cannot read whole, opened and saved as a user would: a damaged record,
// a file cut short, memory running out on the way. Every sheet whose record is sound is read
// whole, and the file is never saved over without the user's word; the damaged original stays.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Session.h"

namespace partial_file_test {

using steps::fileName;
using Rows = std::vector<std::string>;

const char* const kOk = "key Alt+O\n";
const char* const kYes = "key Alt+Y\n";
const char* const kCancel = "key Alt+C\n";
// The middle answer of the question before a file read in part is replaced: Save as, with the
// key of the menu item.
const char* const kSaveAsAnswer = "key F12\n";

std::string csvRows(int count, const std::string& header, std::string (*row)(int i)) {
    std::string csv = header + "\n";
    for (int i = 0; i < count; ++i) csv += row(i) + "\n";
    return csv;
}

std::string bankRow(int i) {
    return std::to_string(1 + i % 28) + ".1.2003," + std::to_string(i) + ",Bank " +
           std::to_string(i) + "," + std::to_string(i + 1) + ".5,";
}
std::string cashRow(int i) {
    return std::to_string(1 + i % 28) + ".2.2003,1,," + std::to_string(i + 1) + ".25,Cash " +
           std::to_string(i);
}
std::string dueRow(int i) {
    return std::to_string(1 + i % 28) + ".3.2003," + std::to_string(1 + i % 28) + ".2.2003,-" +
           std::to_string(i + 1) + ",Due " + std::to_string(i);
}
std::string cardRow(int i) {
    return std::to_string(1 + i % 28) + ".4.2003,2,," + std::to_string(i + 1) + ",Card " +
           std::to_string(i);
}

// A data file of four sheets: 10 bank, 100 cashbook, 50 due-date and 50 credit card entries.
void makeFile(Session& s, const std::string& name, int bank = 10, int cash = 100, int due = 50,
              int card = 50) {
    s.importCsv(name, "bank", csvRows(bank, "date,number,text,withdrawal,deposit", bankRow));
    s.importCsv(name, "cash", csvRows(cash, "date,code,income,expense,text", cashRow));
    s.importCsv(name, "due", csvRows(due, "due,date,amount,text", dueRow));
    s.importCsv(name, "card", csvRows(card, "date,code,income,expense,text", cardRow));
}

uint32_t u32At(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Offset of the record of `id` in a sound file.
size_t recordAt(const std::string& b, int id) {
    size_t at = 5;
    while (at + 6 <= b.size()) {
        const int found =
            static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
        if (found == id) return at;
        at += 6 + u32At(b, at + 2);
    }
    return std::string::npos;
}

// The file with the cashbook record's size field three bytes too large.
std::string withWrongCashSize(const std::string& good) {
    std::string bytes = good;
    const size_t at = recordAt(bytes, 102);
    const uint32_t size = u32At(bytes, at + 2) + 3;
    for (int i = 0; i < 4; ++i) bytes[at + 2 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return bytes;
}

size_t rowCount(Session& s, const std::string& file, const std::string& sheet) {
    return s.exportRows(file, sheet).size();
}

const std::string kOpenBad = "key Ctrl+O\n" + fileName("bad");

TEST(PartialFile, WrongSizeFieldLeavesTheOtherSheetsWholeAndSaveAsksFirst) {
    Session s;
    makeFile(s, "good.vcd");
    const std::string good = s.read("good.vcd");
    const std::string bad = withWrongCashSize(good);
    s.write("bad.vcd", bad);

    // Open, read the notice, Save, Cancel the question: the file stays as it was.
    auto r = s.run(kOpenBad + kOk + "key Ctrl+S\n" + kCancel + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("bad.vcd"), bad);
    EXPECT_FALSE(s.exists("bad.vcd~"));
    EXPECT_TRUE(s.logHas("bad.vcd: cash sheet (ID 102): size field says"));

    // The question's Save as: another name gets every sheet whole; the damaged file stays.
    r = s.run(kOpenBad + kOk + "key Ctrl+S\n" + kSaveAsAnswer + fileName("mended") +
              "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("bad.vcd"), bad);
    EXPECT_EQ(s.read("mended.vcd"), good);

    // Yes replaces it: every sheet whole in the file, the damaged one kept beside it.
    r = s.run(kOpenBad + kOk + "key Ctrl+S\n" + kYes + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("bad.vcd"), good);
    EXPECT_EQ(s.read("bad.vcd.damaged"), bad);
    EXPECT_EQ(s.runProgram({Session::tool(), "check", "bad.vcd"}).status, 0);
    EXPECT_EQ(rowCount(s, "bad.vcd", "due"), 50u);
    EXPECT_EQ(rowCount(s, "bad.vcd", "card"), 50u);
}

// A cleared mark whose byte does not read is left out when the file is opened, and the next
// save would drop it: the open tells of the damage, and the save asks first and keeps the file
// as it was beside the new one.
TEST(PartialFile, MarkThatDoesNotReadIsNeverDroppedWithoutAsking) {
    Session s;
    s.importCsv("home.vcd", "bank",
                "date,number,text,withdrawal,deposit\n"
                "2003-11-03,1,Salary,,1000\n"
                "2003-11-05,2,Rent,450,\n");
    const std::string kOpen = "key Ctrl+O\n" + fileName("home");
    auto r = s.run(kOpen + "key F6\nkey Up\nkey 0x5900\nkey Ctrl+S\nkey Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string bad = s.read("home.vcd");
    // The one cleared mark is the file's last byte.
    ASSERT_FALSE(bad.empty());
    ASSERT_EQ(bad.back(), '\x01');
    bad.back() = '\xF6';
    s.write("home.vcd", bad);
    const auto check = s.runProgram({Session::tool(), "check", "home.vcd"});
    ASSERT_EQ(check.status, 1);
    ASSERT_NE(check.out.find("1 mark of the bank sheet (cleared or repeat) that do not read"),
              std::string::npos)
        << check.out;

    // Open, read the notice, Save, Cancel the question: the file stays as it was.
    r = s.run(kOpen + kOk + "key Ctrl+S\n" + kCancel + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("home.vcd"), bad);
    EXPECT_TRUE(s.logHas("home.vcd: extension record: 1 mark of the bank sheet"));

    // Yes replaces it, and the file with the mark as it was stays beside it.
    r = s.run(kOpen + kOk + "key Ctrl+S\n" + kYes + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("home.vcd.damaged"), bad);
    EXPECT_EQ(s.runProgram({Session::tool(), "check", "home.vcd"}).status, 0);
    EXPECT_EQ(rowCount(s, "home.vcd", "bank"), 2u);
}

// A file cut short inside the credit card record: the sheets before the cut are read whole,
// the question of Save names the sheet that was not, and each way out keeps the original.
TEST(PartialFile, CutShortFileIsNeverSavedOverWithoutAsking) {
    Session s;
    makeFile(s, "good.vcd");
    const std::string good = s.read("good.vcd");
    const std::string cut = good.substr(0, good.size() - 300);
    s.write("bad.vcd", cut);

    // Save after an edit, the exit question's Yes, the new question's Yes: none writes the
    // file without the user's word on the question of its own.
    const std::string edit = "key F5\n" + steps::cashRow("01.05.2003", "", "", "3", "Tea");
    for (const std::string& ask : {std::string("key Ctrl+S\n"), std::string("key Ctrl+Q\n") + kYes,
                                   std::string("key Ctrl+N\n") + kYes}) {
        SCOPED_TRACE(ask);
        const auto r = s.run(kOpenBad + kOk + edit + ask + kCancel);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(s.read("bad.vcd"), cut);
    }

    const auto r = s.run(kOpenBad + kOk + "key Ctrl+S\n" + kYes + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("bad.vcd.damaged"), cut);
    EXPECT_EQ(rowCount(s, "bad.vcd", "cash"), 100u);
    EXPECT_EQ(rowCount(s, "bad.vcd", "due"), 50u);
    EXPECT_LT(rowCount(s, "bad.vcd", "card"), 50u);
    EXPECT_TRUE(s.logHas("bad.vcd: card sheet (ID 105): entry"));
}

// Four full sheets with a heap budget they do not fit in: the program neither aborts nor cuts
// the file; Save asks first, and an About box short of memory is no abort either.
TEST(PartialFile, MemoryRunningOutWhileReadingNeverCutsTheFile) {
    Session s;
    makeFile(s, "full.vcd", 32767, 32767, 32767, 32767);
    const std::string full = s.read("full.vcd");
    const std::string backup = s.read("full.vcd~");
    s.setEnv("VELLICOR_HEAP_LIMIT", "10000000");
    const auto r =
        s.run("key Ctrl+O\n" + fileName("full") + kOk + "key F5\nkey Ctrl+S\n" + kCancel +
              "key Ctrl+A\nkey Enter\nkey Ctrl+S\n" + kCancel + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("full.vcd"), full);
    EXPECT_EQ(s.read("full.vcd~"), backup);
    EXPECT_TRUE(s.logHas("out of memory after"));
}

}  // namespace partial_file_test
