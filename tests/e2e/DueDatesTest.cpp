// Due dates that repeat, are paid and remind, and the bank account reconciled against a
// statement, in scripted sessions with VELLICOR_TODAY naming the day: what the saved file holds
// afterwards, and what the screen shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace due_dates_test {

using steps::fileName;
using Rows = std::vector<std::string>;

// The keys of these commands, by code.
const std::string kPay = "key 0x5A00\n";        // Shift+F7
const std::string kRule = "key 0x6400\n";       // Ctrl+F7
const std::string kReminders = "key 0x6E00\n";  // Alt+F7
const std::string kCleared = "key 0x5900\n";    // Shift+F6
const std::string kReconcile = "key 0x6300\n";  // Ctrl+F6

const std::string kDue =
    "due,date,amount,text\n"
    "2004-01-15,2003-06-01,-75,Insurance house\n"
    "2004-01-31,2004-01-01,-450,Rent\n"
    "2004-03-01,2004-01-01,-20,Later\n";

class DueDates : public ::testing::Test {
protected:
    void SetUp() override {
        s.setEnv("VELLICOR_TODAY", "2004-01-28");
        s.importCsv("home.vcd", "due", kDue);
    }
    Session::Result run(const std::string& script) {
        auto r = s.run("key Ctrl+O\n" + fileName("home") + script + "key Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }
    Session s;
};

// Opening the file lists the overdue entry and the one due within 7 days, not the one of March.
// Enter pays the chosen line: the first time the entry's dialog asks where (the cashbook is
// offered; Alt+P goes on to the bank account) and the list comes back without it.
TEST_F(DueDates, OpeningListsWhatIsDueAndPayFromTheListBooksIt) {
    run("screenshot list.png\n"
        "key Enter\n"  // Pay the first line: its dialog asks
        "screenshot asked.png\n"
        "key Alt+P\nkey Enter\n"  // into the bank account
        "key Enter\n"             // Pay the next (now first) line
        "key Enter\n"             // the cashbook as offered
        "screenshot empty.png\n"
        "key Esc\n");
    EXPECT_EQ(s.exportRows("home.vcd", "bank"), Rows{"2004-01-28,0,Insurance house,75,"});
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), Rows{"2004-01-28,0,,450,Rent"});
    EXPECT_EQ(s.exportRows("home.vcd", "due"), Rows{"2004-03-01,2004-01-01,-20,Later"});
    // The list showed two lines and was there after the second payment, then empty.
    const Picture list = s.picture("list.png");
    const Picture asked = s.picture("asked.png");
    ASSERT_TRUE(list.loaded());
    ASSERT_TRUE(asked.loaded());
    EXPECT_GT(list.differences(asked), 1000);
    // The highlighted first line, and the second line's text below it.
    EXPECT_GT(list.count(0x0000AA, 45, 103, 595, 116) + list.count(0x000080, 45, 103, 595, 116),
              500);
    const Picture empty = s.picture("empty.png");
    ASSERT_TRUE(empty.loaded());
    EXPECT_EQ(empty.count(0x0000AA, 45, 103, 595, 116) + empty.count(0x000080, 45, 103, 595, 116),
              0);
}

// A monthly rule set in the entry's dialog, with the bank account chosen: Pay moves the entry
// on a month each time, in this session and after the file was saved and opened again, and
// books into the bank account without asking again.
TEST_F(DueDates, ARepeatingEntryMovesOnAndKeepsItsRuleInTheFile) {
    s.setEnv("VELLICOR_TODAY", "2003-12-01");          // nothing due: no list at the open
    run("key F7\nkey Up\nkey Up\nkey Up\n"             // the first entry: Insurance, 15.1.
        + kRule + "key Alt+R\nkey Alt+R\nkey Alt+R\n"  // once, days, weeks, months
        + "key Alt+P\nkey Alt+P\nkey Enter\n"          // the cashbook, then the bank account
        + kPay);
    EXPECT_EQ(s.exportRows("home.vcd", "bank"), Rows{"2003-12-01,0,Insurance house,75,"});
    Rows due = s.exportRows("home.vcd", "due");
    EXPECT_EQ(due,
              (Rows{"2004-01-31,2004-01-01,-450,Rent", "2004-02-15,2003-06-01,-75,Insurance house",
                    "2004-03-01,2004-01-01,-20,Later"}));

    // Opened again: the rule is still the entry's.
    s.setEnv("VELLICOR_TODAY", "2003-12-02");
    run("key F7\nkey Up\nkey Up\n" + kPay);
    EXPECT_EQ(s.exportRows("home.vcd", "bank"),
              (Rows{"2003-12-01,0,Insurance house,75,", "2003-12-02,0,Insurance house,75,"}));
    EXPECT_EQ(s.exportRows("home.vcd", "due"),
              (Rows{"2004-01-31,2004-01-01,-450,Rent", "2004-03-01,2004-01-01,-20,Later",
                    "2004-03-15,2003-06-01,-75,Insurance house"}));
}

// Undo (Ctrl+Z) right after a Pay takes back the booking and the due entry's move together.
TEST_F(DueDates, UndoTakesAPayBackWhole) {
    s.setEnv("VELLICOR_TODAY", "2003-12-01");
    run("key F7\nkey Up\nkey Up\nkey Up\n" + kRule +
        "key Alt+R\nkey Alt+R\nkey Alt+R\nkey Alt+P\nkey Enter\n" + kPay + "key Ctrl+Z\n");
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), Rows{});
    EXPECT_EQ(s.exportRows("home.vcd", "due"),
              (Rows{"2004-01-15,2003-06-01,-75,Insurance house", "2004-01-31,2004-01-01,-450,Rent",
                    "2004-03-01,2004-01-01,-20,Later"}));
    // The rule set in the dialog stays: paid again in the next session, it moves on a month.
    run("key F7\nkey Up\nkey Up\nkey Up\n" + kPay);
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), Rows{"2003-12-01,0,,75,Insurance house"});
    EXPECT_EQ(s.exportRows("home.vcd", "due").back(), "2004-03-01,2004-01-01,-20,Later");
    EXPECT_EQ(s.exportRows("home.vcd", "due")[1], "2004-02-15,2003-06-01,-75,Insurance house");
}

// A payment into the bank account while its window is open shows in the window at once: the
// next row typed there is one more booking, not one over the payment.
TEST_F(DueDates, APaymentShowsInTheOpenBankWindow) {
    run("key Esc\nkey F6\n" + kReminders +
        "key Enter\nkey Alt+P\nkey Enter\n"  // Insurance: into the bank account
        "key Esc\n" +
        steps::row({"5", "1.2.2004", "Typed", "10"}));
    EXPECT_EQ(s.exportRows("home.vcd", "bank"),
              (Rows{"2004-01-28,0,Insurance house,75,", "2004-02-01,5,Typed,10,"}));
}

// The printed report of the due dates ends with the balances they lead to, 30 days from today
// until a day was chosen in the reminders.
TEST_F(DueDates, TheReportEndsWithTheBalancesToCome) {
    s.write("lp", "#!/bin/sh\nexit 0\n");
    s.makeExecutable("lp");
    run("key Esc\nkey F7\nkey Ctrl+P\n");
    const std::string printed = s.read("printer.prn");
    EXPECT_NE(printed.find("Balance on 27.2.2004: Cashbook -525.00   Bank account 0.00"),
              std::string::npos)
        << printed;
}

// Nothing due: the file opens without a list, and typing goes to the sheet. Alt+F7 lists what
// is due all the same, and Escape closes it.
TEST_F(DueDates, NoListWhenNothingIsDueButAltF7ShowsIt) {
    s.setEnv("VELLICOR_TODAY", "2003-12-01");
    run("key F5\n" + steps::cashRow("1.12.2003", "", "10", "", "Typed") +
        "screenshot before.png\n" + kReminders + "screenshot asked.png\nkey Esc\n" +
        "screenshot after.png\n");
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), Rows{"2003-12-01,0,10,,Typed"});
    const Picture before = s.picture("before.png");
    const Picture asked = s.picture("asked.png");
    const Picture after = s.picture("after.png");
    ASSERT_TRUE(before.loaded());
    ASSERT_TRUE(asked.loaded());
    ASSERT_TRUE(after.loaded());
    // The list covers most of the sheet, and is gone after Escape.
    EXPECT_GT(before.differences(asked, 20, 60, 620, 420), 50000);
    EXPECT_EQ(before.differences(after, 20, 60, 620, 420), 0);
}

// In a scripted run without VELLICOR_TODAY the list never comes by itself, so that scripts
// find the screens they were written for.
TEST_F(DueDates, ScriptsWithoutTodayGetNoList) {
    s.setEnv("VELLICOR_TODAY", "");
    run("key F5\n" + steps::cashRow("1.12.2003", "", "10", "", "Typed"));
    EXPECT_EQ(s.exportRows("home.vcd", "cash"), Rows{"2003-12-01,0,10,,Typed"});
}

// Two bookings marked cleared, one not: a statement balance that disagrees marks nothing and
// keeps the dialog; the agreeing one marks the two reconciled. The marks are kept in the file
// and shown in the number cells when it is opened again.
TEST_F(DueDates, ReconcileMarksTheClearedBookingsWhenTheyAgree) {
    s.setEnv("VELLICOR_TODAY", "2003-12-01");
    s.importCsv("home.vcd", "bank",
                "date,number,text,withdrawal,deposit\n"
                "2003-11-03,1,Salary,,1000\n"
                "2003-11-05,2,Rent,450,\n"
                "2003-11-20,3,Not yet,30,\n");
    run("key F6\nkey Up\nkey Up\n" + kCleared + "key Up\n" + kCleared +  // Rent, Salary
        "screenshot cleared.png\n" + kReconcile + "type 500\nkey Alt+O\n" +
        "screenshot disagrees.png\n" + "key Backspace\nkey Backspace\nkey Backspace\n" +
        "type 550\nkey Alt+O\nscreenshot reconciled.png\n");
    const Picture cleared = s.picture("cleared.png");
    const Picture reconciled = s.picture("reconciled.png");
    ASSERT_TRUE(cleared.loaded());
    ASSERT_TRUE(reconciled.loaded());
    // The screen's green and cyan, in the number cells of the rows (19 pixels apart).
    const uint32_t green = 0x55FF55, cyan = 0x55FFFF;
    auto inRow = [](const Picture& p, uint32_t colour, int row) {
        const int top = 58 + 19 * row;
        return p.count(colour, 3, top + 2, 58, top + 16);
    };
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        EXPECT_GT(inRow(cleared, green, row), 300);
        EXPECT_EQ(inRow(cleared, cyan, row), 0);
        EXPECT_GT(inRow(reconciled, cyan, row), 300);
        EXPECT_EQ(inRow(reconciled, green, row), 0);
    }
    // The booking not on the statement has no mark.
    EXPECT_EQ(inRow(cleared, green, 2) + inRow(reconciled, green, 2) + inRow(reconciled, cyan, 2),
              0);
    // Not agreeing, the dialog stayed with the difference shown.
    const Picture disagrees = s.picture("disagrees.png");
    ASSERT_TRUE(disagrees.loaded());
    EXPECT_GT(disagrees.differences(cleared, 100, 140, 520, 300), 1000);
    EXPECT_EQ(inRow(disagrees, cyan, 0), 0);

    // Opened again, the window shows them as they were saved.
    run("key F6\nscreenshot again.png\n");
    const Picture again = s.picture("again.png");
    ASSERT_TRUE(again.loaded());
    for (int row : {0, 1}) EXPECT_GT(inRow(again, cyan, row), 300) << row;
    EXPECT_EQ(inRow(again, cyan, 2) + inRow(again, green, 2), 0);
}

// Enter in the reconcile box shows the total of the cleared bookings and the difference under
// the fields (maroon while they disagree, black when they agree), and shows them afresh for a
// changed balance; nothing is marked until OK. The figures line spans x 125 to 500, y 230 to
// 250 on the screen.
TEST_F(DueDates, EnterInTheReconcileBoxShowsTheFigures) {
    s.setEnv("VELLICOR_TODAY", "2003-12-01");
    s.importCsv("home.vcd", "bank",
                "date,number,text,withdrawal,deposit\n"
                "2003-11-03,1,Salary,,1000\n"
                "2003-11-05,2,Rent,450,\n");
    run("key F6\nkey Up\n" + kCleared + "key Up\n" + kCleared + kReconcile +
        "type 500\nscreenshot typed.png\nkey Enter\nscreenshot differ.png\n" +
        "key Backspace 3\ntype 550\nkey Enter\nscreenshot agree.png\nkey Esc\n" +
        "screenshot closed.png\n");
    const Picture typed = s.picture("typed.png"), differ = s.picture("differ.png"),
                  agree = s.picture("agree.png");
    ASSERT_TRUE(typed.loaded() && differ.loaded() && agree.loaded());
    const uint32_t maroon = 0xAA0000, black = 0x000000, white = 0xFFFFFF;
    EXPECT_EQ(typed.count(maroon, 125, 230, 500, 250) + typed.count(black, 125, 230, 500, 250), 0);
    EXPECT_GT(differ.count(maroon, 125, 230, 500, 250), 200);
    EXPECT_EQ(agree.count(maroon, 125, 230, 500, 250), 0);
    EXPECT_GT(agree.count(black, 125, 230, 500, 250), 200);
    // The two lines differ in their figures (the difference -50.00, then 0.00).
    EXPECT_GT(differ.differences(agree, 125, 230, 500, 250), 200);
    EXPECT_EQ(typed.count(white, 125, 230, 500, 250), 0);
    // Nothing was reconciled: the two number cells are still green, not cyan.
    const Picture closed = s.picture("closed.png");
    ASSERT_TRUE(closed.loaded());
    for (int row : {0, 1}) {
        const int top = 58 + 19 * row;
        EXPECT_GT(closed.count(0x55FF55, 3, top + 2, 58, top + 16), 300) << row;
        EXPECT_EQ(closed.count(0x55FFFF, 3, top + 2, 58, top + 16), 0) << row;
    }
}

// The list stays open after a Pay: a double click on Pay pays once, though the weekly entry
// paid moved on to a day still listed first; a double click on a line only chooses it.
// Pay is at (100, 394); the first line of the list, Phone again, at (100, 109).
TEST(DueDatesMouse, ADoubleClickOnPayPaysOnceAndOnALineChoosesIt) {
    Session s;
    s.write("Vellic.cfg", "Tips at start = no;\nReminder days = 14;\n");
    s.importCsv("home.vcd", "due",
                "due,date,amount,text\n2004-02-01,2004-02-01,-30,Phone\n"
                "2004-02-15,2004-01-15,-450,Rent\n");
    // Weekly Phone, paid once so that its sheet is kept (the first Pay asks for it).
    s.setEnv("VELLICOR_TODAY", "2004-02-01");
    auto r = s.run("key Ctrl+O\n" + fileName("home") +
                   "key Esc\nkey F7\nkey Up\nkey Up\nkey 0x6400\nkey Alt+R\nkey Alt+R\n"
                   "key Alt+O\nkey 0x5A00\nkey Alt+O\nkey Ctrl+S\nkey Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(s.exportRows("home.vcd", "cash"), Rows{"2004-02-01,0,,30,Phone"});
    s.setEnv("VELLICOR_TODAY", "2004-02-05");
    r = s.run("key Ctrl+O\n" + fileName("home") +
              "move 100 394\nclick 100 394\nclick 100 394\n"
              "wait 600\nclick 100 109\nclick 100 109\n"
              "key Esc\nkey Esc\nkey Ctrl+S\nkey Ctrl+Q\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.exportRows("home.vcd", "cash"),
              (Rows{"2004-02-01,0,,30,Phone", "2004-02-05,0,,30,Phone"}));
    EXPECT_EQ(s.exportRows("home.vcd", "due"),
              (Rows{"2004-02-15,2004-02-01,-30,Phone", "2004-02-15,2004-01-15,-450,Rent"}));
}

}  // namespace due_dates_test
