// The windows the menus open, in scripted sessions: balance histories, the file browser, the
// command shell, personal information, help, restart, About and the notices.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Session.h"

namespace windows_test {

using steps::fileName;
using steps::menuClick;

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0xAAAAAA;
constexpr uint32_t kNavy = 0x0000AA;

// Menu titles on the English menu bar, for the mouse; items are 18 pixels apart from y 40.
constexpr int kEditTitle = 85, kReportsTitle = 215, kToolsTitle = 285, kPersonalTitle = 355,
              kHelpTitle = 425;
int itemY(int index) {
    return 40 + 18 * index;
}
std::string menuItem(int title, int index) {
    return menuClick(title, title + 15, itemY(index));
}

// Bands of rows in the rectangle that hold a pixel of `colour`: the text lines shown there.
int textLines(const Picture& p, uint32_t colour, int x0, int y0, int x1, int y1) {
    int lines = 0;
    bool inLine = false;
    for (int y = y0; y < y1; ++y) {
        const bool inked = p.count(colour, x0, y, x1, y + 1) > 0;
        if (inked && !inLine) ++lines;
        inLine = inked;
    }
    return lines;
}

// The commented example that Data and settings offers before there is a settings file.
std::string settingsExample() {
    std::ifstream in(std::string(VELLICOR_DATA) + "/Vellic.cfg.example", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The example as the personal form's OK writes it with only the first name typed.
std::string exampleWithFirstName(const std::string& name) {
    std::string text = settingsExample();
    text.replace(text.find("\tFirst Name = ;"), 15, "\tFirst Name = " + name + ";");
    text.insert(text.find('}', text.find("Phone Number")), "\tE-mail = ;\n");
    return text;
}

const std::string kOpenHome = "key Ctrl+O\n" + fileName("home");
// Monday 1 December 2003 and the day after, then a week later.
const std::string kCash = "2003-12-01,,100,,A\n2003-12-02,,,30,B\n2003-12-09,,50,,C\n";

// The text area of the balance history view.
constexpr int kReportX0 = 46, kReportY0 = 72, kReportX1 = 578, kReportY1 = 424;

TEST(Windows, BalanceHistoriesShowOneLinePerPeriod) {
    struct Case {
        const char* name;
        std::string command;
        int periods;
    };
    const Case cases[] = {
        {"by day", "key F9\n", 3},
        {"by week", "key F10\n", 2},
        {"by month", "key F11\n", 1},
        {"by year", "key Ctrl+Y\n", 1},
        {"by day, mouse", menuItem(kReportsTitle, 1), 3},
        {"by week, mouse", menuItem(kReportsTitle, 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.importCash("home.vcd", kCash);
        const auto r = s.run(kOpenHome + c.command + "screenshot report.png\n");
        EXPECT_EQ(r.status, 0);
        const Picture p = s.picture("report.png");
        ASSERT_TRUE(p.loaded());
        // The header, its rule and one line per period.
        EXPECT_EQ(textLines(p, kBlack, kReportX0, kReportY0, kReportX1, kReportY1), 2 + c.periods);
    }
}

TEST(Windows, BalanceHistoryFiguresFollowTheCashbookAndOkCloses) {
    // Two cashbooks that differ in the second day's expense: the day report differs in the
    // balance and change of the second line and the change of the third only.
    Session a, b;
    a.importCash("home.vcd", kCash);
    b.importCash("home.vcd", "2003-12-01,,100,,A\n2003-12-02,,,31,B\n2003-12-09,,50,,C\n");
    const std::string script = kOpenHome + "key F9\nscreenshot report.png\n";
    ASSERT_EQ(a.run(kOpenHome + "screenshot opened.png\nkey F9\nscreenshot report.png\n" +
                    "key Alt+C\nscreenshot chart.png\nkey Alt+T\nscreenshot second.png\n"
                    "key Enter\nscreenshot closed.png\n")
                  .status,
              0);
    ASSERT_EQ(b.run(script).status, 0);
    const Picture pa = a.picture("report.png"), pb = b.picture("report.png");
    ASSERT_TRUE(pa.loaded() && pb.loaded());
    constexpr int kLine2 = 107, kLine3 = 117, kBalanceX = 260, kChangeX = 440;
    EXPECT_EQ(pa.differences(pb, kReportX0, kReportY0, kReportX1, kLine2), 0);
    EXPECT_EQ(pa.differences(pb, kReportX0, kLine2, kBalanceX, kLine3 + 10), 0);  // dates
    EXPECT_GT(pa.differences(pb, kBalanceX, kLine2, kChangeX, kLine3), 0);
    EXPECT_GT(pa.differences(pb, kChangeX, kLine2, kReportX1, kLine3), 0);
    EXPECT_EQ(pa.differences(pb, kBalanceX, kLine3, kChangeX, kLine3 + 10), 0);
    EXPECT_GT(pa.differences(pb, kChangeX, kLine3, kReportX1, kLine3 + 10), 0);
    // The second button shows the chart in place of the text, and pressed again the text
    // as it was; OK (Enter) closes the window.
    const Picture second = a.picture("second.png"), closed = a.picture("closed.png"),
                  opened = a.picture("opened.png"), chart = a.picture("chart.png");
    ASSERT_TRUE(second.loaded() && closed.loaded() && opened.loaded() && chart.loaded());
    EXPECT_GT(chart.differences(pa, kReportX0, kReportY0, kReportX1, kReportY1), 1000);
    EXPECT_EQ(second.differences(pa, kReportX0, kReportY0, kReportX1, kReportY1), 0);
    EXPECT_EQ(closed.differences(opened), 0);
}

TEST(Windows, FileBrowserListsTheFolder) {
    struct Case {
        const char* name;
        std::string command;
    };
    const Case cases[] = {{"key", "key F3\n"}, {"mouse", menuItem(kToolsTitle, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        ASSERT_EQ(
            s.run(c.command + "screenshot before.png\nkey Esc\nscreenshot closed.png\n").status, 0);
        s.write("one.vcd", "x");
        s.write("two.txt", "x");
        s.write("three.dat", "x");
        ASSERT_EQ(s.run(c.command + "screenshot after.png\n").status, 0);
        const Picture before = s.picture("before.png"), after = s.picture("after.png"),
                      closed = s.picture("closed.png");
        ASSERT_TRUE(before.loaded() && after.loaded() && closed.loaded());
        // The first column of the list holds one name per line.
        const int was = textLines(before, kNavy, 14, 62, 130, 350);
        EXPECT_GT(was, 0);
        // Three new files and the two screenshots of the first run.
        EXPECT_EQ(textLines(after, kNavy, 14, 62, 130, 350), was + 5);
        // Escape closes it: the start screen is back.
        EXPECT_EQ(closed.count(kGrey, 100, 380, 540, 440), 0);
    }
}

// A stand-in shell that notes that it ran and whether it had the terminal.
const char* const kRecordingShell =
    "#!/bin/sh\nif [ -t 0 ]; then echo terminal; else echo none; fi > shell-ran.txt\nexit $CODE\n";

bool haveScript() {
    return access("/usr/bin/script", X_OK) == 0;
}

TEST(Windows, CommandShellRunsTheUsersShellInTheTerminalAndComesBack) {
    if (!haveScript()) GTEST_SKIP() << "script(1) is needed to give the program a terminal";
    struct Case {
        const char* name;
        const char* code;  // the shell's exit status
        bool reported;
    };
    const Case cases[] = {{"shell ends well", "0", false}, {"shell fails", "3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.write("myshell", kRecordingShell);
        s.makeExecutable("myshell");
        s.write("session.txt",
                "key F5\n" + steps::cashRow("01.01.2004", "", "5", "", "Tip") +
                    // About and its OK repaint the whole screen first, since typing leaves
                    // a dot on the line left of the cell it ended in.
                    "key Ctrl+A\nkey Enter\nscreenshot before.png\nkey F4\nscreenshot after.png\n");
        // script(1) runs its command with $SHELL, so the program's own SHELL is set inside.
        s.setEnv("SHELL", "/bin/sh");
        const auto r = s.runProgram({"/usr/bin/script", "-qec",
                                     "env SHELL=./myshell CODE=" + std::string(c.code) + " " +
                                         Session::program() + " --headless --script session.txt",
                                     "/dev/null"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(s.read("shell-ran.txt"), "terminal\n");
        EXPECT_NE(r.out.find("Type EXIT to return to Vellicor Accounting"), std::string::npos)
            << r.out;
        EXPECT_EQ(s.logHas("Vellicor: Error running command.com\n"), c.reported);
        // Back on the graphics screen with the cashbook as it was.
        const Picture before = s.picture("before.png"), after = s.picture("after.png");
        ASSERT_TRUE(before.loaded() && after.loaded());
        EXPECT_EQ(before.differences(after), 0);
    }
}

TEST(Windows, CommandShellWithoutTerminalReportsAndComesBack) {
    // Without a terminal on standard input there is nowhere to run a shell: nothing runs, a
    // notice tells the user, the failure is noted, and after OK the program goes on.
    Session s;
    s.write("myshell", kRecordingShell);
    s.makeExecutable("myshell");
    s.setEnv("SHELL", s.path("myshell"));
    const auto r = s.run("key F5\nscreenshot before.png\n" + menuItem(kToolsTitle, 2) +
                         "screenshot told.png\nkey Enter\nscreenshot after.png\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(s.exists("shell-ran.txt"));
    EXPECT_TRUE(s.logHas("No terminal to run the shell in"));
    const Picture before = s.picture("before.png"), told = s.picture("told.png"),
                  after = s.picture("after.png");
    ASSERT_TRUE(before.loaded() && told.loaded() && after.loaded());
    EXPECT_GT(before.differences(told), 1000);
    EXPECT_EQ(before.differences(after), 0);
}

TEST(Windows, PersonalInformationShowsAndWritesTheSettingsFile) {
    const std::string example = settingsExample();
    ASSERT_NE(example.find("Display {"), std::string::npos);
    struct Case {
        const char* name;
        const char* before;  // Vellic.cfg before, or null for none
        std::string script;
        std::string after;  // Vellic.cfg after, or "" for none
    };
    // Without a file the window shows the example, and what is typed follows it.
    const Case cases[] = {
        {"typed and OK", nullptr, "key F2\ntype Name: Jan\nkey Alt+O\n", example + "Name: Jan"},
        {"OK keeps the text", "Name: Eva\nEnglish\n", "key F2\nkey Alt+O\n",
         "Name: Eva\nEnglish\n"},
        {"Cancel writes nothing", nullptr, "key F2\ntype Name: Jan\nkey Alt+C\n", ""},
        {"Cancel keeps the file", "Name: Eva\n", "key F2\ntype x\nkey Alt+C\n", "Name: Eva\n"},
        {"through the mouse", nullptr, menuItem(kPersonalTitle, 1) + "type Ola\nclick 374 455\n",
         example + "Ola"},
        // Control keys are not text: only the tab goes into the file.
        {"control keys", nullptr,
         "key F2\ntype Name:\nkey Ctrl+A\nkey Ctrl+E\nkey Tab\ntype Jan\nkey Alt+O\n",
         example + "Name:\tJan"},
        {"Esc cancels", "Name: Eva\n", "key F2\ntype x\nkey Esc\n", "Name: Eva\n"},
        // The form's OK keeps what is typed into it, its Escape nothing.
        {"form", nullptr, "key Ctrl+E\ntype Jan\nkey Alt+O\n", exampleWithFirstName("Jan")},
        {"form Esc", nullptr, "key Ctrl+E\ntype Jan\nkey Esc\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        if (c.before) s.write("Vellic.cfg", c.before);
        const auto r = s.run("screenshot start.png\n" + c.script + "screenshot closed.png\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(s.exists("Vellic.cfg"), !c.after.empty());
        if (!c.after.empty()) {
            EXPECT_EQ(s.read("Vellic.cfg"), c.after);
        }
        // The window is gone.
        const Picture closed = s.picture("closed.png");
        ASSERT_TRUE(closed.loaded());
        EXPECT_EQ(closed.count(kGrey, 40, 440, 600, 470), 0);
        EXPECT_EQ(closed.differences(s.picture("start.png")), 0);
    }
}

TEST(Windows, PersonalInformationShowsTheFileText) {
    Session withText, without, withExample;
    withText.write("Vellic.cfg", "Name: Jan Novak\nStreet 1\nEnglish");
    withExample.write("Vellic.cfg", settingsExample());
    ASSERT_EQ(withText.run("key F2\nscreenshot shown.png\n").status, 0);
    ASSERT_EQ(without.run("key F2\nscreenshot shown.png\n").status, 0);
    ASSERT_EQ(withExample.run("key F2\nscreenshot shown.png\n").status, 0);
    const Picture a = withText.picture("shown.png"), b = without.picture("shown.png"),
                  e = withExample.picture("shown.png");
    ASSERT_TRUE(a.loaded() && b.loaded() && e.loaded());
    EXPECT_EQ(textLines(a, kBlack, 50, 72, 570, 420), 3);
    // Without a file: the example's text, as if it were the file.
    EXPECT_GT(textLines(b, kBlack, 50, 72, 570, 420), 20);
    EXPECT_EQ(b.differences(e), 0);
}

TEST(Windows, FormFieldsShowWhatOkKeptWhenOpenedAgain) {
    Session s;
    const auto r = s.run(
        "key Ctrl+E\nscreenshot first.png\ntype Jan\nkey Tab\ntype Novak\n"
        "screenshot typed.png\nkey Esc\nkey Ctrl+E\nscreenshot cancelled.png\ntype Jan\nkey Tab\n"
        "type Novak\nkey Alt+O\nkey Ctrl+E\nscreenshot again.png\n");
    EXPECT_EQ(r.status, 0);
    const Picture first = s.picture("first.png"), typed = s.picture("typed.png"),
                  cancelled = s.picture("cancelled.png"), again = s.picture("again.png");
    ASSERT_TRUE(first.loaded() && typed.loaded() && cancelled.loaded() && again.loaded());
    EXPECT_GT(first.differences(typed), 0);
    // Escape kept nothing; OK kept both names (the second as typed, left of its cursor).
    EXPECT_EQ(first.differences(cancelled), 0);
    EXPECT_GT(first.differences(again), 0);
    EXPECT_EQ(typed.differences(again, 270, 158, 328, 182), 0);
}

TEST(Windows, CzechChosenInPersonalInformationIsLoadedByRestart) {
    Session s, czech, english;
    // The example's language word is replaced: "English" and its line break go.
    auto r = s.run(
        "key F2\nkey Backspace 8\ntype Cesky\nkey Alt+O\nscreenshot english.png\nkey Ctrl+R\n"
        "screenshot restarted.png\n");
    EXPECT_EQ(r.status, 0);
    std::string expected = settingsExample();
    expected.replace(expected.rfind("English\n"), 8, "Cesky");
    EXPECT_EQ(s.read("Vellic.cfg"), expected);
    czech.write("Vellic.cfg", "Cesky\n");
    // A restart shows the cashbook, the sheet shown first.
    ASSERT_EQ(czech.run("key F5\nscreenshot start.png\n").status, 0);
    ASSERT_EQ(english.run("screenshot start.png\n").status, 0);
    const Picture restarted = s.picture("restarted.png"), before = s.picture("english.png"),
                  cs = czech.picture("start.png"), en = english.picture("start.png");
    ASSERT_TRUE(restarted.loaded() && before.loaded() && cs.loaded() && en.loaded());
    // Until the restart the English texts stay; afterwards the screen is the Czech one.
    EXPECT_EQ(before.differences(en), 0);
    EXPECT_EQ(restarted.differences(cs), 0);
    EXPECT_GT(cs.differences(en, 0, 0, 640, 26), 500);
}

TEST(Windows, HelpViewerShowsTheManualAndClosesWithOkOrEscape) {
    struct Case {
        const char* name;
        std::string open, close;
    };
    const Case cases[] = {
        {"F1, Escape", "key F1\n", "key Esc\n"},
        {"F1, Alt+O", "key F1\n", "key Alt+O\n"},
        {"mouse, OK button", menuItem(kHelpTitle, 0), "click 326 455\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        // The manual of the current folder comes first.
        s.write("manual.en", "FIRST LINE\nSECOND LINE\nTHIRD LINE\n");
        const auto r = s.run("screenshot start.png\n" + c.open + "screenshot help.png\n" + c.close +
                             "screenshot closed.png\n");
        EXPECT_EQ(r.status, 0);
        const Picture start = s.picture("start.png"), help = s.picture("help.png"),
                      closed = s.picture("closed.png");
        ASSERT_TRUE(start.loaded() && help.loaded() && closed.loaded());
        EXPECT_EQ(textLines(help, kBlack, 20, 72, 600, 420), 3);
        EXPECT_EQ(start.differences(closed), 0);
    }
}

// Each manual, in its language, is shown down to its last line, however the view is moved to
// the end: by keys, by the wheel and by dragging the thumb to the bottom of its track. The
// manual with another last line (put in the current folder, which is looked in first) ends in
// another picture, so the last line is what stands in view.
TEST(Windows, HelpViewerReachesTheLastLineOfEveryManual) {
    const struct {
        const char* word;
        const char* manual;
    } languages[] = {{"English", "manual.en"}, {"Cesky", "manual.cs"}, {"Espanol", "manual.es"}};
    const std::vector<std::string> ends = {"keys", "wheel", "thumb"};
    const std::string script =
        "key F1\nscreenshot top.png\nkey PgDn 100\nkey Down 100\nscreenshot keys.png\nkey Esc\n"
        "key F1\nwheel 300 200 100\nwheel 300 200 100\nwheel 300 200 100\n"
        "screenshot wheel.png\nkey Esc\n"
        "key F1\npress 620 105\nmove 620 300\nmove 620 440\nrelease 620 440\n"
        "screenshot thumb.png\n";
    for (const auto& language : languages) {
        SCOPED_TRACE(language.manual);
        std::ifstream in(Session::dataDir() + "/" + language.manual, std::ios::binary);
        std::string manual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(manual.size(), 32767u);
        // The last line that holds text, and the same manual with another one there.
        const size_t lastEnd = manual.find_last_not_of('\n') + 1;
        const size_t lastStart = manual.rfind('\n', lastEnd - 1) + 1;
        std::string changed = manual;
        changed.replace(lastStart, lastEnd - lastStart, "ZZZZ ZZZZ ZZZZ");

        Session real, other;
        real.write("Vellic.cfg", std::string(language.word) + "\n");
        other.write("Vellic.cfg", std::string(language.word) + "\n");
        other.write(language.manual, changed);
        EXPECT_EQ(real.run(script).status, 0);
        EXPECT_EQ(other.run(script).status, 0);
        const Picture top = real.picture("top.png");
        ASSERT_TRUE(top.loaded());
        // The same start; at each end the text area (left of the scroll bar) differs.
        EXPECT_EQ(top.differences(other.picture("top.png")), 0);
        for (const std::string& end : ends) {
            SCOPED_TRACE(end);
            const Picture shown = real.picture(end + ".png"),
                          changedEnd = other.picture(end + ".png");
            ASSERT_TRUE(shown.loaded() && changedEnd.loaded());
            EXPECT_GT(shown.differences(top, 20, 70, 600, 420), 1000);
            EXPECT_GT(shown.differences(changedEnd, 20, 70, 600, 420), 20);
        }
    }
}

TEST(Windows, AboutBoxClosesWithItsButton) {
    struct Case {
        const char* name;
        std::string open, close;
    };
    const Case cases[] = {
        {"Ctrl+A, Enter", "key Ctrl+A\n", "key Enter\n"},
        {"Ctrl+A, Alt+O", "key Ctrl+A\n", "key Alt+O\n"},
        {"mouse, OK button", menuItem(kHelpTitle, 4), "click 305 319\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const auto r = s.run("screenshot start.png\n" + c.open + "screenshot about.png\n" +
                             c.close + "screenshot closed.png\n");
        EXPECT_EQ(r.status, 0);
        const Picture start = s.picture("start.png"), about = s.picture("about.png"),
                      closed = s.picture("closed.png");
        ASSERT_TRUE(start.loaded() && about.loaded() && closed.loaded());
        // The banner, the version and two more lines above the button.
        EXPECT_EQ(textLines(about, kBlack, 90, 125, 550, 300), 4);
        EXPECT_EQ(start.differences(closed), 0);
    }
}

TEST(Windows, EveryNoticeItemShowsTheNoticeUntilOk) {
    struct Case {
        const char* name;
        std::string item;
        bool ownPlace;  // Undo keeps the place and size the box computes for its text
    };
    const Case cases[] = {
        {"undo", menuItem(kEditTitle, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const auto r = s.run("screenshot start.png\n" + c.item +
                             "screenshot notice.png\nkey Enter\nscreenshot enter.png\n"
                             "key Alt+O\nscreenshot closed.png\n");
        EXPECT_EQ(r.status, 0);
        const Picture start = s.picture("start.png"), notice = s.picture("notice.png"),
                      enter = s.picture("enter.png"), closed = s.picture("closed.png");
        ASSERT_TRUE(start.loaded() && notice.loaded() && enter.loaded() && closed.loaded());
        // The box at (100, 100), 450 x 170, reaches down to y 270; the box in its own place
        // is 150 high.
        EXPECT_GT(notice.count(kGrey, 110, 110, 540, 160), 10000);
        EXPECT_EQ(notice.count(kGrey, 110, 255, 540, 265) > 2000, !c.ownPlace);
        EXPECT_EQ(textLines(notice, kBlack, 110, 160, 540, 190), 1);
        // Enter closes it, as a desktop program's notice does (Alt+O afterwards finds none).
        EXPECT_EQ(enter.differences(start), 0);
        EXPECT_EQ(closed.differences(start), 0);
    }
}

TEST(Windows, SeparatorItemOfTheHelpMenuDoesNothing) {
    Session s;
    const auto r = s.run("screenshot start.png\n" + menuItem(kHelpTitle, 2) +
                         "screenshot after.png\nkey Ctrl+Q\nscreenshot still-running.png\n");
    EXPECT_EQ(r.status, 0);
    const Picture start = s.picture("start.png"), after = s.picture("after.png");
    ASSERT_TRUE(start.loaded() && after.loaded());
    EXPECT_EQ(start.differences(after), 0);
    EXPECT_FALSE(s.exists("still-running.png"));
}

TEST(Windows, RestartBuildsAFreshProgram) {
    struct Case {
        const char* name;
        std::string script;  // after the cashbook of home.vcd is shown
        bool restarted;
        int rowsKept;  // cash rows in home.vcd afterwards
    };
    const Case cases[] = {
        {"nothing changed", "key Ctrl+R\n", true, 3},
        {"nothing changed, mouse", menuItem(kHelpTitle, 3), true, 3},
        // With a change the save question comes first.
        {"changed, do not save", "key Up\nkey Ctrl+D\nkey Ctrl+R\nkey Alt+N\n", true, 3},
        {"changed, save", "key Up\nkey Ctrl+D\nkey Ctrl+R\nkey Alt+Y\n", true, 2},
        {"changed, cancel", "key Up\nkey Ctrl+D\nkey Ctrl+R\nkey Alt+C\n", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.importCash("home.vcd", kCash);
        // A fresh program after a restart shows the sheet shown last, empty.
        ASSERT_EQ(s.run("key F5\nscreenshot fresh.png\n").status, 0);
        const auto r = s.run(kOpenHome + "key F5\n" + c.script + "screenshot after.png\n");
        EXPECT_EQ(r.status, 0);
        const Picture fresh = s.picture("fresh.png"), after = s.picture("after.png");
        ASSERT_TRUE(fresh.loaded() && after.loaded());
        EXPECT_EQ(fresh.differences(after) == 0, c.restarted);
        int starts = 0;
        for (const std::string& line : s.logLines())
            if (line.rfind("Application::Application():", 0) == 0) ++starts;
        EXPECT_EQ(starts, c.restarted ? 2 : 1);
        EXPECT_EQ(s.exportRows("home.vcd", "cash").size(), static_cast<size_t>(c.rowsKept));
    }
}

TEST(Windows, AfterRestartTheDocumentHasNoName) {
    Session s;
    s.importCash("home.vcd", kCash);
    const auto r =
        s.run(kOpenHome + "key Ctrl+R\nkey Ctrl+S\n" + fileName("other") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    // Save asked for a name, and the fresh program had no entries to write.
    EXPECT_EQ(s.exportRows("other.vcd", "cash"), std::vector<std::string>{});
    EXPECT_EQ(s.exportRows("home.vcd", "cash").size(), 3u);
}

}  // namespace windows_test

namespace windows_test {

// The history of the sheet the user is in: the credit card from its sheet, the bank account
// from its window, the cashbook otherwise; the title bar names the sheet and the period.
TEST(Windows, BalanceHistoryShowsTheSheetItIsOpenedFrom) {
    struct Case {
        const char* name;
        std::string show;
        int periods;
    };
    const Case cases[] = {
        {"cashbook", "key F5\n", 3},
        {"due dates: the cashbook's", "key F7\n", 3},
        {"credit card", "key F8\n", 2},
        {"bank account window", "key F6\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.importCash("home.vcd", kCash);
        s.importCsv("home.vcd", "card",
                    "date,code,income,expense,text\n2003-12-03,,,5,X\n2003-12-04,,,6,Y\n");
        s.importCsv("home.vcd", "bank", "date,number,text,withdrawal,deposit\n2003-12-05,1,Z,,9\n");
        ASSERT_EQ(s.run(kOpenHome + c.show + "key F9\nscreenshot report.png\n").status, 0);
        const Picture p = s.picture("report.png");
        ASSERT_TRUE(p.loaded());
        EXPECT_EQ(textLines(p, kBlack, kReportX0, kReportY0, kReportX1, kReportY1), 2 + c.periods);
        // The title field of the window's title bar holds a text.
        EXPECT_GT(p.count(kBlack, 75, 56, 300, 65), 40);
    }
}

}  // namespace windows_test
