// The menu commands that the other sessions reach by their keys, chosen here with the mouse on
// the menu bar: the pointer clicks the menu title, moves down to the item and clicks it. Each
// case runs twice, once by the mouse and once by the command's key; both ways must show the
// same screen, and keep what the command is for (the file saved, the report printed, the
// question asked, the window shown).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Session.h"

namespace mouse_menu_test {

using steps::cashRow;
using steps::fileName;
using steps::row;
using Rows = std::vector<std::string>;

// Menu titles on the English menu bar; the items of a menu are 18 pixels apart from y 40.
constexpr int kFile = 30, kSheets = 144, kReports = 215, kPersonal = 355;

std::string byMouse(int title, int index) {
    return steps::menuClick(title, title + 15, 40 + 18 * index);
}

const std::string kTwoEntries = "key F5\n" + cashRow("05.12.2003", "3", "100", "", "Wages") +
                                cashRow("01.12.2003", "", "", "20.5", "Bread");
const Rows kTwoEntriesSaved = {"2003-12-01,0,,20.5,Bread", "2003-12-05,3,100,,Wages"};
// Two months of two years in home.vcd.
const std::string kHomeCsv = "2003-11-02,,50,,Found\n2003-12-20,,,8,Tea\n2004-01-03,,,2,Bus\n";
const Rows kHomeRows = {"2003-11-02,0,50,,Found", "2003-12-20,0,,8,Tea", "2004-01-03,0,,2,Bus"};
const std::string kOpenHome = "key Ctrl+O\n" + fileName("home");

struct Case {
    const char* name;
    int title, index;   // where the mouse chooses the command
    std::string key;    // the same command by its key
    std::string setup;  // script before the command (the screen then is before.png)
    bool shows;         // the command changes the screen (its first screen is shown.png)
    std::string after;  // script after shown.png; alive.png is taken at the end
    bool ends;          // the program has ended by then
    std::function<void(Session&)> check;  // what the user keeps
};

TEST(MouseMenu, EachCommandByTheMouseDoesWhatItsKeyDoes) {
    const auto keepsEntries = [](const char* file, const char* sheet, const Rows& rows) {
        return [=](Session& s) { EXPECT_EQ(s.exportRows(file, sheet), rows); };
    };
    const auto closesBack = [](Session& s) {
        const Picture before = s.picture("before.png"), closed = s.picture("closed.png");
        ASSERT_TRUE(closed.loaded());
        EXPECT_EQ(closed.differences(before), 0) << "the screen before the command is not back";
    };
    const Case cases[] = {
        // The question comes first; No empties the sheets, which a save then shows.
        {"New", kFile, 0, "key Ctrl+N\n", kTwoEntries, true,
         "key Alt+N\nkey F12\n" + fileName("blank") + "key Ctrl+Q\n", true,
         [](Session& s) {
             ASSERT_EQ(s.runProgram({Session::tool(), "new", "empty.vcd"}).status, 0);
             EXPECT_EQ(s.read("blank.vcd"), s.read("empty.vcd"));
         }},
        {"Open", kFile, 1, "key Ctrl+O\n", "", true,
         fileName("home") + "key F12\n" + fileName("copy") + "key Ctrl+Q\n", true,
         keepsEntries("copy.vcd", "cash", kHomeRows)},
        // A named document is written in place, the old file kept; Exit then asks nothing.
        {"Save", kFile, 2, "key Ctrl+S\n",
         kOpenHome + "key F5\nkey Down\nkey Down\nkey Down\n" +
             cashRow("04.01.2004", "", "", "1", "Pen"),
         false, "key Ctrl+Q\n", true,
         [](Session& s) {
             Rows rows = kHomeRows;
             rows.push_back("2004-01-04,0,,1,Pen");
             EXPECT_EQ(s.exportRows("home.vcd", "cash"), rows);
             EXPECT_EQ(s.exportRows("home.vcd~", "cash"), kHomeRows);
         }},
        // A document without a name asks for one.
        {"Save, unnamed", kFile, 2, "key Ctrl+S\n", kTwoEntries, true,
         fileName("named") + "key Ctrl+Q\n", true,
         keepsEntries("named.vcd", "cash", kTwoEntriesSaved)},
        {"Print", kFile, 6, "key Ctrl+P\n", kTwoEntries, false, "", false,
         [](Session& s) {
             EXPECT_EQ(s.read("lp-args.txt"), "printer.prn\n");
             const std::string report = s.read("printer.prn");
             EXPECT_NE(report.find("Wages"), std::string::npos) << report;
             EXPECT_NE(report.find("Bread"), std::string::npos) << report;
         }},
        // Nothing changed: the program ends at once.
        {"Exit", kFile, 7, "key Ctrl+Q\n", kOpenHome + "key F5\n", false, "", true,
         [](Session& s) { EXPECT_FALSE(s.exists("shown.png")); }},
        // Changed entries: the question, and Yes saves under the name asked for.
        {"Exit, changed", kFile, 7, "key Ctrl+Q\n", kTwoEntries, true,
         "key Alt+Y\n" + fileName("kept"), true,
         keepsEntries("kept.vcd", "cash", kTwoEntriesSaved)},
        // The sheets: a typed entry lands in the sheet that was chosen.
        {"Bank account", kSheets, 1, "key F6\n", "", true,
         row({"12", "05.12.2003", "Rent", "450", ""}, "key Tab\n") + "key F12\n" +
             fileName("bank") + "key Ctrl+Q\n",
         true, keepsEntries("bank.vcd", "bank", {"2003-12-05,12,Rent,450,"})},
        {"Due dates", kSheets, 2, "key F7\n", "", true,
         row({"10.5.2003", "2.5.2003", "-45.5", "Phone"}) + "key F12\n" + fileName("due") +
             "key Ctrl+Q\n",
         true, keepsEntries("due.vcd", "due", {"2003-05-10,2003-05-02,-45.5,Phone"})},
        {"Credit card", kSheets, 3, "key F8\n", "", true,
         row({"04.01.2004", "7", "", "19.99", "Book"}) + "key F12\n" + fileName("card") +
             "key Ctrl+Q\n",
         true, keepsEntries("card.vcd", "card", {"2004-01-04,7,,19.99,Book"})},
        // The histories and the form close again to the screen they were opened from.
        {"Balance by month", kReports, 3, "key F11\n", kOpenHome + "key F5\n", true,
         "key Enter\nscreenshot closed.png\n", false, closesBack},
        {"Balance by year", kReports, 4, "key Ctrl+Y\n", kOpenHome + "key F5\n", true,
         "key Enter\nscreenshot closed.png\n", false, closesBack},
        {"Personal form", kPersonal, 2, "key Ctrl+E\n", "key F5\n", true,
         "key Esc\nscreenshot closed.png\n", false,
         [&closesBack](Session& s) {
             closesBack(s);
             EXPECT_FALSE(s.exists("Vellic.cfg"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture shown[2];
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(way == 0 ? "by the mouse" : "by the key");
            Session s;
            s.importCash("home.vcd", kHomeCsv);
            // The stand-in spooler records what it was given.
            s.write("lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > lp-args.txt\n");
            s.makeExecutable("lp");
            const std::string command = way == 0 ? byMouse(c.title, c.index) : c.key;
            const auto r = s.run(c.setup + "screenshot before.png\n" + command +
                                 "screenshot shown.png\n" + c.after + "screenshot alive.png\n");
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(s.exists("alive.png"), !c.ends);
            const Picture before = s.picture("before.png");
            ASSERT_TRUE(before.loaded());
            shown[way] = s.picture("shown.png");
            if (shown[way].loaded()) {
                EXPECT_EQ(shown[way].differences(before) > 0, c.shows);
            } else {
                // Only Exit without changes ends before anything is shown.
                EXPECT_FALSE(c.shows);
            }
            c.check(s);
        }
        EXPECT_EQ(shown[0].loaded(), shown[1].loaded());
        if (shown[0].loaded() && shown[1].loaded()) {
            EXPECT_EQ(shown[0].differences(shown[1]), 0) << "the mouse and the key show apart";
        }
    }
}

}  // namespace mouse_menu_test
