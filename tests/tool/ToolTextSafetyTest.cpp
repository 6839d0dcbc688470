// What the tool's text exports must never carry, whatever a description holds, and the stored
// values that no sheet can have made, which check reports.

#include <cmath>
#include <limits>

#include "ToolTestSupport.h"
#include "import/CsvTable.h"

namespace {

std::unique_ptr<Entry> cashEntry(const char* date, double amount, const char* text) {
    auto entry = std::make_unique<CashEntry>(text);
    entry->setDate(dateOf(date));
    entry->setAmount(amount);
    return entry;
}

// A text cell that starts with = + - @, a tab or a carriage return is written with a ' before
// it, so that a spreadsheet shows it as text instead of running it; amounts stay numbers; the
// import takes every text back exactly.
TEST_F(ToolTest, CsvTextCellsAreNeverFormulas) {
    struct Case {
        const char* text;
        const char* cell;  // as it stands in the CSV line
    };
    const Case cases[] = {
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"@SUM(1)", "'@SUM(1)"},
        {"+1+1", "'+1+1"},
        {"-2", "'-2"},
        {"'=already quoted", "''=already quoted"},
        {"'plain quote", "'plain quote"},
        {"a=b", "a=b"},
        {"", ""},
    };
    DataFile file;
    for (const Case& c : cases) {
        file.sheet(DataFile::Kind::Cash).entries.push_back(cashEntry("5.12.2003", -12.5, c.text));
    }
    ASSERT_EQ(file.save(path("f.vcd")), 0);
    ToolRun r = runTool({"export", path("f.vcd"), "--format", "csv", "--sheet", "cash"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = "date,code,income,expense,text\r\n";
    for (const Case& c : cases) expected += std::string("2003-12-05,0,,12.5,") + c.cell + "\r\n";
    EXPECT_EQ(r.out, expected);

    // The due sheet's signed amount column stays a number.
    DataFile due;
    auto entry = std::make_unique<DueDateEntry>("-minus");
    entry->setDate(dateOf("5.12.2003"));
    entry->setDueDate(dateOf("10.12.2003"));
    entry->setAmount(-99.99);
    due.sheet(DataFile::Kind::Due).entries.push_back(std::move(entry));
    ASSERT_EQ(due.save(path("due.vcd")), 0);
    EXPECT_EQ(runTool({"export", path("due.vcd"), "--format", "csv", "--sheet", "due"}).out,
              "due,date,amount,text\r\n2003-12-10,2003-12-05,-99.99,'-minus\r\n");

    writeText(path("back.csv"), r.out);
    ToolRun back =
        runTool({"import", path("back.csv"), "--into", path("back.vcd"), "--sheet", "cash"});
    ASSERT_EQ(back.status, 0) << back.err;
    DataFile again;
    ASSERT_EQ(again.load(fileText(path("back.vcd"))), 1);
    std::multiset<std::string> texts, original;
    for (const auto& e : again.sheet(DataFile::Kind::Cash).entries) {
        texts.insert(e->getDescription().data());
    }
    for (const Case& c : cases) original.insert(c.text);
    EXPECT_EQ(texts, original);
}

// Tabs and carriage returns lead to formulas as well; the code pages show those bytes as
// symbols (a description never decodes to them), but a cell that holds one is kept as text.
TEST(CsvTable, TextCellsTakeBackWhatTheyNeutralise) {
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {{"\tx", "'\tx"}, {"\rx", "'\rx"}, {"=1", "'=1"}, {"'=1", "''=1"},
                 {"''@", "'''@"}, {"'", "'"},      {"''", "''"},  {"x", "x"},
                 {"", ""},        {"1-2", "1-2"},  {"'x", "'x"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CsvTable::textCell(c.text), c.cell) << c.text;
        EXPECT_EQ(CsvTable::cellText(c.cell), c.text) << c.cell;
    }
}

// A description with zero bytes in it (a damaged or crafted file): CSV and ledger carry none,
// JSON writes them escaped.
TEST_F(ToolTest, ZeroBytesNeverReachCsvOrLedger) {
    DataFile file;
    file.sheet(DataFile::Kind::Cash).entries.push_back(cashEntry("5.12.2003", -3, "AxBxC"));
    std::string bytes;
    ASSERT_EQ(file.build(bytes), 1);
    const size_t at = bytes.find("AxBxC");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 1] = '\0';
    bytes[at + 3] = '\0';
    writeText(path("nul.vcd"), bytes);
    for (const char* format : {"csv", "ledger"}) {
        SCOPED_TRACE(format);
        ToolRun r = runTool({"export", path("nul.vcd"), "--format", format, "--sheet", "cash"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find('\0'), std::string::npos);
        EXPECT_NE(r.out.find("ABC"), std::string::npos) << r.out;
    }
    ToolRun json = runTool({"export", path("nul.vcd"), "--sheet", "cash"});
    EXPECT_NE(json.out.find("\"A\\u0000B\\u0000C\""), std::string::npos) << json.out;
}

// Amounts that are no number or infinite, and dates of month 0 or 13 or day 0, are problems of
// the file; a day past the month's end (31.2.2003, kept as typed) is not.
TEST_F(ToolTest, CheckReportsImpossibleAmountsAndDates) {
    DataFile file;
    auto& cash = file.sheet(DataFile::Kind::Cash).entries;
    cash.push_back(cashEntry("1.12.2003", std::numeric_limits<double>::quiet_NaN(), "nan"));
    cash.push_back(cashEntry("2.12.2003", std::numeric_limits<double>::infinity(), "inf"));
    cash.push_back(cashEntry("3.12.2003", -std::numeric_limits<double>::infinity(), "-inf"));
    cash.push_back(cashEntry("4.12.2003", 1, "month"));
    cash.push_back(cashEntry("5.12.2003", 1, "day"));
    cash.push_back(cashEntry("31.2.2003", 1, "past the end"));
    auto due = std::make_unique<DueDateEntry>("due");
    due->setDate(dateOf("6.12.2003"));
    due->setDueDate(dateOf("7.12.2003"));
    file.sheet(DataFile::Kind::Due).entries.push_back(std::move(due));
    std::string bytes;
    ASSERT_EQ(file.build(bytes), 1);
    // The date record is weekday (2 bytes), day (1), month (2), year (2); an entry's own date
    // stands 7 bytes before its amount, the due date after the description.
    auto patchBefore = [&](const char* text, size_t back, char value) {
        const size_t at = bytes.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        bytes[at - back] = value;
    };
    patchBefore("month", 2 + 8 + 4, 13);  // month 13
    patchBefore("day", 2 + 8 + 5, 0);     // day 0
    const size_t dueText = bytes.find("due");
    bytes[dueText + 4 + 3] = 0;  // the due date's month 0 (after "due" and its zero byte)
    writeText(path("odd.vcd"), bytes);

    ToolRun r = runTool({"check", path("odd.vcd")});
    EXPECT_EQ(r.status, 1);
    const std::string p = path("odd.vcd") + ": ";
    EXPECT_EQ(r.out, p + "cash sheet (ID 102): entry 1 has an amount that is not a number\n" + p +
                         "cash sheet (ID 102): entry 2 has an infinite amount (+inf)\n" + p +
                         "cash sheet (ID 102): entry 3 has an infinite amount (-inf)\n" + p +
                         "cash sheet (ID 102): entry 4 has the date 4.13.2003, which no "
                         "calendar has\n" +
                         p +
                         "cash sheet (ID 102): entry 5 has the date 0.12.2003, which no "
                         "calendar has\n" +
                         p +
                         "due sheet (ID 106): entry 1 has the due date 7.0.2003, which no "
                         "calendar has\n");
}

}  // namespace
