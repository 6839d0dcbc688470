// The edit menu in scripted sessions: cut, copy, paste and delete on the cashbook, through the
// menu keys and through the mouse, what a later save keeps of them, and that a removed entry
// is a change the exit question asks about.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Session.h"

namespace edit_test {

using steps::fileName;
using Rows = std::vector<std::string>;

const std::string kThree = "2003-12-01,,100,,A\n2003-12-02,,,30,B\n2003-12-09,,50,,C\n";
const std::string kRowA = "2003-12-01,0,100,,A";
const std::string kRowB = "2003-12-02,0,,30,B";
const std::string kRowC = "2003-12-09,0,50,,C";

// The edit menu's title and its items, for the mouse (below Undo and Redo).
const std::string kMouseCut = steps::menuClick(85, 100, 76);
const std::string kMouseCopy = steps::menuClick(85, 100, 94);
const std::string kMousePaste = steps::menuClick(85, 100, 112);
const std::string kMouseDelete = steps::menuClick(85, 100, 130);

// Opens home.vcd and shows the cashbook; the cursor stands on the empty row after the last
// entry, so "key Up N" reaches entry 3 - N.
const std::string kOpenHome = "key Ctrl+O\n" + fileName("home") + "key F5\n";

TEST(Edit, CommandsChangeWhatTheNextSaveKeeps) {
    struct Case {
        const char* name;
        std::string script;  // after the cashbook is shown
        Rows saved;
    };
    const Case cases[] = {
        {"delete by key", "key Up 2\nkey Ctrl+D\n", {kRowA, kRowC}},
        {"delete by mouse", "key Up 3\n" + kMouseDelete, {kRowB, kRowC}},
        // A paste is always one more entry, sorted in by its date like a booked row, wherever
        // the cursor stands: on the empty row or on another entry, which it never replaces.
        {"cut and paste by key",
         "key Up 3\nkey Ctrl+X\nkey Down 2\nkey Ctrl+V\n",
         {kRowA, kRowB, kRowC}},
        {"cut and paste by mouse",
         "key Up 1\n" + kMouseCut + "key Up 2\n" + kMousePaste,
         {kRowA, kRowB, kRowC}},
        // The clipboard keeps its entry: it can be pasted twice, and copying removes nothing.
        {"copy and paste twice by key",
         "key Up 2\nkey Ctrl+C\nkey Down 2\nkey Ctrl+V\n"
         "key Down\nkey Ctrl+V\n",
         {kRowA, kRowB, kRowB, kRowB, kRowC}},
        {"copy and paste by mouse",
         "key Up 3\n" + kMouseCopy + "key Down 3\n" + kMousePaste,
         {kRowA, kRowA, kRowB, kRowC}},
        // Pasted over the first entry, typing on afterwards makes a new entry of its own.
        {"paste over an entry, then type",
         "key Up 2\nkey Ctrl+C\nkey Up\nkey Ctrl+V\n" +
             steps::cashRow("10.12.2003", "", "5", "", "D"),
         {kRowA, kRowB, kRowB, kRowC, "2003-12-10,0,5,,D"}},
        // On the empty row there is nothing to remove.
        {"delete on the empty row", "key Ctrl+D\n", {kRowA, kRowB, kRowC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.importCash("home.vcd", kThree);
        const auto r = s.run(kOpenHome + c.script + "key Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(s.exportRows("home.vcd", "cash"), c.saved);
    }
}

TEST(Edit, RemovedEntryIsAChangeTheExitQuestionAsksAbout) {
    struct Case {
        const char* name;
        std::string command;
    };
    const Case cases[] = {
        {"delete", "key Ctrl+D\n"},
        {"cut", "key Ctrl+X\n"},
        {"delete by mouse", kMouseDelete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.importCash("home.vcd", kThree);
        const std::string before = s.read("home.vcd");
        // No answer yet: the question holds the program, and the file is untouched.
        auto r = s.run(kOpenHome + "key Up\n" + c.command + "key Ctrl+Q\nscreenshot asked.png\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(s.exists("asked.png"));
        EXPECT_EQ(s.read("home.vcd"), before);
        // Yes saves under the opened name and ends the program.
        r = s.run(kOpenHome + "key Up\n" + c.command +
                  "key Ctrl+Q\nkey Alt+Y\nscreenshot still-running.png\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(s.exists("still-running.png"));
        EXPECT_EQ(s.exportRows("home.vcd", "cash"), (Rows{kRowA, kRowB}));
    }
}

TEST(Edit, CommandsWithoutSheetOrClipboardOnlyReport) {
    struct Case {
        const char* name;
        std::string script;
        const char* line;
    };
    const char* const noSheet = "Vellicor::processMenu(): call to a NULL function\n";
    const Case cases[] = {
        {"cut on the start screen", "key Ctrl+X\n", noSheet},
        {"copy on the start screen", "key Ctrl+C\n", noSheet},
        {"paste on the start screen", "key Ctrl+V\n", noSheet},
        {"delete on the start screen", "key Ctrl+D\n", noSheet},
        // The bank account window is not the current sheet.
        {"delete in the bank account window", "key F6\nkey Ctrl+D\n", noSheet},
        {"paste by mouse in the bank account window", "key F6\n" + kMousePaste, noSheet},
        {"paste with an empty clipboard", "key F5\nkey Ctrl+V\n",
         "Vellicor::processMenu(): Nothing to past!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        // Nothing changed, so Exit ends the program without a question.
        const auto r = s.run(c.script + "key Ctrl+Q\nscreenshot still-running.png\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(s.logHas(c.line)) << s.read("errors.log");
        EXPECT_FALSE(s.exists("still-running.png"));
    }
}

TEST(Edit, CutEntryLeavesTheScreenAndPasteBringsItBack) {
    Session s;
    s.importCash("home.vcd", kThree);
    const auto r = s.run(kOpenHome + "screenshot three.png\nkey Up\nkey Ctrl+X\n" +
                         "screenshot two.png\nkey Ctrl+V\nscreenshot back.png\n");
    EXPECT_EQ(r.status, 0);
    const Picture three = s.picture("three.png"), two = s.picture("two.png"),
                  back = s.picture("back.png");
    ASSERT_TRUE(three.loaded() && two.loaded() && back.loaded());
    // Grid row 2 (entry C) is emptied by the cut and shows C again after the paste.
    // The comparison leaves out the date column, where the cursor stands after the paste.
    constexpr int kRow2Top = 97, kRow2Bottom = 114, kCodeColumn = 88;
    EXPECT_GT(three.differences(two, kCodeColumn, kRow2Top, 640, kRow2Bottom), 50);
    EXPECT_EQ(three.differences(back, kCodeColumn, kRow2Top, 640, kRow2Bottom), 0);
    // The rows above are untouched.
    EXPECT_EQ(three.differences(two, 0, 60, 640, kRow2Top - 2), 0);
}

// A script line of more keys than the keyboard buffer holds (256) reaches the program whole:
// every one of 300 pastes books an entry.
TEST(Edit, EveryKeyOfALongScriptLineIsTaken) {
    Session s;
    s.importCash("home.vcd", kThree);
    const auto r = s.run(kOpenHome + "key Up\nkey Ctrl+C\nkey Ctrl+V 300\nkey Ctrl+S\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const Rows rows = s.exportRows("home.vcd", "cash");
    ASSERT_EQ(rows.size(), 303u);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), kRowC), 301);
}

}  // namespace edit_test
