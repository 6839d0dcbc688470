/*
 * Checks how consecutive entries are summed into period totals, and how such totals become history
 * rows with a percentage change and a short date. totalsOf turns small tables of bookings into
 * entries and passes them to PeriodTotal::periodTotals, whose result is compared with written-out
 * figures. For long random input, referenceTotals groups the same entries by a plain double loop
 * and both results must agree exactly. BalanceHistory::rows then takes totals made the same way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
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
    // Pointers are taken only once the vector is complete, because push_back may move its elements
    // and leave earlier pointers dangling.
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
    // The run's date is that of its first entry, not the period's first day: the week of 31.1. is
    // dated 31.1. and holds 2 + 4 = 6. Lengths 30 and 31 both mean calendar months, so January is
    // 10 + 5 + 7 + 1 + 2 = 25 and February 4 + 8 = 12, while 1.1.2007 and 31.12.2007 stay apart
    // until 365 joins them to 101.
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
            // Exact comparison is fine here, since sums of small whole numbers have no rounding in
            // a double.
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
    // Doubles of this size lie about 4e-9 apart, so the added hundredth survives.
    EXPECT_EQ(totals[0].getTotal(), 16777217.01);
}

// The runs as their definition has them: each entry compared with the first of its run.
std::vector<PeriodTotal> referenceTotals(const std::vector<const Entry*>& entries, int16_t days) {
    std::vector<PeriodTotal> totals;
    for (size_t i = 0; i < entries.size();) {
        const Entry* first = entries[i];
        double total = first->getAmount();
        size_t j = i + 1;
        // The comparison is with the run's first entry, not the previous one, so a run cannot
        // drift on from neighbour to neighbour.
        while (j < entries.size() &&
               PeriodTotal::samePeriod(first->getDate(), entries[j]->getDate(), days)) {
            total += entries[j++]->getAmount();
        }
        totals.emplace_back(first->getDate(), total);
        // j stands at the first entry outside the run, which opens the next one; each entry is
        // thus summed once.
        i = j;
    }
    return totals;
}

TEST(PeriodTotals, RunsOfRepeatedDatesAsEachEntryComparedWithTheFirst) {
    // Several entries per date, now and then a date out of order or a stored weekday that does
    // not belong to its day (as a damaged file can hold), over the turn of several years.
    std::mt19937 random(4711);
    std::vector<CashEntry> entries;
    Date date = makeDate("28.12.2003");
    for (int i = 0; i < 3000; ++i) {
        const unsigned pick = random() % 10;
        if (pick < 4) date = makeDate(("1.1." + std::to_string(2000 + random() % 12)).c_str());
        if (pick < 6) {
            // Days stop at 28 because every month has them. Picks 6 to 9 skip this block and keep
            // the last date, which is what makes runs of equal dates.
            const int day = 1 + static_cast<int>(random() % 28);
            const int month = 1 + static_cast<int>(random() % 12);
            const std::string text = std::to_string(day) + "." + std::to_string(month) + "." +
                                     std::to_string(2000 + random() % 12);
            date = makeDate(text.c_str());
        }
        CashEntry e;
        // A copy takes the altered weekday, so the entries that follow and reuse the date still
        // get the proper one.
        Date stored = date;
        if (random() % 15 == 0) {
            // Same fields but another weekday.
            std::ostringstream out(std::ios::binary);
            stored.write(out);
            std::string bytes = out.str();
            // The weekday is the first byte of the stored date. Adding 1 modulo 7 gives a
            // different one that is still in range: 6 becomes 0.
            bytes[0] = static_cast<char>((bytes[0] + 1) % 7);
            std::istringstream in(bytes, std::ios::binary);
            stored.read(in);
        }
        e.setDate(stored);
        e.setAmount(static_cast<double>(random() % 1000) / 100.0);
        entries.push_back(e);
    }
    std::vector<const Entry*> pointers;
    for (const CashEntry& e : entries) pointers.push_back(&e);
    // Besides the lengths from the table above, 29, 0 and 2 are tried; for these the test asks
    // only that both ways of grouping agree.
    for (int16_t days : {int16_t(1), int16_t(7), int16_t(29), int16_t(30), int16_t(31),
                         int16_t(365), int16_t(0), int16_t(2)}) {
        SCOPED_TRACE(days);
        const std::vector<PeriodTotal> got = PeriodTotal::periodTotals(pointers, days);
        const std::vector<PeriodTotal> expected = referenceTotals(pointers, days);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(got[i].getDate().sameDay(expected[i].getDate())) << i;
            // Equality to the last bit holds only if both sides add a run's amounts in the same
            // order, first entry to last; a reordered sum could round differently.
            EXPECT_EQ(got[i].getTotal(), expected[i].getTotal()) << i;
        }
    }
}

TEST(BalanceHistoryFigures, ChangeFromThePreviousPeriod) {
    struct Case {
        double previous, total, change;
    };
    // The change is the difference in percent of the previous total's absolute value, so a rise
    // from a negative total is positive: -50 to 25 is 75 / 50 = 150. From 0 there is no such
    // ratio: a total above 0 gives 100, while 0 and -5 give -100.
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
    // The first period has none before it and is measured as if from 0, so -50 gives -100. The
    // next goes from -50 to -25, which is 25 / 50 = 50.
    EXPECT_EQ(rows[0].change, -100);
    EXPECT_EQ(rows[1].change, 50);
    EXPECT_EQ(rows[2].change, 0);
    EXPECT_EQ(rows[2].date, makeDate("3.3.2003"));
    EXPECT_EQ(rows[1].total, -25);
    EXPECT_TRUE(BalanceHistory::rows({}).empty());
}

}  // namespace

TEST(BalanceHistoryFigures, ShortDateTextIsTheDatesShortText) {
    std::vector<Date> dates{makeDate("5.3.2004"), makeDate("31.12.1999"), makeDate("1.1.1")};
    // Fields as only a damaged file holds them, through the stored record.
    for (const char* hex :
         {"00 00 FF FF 7F FF 7F", "01 00 00 00 80 00 80", "02 00 63 0D 00 F6 FF"}) {
        std::istringstream in(hexBytes(hex), std::ios::binary);
        Date d;
        d.read(in);
        dates.push_back(d);
    }
    std::mt19937 random(99);
    for (int i = 0; i < 2000; ++i) {
        // Day and month are drawn apart, so texts such as 31.2. occur, and the year may be 0.
        // Whatever date setDate makes of them, both short texts must match.
        const std::string text = std::to_string(1 + random() % 31) + "." +
                                 std::to_string(1 + random() % 12) + "." +
                                 std::to_string(random() % 10000);
        dates.push_back(makeDate(text.c_str()));
    }
    for (const Date& d : dates) {
        // shortDateSize must leave room for the terminator, as the text is read back as a C
        // string.
        char text[BalanceHistory::shortDateSize];
        const size_t n = BalanceHistory::shortDateText(d, text);
        EXPECT_EQ(std::string(text), d.toShortText().data());
        EXPECT_EQ(n, std::strlen(text));
    }
}
