// A new, an opened or a restarted document shows the sheet that was shown last (the cashbook
// before any was), instead of the start picture a user then has to leave through the menu.

#include <gtest/gtest.h>

#include <string>

#include "Session.h"

namespace last_sheet_test {

const std::string kOpenHome = "key Ctrl+O\n" + steps::fileName("home");

TEST(LastSheet, NewOpenAndRestartShowTheSheetShownLast) {
    struct Case {
        const char* name;
        std::string script;    // ends on the screen to compare
        std::string expected;  // a fresh run's way to the same screen
    };
    const Case cases[] = {
        {"New before any sheet: the cashbook", "key Ctrl+N\n", "key F5\n"},
        {"New after the due dates", "key F7\nkey Ctrl+N\n", "key F7\n"},
        {"New after the credit card", "key F8\nkey Ctrl+N\n", "key F8\n"},
        {"Restart after the due dates", "key F7\nkey Ctrl+R\n", "key F7\n"},
        {"Restart before any sheet: the cashbook", "key Ctrl+R\n", "key F5\n"},
        {"Open after the credit card", "key F8\n" + kOpenHome, kOpenHome + "key F8\n"},
        {"Open from the bank account window", "key F6\n" + kOpenHome, kOpenHome + "key F6\n"},
        {"Open after the cashbook", "key F5\n" + kOpenHome, kOpenHome + "key F5\n"},
        // A sheet left for another is no longer the last one.
        {"Restart after the due dates, then the cashbook", "key F7\nkey F5\nkey Ctrl+R\n",
         "key F5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.importCsv("home.vcd", "bank",
                    "date,number,text,withdrawal,deposit\n2003-12-01,7,Rent,450,\n");
        s.importCash("home.vcd", "2003-12-02,,100,,Wage\n");
        s.importCsv("home.vcd", "card", "date,code,income,expense,text\n2003-12-03,,,20,Book\n");
        s.importCsv("home.vcd", "due", "due,date,amount,text\n2003-12-24,2003-12-04,-60,Gas\n");
        ASSERT_EQ(s.run("screenshot start.png\n" + c.script + "screenshot shown.png\n").status, 0);
        ASSERT_EQ(s.run(c.expected + "screenshot expected.png\n").status, 0);
        const Picture start = s.picture("start.png"), shown = s.picture("shown.png"),
                      expected = s.picture("expected.png");
        ASSERT_TRUE(start.loaded() && shown.loaded() && expected.loaded());
        EXPECT_EQ(shown.differences(expected), 0);
        EXPECT_GT(shown.differences(start), 0);
    }
}

}  // namespace last_sheet_test
