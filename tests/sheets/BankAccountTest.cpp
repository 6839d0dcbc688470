/*
 * Checks how a BankAccount sheet turns rows of text into entries and back, keeps them in date
 * order and works out running balances. setEntryAt() takes a row in and also rewrites the caller's
 * texts, so the tests look both at the stored entries and at the array they passed. Reading a
 * damaged stream and printing the report are covered as well, the latter with entries loaded from
 * a list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SheetTestSupport.h"
#include "services/LanguageTable.h"
#include "sheets/BankAccount.h"

namespace {

// Texts of one row as the sheet exchanges them: number, date, text, withdrawal, deposit and
// balance. The constructor leaves t[5] unset because the balance is filled in by the sheet.
struct Row {
    String t[6];
    Row(const char* number, const char* date, const char* text, const char* withdrawal,
        const char* deposit) {
        t[0] = String(number);
        t[1] = String(date);
        t[2] = String(text);
        t[3] = String(withdrawal);
        t[4] = String(deposit);
    }
};

}  // namespace

TEST(BankAccount, RowBecomesEntryAndBack) {
    BankAccount sheet;
    Row row("12", "5.12.2003", "Rent", "450", "");
    sheet.setEntryAt(0, row.t);
    ASSERT_EQ(sheet.entryCount(), 1);
    // The number is read through BankEntry, so the cast also proves that the sheet stored an entry
    // of that type.
    const auto* e = dynamic_cast<const BankEntry*>(sheet.entryAt(0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getNumber(), 12);
    EXPECT_EQ(e->getAmount(), -450.0);
    EXPECT_EQ(sheet.isModified(), 1);
    // The texts come back formatted: number 6 wide, withdrawal 10, balance 11. The withdrawal
    // shows as positive although the entry holds -450.
    EXPECT_STREQ(row.t[0].data(), "    12");
    EXPECT_STREQ(row.t[1].data(), "5.12.2003");
    EXPECT_STREQ(row.t[2].data(), "Rent");
    EXPECT_STREQ(row.t[3].data(), "    450.00");
    EXPECT_STREQ(row.t[4].data(), "");
    EXPECT_STREQ(row.t[5].data(), "    -450.00");
}

TEST(BankAccount, AmountRules) {
    struct Case {
        const char* withdrawal;
        const char* deposit;
        double amount;
    };
    const Case cases[] = {
        {"", "0.1", 0.1},                          // typed amounts keep full double precision
        {"0.1", "", -0.1},  {"30", "100", 100.0},  // a nonzero deposit wins
        {"30", "0", -30.0}, {"", "", 0.0},        {"12.345678901", "", -12.345678901},
    };
    for (const Case& c : cases) {
        BankAccount sheet;
        Row row("1", "1.1.2003", "x", c.withdrawal, c.deposit);
        sheet.setEntryAt(0, row.t);
        ASSERT_EQ(sheet.entryCount(), 1);
        // Compared exactly on purpose: 0.1 passed through a 32-bit float would come back as a
        // different double.
        EXPECT_EQ(sheet.entryAt(0)->getAmount(), c.amount) << c.withdrawal << "/" << c.deposit;
        // -0.0 equals 0.0 in the check above, so the sign needs its own test; negating an empty
        // withdrawal could produce it.
        EXPECT_FALSE(std::signbit(sheet.entryAt(0)->getAmount()) && c.amount == 0.0);
    }
}

TEST(BankAccount, MovedEntryAndAppend) {
    BankAccount sheet;
    Row a("1", "1.1.2003", "a", "", "10");
    Row b("2", "2.1.2003", "b", "", "20");
    Row c("3", "3.1.2003", "c", "", "30");
    sheet.setEntryAt(0, a.t);
    sheet.setEntryAt(1, b.t);
    sheet.setEntryAt(2, c.t);  // index equal to the count appends
    ASSERT_EQ(sheet.entryCount(), 3);
    EXPECT_EQ(sheet.getLastEditedIndex(), 2);

    // Entry 0 gets a later date: it moves to the end, and the texts describe the entry that
    // moved up to index 0.
    Row moved("1", "9.1.2003", "a", "", "10");
    sheet.setEntryAt(0, moved.t);
    // The order is now b, c, a, so the edited entry is found at index 2, while moved.t was
    // refilled from index 0.
    EXPECT_EQ(sheet.getLastEditedIndex(), 2);
    EXPECT_STREQ(moved.t[2].data(), "b");
    EXPECT_EQ(trimmed(moved.t[5].data()), "20.00");
    String last[6];
    sheet.getEntryAt(2, last);
    EXPECT_STREQ(last[2].data(), "a");
    // Balances follow the new order: 20 + 30 + 10 = 60.
    EXPECT_EQ(trimmed(last[5].data()), "60.00");
}

TEST(BankAccount, BalancesAndIndexBeyondTheEntries) {
    BankAccount sheet;
    std::vector<std::unique_ptr<Entry>> list;
    list.push_back(bankEntry(makeDate(1, 1, 2003), 100.0, "a"));
    list.push_back(bankEntry(makeDate(2, 1, 2003), -30.5, "b"));
    list.push_back(bankEntry(makeDate(3, 1, 2003), 0.25, "c"));
    ASSERT_EQ(load(sheet, list), 0);
    // Running sums in date order: 100, 100 - 30.5 = 69.5, 69.5 + 0.25 = 69.75.
    const char* expected[] = {"100.00", "69.50", "69.75"};
    for (int16_t i = 0; i < 3; ++i) {
        String texts[6];
        sheet.getEntryAt(i, texts);
        EXPECT_EQ(trimmed(texts[5].data()), expected[i]);
    }
    String untouched[6];
    untouched[2] = String("keep");
    ErrorCapture err;
    // Index 3 equals the count. setEntryAt() would append there, but getEntryAt() reports an error
    // and leaves the texts as they were.
    sheet.getEntryAt(3, untouched);
    EXPECT_STREQ(untouched[2].data(), "keep");
    EXPECT_NE(err.text().find("BankAccount::getEntryAt(): Error! Referencing element beyond "
                              "array size."),
              std::string::npos);
}

TEST(BankAccount, MissingRecordLeavesTheSheetEmpty) {
    BankAccount sheet;
    Row a("1", "1.1.2003", "a", "", "10");
    // An entry is present first, to show that a failed read() drops the old content instead of
    // keeping it.
    sheet.setEntryAt(0, a.t);
    // Too short to hold a sheet ID entry, so the search fails and read() adds its own line after
    // that of seekID().
    std::istringstream in(std::string("VCRDX"), std::ios::binary);
    ErrorCapture err;
    EXPECT_EQ(sheet.read(in), -1);
    EXPECT_EQ(sheet.entryCount(), 0);
    EXPECT_EQ(err.text(),
              "NavigateSheet::seekID(): Unable to read sheet ID entry\n"
              "BankAccount::read(): Did not find any work sheet to load!\n");
}

namespace {

// The printed bank account: each entry's number, date, withdrawal or deposit, balance and text,
// then the totals.
TEST(BankAccount, ReportListsTheEntriesAndTheirTotals) {
    std::vector<std::unique_ptr<Entry>> list;
    list.push_back(bankEntry(makeDate(1, 3, 2003), -450.0, "Rent", 7));
    list.push_back(bankEntry(makeDate(15, 3, 2003), 1200.5, "Wage", 0));
    list.push_back(bankEntry(makeDate(20, 3, 2003), -0.5, "Fee", 8));
    BankAccount sheet;
    ASSERT_EQ(load(sheet, list), 0);
    const std::string report = sheet.reportText();
    // "Total" of the shown language, English without a language table.
    std::string total =
        *languageText(TextSlot::kTotalColumn) ? languageText(TextSlot::kTotalColumn) : "Total";
    // The word stands in the date column, 10 characters wide: shorter words are padded and longer
    // ones cut.
    total.resize(10, ' ');
    // Balances run -450.00, 750.50, 750.00. The last line sums withdrawals (450 + 0.50) and
    // deposits separately and repeats the final balance.
    const std::string lines[] = {
        "|    7 | 1.3.2003 |     450.00 |            |    -450.00 | Rent\n",
        "|    0 |15.3.2003 |            |    1200.50 |     750.50 | Wage\n",
        "|    8 |20.3.2003 |       0.50 |            |     750.00 | Fee\n",
        "|      |" + total + "|     450.50 |    1200.50 |     750.00 |\n"};
    size_t at = 0;
    for (const std::string& line : lines) {
        // Searching on from the previous match makes the order of the lines part of the check.
        at = report.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << report;
        // Without a match there is no position to go on from, and later lines would fail only as a
        // consequence.
        if (at == std::string::npos) break;
    }
}

}  // namespace
