/*
 * Drives a due date sheet the way a user does, by typed keys, paste, delete, load and report, and
 * checks both the stored entries and the grid cells that show them. The two are checked separately
 * because a typed row becomes an entry only once it is left, and the running balance exists only
 * in the cells and the report. Each test builds its own sheet, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "SheetTestSupport.h"
#include "sheets/DueDate.h"

namespace {

using K = NavigateSheet::Key;

// Types due date, booking date, amount and text, each followed by Tab.
void typeDueRow(NavigateSheet& sheet, const std::vector<std::string>& cells) {
    for (const std::string& c : cells) {
        typeText(sheet, c);
        // While a row is typed, the Tab after the amount passes over the balance column. The Tab
        // after the text is the row's last key, so it is the one that books the row.
        press(sheet, K::keyTab);
    }
}

}  // namespace

TEST(DueDate, RowsFollowTheDueDate) {
    DueDate sheet;
    typeDueRow(sheet, {"10.5.2003", "1.1.2003", "10", "b"});
    // This row has the earliest due date but the latest booking date, so sorting by the wrong date
    // would put it last.
    typeDueRow(sheet, {"1.5.2003", "9.9.2003", "-20", "a"});
    typeDueRow(sheet, {"20.5.2003", "2.1.2003", "5", "c"});
    ASSERT_EQ(sheet.entryCount(), 3);
    const char* order[] = {"a", "b", "c"};
    const char* due[] = {"1.5.2003", "10.5.2003", "20.5.2003"};
    // Balances add up in due date order: -20, then -20 + 10 = -10, then -10 + 5 = -5. In typing
    // order the first would be 10.
    const char* totals[] = {"-20.00", "-10.00", "-5.00"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(sheet.entryAt(static_cast<int16_t>(i))->getDescription().data(), order[i]);
        EXPECT_EQ(cell(sheet, i, 0), due[i]);
        EXPECT_EQ(trimmed(cell(sheet, i, 3)), totals[i]);
    }
    EXPECT_EQ(cell(sheet, 0, 1), "9.9.2003");
    EXPECT_EQ(cell(sheet, 0, 2), "   -20.00");
}

TEST(DueDate, EditOnTheSecondPageReplacesThatEntry) {
    std::vector<std::unique_ptr<Entry>> list;
    for (int i = 0; i < 30; ++i) {
        list.push_back(dueEntry(makeDate(1 + i, 6, 2003), makeDate(1, 1, 2003), 1.0,
                                ("e" + std::to_string(i)).c_str()));
    }
    DueDate sheet;
    ASSERT_EQ(load(sheet, list), 0);
    ASSERT_EQ(sheet.getTopIndex(), 21);
    // The cursor starts on the empty row 30 - 21 = 9, so six steps up reach grid row 3, which is
    // entry 21 + 3 = 24.
    press(sheet, K::keyUp, 6);
    ASSERT_EQ(sheet.getGrid()->getCurrentRow(), 3);
    // No row is being typed yet, so the balance column takes a Tab of its own and four are needed
    // to reach the text.
    press(sheet, K::keyTab, 4);
    press(sheet, SpreadSheet::editInPlaceKey);
    typeText(sheet, "X");
    press(sheet, K::keyDown);
    EXPECT_STREQ(sheet.entryAt(24)->getDescription().data(), "e24X");
    // Entry 3 has the same grid row on the first page; it would change if the row were used
    // without the top index.
    EXPECT_STREQ(sheet.entryAt(3)->getDescription().data(), "e3");
    EXPECT_EQ(sheet.entryCount(), 30);
}

TEST(DueDate, PasteAndDelete) {
    DueDate sheet;
    auto cash = cashEntry(makeDate(3, 4, 2003), -12.5, "rent", 9);
    sheet.pasteEntry(cash.get());
    ASSERT_EQ(sheet.entryCount(), 1);
    const auto* pasted = dynamic_cast<const DueDateEntry*>(sheet.entryAt(0));
    ASSERT_NE(pasted, nullptr);
    // A cash entry has one date, which serves as both due date and booking date.
    EXPECT_EQ(pasted->getDueDate(), makeDate(3, 4, 2003));
    EXPECT_EQ(pasted->getDate(), makeDate(3, 4, 2003));
    EXPECT_EQ(pasted->getAmount(), -12.5);
    EXPECT_STREQ(pasted->getDescription().data(), "rent");
    EXPECT_EQ(sheet.isModified(), 1);

    auto due = dueEntry(makeDate(30, 4, 2003), makeDate(1, 4, 2003), 7.0, "gas");
    sheet.selectIndex(1);
    sheet.pasteEntry(due.get());
    ASSERT_EQ(sheet.entryCount(), 2);
    EXPECT_EQ(dynamic_cast<const DueDateEntry*>(sheet.entryAt(1))->getDueDate(),
              makeDate(30, 4, 2003));

    // The empty row after the last entry: its five cells are emptied, silently.
    sheet.selectIndex(2);
    typeText(sheet, "1.1");
    ErrorCapture err;
    sheet.deleteCurrentEntry();
    EXPECT_EQ(err.text(), "");
    for (int c = 0; c < 5; ++c) EXPECT_EQ(cell(sheet, 2, c), "");
    EXPECT_EQ(sheet.entryCount(), 2);
    // Leaving the cleared row books nothing.
    press(sheet, K::keyUp);
    EXPECT_EQ(sheet.entryCount(), 2);
}

TEST(DueDate, ReportListsThePayments) {
    std::vector<std::unique_ptr<Entry>> list;
    list.push_back(dueEntry(makeDate(1, 5, 2003), makeDate(20, 4, 2003), -20.0, "a"));
    list.push_back(dueEntry(makeDate(10, 5, 2003), makeDate(1, 1, 2003), 5.5, "b"));
    DueDate sheet;
    ASSERT_EQ(load(sheet, list), 0);
    const std::string report = sheet.reportText();
    EXPECT_NE(report.find("+----------+----------+-----------+-----------+"), std::string::npos);
    EXPECT_NE(report.find("\n| 1.5.2003 |20.4.2003 |    -20.00 |    -20.00 | a\n"),
              std::string::npos);
    // The last amount is the running balance: -20.00 + 5.50 = -14.50.
    EXPECT_NE(report.find("\n|10.5.2003 | 1.1.2003 |      5.50 |    -14.50 | b\n"),
              std::string::npos);
}

TEST(DueDate, MissingRecordWritesOnlyTheSeekMessage) {
    DueDate sheet;
    // Only the five bytes that precede the first record, so the search for the sheet's record runs
    // into the end.
    std::istringstream in(std::string("VCRDX"), std::ios::binary);
    ErrorCapture err;
    EXPECT_EQ(sheet.read(in), -1);
    EXPECT_EQ(err.text(), "NavigateSheet::seekID(): Unable to read sheet ID entry\n");
    EXPECT_EQ(sheet.entryCount(), 0);
    EXPECT_EQ(sheet.getCurrentRow(), 0);
}
