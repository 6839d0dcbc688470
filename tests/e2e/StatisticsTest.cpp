// The statistics charts in scripted sessions: the window's chart of a fixed file held against
// a golden picture, its keys for the period, the sheet and the codes, its printed figures,
// and vellicor-tool chart's picture of the same file held against its golden picture.
//
// The golden pictures are tests/e2e/data/statistics.png (the screen) and
// tests/e2e/data/chart-tool.png (the tool). After an intended change of the chart's drawing,
// refresh them with
//   VELLICOR_UPDATE_GOLDEN=1 build/tests/e2e_tests --gtest_filter='Statistics.*'
// and look at the new pictures before committing them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Session.h"

namespace statistics_test {

const std::string kStatistics = "key 0x5D00\n";
const std::string kSummaryKey = "key 0x5C00\n";

// A cashbook of four months with named codes, made through the tool and the code table.
void makeFile(Session& s) {
    s.importCash("home.vcd",
                 "2003-11-28,9,1500,,Salary\n2003-12-01,3,,120.50,Market\n"
                 "2003-12-05,12,,450,Rent\n2003-12-28,9,1500,,Salary\n"
                 "2004-01-03,3,,80,Market\n2004-01-05,12,,450,Rent\n"
                 "2004-01-20,7,,2100,Holiday\n2004-02-02,3,,35.20,Market\n");
    const auto r = s.run(
        "key Ctrl+O\ntype home\nkey Enter\nkey 0x5800\n"
        "type 3\nkey Tab\ntype Groceries\nkey Enter\n"
        "type 9\nkey Tab\ntype Salary\nkey Alt+K\nkey Enter\n"
        "type 12\nkey Tab\ntype Rent\nkey Enter\nkey Esc\nkey Ctrl+S\nkey Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
}

void compareWithGolden(Session& s, const std::string& shot, const std::string& goldenName, int x0,
                       int y0, int x1, int y1) {
    const std::string golden = std::string(VELLICOR_E2E_DATA) + "/" + goldenName;
    if (std::getenv("VELLICOR_UPDATE_GOLDEN")) {
        std::filesystem::copy_file(s.path(shot), golden,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << golden;
    s.write("golden-" + goldenName, std::string(std::istreambuf_iterator<char>(in), {}));
    const Picture got = s.picture(shot), want = s.picture("golden-" + goldenName);
    ASSERT_TRUE(got.loaded() && want.loaded());
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.differences(want, x0, y0, x1, y1), 0) << goldenName;
}

TEST(Statistics, TheWindowsChartLooksAsItDidAndItsKeysChooseWhatItShows) {
    Session s;
    makeFile(s);
    auto r = s.run("key Ctrl+O\ntype home\nkey Enter\nkey F5\n" + kStatistics +
                   "screenshot month.png\nkey Alt+P\nkey F9\nscreenshot day.png\n" + kSummaryKey +
                   "screenshot codes.png\nkey Esc\nscreenshot closed.png\nkey Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    compareWithGolden(s, "month.png", "statistics.png", 0, 0, 640, 480);
    const Picture month = s.picture("month.png"), day = s.picture("day.png"),
                  codes = s.picture("codes.png");
    ASSERT_TRUE(month.loaded() && day.loaded() && codes.loaded());
    // The chart area changes with the period and again for the codes.
    EXPECT_GT(day.differences(month, 42, 70, 598, 430), 500);
    EXPECT_GT(codes.differences(day, 42, 70, 598, 430), 500);
    // The printed figures are the months' income, expense, total and balance.
    const std::string printed = s.read("printer.prn");
    EXPECT_NE(printed.find("Cashbook - balance by month"), std::string::npos) << printed;
    EXPECT_NE(printed.find("28.11.2003        1500.00         0.00      1500.00       1500.00"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("3.1.2004             0.00     -2630.00     -2630.00       -200.50"),
              std::string::npos)
        << printed;
}

TEST(Statistics, TheSummarysChartTakesItsPlaceAndGivesItBack) {
    Session s;
    makeFile(s);
    auto r = s.run("key Ctrl+O\ntype home\nkey Enter\n" + kSummaryKey +
                   "type 1.12.2003\nkey Enter\nscreenshot summary.png\nkey Alt+C\n"
                   "screenshot chart.png\nkey F11\nscreenshot month.png\nkey Esc\n"
                   "screenshot back.png\nkey Esc\nscreenshot closed.png\n" +
                   kStatistics + "screenshot statistics.png\nkey Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture summary = s.picture("summary.png"), chart = s.picture("chart.png"),
                  month = s.picture("month.png"), back = s.picture("back.png"),
                  closed = s.picture("closed.png"), statistics = s.picture("statistics.png");
    ASSERT_TRUE(summary.loaded() && chart.loaded() && month.loaded() && back.loaded() &&
                closed.loaded() && statistics.loaded());
    // The chart of the codes replaces the summary and takes the keys (F11: by month);
    // closed, the summary is back as it was, with its dates.
    EXPECT_GT(chart.differences(summary, 42, 70, 598, 430), 1000);
    EXPECT_GT(month.differences(chart, 42, 70, 598, 430), 500);
    // (The summary's lines, fields, title and buttons; the pane's scroll bars are drawn anew.)
    EXPECT_EQ(back.differences(summary, 0, 0, 640, 428), 0);
    EXPECT_EQ(back.differences(summary, 0, 440, 640, 480), 0);
    EXPECT_GT(closed.differences(summary, 42, 70, 598, 430), 1000);
    // Statistics from the menu shows the balance history by month, the chart F11 showed.
    EXPECT_EQ(statistics.differences(month, 42, 70, 598, 430), 0);
}

TEST(Statistics, TheToolDrawsTheSameChartAsAPictureAndAnSvg) {
    Session s;
    makeFile(s);
    auto r = s.runProgram({Session::tool(), "chart", "home.vcd", "-o", "chart.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    compareWithGolden(s, "chart.png", "chart-tool.png", 0, 0, 544, 360);
    // The tool's chart is the window's: the same pixels where the window shows it (inside the
    // frame, from its client area's corner).
    r = s.run("key Ctrl+O\ntype home\nkey Enter\nkey F5\n" + kStatistics +
              "screenshot month.png\nkey Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture tool = s.picture("chart.png"), screen = s.picture("month.png");
    ASSERT_TRUE(tool.loaded() && screen.loaded());
    ASSERT_EQ(tool.width, 544);
    ASSERT_EQ(tool.height, 360);
    // The chart stands a few pixels inside the window at (40, 50), under its title bar.
    int fewest = tool.width * tool.height;
    for (int dy = 50; dy <= 80; ++dy) {
        for (int dx = 40; dx <= 52; ++dx) {
            int different = 0;
            for (int y = 0; y < tool.height && different < fewest; ++y) {
                for (int x = 0; x < tool.width; ++x) {
                    different += tool.at(x, y) != screen.at(x + dx, y + dy);
                }
            }
            fewest = std::min(fewest, different);
        }
    }
    EXPECT_EQ(fewest, 0);

    r = s.runProgram({Session::tool(), "chart", "home.vcd", "--by", "code", "-o", "codes.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = s.read("codes.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find(">Groceries</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">Cashbook - Summary</text>"), std::string::npos);
    // A data file is never drawn over.
    const std::string before = s.read("home.vcd");
    r = s.runProgram({Session::tool(), "chart", "home.vcd", "-o", "home.vcd"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(s.read("home.vcd"), before);
    r = s.runProgram(
        {Session::tool(), "chart", "home.vcd", "--by", "code", "--sheet", "bank", "-o", "x.png"});
    EXPECT_EQ(r.status, 2);
}

}  // namespace statistics_test
