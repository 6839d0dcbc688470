/*
 * Checks the summary that groups entries by period and code, and the text, CSV and JSON made from
 * it. Results on random sheets are compared with a plain count held in maps, and the period totals
 * with the rows of the balance history, so a slip in the grouping shows against a second way of
 * counting. Small fixed sheets then pin the range ends, the layout of the outputs and the length
 * of very large figures. The summary takes pointers to entries, so the vectors that own the
 * entries must live through the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "FormatTestSupport.h"
#include "format/BalanceHistory.h"
#include "format/CodeNames.h"
#include "format/CodeSummary.h"
#include "format/PeriodTotal.h"

namespace {

using Period = CodeSummary::Period;

// The pointers lead into the caller's vector. They hold only while that vector lives and is not
// resized, so a temporary must not be passed and kept.
std::vector<const CashEntry*> pointersOf(const std::vector<CashEntry>& entries) {
    std::vector<const CashEntry*> pointers;
    for (const CashEntry& e : entries) pointers.push_back(&e);
    return pointers;
}

// Whole cents, so that a direct sum and the summary's agree to the cent whatever the order.
std::vector<CashEntry> randomSheet(std::mt19937& random, int count) {
    // Days stop at 28 so that a drawn date exists in every month, February included. Cents from
    // -90000 to 40000 give amounts from -900.00 to 400.00, so income and expense both occur.
    std::uniform_int_distribution<int> day(1, 28), month(1, 12), year(2001, 2003), code(0, 6),
        cents(-90000, 40000);
    std::vector<CashEntry> entries;
    for (int i = 0; i < count; ++i) {
        CashEntry e;
        e.setDate(Date(static_cast<uint8_t>(day(random)), static_cast<int16_t>(month(random)),
                       static_cast<int16_t>(year(random))));
        e.setAmount(cents(random) / 100.0);
        e.setCode(static_cast<uint8_t>(code(random)));
        entries.push_back(e);
    }
    return entries;
}

// Turns a date into a number that sorts as the calendar does: 5.12.2003 becomes 20031205. Month
// and day have two digits each, so neither runs over into the next field.
long key(const Date& d) {
    return d.getYear() * 10000L + d.getMonth() * 100L + d.getDay();
}

TEST(CodeSummary, AgreesWithADirectCountOnRandomSheets) {
    // With a fixed seed the same standard library draws the same sheets on each run, so the round
    // printed with a failure can be found again.
    std::mt19937 random(20031205);
    for (int round = 0; round < 40; ++round) {
        const std::vector<CashEntry> cash = randomSheet(random, 1 + round * 7);
        const std::vector<CashEntry> card = randomSheet(random, round * 3);
        // The remainders by 2, 3 and 4 mix the period, the second sheet and the range; the mix
        // repeats every 12 rounds while the sheets keep growing. Round 13, for one, is yearly, has
        // both sheets and runs from 14.2.2001 to 28.6.2003.
        const Period period = round % 2 ? Period::Year : Period::Month;
        const bool both = round % 3 != 0;
        const Date from(static_cast<uint8_t>(1 + round % 28), static_cast<int16_t>(1 + round % 12),
                        2001);
        const Date to(28, 6, 2003);
        const bool ranged = round % 4 != 0;

        // Direct: (period, code) -> count, sum, expense; per period the expense.
        std::map<std::tuple<int, int, int>, std::tuple<int, double, double>> expected;
        std::map<std::pair<int, int>, double> periodExpense;
        auto count = [&](const std::vector<CashEntry>& sheet) {
            for (const CashEntry& e : sheet) {
                if (ranged && (key(e.getDate()) < key(from) || key(e.getDate()) > key(to)))
                    continue;
                const int y = e.getDate().getYear();
                // Yearly blocks carry month 0, and the expected keys must do the same, or the
                // lookup by block.month would not find them.
                const int m = period == Period::Month ? e.getDate().getMonth() : 0;
                // operator[] starts a new key at zero, and the bound names refer to the stored
                // tuple, so the additions below reach the map. A key exists only if an entry fell
                // on it, which makes the map's size the number of lines due.
                auto& [n, sum, expense] = expected[{y, m, e.getCode()}];
                ++n;
                sum += e.getAmount();
                if (e.getAmount() < 0) {
                    expense += e.getAmount();
                    // Kept per period over all codes and both sheets, since a line's share is
                    // measured against everything spent in its period.
                    periodExpense[{y, m}] += e.getAmount();
                }
            }
        };
        count(cash);
        if (both) count(card);

        std::vector<std::vector<const CashEntry*>> sheets{pointersOf(cash)};
        if (both) sheets.push_back(pointersOf(card));
        const CodeSummary::Result result = ranged ? CodeSummary::compute(sheets, period, from, to)
                                                  : CodeSummary::compute(sheets, period);

        std::size_t lines = 0;
        int all = 0;
        double allTotal = 0;
        int previousPeriod = -1;
        for (const CodeSummary::Block& block : result.blocks) {
            const int periodKey = block.year * 100 + block.month;
            // Strictly greater also rules out a period that comes twice. December 2003 gives
            // 200312, the year 2003 as a whole 200300.
            EXPECT_GT(periodKey, previousPeriod) << "periods in order";
            previousPeriod = periodKey;
            int blockCount = 0;
            int previousCode = -1;
            for (const CodeSummary::Line& line : block.lines) {
                EXPECT_GT(line.code, previousCode) << "codes in order";
                previousCode = line.code;
                const auto found = expected.find({block.year, block.month, line.code});
                // An ASSERT, because the next line follows the iterator and must not do so at the
                // end of the map.
                ASSERT_NE(found, expected.end()) << round;
                const auto& [n, sum, expense] = found->second;
                EXPECT_EQ(line.count, n);
                EXPECT_NEAR(line.total, sum, 1e-6);
                EXPECT_NEAR(line.expense, expense, 1e-6);
                EXPECT_NEAR(line.income + line.expense, line.total, 1e-6);
                const double periodSpent = periodExpense[{block.year, block.month}];
                // Both figures are negative, so their quotient is positive: -30 of -120 is a share
                // of 25. A period without expenses has a share of 0, which also avoids a division
                // by zero.
                EXPECT_NEAR(line.share, periodSpent < 0 ? expense / periodSpent * 100 : 0, 1e-9);
                blockCount += n;
                ++lines;
            }
            EXPECT_EQ(block.sum.count, blockCount);
            all += blockCount;
            allTotal += block.sum.total;
        }
        // Each line was found in the map and none can come twice, so equal numbers mean that no
        // line is missing.
        EXPECT_EQ(lines, expected.size()) << round;
        EXPECT_EQ(result.sum.count, all);
        EXPECT_NEAR(result.sum.total, allTotal, 1e-6);
    }
}

// The summary's period totals, the balance history's and the chart's come from the same
// entries grouped the same way: for a sheet in date order the monthly and yearly totals of
// the summary are the balance history's rows.
TEST(CodeSummary, PeriodTotalsAreTheBalanceHistorysRows) {
    std::mt19937 random(7);
    std::vector<CashEntry> cash = randomSheet(random, 500);
    // Rows are compared by position, so the entries go to the balance history in date order;
    // entries of one day stay as they were drawn.
    std::stable_sort(cash.begin(), cash.end(), [](const CashEntry& a, const CashEntry& b) {
        return key(a.getDate()) < key(b.getDate());
    });
    std::vector<const Entry*> plain(cash.size());
    for (std::size_t i = 0; i < cash.size(); ++i) plain[i] = &cash[i];
    // The period totals take their period as a number of days: 30 groups by month and 365 by year.
    for (const auto& [period, days] : {std::pair{Period::Month, 30}, {Period::Year, 365}}) {
        const std::vector<std::vector<const CashEntry*>> sheets{pointersOf(cash)};
        const CodeSummary::Result result = CodeSummary::compute(sheets, period);
        const auto rows =
            BalanceHistory::rows(PeriodTotal::periodTotals(plain, static_cast<int16_t>(days)));
        ASSERT_EQ(result.blocks.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(result.blocks[i].year, rows[i].date.getYear());
            // A yearly block stands for no single month, so there is none to compare.
            if (period == Period::Month) {
                EXPECT_EQ(result.blocks[i].month, rows[i].date.getMonth());
            }
            EXPECT_NEAR(result.blocks[i].sum.total, rows[i].total, 1e-6);
        }
    }
}

TEST(CodeSummary, RangeEndsAreInclusiveAndAnEmptyRangeGivesOnlyTheTotal) {
    const std::vector<CashEntry> cash{
        cashEntry("30.11.2003", -1, "", 1), cashEntry("1.12.2003", -2, "", 1),
        cashEntry("31.12.2003", -4, "", 2), cashEntry("1.1.2004", -8, "", 2)};
    const std::vector<std::vector<const CashEntry*>> sheets{pointersOf(cash)};
    const auto result =
        CodeSummary::compute(sheets, Period::Month, makeDate("1.12.2003"), makeDate("31.12.2003"));
    // The entries of 30.11. and 1.1. lie one day outside the ends and drop out. Those of 1.12. and
    // 31.12. stay with -2 and -4, which makes -6, and code 1 has a third of it.
    ASSERT_EQ(result.blocks.size(), 1u);
    EXPECT_EQ(result.sum.count, 2);
    EXPECT_DOUBLE_EQ(result.sum.total, -6);
    EXPECT_NEAR(result.blocks[0].lines[0].share, 100.0 / 3, 1e-9);

    const auto none =
        CodeSummary::compute(sheets, Period::Month, makeDate("1.1.2005"), makeDate("1.1.2006"));
    EXPECT_TRUE(none.blocks.empty());
    const std::string text = CodeSummary::text(none, CodeNames{});
    // Without blocks, two heading lines and the overall total are left.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

TEST(CodeSummary, TextCsvAndJsonShowTheSameFigures) {
    CodeNames names;
    names.set(3, "Groceries", CodeNames::Kind::Expense);
    names.set(9, "Salary, net", CodeNames::Kind::Income);
    // One name for several cases: a letter of two bytes, quotes that CSV and JSON must escape, and
    // more text than the table keeps or the column shows.
    names.set(4, "Caf\xC3\xA9 \"Blue\" and a long name past the column", CodeNames::Kind::Expense);
    const std::vector<CashEntry> cash{
        cashEntry("2.12.2003", -30, "", 3), cashEntry("5.12.2003", -10, "", 3),
        cashEntry("6.12.2003", 1500, "", 9), cashEntry("7.12.2003", -60, "", 4),
        cashEntry("3.1.2004", -0.004, "", 7)};
    const std::vector<std::vector<const CashEntry*>> sheets{pointersOf(cash)};
    const auto result = CodeSummary::compute(sheets, Period::Month);

    const std::string text = CodeSummary::text(result, names);
    std::istringstream lines(text);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    // Two heading lines, four for December (three codes and a total), two for January and one
    // overall total.
    ASSERT_EQ(all.size(), 2u + 4 + 2 + 1);
    // Codes 3 and 4 spent 40 and 60 of December's 100; the income of code 9 takes no part in the
    // shares.
    EXPECT_EQ(all[2], "2003-12    3 Groceries                  2       -40.00   40.0");
    EXPECT_EQ(all[3], "2003-12    4 Caf\xC3\xA9 \"Blue\" and a lon      1       -60.00   60.0");
    EXPECT_EQ(all[4], "2003-12    9 Salary, net                1      1500.00    0.0");
    EXPECT_EQ(all[5], "2003-12      Total                      4      1400.00  100.0");
    // A fraction of a cent shows as 0.00, never as -0.00.
    EXPECT_EQ(all[6], "2004-01    7                            1         0.00  100.0");
    // The sum is 1399.996 and is rounded only when written, so the fraction of a cent is not lost
    // on the way.
    EXPECT_EQ(all[8], "             Total                      5      1400.00  100.0");
    // Every line of the columns is as wide as the rule, in characters.
    EXPECT_EQ(all[1].size(), 61u);

    const std::string csv = CodeSummary::csv(result, names);
    EXPECT_NE(csv.find("2003-12,9,\"Salary, net\",1,1500.00,0.00,1500.00,0.0\n"), std::string::npos)
        << csv;
    // CSV shows the name as the table kept it, longer than the text's column, with each inner
    // quote doubled.
    EXPECT_NE(csv.find("2003-12,4,\"Caf\xC3\xA9 \"\"Blue\"\" and a long name past the co\","),
              std::string::npos)
        << csv;
    // The overall total leaves period and code empty but keeps their commas, so that the figures
    // stay in their columns.
    EXPECT_NE(csv.find("\n,,Total,5,1500.00,-100.00,1400.00,100.0\n"), std::string::npos) << csv;

    const std::string json = CodeSummary::json(result, names, "cash");
    EXPECT_NE(json.find("{\"code\": 9, \"name\": \"Salary, net\", \"kind\": \"income\", "
                        "\"count\": 1, \"income\": 1500.00, \"expense\": 0.00, \"total\": "
                        "1500.00, \"share\": 0.0}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"name\": \"Caf\xC3\xA9 \\\"Blue\\\" and"), std::string::npos);
    // Code 7 is not in the table, so the kind is left out too and count follows the code directly.
    EXPECT_NE(json.find("{\"code\": 7, \"count\": 1"), std::string::npos) << "no name, no key";
}

}  // namespace

// A file may come from elsewhere and hold any amount: the figures are the whole of what printf
// writes, however many digits that takes, not a start cut off at some width.
TEST(CodeSummary, FiguresAreWholeForAnyAmount) {
    const double largest = std::numeric_limits<double>::max();
    struct Case {
        double value;
        size_t money;  // characters of money(): the whole part, the point and two decimals
        size_t percent;
    };
    // 1e300 has 301 digits before the point; money adds the point and two decimals, percent the
    // point and one. The largest double has 309 such digits. A minus sign takes one character
    // more: -12.5 becomes -12.50 with 6 characters and -12.5 with 5.
    const Case cases[] = {{1e300, 301 + 3, 301 + 2},
                          {-largest, 1 + 309 + 3, 1 + 309 + 2},
                          {largest / 1000, 306 + 3, 306 + 2},
                          {-12.5, 6, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string money = CodeSummary::money(c.value);
        EXPECT_EQ(money.size(), c.money) << money;
        const std::string percent = CodeSummary::percent(c.value);
        EXPECT_EQ(percent.size(), c.percent) << percent;
        // The digits read back as the amount they stand for (each is a whole number of cents).
        EXPECT_EQ(std::strtod(money.c_str(), nullptr), c.value) << money;
        // Doubles as large as these are whole numbers, so their full digits read back to exactly
        // the same value. -12.5 needs just the one decimal that percent writes.
        EXPECT_EQ(std::strtod(percent.c_str(), nullptr), c.value) << percent;
    }
}
