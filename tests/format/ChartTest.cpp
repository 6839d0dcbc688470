/*
 * Checks the charts as lists of texts, boxes and line segments in pixel coordinates, before
 * anything is painted. Entries are first summed into periods or codes, the result is laid out as a
 * picture, and the tests compare its shapes with the rows that the picture's own yOf gives for the
 * expected amounts. Layout rules that hold for any data are gathered in expectTidy and tried on
 * empty, extreme and crowded input. The period sums are also compared with the balance history and
 * the code summary, so that the views cannot drift apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "format/BalanceHistory.h"
#include "format/Chart.h"
#include "format/CodeNames.h"
#include "format/CodeSummary.h"
#include "format/PeriodFlows.h"
#include "format/PeriodTotal.h"

namespace {

constexpr int kWidth = Chart::screenWidth, kHeight = Chart::screenHeight;

struct Rect {
    int left, top, right, bottom;  // right and bottom exclusive
};

// Right and bottom are exclusive, so rectangles that share only an edge do not overlap: spans 0 to
// 10 and 10 to 20 fail the test 10 < 10.
bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A text is placed by its top left corner and is taken to be 8 pixels high.
Rect of(const Chart::Text& t) {
    return {t.x, t.y, t.x + t.width(), t.y + 8};
}
Rect of(const Chart::Box& b) {
    return {b.x, b.y, b.x + b.width, b.y + b.height};
}

// Nothing of the picture lies outside it, no two texts touch, no bar covers a text, every bar
// stands inside the plot.
void expectTidy(const Chart::Picture& p, const std::string& what) {
    SCOPED_TRACE(what);
    const Rect whole{0, 0, p.width, p.height};
    // plotRight and plotBottom are the last pixels inside the plot, so one is added to make them
    // exclusive like the other edges.
    const Rect plot{p.plotLeft, p.plotTop, p.plotRight + 1, p.plotBottom + 1};
    for (size_t i = 0; i < p.texts.size(); ++i) {
        const Rect a = of(p.texts[i]);
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= whole.right && a.bottom <= whole.bottom)
            << p.texts[i].text;
        for (size_t j = i + 1; j < p.texts.size(); ++j) {
            EXPECT_FALSE(overlap(a, of(p.texts[j])))
                << "\"" << p.texts[i].text << "\" and \"" << p.texts[j].text << "\"";
        }
    }
    for (const Chart::Box& b : p.boxes) {
        const Rect r = of(b);
        // Boxes that end at or above the top of the plot belong to the legend. They are excused
        // from lying in the plot but still must not cover a text.
        const bool legend = r.bottom <= p.plotTop;
        if (!legend) {
            EXPECT_TRUE(r.left >= plot.left && r.right <= plot.right && r.top >= plot.top &&
                        r.bottom <= plot.bottom)
                << b.x << "," << b.y << " " << b.width << "x" << b.height;
        }
        for (const Chart::Text& t : p.texts) {
            EXPECT_FALSE(overlap(r, of(t))) << "a bar over \"" << t.text << "\"";
        }
    }
    for (const auto* list : {&p.segments, &p.grid}) {
        for (const Chart::Segment& s : *list) {
            // End points are pixels that get drawn, so they must stay below the width and height,
            // where an exclusive edge may equal them.
            for (int x : {s.x1, s.x2}) EXPECT_TRUE(x >= 0 && x < p.width);
            for (int y : {s.y1, s.y2}) EXPECT_TRUE(y >= 0 && y < p.height);
        }
    }
}

// The pointers lead into the given vector, so it must outlive the list and must not grow while the
// list is in use.
std::vector<const Entry*> pointers(const std::vector<CashEntry>& entries) {
    std::vector<const Entry*> list;
    for (const CashEntry& e : entries) list.push_back(&e);
    return list;
}

TEST(Chart, BarsAndTheBalanceLineStandWhereTheFiguresPutThem) {
    const std::vector<CashEntry> cash{
        cashEntry("1.1.2004", 1200, "Salary"), cashEntry("3.1.2004", -300, "Rent"),
        cashEntry("2.2.2004", -700, "Car"),    cashEntry("5.3.2004", 50, "Refund"),
        cashEntry("6.3.2004", -20, "Food"),    cashEntry("1.4.2004", -900, "Tax")};
    // With 30 days the entries are grouped by calendar month: 1200 and -300, then -700, then 50
    // and -20, then -900.
    const auto flows = PeriodFlows::compute(pointers(cash), 30);
    ASSERT_EQ(flows.size(), 4u);
    const Chart::Picture p = Chart::periods(flows, 30, Chart::Words{"Cashbook"}, kWidth, kHeight);
    expectTidy(p, "four months");
    // The scale covers every figure.
    EXPECT_LE(p.low, -900);
    EXPECT_GE(p.high, 1200);
    // Rows grow downwards, so an income bar has its top at its amount and its foot on this row,
    // and an expense bar hangs from this row down to its amount.
    const int zero = p.yOf(0);
    std::vector<Chart::Box> green, red;
    for (const Chart::Box& b : p.boxes) {
        if (b.y < p.plotTop) continue;  // the legend
        (b.ink == Chart::green ? green : red).push_back(b);
    }
    // One income bar for each period with income, one expense bar for each with expense.
    ASSERT_EQ(green.size(), 2u);
    ASSERT_EQ(red.size(), 4u);
    EXPECT_EQ(green[0].y, p.yOf(1200));
    EXPECT_EQ(green[0].y + green[0].height, zero);
    EXPECT_EQ(green[1].y, p.yOf(50));
    const double expenses[] = {-300, -700, -20, -900};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(red[i].y, zero);
        EXPECT_EQ(red[i].y + red[i].height, p.yOf(expenses[i]));
        if (i > 0) {
            EXPECT_GT(red[i].x, red[i - 1].x) << "periods left to right";
        }
    }
    // The balance line joins the balances after each period: 900, 200, 230, -670.
    std::vector<Chart::Segment> line;
    for (const Chart::Segment& s : p.segments) {
        // The legend has a blue sample of the line above the plot, which is left out here. Four
        // balances are joined by three segments, each starting where the one before it ended.
        if (s.ink == Chart::blue && s.y1 >= p.plotTop) line.push_back(s);
    }
    ASSERT_EQ(line.size(), 3u);
    const double balances[] = {900, 200, 230, -670};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(line[i].y1, p.yOf(balances[i]));
        EXPECT_EQ(line[i].y2, p.yOf(balances[i + 1]));
        // Through the middle of its period, between the period's two bars.
        EXPECT_EQ(line[i].x1, red[i].x);
    }
    // The labels name the months.
    std::vector<std::string> labels;
    for (const Chart::Text& t : p.texts) {
        // Texts below the plot are the period labels; the title and the figures of the scale stand
        // elsewhere.
        if (t.y > p.plotBottom) labels.push_back(t.text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"1.2004", "2.2004", "3.2004", "4.2004"}));
}

TEST(Chart, EmptyOneEntryNegativeOnlyAndCrowdedDataAreDrawnWithoutOverlap) {
    std::vector<CashEntry> crowded;
    for (int i = 0; i < 3000; ++i) {
        CashEntry e;
        // 28 days a month are valid in each month, and 336 entries fill a year. Entry 337, for
        // example, gets day 2, month 1 and year 1991. All 3000 dates differ, which makes 3000
        // periods by day and 108 by month.
        e.setDate(Date(static_cast<uint8_t>(1 + i % 28), static_cast<int16_t>(1 + (i / 28) % 12),
                       static_cast<int16_t>(1990 + i / 336)));
        // The factor runs from -3 to 3, so the amounts go from -3703.5 to 3703.5, with zeros among
        // them.
        e.setAmount((i % 7 - 3) * 1234.5);
        crowded.push_back(e);
    }
    struct Case {
        const char* what;
        std::vector<CashEntry> entries;
        int16_t days;
    };
    // Each case strains the layout in another way: no range at all, one period, nothing above
    // zero, a range of a cent, very long figures, and a great many periods.
    const Case cases[] = {
        {"empty", {}, 30},
        {"one entry", {cashEntry("5.12.2003", 12.5, "One")}, 30},
        {"negative only",
         {cashEntry("5.12.2003", -12.5, ""), cashEntry("9.1.2004", -99999, "")},
         30},
        {"cents", {cashEntry("5.12.2003", -0.01, "")}, 1},
        {"millions",
         {cashEntry("5.12.2003", 9999999.99, ""), cashEntry("6.12.2003", -9999999.99, "")},
         7},
        {"crowded days", crowded, 1},
        {"crowded months", crowded, 30},
    };
    for (const Case& c : cases) {
        const auto flows = PeriodFlows::compute(pointers(c.entries), c.days);
        const Chart::Picture p =
            Chart::periods(flows, c.days, Chart::Words{"Cashbook - balance"}, kWidth, kHeight);
        expectTidy(p, c.what);
        // With no entries there are no figures to span a range, yet the scale must still have some
        // height.
        EXPECT_LT(p.low, p.high) << c.what;
        // Bars never shrink to nothing among many periods: one pixel at least, inside the plot.
        for (const Chart::Box& b : p.boxes) EXPECT_GE(b.width, 1) << c.what;
    }
    // A single period has its balance drawn as a mark, as there is no line.
    const std::vector<CashEntry> one{cashEntry("5.12.2003", 12.5, "")};
    const auto p = Chart::periods(PeriodFlows::compute(pointers(one), 30), 30, {}, kWidth, kHeight);
    // The mark has to cover the row of the balance: its top is at or above that row, and its
    // exclusive lower edge is below it.
    EXPECT_TRUE(std::any_of(p.boxes.begin(), p.boxes.end(), [&p](const Chart::Box& b) {
        return b.ink == Chart::blue && b.y <= p.yOf(12.5) && b.y + b.height > p.yOf(12.5);
    }));
}

TEST(Chart, CodeBarsShowEachCodesTotalOverThePeriods) {
    CodeNames names;
    names.set(3, "Groceries", CodeNames::Kind::Expense);
    names.set(9, "Salary", CodeNames::Kind::Income);
    // Code 3 has -30 in December and -50 in January, which must come out as one bar of -80. Code
    // 200 is given no name, so only its number can stand under its bar.
    const std::vector<CashEntry> cash{
        cashEntry("2.12.2003", -30, "", 3), cashEntry("5.1.2004", -50, "", 3),
        cashEntry("6.12.2003", 1500, "", 9), cashEntry("7.12.2003", -5, "", 200)};
    std::vector<const CashEntry*> list;
    for (const CashEntry& e : cash) list.push_back(&e);
    // The summary takes one list for each sheet, and here there is a single one.
    const std::vector<std::vector<const CashEntry*>> sheets{list};
    const auto summary = CodeSummary::compute(sheets, CodeSummary::Period::Month);
    const Chart::Picture p = Chart::codes(summary, names, 437, {"Codes"}, kWidth, kHeight);
    expectTidy(p, "codes");
    std::vector<Chart::Box> bars;
    for (const Chart::Box& b : p.boxes) {
        // Boxes above the plot are the legend; the rest are one bar for each code, in rising order
        // of code.
        if (b.y >= p.plotTop) bars.push_back(b);
    }
    ASSERT_EQ(bars.size(), 3u);
    const int zero = p.yOf(0);
    EXPECT_EQ(bars[0].ink, Chart::red);
    EXPECT_EQ(bars[0].y + bars[0].height, p.yOf(-80));  // code 3 over both months
    EXPECT_EQ(bars[1].ink, Chart::green);
    EXPECT_EQ(bars[1].y, p.yOf(1500));
    EXPECT_EQ(bars[1].y + bars[1].height, zero);
    EXPECT_EQ(bars[2].y + bars[2].height, p.yOf(-5));
    std::vector<std::string> below;
    for (const Chart::Text& t : p.texts) {
        if (t.y > p.plotBottom) below.push_back(t.text);
    }
    // A named code gives two texts, its number and then its name.
    EXPECT_EQ(below, (std::vector<std::string>{"3", "Groceries", "9", "Salary", "200"}));

    // A summary without any blocks must still give a tidy picture.
    const Chart::Picture none =
        Chart::codes(CodeSummary::Result{}, names, 437, {"Codes"}, kWidth, kHeight);
    expectTidy(none, "no codes");
}

// The chart, the balance history and the summary take their totals from the same periods.
TEST(Chart, FlowsAreTheBalanceHistorysPeriodsAndTheSummarysMonths) {
    // The seed is fixed and the standard defines the sequence of this generator, so each run tests
    // the same entries.
    std::mt19937 random(11);
    std::vector<CashEntry> cash;
    int day = 1, month = 1, year = 2001;
    for (int i = 0; i < 800; ++i) {
        // The day moves on about once in three turns, so many days hold several entries, and the
        // dates never go back.
        if (random() % 3 == 0) ++day;
        if (day > 28) day = 1, ++month;
        if (month > 12) month = 1, ++year;
        CashEntry e;
        e.setDate(Date(static_cast<uint8_t>(day), static_cast<int16_t>(month),
                       static_cast<int16_t>(year)));
        // The random value is unsigned, so it is made an int before 120000 is taken off; otherwise
        // small values would wrap to huge ones. The amounts run from -1200.00 to 799.99.
        e.setAmount(static_cast<double>(static_cast<int>(random() % 200000) - 120000) / 100.0);
        e.setCode(static_cast<uint8_t>(random() % 5));
        cash.push_back(e);
    }
    const auto list = pointers(cash);
    for (int16_t days : {int16_t(1), int16_t(7), int16_t(30), int16_t(365)}) {
        SCOPED_TRACE(days);
        const auto flows = PeriodFlows::compute(list, days);
        const auto rows = BalanceHistory::rows(PeriodTotal::periodTotals(list, days));
        // Both lists are read by the same index below, so unequal lengths must stop the test here.
        ASSERT_EQ(flows.size(), rows.size());
        double balance = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_TRUE(flows[i].date == rows[i].date);
            EXPECT_DOUBLE_EQ(flows[i].total, rows[i].total);
            // Income and expense are summed apart and round differently from the joint total, so a
            // small tolerance is needed here, while the totals themselves must agree almost to the
            // last bit.
            EXPECT_NEAR(flows[i].income + flows[i].expense, flows[i].total, 1e-6);
            EXPECT_GE(flows[i].income, 0);
            EXPECT_LE(flows[i].expense, 0);
            // The balance is built up again from the history's totals, so it checks the running
            // sum apart from the code that made it.
            balance += rows[i].total;
            EXPECT_DOUBLE_EQ(flows[i].balance, balance);
        }
    }
    std::vector<const CashEntry*> codes;
    for (const CashEntry& e : cash) codes.push_back(&e);
    const std::vector<std::vector<const CashEntry*>> sheets{codes};
    const auto summary = CodeSummary::compute(sheets, CodeSummary::Period::Month);
    // Periods of 30 days are calendar months, which is why they can be matched one to one with the
    // summary's monthly blocks.
    const auto flows = PeriodFlows::compute(list, 30);
    ASSERT_EQ(summary.blocks.size(), flows.size());
    for (size_t i = 0; i < flows.size(); ++i) {
        EXPECT_NEAR(summary.blocks[i].sum.total, flows[i].total, 1e-6);
        EXPECT_NEAR(summary.blocks[i].sum.income, flows[i].income, 1e-6);
        EXPECT_NEAR(summary.blocks[i].sum.expense, flows[i].expense, 1e-6);
    }
}

TEST(Chart, TicksAreRoundAndCoverTheRange) {
    struct Case {
        double low, high;
        int most;
    };
    // The cases take in ranges that end at zero, a range of no width, and one lying almost wholly
    // below zero with only three steps asked for.
    const Case cases[] = {{0, 1, 5},     {-5, 0, 5}, {-900, 1200, 8}, {0, 9999999.99, 7},
                          {-0.01, 0, 7}, {3, 3, 5},  {-123456, 7, 3}};
    for (const Case& c : cases) {
        const int most = c.most;
        const Chart::Ticks t = Chart::ticks(c.low, c.high, most);
        // Zero must be covered even where the range leaves it out: for 3 to 3 the ticks start at 0
        // or below and end at 3 or above.
        EXPECT_LE(t.first, std::min(c.low, 0.0));
        EXPECT_GE(t.last, std::max(c.high, 0.0));
        EXPECT_LT(t.first, t.last);
        // The quotient is the number of steps between the ticks. One more than asked for is
        // allowed, so up to 6 for a most of 5, and the small rest absorbs rounding.
        EXPECT_LE((t.last - t.first) / t.step, most + 1.0001) << c.low << ".." << c.high;
    }
    EXPECT_EQ(Chart::figure(2500, 500), "2500");
    // The second argument is the step of the scale, and the unit depends on it too: 2500 is
    // written in full at a step of 500 but in thousands at a step of 2500.
    EXPECT_EQ(Chart::figure(-2500, 2500), "-2.5k");
    EXPECT_EQ(Chart::figure(4000000, 2000000), "4M");
    EXPECT_EQ(Chart::figure(0.05, 0.05), "0.05");
    // Negative zero must not show a sign, and a tiny remainder far below the step is written as
    // plain zero.
    EXPECT_EQ(Chart::figure(-0.0, 1000), "0");
    EXPECT_EQ(Chart::figure(1e-9, 0.01), "0");
}

}  // namespace
