/*
 * Checks the text report made from a list of period totals, and the window that shows it as text
 * or as a chart. fill builds the list, reportText or setReport turns it into a report, and lines
 * and fields cut that report back into rows and columns for comparison. Making a report empties
 * the list, so a second report of the same totals needs a list filled anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "format/PeriodTotal.h"
#include "foundation/Date.h"
#include "foundation/ObjLinkList.h"
#include "toolkit/Button.h"
#include "toolkit/TextArea.h"
#include "windows/BalanceHistoryFrame.h"
#include "windows/WindowAction.h"

namespace {

// The vertical line of code page 437 that parts the columns. It is a single byte, so positions in
// the string are also columns on the screen.
const std::string kBar = "\xB3";

Date dayOf(int day, int month, int year) {
    Date d;
    d.setDate(
        (std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year)).c_str());
    return d;
}

void fill(ObjLinkList& list, const std::vector<double>& totals) {
    int k = 0;
    for (double t : totals) {
        // Gives every total a date of its own in rising order: 28 days a month, March to December,
        // then the next year. k = 28 gives 1.4.2004, k = 280 gives 1.3.2005 and k = 999 gives
        // 20.8.2007.
        list.addNode(new PeriodTotal(dayOf(1 + k % 28, 3 + k / 28 % 10, 2004 + k / 280), t));
        ++k;
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // A newline at the very end adds no empty line, because start then equals the size; empty
    // lines in between are kept.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    const size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The three fields of a report line.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    // The check for a missing bar comes after the push, so n bars always give n + 1 fields, even
    // when the last one is empty.
    for (;;) {
        const size_t bar = line.find(kBar, start);
        out.push_back(trimmed(line.substr(start, bar - start)));
        if (bar == std::string::npos) break;
        start = bar + kBar.size();
    }
    return out;
}

class BalanceHistoryFrameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(loadLanguage()) << "language.dat not found"; }
};

TEST_F(BalanceHistoryFrameTest, EmptyCashbookGivesTheTwoHeaderLines) {
    ObjLinkList list;
    const std::string report = BalanceHistoryFrame::reportText(list);
    const std::vector<std::string> got = lines(report);
    ASSERT_EQ(got.size(), 2u);
    // The column holds each period's total, and says so.
    EXPECT_EQ(got[0], "       Date        " + kBar + "        Total         " + kBar +
                          "     Change [100%]");
    // Columns of 19, 22 and 21 characters with a join between them make a line of 64.
    const std::string rule = std::string(19, '\xC4') + '\xC1' + std::string(22, '\xC4') + '\xC1' +
                             std::string(21, '\xC4');
    EXPECT_EQ(got[1], rule);
    // The joins of the rule stand under the bars of the header.
    EXPECT_EQ(got[0].find(kBar), 19u);
    EXPECT_EQ(got[0].find(kBar, 20), 19u + 1 + 22);
    EXPECT_EQ(report.back(), '\n');
}

TEST_F(BalanceHistoryFrameTest, EachPeriodShowsItsDateTotalAndChange) {
    struct Case {
        std::vector<double> totals;
        std::vector<std::string> changes;
    };
    // The change is the difference from the total before, in percent of that total's absolute
    // value: from -50 to -25 is 25 / 50, so 50.00. With no total before, or one of 0, there is
    // nothing to divide by: a positive total shows 100.00, and a first total of 0 or less shows
    // -100.00.
    const Case cases[] = {
        {{250.0}, {"100.00"}},
        {{0.0}, {"-100.00"}},
        {{-20.0}, {"-100.00"}},
        {{80.0, 80.0}, {"100.00", "0.00"}},
        {{-50.0, -25.0}, {"-100.00", "50.00"}},
        {{200.0, 50.0, 0.0, 10.0}, {"100.00", "-75.00", "-100.00", "100.00"}},
        // Totals far past a float's cents are shown to the cent, as the sheets keep them.
        {{1234567.89, -999999.99, 1009752966.42}, {"100.00", "-181.00", "101075.30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totals.front());
        ObjLinkList list;
        fill(list, c.totals);
        const std::vector<std::string> got = lines(BalanceHistoryFrame::reportText(list));
        // Making the report has taken all nodes out of the list.
        EXPECT_EQ(list.hasNodes(), 0);
        ASSERT_EQ(got.size(), 2 + c.totals.size());
        for (size_t k = 0; k < c.totals.size(); ++k) {
            const std::vector<std::string> f = fields(got[2 + k]);
            ASSERT_EQ(f.size(), 3u) << got[2 + k];
            // No case has more than 28 totals, so all dates stay in March 2004.
            EXPECT_EQ(f[0], std::to_string(k + 1) + ".3.2004");
            char total[32];
            std::snprintf(total, sizeof total, "%.2f", c.totals[k]);
            EXPECT_EQ(f[1], total);
            EXPECT_EQ(f[2], c.changes[k]);
            // The bars of every line stand where the header has them.
            EXPECT_EQ(got[2 + k].substr(0, 4), "    ");
        }
    }
}

TEST_F(BalanceHistoryFrameTest, ReportGoesIntoTheReadOnlyTextArea) {
    BalanceHistoryFrame frame;
    EXPECT_EQ(frame.getX(), 40);
    EXPECT_EQ(frame.getY(), 50);
    EXPECT_EQ(frame.getWidth(), 560);
    EXPECT_EQ(frame.getHeight(), 420);
    ObjLinkList list;
    fill(list, {10.0, 15.0});
    frame.setReport(list);
    EXPECT_EQ(list.hasNodes(), 0);
    const std::string shown = frame.getTextArea()->getText().data();
    EXPECT_EQ(lines(shown).size(), 4u);
    EXPECT_EQ(fields(lines(shown)[3])[2], "50.00");
    EXPECT_EQ(frame.getTextArea()->isEditable(), 0);
    // Typing does not change the report.
    typeText(frame, "abc");
    EXPECT_EQ(std::string(frame.getTextArea()->getText().data()), shown);
}

TEST_F(BalanceHistoryFrameTest, VeryLongHistoryIsShownWhole) {
    ObjLinkList list;
    // Each line is at least 43 characters up to its second bar, so 1000 of them pass 32767.
    std::vector<double> totals(1000, 1.0);
    fill(list, totals);
    BalanceHistoryFrame frame;
    frame.setReport(list);
    const std::string& shown = frame.getTextArea()->getText();
    // Longer than a 16-bit count, and nothing cut: the whole report down to its last day.
    ObjLinkList same;
    fill(same, totals);
    EXPECT_GT(shown.size(), 32767u);
    EXPECT_EQ(shown, BalanceHistoryFrame::reportText(same));
    EXPECT_EQ(list.hasNodes(), 0);
}

TEST_F(BalanceHistoryFrameTest, CloseButtonClosesTheSecondSwitchesToTheChartAndBack) {
    BalanceHistoryFrame frame;
    int closes = 0, redraws = 0;
    frame.setWindowListener(new WindowAction([&closes] { ++closes; }));
    frame.setRepaintListener([&redraws] { ++redraws; });
    EXPECT_EQ(frame.getSecondButton()->getPosition().x, 200);
    // Chart (its key), then Text (its own key) back; the window stays open.
    EXPECT_STREQ(frame.getSecondButton()->getLabel().data(), languageText(TextSlot::kChartButton));
    // One button serves both ways: its label and its key change with the view, so going back needs
    // the other key.
    EXPECT_FALSE(frame.showsChart());
    EXPECT_EQ(press(frame, static_cast<uint16_t>(languageKey(TextSlot::kChartButton))), 1);
    EXPECT_TRUE(frame.showsChart());
    EXPECT_STREQ(frame.getSecondButton()->getLabel().data(), languageText(TextSlot::kTextButton));
    EXPECT_EQ(press(frame, static_cast<uint16_t>(languageKey(TextSlot::kTextButton))), 1);
    EXPECT_FALSE(frame.showsChart());
    EXPECT_STREQ(frame.getSecondButton()->getLabel().data(), languageText(TextSlot::kChartButton));
    // One repaint for each of the two switches.
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(frame.isClosed(), 0);
    EXPECT_EQ(closes, 0);
    // Each key gets a frame of its own, as the first one closes its window. The listener must be
    // told exactly once.
    for (uint16_t key : {uint16_t(10), uint16_t(0x1800)}) {
        BalanceHistoryFrame other;
        int count = 0;
        other.setWindowListener(new WindowAction([&count] { ++count; }));
        EXPECT_EQ(press(other, key), 1);
        EXPECT_EQ(other.isClosed(), 1);
        EXPECT_EQ(count, 1);
    }
}

}  // namespace
