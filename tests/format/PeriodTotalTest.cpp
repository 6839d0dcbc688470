#include <gtest/gtest.h>

#include <vector>

#include "FormatTestSupport.h"
#include "format/BalanceHistory.h"
#include "format/PeriodTotal.h"

namespace {

struct Booking {
    const char* date;
    double amount;
};

std::vector<PeriodTotal> totalsOf(const std::vector<Booking>& bookings, int16_t days) {
    std::vector<CashEntry> entries;
    for (const Booking& b : bookings) entries.push_back(cashEntry(b.date, b.amount, ""));
    std::vector<const Entry*> pointers;
    for (const CashEntry& e : entries) pointers.push_back(&e);
    return PeriodTotal::periodTotals(pointers, days);
}

struct Expected {
    const char* first;
    double total;
};

TEST(PeriodTotals, RunsByDayWeekMonthAndYear) {
    // 2006: 1 January is a Sunday, so it shares week 0 with 2..8 January.
    const std::vector<Booking> bookings{{"1.1.2006", 10}, {"1.1.2006", 5},   {"8.1.2006", 7},
                                        {"9.1.2006", 1},  {"31.1.2006", 2},  {"1.2.2006", 4},
                                        {"28.2.2006", 8}, {"1.1.2007", 100}, {"31.12.2007", 1}};
    struct Case {
        int16_t days;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {1,
         {{"1.1.2006", 15},
          {"8.1.2006", 7},
          {"9.1.2006", 1},
          {"31.1.2006", 2},
          {"1.2.2006", 4},
          {"28.2.2006", 8},
          {"1.1.2007", 100},
          {"31.12.2007", 1}}},
        {7,
         {{"1.1.2006", 22},
          {"9.1.2006", 1},
          {"31.1.2006", 6},  // Tuesday and Wednesday across the month's end
          {"28.2.2006", 8},
          {"1.1.2007", 100},
          {"31.12.2007", 1}}},
        {30, {{"1.1.2006", 25}, {"1.2.2006", 12}, {"1.1.2007", 100}, {"31.12.2007", 1}}},
        {31, {{"1.1.2006", 25}, {"1.2.2006", 12}, {"1.1.2007", 100}, {"31.12.2007", 1}}},
        {365, {{"1.1.2006", 37}, {"1.1.2007", 101}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        const auto totals = totalsOf(bookings, c.days);
        ASSERT_EQ(totals.size(), c.expected.size());
        for (size_t i = 0; i < totals.size(); ++i) {
            EXPECT_EQ(totals[i].getDate(), makeDate(c.expected[i].first)) << i;
            EXPECT_EQ(totals[i].getTotal(), c.expected[i].total) << i;
        }
    }
}

TEST(PeriodTotals, DayExampleAndEdgeCases) {
    const auto days = totalsOf({{"1.3.2003", 10}, {"1.3.2003", 5}, {"2.3.2003", 7}}, 1);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].getTotal(), 15);
    EXPECT_EQ(days[1].getDate(), makeDate("2.3.2003"));
    EXPECT_EQ(days[1].getTotal(), 7);

    EXPECT_TRUE(totalsOf({}, 1).empty());
    // Only consecutive entries form a run: entries are not regrouped.
    EXPECT_EQ(totalsOf({{"1.3.2003", 1}, {"2.3.2003", 1}, {"1.3.2003", 1}}, 1).size(), 3u);
    // A length the history does not know makes every entry a period of its own.
    EXPECT_EQ(totalsOf({{"1.3.2003", 1}, {"1.3.2003", 1}}, 2).size(), 2u);
}

TEST(PeriodTotals, TotalsKeepEveryCent) {
    // 16,777,216 + 1 and 0.01 steps vanish in single precision.
    const auto totals =
        totalsOf({{"1.3.2003", 16777216.0}, {"1.3.2003", 1.0}, {"1.3.2003", 0.01}}, 1);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].getTotal(), 16777217.01);
}

TEST(BalanceHistoryFigures, ChangeFromThePreviousPeriod) {
    struct Case {
        double previous, total, change;
    };
    const Case cases[] = {{0, 50, 100}, {0, 0, -100},   {0, -5, -100},  {-50, -25, 50},
                          {40, 40, 0},  {100, 50, -50}, {-50, 25, 150}, {20, 70, 250}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(BalanceHistory::change(c.previous, c.total), c.change)
            << c.previous << " -> " << c.total;
    }
}

TEST(BalanceHistoryFigures, RowsChainThePeriods) {
    const auto totals = totalsOf({{"1.3.2003", -50}, {"2.3.2003", -25}, {"3.3.2003", -25}}, 1);
    const auto rows = BalanceHistory::rows(totals);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].change, -100);
    EXPECT_EQ(rows[1].change, 50);
    EXPECT_EQ(rows[2].change, 0);
    EXPECT_EQ(rows[2].date, makeDate("3.3.2003"));
    EXPECT_EQ(rows[1].total, -25);
    EXPECT_TRUE(BalanceHistory::rows({}).empty());
}

}  // namespace
