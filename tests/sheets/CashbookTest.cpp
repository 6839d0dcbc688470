#include <gtest/gtest.h>

#include "SheetTestSupport.h"
#include "format/PeriodTotal.h"
#include "foundation/ObjLinkList.h"
#include "services/LanguageTable.h"
#include "sheets/Cashbook.h"

namespace {

using K = NavigateSheet::Key;

// Types the cells of one cashbook row (date, code, income, expense, text), each followed by
// Tab; the balance column is stepped over by the sheet.
void typeCashRow(NavigateSheet& sheet, const std::vector<std::string>& cells) {
    for (const std::string& c : cells) {
        typeText(sheet, c);
        press(sheet, K::keyTab);
    }
}

std::vector<std::unique_ptr<Entry>> januaryEntries(int count, double amount = 1.0) {
    std::vector<std::unique_ptr<Entry>> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(cashEntry(makeDate(1 + i % 28, 1 + i / 28, 2003), amount,
                                 ("e" + std::to_string(i)).c_str()));
    }
    return list;
}

}  // namespace

TEST(Cashbook, NewRowCommittedWithEnter) {
    Cashbook sheet;
    ASSERT_NE(sheet.getGrid(), nullptr);
    typeText(sheet, "1.2.2003");
    press(sheet, K::keyEnter);
    typeText(sheet, "7");
    press(sheet, K::keyEnter);
    typeText(sheet, "100");
    EXPECT_EQ(sheet.isEditing(), 1);
    EXPECT_EQ(sheet.entryCount(), 0);
    // Expense, then the balance is stepped over to the text, then the next row.
    press(sheet, K::keyEnter, 3);
    EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 1);
    ASSERT_EQ(sheet.entryCount(), 1);
    const auto* e = dynamic_cast<const CashEntry*>(sheet.entryAt(0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getCode(), 7);
    EXPECT_EQ(e->getAmount(), 100.0);
    EXPECT_EQ(e->getDate(), makeDate(1, 2, 2003));
    EXPECT_EQ(cell(sheet, 0, 2), "   100.00");
    EXPECT_EQ(cell(sheet, 0, 4), "     100.00");
    EXPECT_EQ(cell(sheet, 0, 1), "7");
    EXPECT_EQ(sheet.isModified(), 1);
    EXPECT_EQ(sheet.isEditing(), 0);
}

TEST(Cashbook, CommittedRowIsSortedIn) {
    Cashbook sheet;
    std::vector<std::unique_ptr<Entry>> list;
    list.push_back(cashEntry(makeDate(1, 1, 2003), 10.0, "a"));
    list.push_back(cashEntry(makeDate(5, 1, 2003), 20.0, "c"));
    ASSERT_EQ(load(sheet, list), 0);
    EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 2);

    // A later date stays in place: only the amounts and balances are redrawn, the code cell
    // keeps what was typed.
    typeCashRow(sheet, {"9.1.2003", "07", "", "2.5", "d"});
    ASSERT_EQ(sheet.entryCount(), 3);
    EXPECT_EQ(cell(sheet, 2, 1), "07");
    EXPECT_EQ(cell(sheet, 2, 3), "     2.50");
    EXPECT_EQ(cell(sheet, 2, 2), "");
    EXPECT_EQ(trimmed(cell(sheet, 2, 4)), "27.50");
    EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 3);

    // An earlier date moves the entry up; the page is redrawn in the new order and the cursor
    // goes to the first empty row, so that what is typed next is a new entry.
    typeCashRow(sheet, {"3.1.2003", "07", "4", "", "b"});
    ASSERT_EQ(sheet.entryCount(), 4);
    const char* order[] = {"a", "b", "c", "d"};
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(sheet.entryAt(i)->getDescription().data(), order[i]);
    }
    EXPECT_EQ(cell(sheet, 1, 0), "3.1.2003");
    EXPECT_EQ(cell(sheet, 1, 1), "7");
    EXPECT_EQ(trimmed(cell(sheet, 3, 4)), "31.50");
    EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 4);
}

TEST(Cashbook, BothAmountsAreRefusedAndZeroAmounts) {
    {
        // Which of the two was meant is not known: nothing is booked, the cursor goes to the
        // expense.
        Cashbook both;
        typeCashRow(both, {"1.1.2003", "", "100", "30", "both"});
        EXPECT_EQ(both.entryCount(), 0);
        EXPECT_TRUE(both.lastRefusal().refused());
        EXPECT_EQ(both.getGrid()->getCurrentColumn(), 3);
    }
    Cashbook sheet;
    typeCashRow(sheet, {"1.1.2003", "", "", "30", "out"});
    ASSERT_EQ(sheet.entryCount(), 1);
    EXPECT_EQ(sheet.entryAt(0)->getAmount(), -30.0);
    typeCashRow(sheet, {"2.1.2003", "", "", "", "zero"});
    ASSERT_EQ(sheet.entryCount(), 2);
    // Right after the edit an amount of 0 shows as an expense, after a redraw as income.
    EXPECT_EQ(cell(sheet, 1, 3), "     0.00");
    EXPECT_EQ(cell(sheet, 1, 2), "");
    sheet.showFrom(0);
    EXPECT_EQ(cell(sheet, 1, 2), "     0.00");
    EXPECT_EQ(cell(sheet, 1, 3), "");
}

TEST(Cashbook, SelectIndexPages) {
    struct Case {
        int16_t index, top, row;
    };
    const Case cases[] = {{0, 0, 0},   {5, 0, 5},    {21, 0, 21},
                          {22, 21, 1}, {42, 21, 21}, {43, 42, 1}};
    for (const Case& c : cases) {
        Cashbook sheet;
        sheet.selectIndex(c.index);
        EXPECT_EQ(sheet.getTopIndex(), c.top) << c.index;
        EXPECT_EQ(sheet.getCurrentRow(), c.row) << c.index;
        EXPECT_EQ(sheet.getGrid()->getCurrentRow(), c.row) << c.index;
    }
}

TEST(Cashbook, PageDownNeedsAFullPage) {
    for (int count : {21, 22}) {
        Cashbook sheet;
        ASSERT_EQ(load(sheet, januaryEntries(count)), 0);
        sheet.selectIndex(0);
        sheet.showFrom(0);
        EXPECT_EQ(sheet.keyTyped(K::keyPgDn), 1);
        EXPECT_EQ(sheet.getTopIndex(), count == 22 ? 21 : 0) << count;
        EXPECT_EQ(cell(sheet, 0, 5), count == 22 ? "e21" : "e0");
    }
}

TEST(Cashbook, PagingAwayFromAnEditedRowBooksItFirst) {
    // Typing after a page key goes into the page shown, never into a row set aside.
    for (uint16_t away : {uint16_t{K::keyPgUp}, uint16_t{K::keyPgDn}}) {
        Cashbook sheet;
        ASSERT_EQ(load(sheet, januaryEntries(30)), 0);
        EXPECT_EQ(sheet.getTopIndex(), 21);
        EXPECT_EQ(sheet.getCurrentRow(), 9);
        typeText(sheet, "5.2.2003");
        press(sheet, K::keyTab);
        typeText(sheet, "3");
        press(sheet, away);
        EXPECT_EQ(sheet.isPaging(), 0);
        EXPECT_EQ(sheet.isEditing(), 0);
        EXPECT_EQ(sheet.entryCount(), 31);
        // The cursor went to the empty row after the booked entry, and keeps that grid row on
        // the first page; PgDn has no later page to go to.
        EXPECT_EQ(sheet.getTopIndex(), away == K::keyPgUp ? 0 : 21);
        EXPECT_EQ(cell(sheet, 9, 5), away == K::keyPgUp ? "e9" : "");
        EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 10);
        EXPECT_EQ(sheet.getGrid()->getCurrentColumn(), 0);
    }
}

TEST(Cashbook, LeavingTheLastRowDownwardsShowsTheNextPage) {
    Cashbook sheet;
    ASSERT_EQ(load(sheet, januaryEntries(21)), 0);
    ASSERT_EQ(sheet.getCurrentRow(), 21);
    typeText(sheet, "30.1.2003");
    press(sheet, K::keyDown);
    ASSERT_EQ(sheet.entryCount(), 22);
    EXPECT_EQ(sheet.getTopIndex(), 21);
    EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 1);
    EXPECT_EQ(cell(sheet, 0, 0), "30.1.2003");
    EXPECT_EQ(cell(sheet, 1, 0), "");
}

TEST(Cashbook, CursorStopsAtTheFirstEmptyRow) {
    Cashbook sheet;
    ASSERT_EQ(load(sheet, januaryEntries(3)), 0);
    press(sheet, K::keyDown, 4);
    EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 3);
}

TEST(Cashbook, DeleteAndClipboard) {
    Cashbook sheet;
    ASSERT_EQ(load(sheet, januaryEntries(3, 5.0)), 0);
    // On the empty row only the cells are cleared.
    typeText(sheet, "12");
    sheet.deleteCurrentEntry();
    EXPECT_EQ(cell(sheet, 3, 0), "");
    EXPECT_EQ(sheet.entryCount(), 3);
    EXPECT_EQ(sheet.isModified(), 0);

    sheet.selectIndex(1);
    std::unique_ptr<Entry> copy = sheet.copyCurrentEntry();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getDescription().data(), "e1");
    sheet.deleteCurrentEntry();
    ASSERT_EQ(sheet.entryCount(), 2);
    EXPECT_EQ(sheet.isModified(), 1);
    EXPECT_EQ(cell(sheet, 1, 5), "e2");
    EXPECT_EQ(trimmed(cell(sheet, 1, 4)), "10.00");

    // A due-date entry pasted into the cashbook becomes a cash entry without a code.
    auto due = dueEntry(makeDate(9, 9, 2003), makeDate(3, 4, 2003), -12.5, "tax");
    sheet.selectIndex(2);
    sheet.pasteEntry(due.get());
    ASSERT_EQ(sheet.entryCount(), 3);
    const Entry* pasted = sheet.entryAt(2);
    EXPECT_EQ(pasted->isA(String("CashEntry")), 1);
    EXPECT_EQ(pasted->getDate(), makeDate(3, 4, 2003));
    EXPECT_EQ(pasted->getAmount(), -12.5);
    EXPECT_STREQ(pasted->getDescription().data(), "tax");
    EXPECT_EQ(dynamic_cast<const CashEntry*>(pasted)->getCode(), 0);
    EXPECT_EQ(cell(sheet, 2, 3), "    12.50");
}

TEST(Cashbook, BalancesKeepExactCents) {
    struct Case {
        std::vector<double> amounts;
        std::vector<const char*> balances;
    };
    const Case cases[] = {
        {{100.0, -30.5, 0.25}, {"100.00", "69.50", "69.75"}},
        {{999999.99, 0.01, 0.02, -0.03}, {"999999.99", "1000000.00", "1000000.02", "999999.99"}},
        {{12345678.91, 1.01}, {"12345678.91", "12345679.92"}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<Entry>> list;
        for (size_t i = 0; i < c.amounts.size(); ++i) {
            list.push_back(
                cashEntry(makeDate(1 + static_cast<int>(i), 1, 2003), c.amounts[i], "x"));
        }
        Cashbook sheet;
        ASSERT_EQ(load(sheet, list), 0);
        for (size_t i = 0; i < c.balances.size(); ++i) {
            EXPECT_EQ(trimmed(cell(sheet, static_cast<int>(i), 4)), c.balances[i]);
        }
    }
}

TEST(Cashbook, BalancesOnLaterPages) {
    Cashbook sheet;
    ASSERT_EQ(load(sheet, januaryEntries(50, 0.1)), 0);
    sheet.selectIndex(0);
    sheet.showFrom(0);
    press(sheet, K::keyPgDn, 2);
    EXPECT_EQ(sheet.getTopIndex(), 42);
    // Entry 42 is the 43rd: 4.30.
    EXPECT_EQ(trimmed(cell(sheet, 0, 4)), "4.30");
    EXPECT_EQ(trimmed(cell(sheet, 7, 4)), "5.00");
    EXPECT_EQ(cell(sheet, 8, 4), "");
}

TEST(Cashbook, PeriodTotals) {
    struct Case {
        int16_t days;
        std::vector<std::pair<Date, double>> expected;
    };
    // 1 Jan 2006 is a Sunday: it shares its week with 2..8 Jan.
    std::vector<std::pair<Date, double>> input = {
        {makeDate(1, 1, 2006), 10}, {makeDate(1, 1, 2006), 5},  {makeDate(8, 1, 2006), 7},
        {makeDate(9, 1, 2006), 1},  {makeDate(31, 1, 2006), 2}, {makeDate(1, 2, 2006), 4},
        {makeDate(3, 3, 2007), 8}};
    const Case cases[] = {
        {1,
         {{input[0].first, 15},
          {input[2].first, 7},
          {input[3].first, 1},
          {input[4].first, 2},
          {input[5].first, 4},
          {input[6].first, 8}}},
        // 31 Jan and 1 Feb 2006 (Tuesday and Wednesday) share a week.
        {7, {{input[0].first, 22}, {input[3].first, 1}, {input[4].first, 6}, {input[6].first, 8}}},
        {30, {{input[0].first, 25}, {input[5].first, 4}, {input[6].first, 8}}},
        {365, {{input[0].first, 29}, {input[6].first, 8}}},
        {2,
         {{input[0].first, 10},
          {input[1].first, 5},
          {input[2].first, 7},
          {input[3].first, 1},
          {input[4].first, 2},
          {input[5].first, 4},
          {input[6].first, 8}}},
    };
    std::vector<std::unique_ptr<Entry>> list;
    for (const auto& [date, amount] : input) list.push_back(cashEntry(date, amount, "x"));
    Cashbook sheet;
    ASSERT_EQ(load(sheet, list), 0);
    for (const Case& c : cases) {
        ObjLinkList totals;
        sheet.periodTotals(totals, c.days);
        EXPECT_EQ(drained(totals), c.expected) << "period " << c.days;
    }
    ObjLinkList none;
    Cashbook empty;
    empty.periodTotals(none, 1);
    EXPECT_FALSE(none.hasNodes());
}

TEST(Cashbook, ReportText) {
    Cashbook sheet;
    std::vector<std::unique_ptr<Entry>> list;
    list.push_back(cashEntry(makeDate(1, 3, 2003), 100.0, "a", 4));
    list.push_back(cashEntry(makeDate(15, 3, 2003), -30.0, "b"));
    ASSERT_EQ(load(sheet, list), 0);
    const std::string header = std::string("|   ") + languageText(TextSlot::kDateColumn) + "   | " +
                               languageText(TextSlot::kCodeColumn) + " | " +
                               languageText(TextSlot::kIncomeColumn) + " | " +
                               languageText(TextSlot::kExpenseColumn) + " |  " +
                               languageText(TextSlot::kBalanceColumn) + "  |      " +
                               languageText(TextSlot::kTextColumn) + "       |\n";
    // The codes as the sheet shows them, then the totals of the two columns and the balance.
    std::string total =
        *languageText(TextSlot::kTotalColumn) ? languageText(TextSlot::kTotalColumn) : "Total";
    total.resize(10, ' ');
    EXPECT_EQ(
        sheet.reportText(),
        header +
            "+----------+------+-----------+-----------+-----------+------------------------\n"
            "| 1.3.2003 |    4 |    100.00 |           |    100.00 | a\n"
            "|15.3.2003 |      |           |     30.00 |     70.00 | b\n"
            "+----------+------+-----------+-----------+-----------+------------------------\n"
            "|" +
            total + "|      |    100.00 |     30.00 |     70.00 |\n");
}
