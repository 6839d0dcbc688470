// Printing from each window through a stand-in spooler: what is printed (the sheet or history the
// user is in, with its heading and totals), a spooler that is missing or fails, and a slow one,
// which the program does not wait for.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Session.h"

namespace print_test {

// A file with an entry in every sheet; the cashbook's first entry has code 4.
void writeHome(Session& s) {
    s.importCsv("home.vcd", "bank",
                "date,number,text,withdrawal,deposit\n2003-11-01,7,Rent,450,\n"
                "2003-11-03,,Wage,,1200\n");
    s.importCash("home.vcd", "2003-12-01,4,100,,Salary\n2003-12-05,,,30,Bread\n");
    s.importCsv("home.vcd", "card", "date,code,income,expense,text\n2003-10-03,,,20,Book\n");
    s.importCsv("home.vcd", "due", "due,date,amount,text\n2003-12-24,2003-09-04,-60,Gas\n");
}

const std::string kOpenHome = "key Ctrl+O\n" + steps::fileName("home");
// Each job's file is added to printed.txt, a line "@@END@@" after it.
const char* kRecordingLp = "#!/bin/sh\ncat \"$1\" >> printed.txt\necho @@END@@ >> printed.txt\n";

TEST(Print, EachWindowPrintsWhatItShowsUnderAHeading) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> lines;  // lines the printed report holds, in this order
    };
    const Case cases[] = {
        {"cashbook, with its codes and totals",
         "key F5\nkey Ctrl+P\n",
         {"Cashbook   home.vcd   1.12.2003 - 5.12.2003", "|    4 |    100.00 |",
          "|Total     |      |    100.00 |     30.00 |     70.00 |"}},
        {"bank account window",
         "key F6\nkey Ctrl+P\n",
         {"Bank account   home.vcd   1.11.2003 - 3.11.2003", "Withdrawal", "Rent",
          "|      |Total     |     450.00 |    1200.00 |     750.00 |"}},
        {"credit card",
         "key F8\nkey Ctrl+P\n",
         {"Credit card   home.vcd   3.10.2003 - 3.10.2003", "Book",
          "|Total     |      |      0.00 |"}},
        {"due dates",
         "key F7\nkey Ctrl+P\n",
         {"Due dates   home.vcd   4.9.2003 - 4.9.2003", "Gas",
          "|Total     |          |    -60.00 |    -60.00 |"}},
        {"history of the cashbook",
         "key F5\nkey F11\nkey Alt+P\n",
         {"Cashbook - balance by month   home.vcd   1.12.2003 - 5.12.2003", "70.00"}},
        {"history of the bank account",
         "key F6\nkey F11\nkey Alt+P\n",
         {"Bank account - balance by month   home.vcd   1.11.2003 - 3.11.2003", "750.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        writeHome(s);
        s.write("lp", kRecordingLp);
        s.makeExecutable("lp");
        const auto r = s.run(kOpenHome + c.script);
        EXPECT_EQ(r.status, 0);
        const std::string printed = s.read("printed.txt");
        // One job, the heading first and underlined.
        EXPECT_EQ(printed.find("@@END@@\n"), printed.size() - 8) << printed;
        EXPECT_EQ(printed.rfind(c.lines[0] + "\n====", 0), 0u) << printed;
        size_t at = 0;
        for (const std::string& line : c.lines) {
            at = printed.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << " in\n" << printed;
            if (at == std::string::npos) break;
        }
    }
}

// Without lp and lpr the report stays in printer.prn and the user is told; a spooler that
// fails is told too. Neither is taken for a print.
TEST(Print, AMissingOrFailingSpoolerIsTold) {
    struct Case {
        const char* name;
        const char* lp;  // the stand-in, or null for none on the PATH
        const char* logged;
    };
    const Case cases[] = {
        {"none", nullptr, "Neither lp nor lpr was found"},
        {"lp fails", "#!/bin/sh\nexit 3\n", "lp ended with status 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        writeHome(s);
        std::filesystem::create_directories(s.path("bin"));
        if (c.lp) {
            s.write("bin/lp", c.lp);
            s.makeExecutable("bin/lp");
        }
        // Only the folder of the stand-in and the shell's tools.
        s.setEnv("PATH", s.path("bin") + ":/bin:/usr/bin");
        if (!c.lp) s.setEnv("PATH", s.path("bin"));
        const auto r = s.run(kOpenHome +
                             "key F5\nscreenshot sheet.png\nkey Ctrl+P\nwait 20000\n"
                             "screenshot told.png\nkey Enter\nscreenshot after.png\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(s.logHas(c.logged)) << s.read("errors.log");
        EXPECT_NE(s.read("printer.prn").find("Salary"), std::string::npos);
        const Picture sheet = s.picture("sheet.png"), told = s.picture("told.png"),
                      after = s.picture("after.png");
        ASSERT_TRUE(sheet.loaded() && told.loaded() && after.loaded());
        // The notice over the sheet, gone after Enter.
        EXPECT_GT(sheet.differences(told), 1000);
        EXPECT_EQ(sheet.differences(after), 0);
    }
}

// A slow spooler runs beside the program: the user goes on working (here: types an entry and
// saves it) while it runs, and a second print waits for the first instead of writing
// printer.prn under it.
TEST(Print, ASlowSpoolerDoesNotHoldUpTheScreen) {
    Session s;
    writeHome(s);
    // It waits until the program saved the file, at most 20 s, then prints what it was given.
    s.write(
        "lp",
        "#!/bin/sh\ni=0\nwhile [ ! -e saved.vcd ] && [ $i -lt 400 ]; do sleep 0.05; "
        "i=$((i+1)); done\n"
        "if [ -e saved.vcd ]; then echo while-running >> lp.log; else echo timed-out >> lp.log; "
        "fi\ncat \"$1\" >> printed.txt\necho @@END@@ >> printed.txt\n");
    s.makeExecutable("lp");
    const auto r = s.run(kOpenHome + "key F5\nkey Ctrl+P\nkey F7\nkey Ctrl+P\nkey F5\n" +
                         steps::cashRow("06.12.2003", "", "5", "", "Tip") + "key F12\n" +
                         steps::fileName("saved") + "wait 30000\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("lp.log"), "while-running\nwhile-running\n");
    // The two reports in the order printed, each whole.
    const std::string printed = s.read("printed.txt");
    const size_t cash = printed.find("Cashbook   home.vcd"),
                 due = printed.find("Due dates   home.vcd");
    EXPECT_NE(cash, std::string::npos) << printed;
    EXPECT_NE(due, std::string::npos) << printed;
    EXPECT_LT(cash, due);
    EXPECT_EQ(printed.find("Tip"), std::string::npos);
    EXPECT_EQ(s.exportRows("saved.vcd", "cash").size(), 3u);
}

}  // namespace print_test
