#include <gtest/gtest.h>

#include "SheetTestSupport.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"

namespace {

using K = NavigateSheet::Key;

std::vector<std::unique_ptr<Entry>> januaryCardEntries(int count) {
    std::vector<std::unique_ptr<Entry>> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(cashEntry(makeDate(1 + i, 1, 2003), 1.0, ("e" + std::to_string(i)).c_str()));
    }
    return list;
}

}  // namespace

TEST(CreditCard, BalanceColumnSteppedOverOnlyWhileEditing) {
    CreditCard sheet;
    ASSERT_EQ(load(sheet, januaryCardEntries(2)), 0);
    sheet.selectIndex(0);
    press(sheet, K::keyTab, 4);
    EXPECT_EQ(sheet.getGrid()->getCurrentColumn(), 4);

    sheet.selectIndex(1);
    press(sheet, K::keyTab, 3);
    typeText(sheet, "5");
    press(sheet, K::keyTab);
    EXPECT_EQ(sheet.getGrid()->getCurrentColumn(), 5);
    press(sheet, K::keyShiftTab);
    EXPECT_EQ(sheet.getGrid()->getCurrentColumn(), 3);
}

// An edited entry that moves to the front leaves the cursor where Down took it: the empty row
// after the entries, not on another entry.
TEST(CreditCard, MovedEntryLeavesTheCursorOnTheRowDownWent) {
    CreditCard sheet;
    ASSERT_EQ(load(sheet, januaryCardEntries(4)), 0);
    press(sheet, K::keyUp);
    ASSERT_EQ(sheet.getGrid()->getCurrentRow(), 3);
    press(sheet, 8, 8);  // Backspace over "4.1.2003"
    typeText(sheet, "1.12.2002");
    press(sheet, K::keyDown);
    EXPECT_STREQ(sheet.entryAt(0)->getDescription().data(), "e3");
    EXPECT_EQ(cell(sheet, 0, 0), "1.12.2002");
    EXPECT_EQ(cell(sheet, 3, 5), "e2");
    EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 4);
    EXPECT_EQ(sheet.isModified(), 1);
}

TEST(CreditCard, LeavingTheLastRowDownwardsTurnsThePage) {
    CreditCard sheet;
    ASSERT_EQ(load(sheet, januaryCardEntries(21)), 0);
    ASSERT_EQ(sheet.getCurrentRow(), 21);
    typeText(sheet, "25.1.2003");
    press(sheet, K::keyTab, 2);
    typeText(sheet, "50");
    press(sheet, K::keyDown);
    ASSERT_EQ(sheet.entryCount(), 22);
    EXPECT_EQ(sheet.getTopIndex(), 21);
    EXPECT_EQ(cell(sheet, 0, 0), "25.1.2003");
    EXPECT_EQ(trimmed(cell(sheet, 0, 4)), "71.00");
    EXPECT_EQ(cell(sheet, 1, 0), "");
    // The cursor stands on the row after the booked entry, so the next row typed is an entry
    // of its own and the booked one keeps its texts.
    EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 1);
    EXPECT_EQ(sheet.getGrid()->getCurrentColumn(), 0);
    typeText(sheet, "26.1.2003");
    press(sheet, K::keyTab, 2);
    typeText(sheet, "5");
    press(sheet, K::keyTab, 2);  // the balance is stepped over
    typeText(sheet, "next");
    press(sheet, K::keyTab);
    ASSERT_EQ(sheet.entryCount(), 23);
    EXPECT_EQ(sheet.entryAt(21)->getDate(), makeDate(25, 1, 2003));
    EXPECT_STREQ(sheet.entryAt(22)->getDescription().data(), "next");
    EXPECT_EQ(sheet.getTopIndex(), 21);
}

// The cursor never goes below the first empty row, so a row is always typed there.
TEST(CreditCard, CursorStopsAtTheFirstEmptyRow) {
    CreditCard sheet;
    ASSERT_EQ(load(sheet, januaryCardEntries(2)), 0);
    press(sheet, K::keyDown, 3);
    ASSERT_EQ(sheet.getGrid()->getCurrentRow(), 2);
    typeText(sheet, "9.1.2003");
    press(sheet, K::keyDown);
    ASSERT_EQ(sheet.entryCount(), 3);
    EXPECT_EQ(sheet.entryAt(2)->getDate(), makeDate(9, 1, 2003));
    EXPECT_EQ(cell(sheet, 2, 0), "9.1.2003");
    EXPECT_EQ(cell(sheet, 5, 0), "");
}

TEST(CreditCard, ReportAndRecordMatchTheCashbook) {
    std::vector<std::unique_ptr<Entry>> list;
    list.push_back(cashEntry(makeDate(1, 3, 2003), 100.0, "a", 4));
    list.push_back(cashEntry(makeDate(15, 3, 2003), -30.0, "b"));
    CreditCard card;
    Cashbook cash;
    ASSERT_EQ(load(card, list), 0);
    ASSERT_EQ(load(cash, list), 0);
    const std::string report = card.reportText();
    EXPECT_NE(report.find("| 1.3.2003 |    4 |    100.00 |           |    100.00 | a\n"),
              std::string::npos);
    EXPECT_NE(report.find("|15.3.2003 |      |           |     30.00 |     70.00 | b\n"),
              std::string::npos);

    std::string cardRecord = saved(card);
    const std::string cashRecord = saved(cash);
    ASSERT_EQ(cardRecord.size(), cashRecord.size());
    EXPECT_EQ(cardRecord.substr(0, 2), std::string("\x69\x00", 2));
    EXPECT_EQ(cashRecord.substr(0, 2), std::string("\x66\x00", 2));
    EXPECT_EQ(cardRecord.substr(2), cashRecord.substr(2));
}

// A due-date entry pasted into the card sheet becomes a cash entry with its date, amount and
// description and no code. It is always one more entry, sorted in by its date (after the two
// January entries), wherever the cursor stood; the cursor goes to the empty row after it.
TEST(CreditCard, PastedDueDateEntryBecomesACashEntry) {
    struct Case {
        const char* name;
        int index;  // the row the cursor stands on
        double amount;
        int amountColumn;  // 2 income, 3 expense
        const char* amountText;
        const char* balance;
        int count;  // entries afterwards
    };
    const Case cases[] = {
        {"on the empty row", 2, -12.5, 3, "12.50", "-10.50", 3},
        {"over the first entry", 0, 30.0, 2, "30.00", "32.00", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreditCard sheet;
        ASSERT_EQ(load(sheet, januaryCardEntries(2)), 0);
        ASSERT_EQ(sheet.isModified(), 0);
        const auto due = dueEntry(makeDate(9, 9, 2003), makeDate(3, 4, 2003), c.amount, "tax");
        sheet.selectIndex(static_cast<int16_t>(c.index));
        sheet.pasteEntry(due.get());
        ASSERT_EQ(sheet.entryCount(), c.count);
        EXPECT_STREQ(sheet.entryAt(0)->getDescription().data(), "e0");
        EXPECT_STREQ(sheet.entryAt(1)->getDescription().data(), "e1");
        const int at = 2;
        EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 3);
        const Entry* pasted = sheet.entryAt(static_cast<int16_t>(at));
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->isA(String("CashEntry")), 1);
        ASSERT_NE(dynamic_cast<const CashEntry*>(pasted), nullptr);
        EXPECT_EQ(dynamic_cast<const CashEntry*>(pasted)->getCode(), 0);
        EXPECT_EQ(pasted->getDate(), makeDate(3, 4, 2003));
        EXPECT_EQ(pasted->getAmount(), c.amount);
        EXPECT_STREQ(pasted->getDescription().data(), "tax");
        EXPECT_EQ(sheet.isModified(), 1);
        EXPECT_EQ(cell(sheet, at, 0), "3.4.2003");
        EXPECT_EQ(trimmed(cell(sheet, at, c.amountColumn)), c.amountText);
        EXPECT_EQ(trimmed(cell(sheet, at, 4)), c.balance);
        EXPECT_EQ(cell(sheet, at, 5), "tax");
        // The clipboard's entry is left as it was.
        EXPECT_EQ(static_cast<const DueDateEntry&>(*due).getDueDate(), makeDate(9, 9, 2003));
        EXPECT_EQ(due->getAmount(), c.amount);
    }
}
