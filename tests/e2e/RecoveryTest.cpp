// The recovery journal in scripted sessions: a run that ends without a save (as a crash, a kill
// or a lost terminal would end it) leaves every booked row in the journal, and the next start
// offers it back; restored and saved, the file is what saving in the first run would have
// written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Session.h"

namespace recovery_test {

using steps::fileName;
using Rows = std::vector<std::string>;

const std::string kOpenHome = "key Ctrl+O\n" + fileName("home") + "key F5\n";
const std::string kTwo = "2003-12-01,,100,,A\n2003-12-09,,50,,C\n";

// Rows typed in the cashbook: the second goes in front of the others, the third between.
const std::string kTyped = steps::cashRow("05.12.2003", "4", "", "7.50", "Tea") +
                           steps::cashRow("01.11.2003", "", "20", "", "Gift") +
                           steps::cashRow("06.12.2003", "", "", "3", "Bus");

TEST(Recovery, RowsBookedBeforeAnEndWithoutSaveAreRestoredExactly) {
    // What saving instead of ending would have written.
    Session saved;
    saved.importCash("home.vcd", kTwo);
    ASSERT_EQ(saved.run(kOpenHome + kTyped + "key Up\nkey Ctrl+D\nkey Ctrl+S\n").status, 0);
    const std::string wanted = saved.read("home.vcd");

    for (const char* answer : {"restore", "discard"}) {
        SCOPED_TRACE(answer);
        Session s;
        s.keepJournals(true);
        s.importCash("home.vcd", kTwo);
        const std::string before = s.read("home.vcd");
        ASSERT_EQ(s.run(kOpenHome + kTyped + "key Up\nkey Ctrl+D\n").status, 0);
        EXPECT_EQ(s.read("home.vcd"), before);
        EXPECT_EQ(s.journals(), Rows{".home.vcd.journal"});

        // At the next start the program offers the file's changes by itself.
        const bool restore = std::string(answer) == "restore";
        auto r = s.run(std::string("screenshot offer.png\n") +
                       (restore ? "key Alt+R\n" : "key Alt+D\n") + "key Ctrl+S\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(s.exists("offer.png"));
        if (restore) {
            EXPECT_EQ(s.read("home.vcd"), wanted);
            EXPECT_TRUE(s.journals().empty()) << "the save took the journal's changes";
        } else {
            // Ctrl+S of the unnamed document asks for a name: nothing was written.
            EXPECT_EQ(s.read("home.vcd"), before);
            EXPECT_EQ(s.journals(), Rows{".home.vcd.journal~"}) << "set aside, not deleted";
        }
    }
}

// What the sheets keep with their entries and the names of the codes come back too: a bank
// booking marked cleared, a due entry's repeat rule and a code named in the code table.
TEST(Recovery, MarksRulesAndCodeNamesAreRestoredExactly) {
    const std::string cleared = "key 0x5900\n";  // Shift+F6
    const std::string rule = "key 0x6400\n";     // Ctrl+F7
    const std::string codeTable = "key 0x5800\n";
    const std::string changes = "key Ctrl+O\n" + fileName("home") + "key F6\nkey Up\n" + cleared +
                                "key F7\nkey Up\nkey Up\n" + rule +
                                "key Alt+R\nkey Alt+R\nkey Alt+R\nkey Alt+P\n" + "key Enter\n" +
                                codeTable + "type 3\nkey Tab\ntype Groceries\nkey Enter\nkey Esc\n";
    auto prepare = [](Session& s) {
        s.setEnv("VELLICOR_TODAY", "2003-12-01");
        s.importCsv("home.vcd", "bank",
                    "date,number,text,withdrawal,deposit\n2003-11-03,1,Salary,,1000\n"
                    "2003-11-05,2,Rent,450,\n");
        s.importCsv("home.vcd", "due",
                    "due,date,amount,text\n2004-01-15,2003-06-01,-75,Insurance\n"
                    "2004-03-01,2004-01-01,-20,Later\n");
    };
    Session saved;
    prepare(saved);
    const std::string untouched = saved.read("home.vcd");
    ASSERT_EQ(saved.run(changes + "key Ctrl+S\n").status, 0);
    const std::string wanted = saved.read("home.vcd");
    ASSERT_NE(wanted, untouched);

    Session s;
    s.keepJournals(true);
    prepare(s);
    ASSERT_EQ(s.read("home.vcd"), untouched);
    ASSERT_EQ(s.run(changes).status, 0);
    EXPECT_EQ(s.read("home.vcd"), untouched);
    EXPECT_EQ(s.journals(), Rows{".home.vcd.journal"});
    ASSERT_EQ(s.run("key Alt+R\nkey Ctrl+S\n").status, 0);
    EXPECT_EQ(s.read("home.vcd"), wanted);
}

// The address book's changes come back after a kill -9 as its last one left it: an address
// added to a file without one, an address changed and another deleted, the last one deleted
// (the file is then without its address book again). Restored and saved, the file is what
// saving in the first run would have written.
TEST(Recovery, AddressBookChangesAreRestoredAfterAKill) {
    auto typed = [](const std::string& name, const std::string& city, const std::string& phone) {
        return "key Alt+A\ntype " + name + "\nkey Tab 2\ntype " + city + "\nkey Tab 2\ntype " +
               phone + "\nkey Alt+A\n";
    };
    struct Case {
        const char* what;
        std::string before;  // the addresses the file starts with
        std::string changes;
    };
    const Case cases[] = {
        {"added", "", "key Ctrl+B\n" + typed("Novak", "Praha", "123") + "key Esc\n"},
        {"changed and deleted",
         typed("Smith, Anna", "Leeds", "0113") + typed("Brown & Co", "York", "555"),
         "key Ctrl+B\ntype smi\nkey Tab 5\nkey Backspace 4\ntype 0114\nkey Alt+H\n"
         "key Up\nclick 70 100\nclick 545 282\nkey Esc\n"},
        {"the last deleted", typed("Novak", "Praha", "123"), "key Ctrl+B\nkey Alt+D\nkey Esc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto prepare = [&c](Session& s) {
            s.importCash("home.vcd", kTwo);
            if (!c.before.empty()) {
                ASSERT_EQ(
                    s.run(kOpenHome + "key Ctrl+B\n" + c.before + "key Esc\nkey Ctrl+S\n").status,
                    0);
            }
        };
        Session saved;
        prepare(saved);
        const std::string untouched = saved.read("home.vcd");
        ASSERT_EQ(saved.run(kOpenHome + c.changes + "key Ctrl+S\n").status, 0);
        const std::string wanted = saved.read("home.vcd");
        ASSERT_NE(wanted, untouched);

        Session s;
        s.keepJournals(true);
        prepare(s);
        ASSERT_EQ(s.read("home.vcd"), untouched);
        s.write("changes.txt", kOpenHome + c.changes + "screenshot done.png\nwait 60000\n");
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(s.dir().c_str()) != 0) _exit(126);
            execl(Session::program().c_str(), Session::program().c_str(), "--headless", "--script",
                  "changes.txt", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int wait = 0; wait < 3000 && !s.exists("done.png"); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(s.exists("done.png")) << "the changes were not all made";
        EXPECT_EQ(s.read("home.vcd"), untouched);
        EXPECT_EQ(s.journals(), Rows{".home.vcd.journal"});
        ASSERT_EQ(s.run("key Alt+R\nkey Ctrl+S\n").status, 0);
        EXPECT_EQ(s.read("home.vcd"), wanted);
        EXPECT_TRUE(s.journals().empty());
    }
}

TEST(Recovery, OpeningTheFileOffersItsJournalAndTheUnnamedDocumentHasOneToo) {
    Session saved;
    ASSERT_EQ(saved.run("key F5\n" + kTyped + "key Ctrl+S\n" + fileName("new")).status, 0);
    const std::string wanted = saved.read("new.vcd");

    Session s;
    s.keepJournals(true);
    ASSERT_EQ(s.run("key F5\n" + kTyped).status, 0);
    EXPECT_EQ(s.journals(), Rows{".unnamed.journal"});
    ASSERT_EQ(s.run("key Alt+R\nkey Ctrl+S\n" + fileName("new")).status, 0);
    EXPECT_EQ(s.read("new.vcd"), wanted);
    EXPECT_TRUE(s.journals().empty());

    // A journal beside a file of another folder is offered when the file is opened (the start
    // looks into the program's own folder only).
    std::filesystem::create_directory(s.path("sub"));
    s.importCash("sub/home.vcd", kTwo);
    const std::string openSub = "key Ctrl+O\n" + fileName("sub/home") + "key F5\n";
    ASSERT_EQ(s.run(openSub + kTyped).status, 0);
    ASSERT_TRUE(std::filesystem::exists(s.path("sub/.home.vcd.journal")));
    ASSERT_EQ(s.run(openSub + "key Alt+R\nkey Ctrl+S\n").status, 0);
    EXPECT_EQ(s.exportRows("sub/home.vcd", "cash").size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(s.path("sub/.home.vcd.journal")));
}

TEST(Recovery, AJournalOfAnotherVersionOfTheFileIsSetAsideWithANotice) {
    Session s;
    s.keepJournals(true);
    s.importCash("home.vcd", kTwo);
    const std::string untouched = s.read("home.vcd");
    ASSERT_EQ(s.run(kOpenHome + kTyped).status, 0);
    const std::string journal = s.read(".home.vcd.journal");
    // The tool does not write the file while the journal holds its unsaved changes.
    s.write("more.csv", "date,code,income,expense,text\n2004-01-01,,1,,Other\n");
    const auto refused = s.runProgram(
        {Session::tool(), "import", "more.csv", "--into", "home.vcd", "--sheet", "cash"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(".home.vcd.journal"), std::string::npos) << refused.err;
    EXPECT_EQ(s.read("home.vcd"), untouched);

    // Another version of the file came in anyway (a copy from elsewhere, say). Each time its
    // journal is set aside under a name of its own, told in the notice, which no save removes.
    std::vector<std::string> keptBefore;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 2) {
            ASSERT_EQ(s.run(kOpenHome + kTyped).status, 0);
        }
        const std::string pending = s.read(".home.vcd.journal");
        s.importCash("other.vcd", "2004-01-0" + std::to_string(round) + ",,1,,Other\n");
        std::filesystem::copy_file(s.path("other.vcd"), s.path("home.vcd"),
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string changed = s.read("home.vcd");
        ASSERT_EQ(s.run("screenshot notice" + std::to_string(round) + ".png\nkey Alt+O\n").status,
                  0);
        const Rows kept = s.journals();
        ASSERT_EQ(kept.size(), keptBefore.size() + 1);
        std::string added;
        for (const std::string& name : kept) {
            if (std::find(keptBefore.begin(), keptBefore.end(), name) == keptBefore.end())
                added = name;
        }
        EXPECT_EQ(added.rfind(".home.vcd.journal-", 0), 0u) << added;
        EXPECT_EQ(s.read(added), pending);
        if (round == 1) {
            EXPECT_EQ(pending, journal);
        }
        EXPECT_TRUE(s.logHas("kept as " + added));
        // Nothing of it is applied, and the next save of the file keeps it.
        ASSERT_EQ(s.run(kOpenHome + "key Ctrl+S\n").status, 0);
        EXPECT_EQ(s.read("home.vcd"), changed);
        EXPECT_EQ(s.journals(), kept);
        keptBefore = kept;
    }
}

// The program killed at random moments while rows are typed: the restored file holds exactly
// the rows booked before the kill -- the first k rows, whole, in order -- never a part of one.
TEST(Recovery, AKillAtAnyMomentLosesAtMostTheRowBeingTyped) {
    std::string script = "key F5\n";
    const int rows = 60;
    for (int i = 0; i < rows; ++i) {
        script += steps::cashRow(std::to_string(1 + i % 28) + ".1.2004", "", std::to_string(i + 1),
                                 "", "r" + std::to_string(i));
        script += "wait 5\n";
    }
    std::mt19937 random(11);
    int restoredSome = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Session s;
        s.keepJournals(true);
        s.write("typing.txt", script);
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(s.dir().c_str()) != 0) _exit(126);
            execl(Session::program().c_str(), Session::program().c_str(), "--headless", "--script",
                  "typing.txt", static_cast<char*>(nullptr));
            _exit(127);
        }
        // A random moment after the first row is booked, however slowly the program starts.
        const std::string journal = s.path(".unnamed.journal");
        for (int wait = 0; wait < 500; ++wait) {
            std::error_code error;
            if (std::filesystem::file_size(journal, error) > 62 && !error) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
        kill(pid, round % 2 ? SIGKILL : SIGHUP);
        int status = 0;
        waitpid(pid, &status, 0);
        // Killed before the first row was booked: no journal, or only its 62-byte header,
        // made a moment before the first record.
        if (s.journals().empty() || std::filesystem::file_size(s.path(".unnamed.journal")) <= 62)
            continue;
        ASSERT_EQ(s.run("key Alt+R\nkey Ctrl+S\n" + fileName("back")).status, 0);
        const auto got = s.exportRows("back.vcd", "cash");
        ASSERT_GT(got.size(), 0u);
        // Booked in order; the sort puts equal days in the order they were typed.
        std::vector<std::string> texts;
        for (const std::string& row : got) texts.push_back(row.substr(row.rfind(',') + 1));
        std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a.substr(1)) < std::stoi(b.substr(1));
        });
        for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], "r" + std::to_string(i));
        ++restoredSome;
    }
    EXPECT_GT(restoredSome, 0);
}

}  // namespace recovery_test

namespace recovery_test {

// A save that meets the file size limit fails like a full disk: the box says so, the program
// goes on with its data, and the file and its previous version stay whole.
TEST(Recovery, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheFile) {
    Session s;
    std::string rows;
    for (int i = 0; i < 700; ++i) {
        rows += "2003-12-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(1 + i % 28) +
                ",,1,,a fairly long description of entry " + std::to_string(i) + "\n";
    }
    s.importCash("home.vcd", rows);
    const std::string before = s.read("home.vcd");
    ASSERT_GT(before.size(), 32u * 1024);
    s.write("save.txt", kOpenHome + steps::cashRow("05.12.2003", "", "", "1", "X") +
                            "key Ctrl+S\nscreenshot failed.png\nkey Alt+O\nkey Ctrl+Q\n"
                            "screenshot asked.png\n");
    const auto r = s.runProgram(
        {"/bin/sh", "-c",
         "ulimit -f 32; exec " + Session::program() + " --headless --script save.txt"});
    EXPECT_EQ(r.status, 0) << "not ended by SIGXFSZ";
    EXPECT_EQ(s.read("home.vcd"), before);
    EXPECT_TRUE(s.exists("failed.png"));
    EXPECT_TRUE(s.exists("asked.png")) << "the changes are still unsaved, so Exit asks";
    EXPECT_TRUE(s.logHas("File too large")) << "the reason reaches errors.log";
}

}  // namespace recovery_test

namespace recovery_test {

// The line errors.log gets each time the user is told that changes are not journaled.
int journalFailuresLogged(const Session& s) {
    int n = 0;
    for (const std::string& line : s.logLines())
        if (line.find("not journaled") != std::string::npos) ++n;
    return n;
}

// A cashbook row whose text of 600 characters (typed in three lines) does not fit in a journal
// under a file size limit of 512 bytes (dash counts ulimit -f in blocks of 512), while the few
// lines of errors.log do.
std::string longRow(const std::string& date, const std::string& expense) {
    std::string row = "type " + date + "\nkey Tab 3\ntype " + expense + "\nkey Tab\n";
    for (const char letter : {'a', 'b', 'c'}) row += "type " + std::string(200, letter) + "\n";
    return row + "key Enter\n";
}

// A journal that cannot be made, or whose first record cannot be written, is told at once in
// a notice and in errors.log, and only once while it stays so.
TEST(Recovery, AJournalThatCannotBeMadeOrWrittenIsToldOnce) {
    struct Case {
        const char* what;
        // Else the file size limit stops the journal's first record (and the screenshots too:
        // the notice is seen in errors.log alone).
        bool folderInItsPlace;
        const char* reason;  // in the log's line
    };
    for (const Case& c : {Case{"a folder holds its name", true, "Is a directory"},
                          Case{"a write meets the file size limit", false, "File too large"}}) {
        SCOPED_TRACE(c.what);
        const bool pictures = c.folderInItsPlace;
        const std::string script = kOpenHome + longRow("05.12.2003", "1") +
                                   (pictures ? "screenshot first.png\n" : "") + "key Alt+O\n" +
                                   longRow("06.12.2003", "2") +
                                   (pictures ? "screenshot second.png\n" : "");
        auto runIn = [&](Session& s, bool limited) {
            s.importCash("home.vcd", kTwo);
            s.write("s.txt", script);
            const std::string limit = limited ? "ulimit -f 1; " : "";
            return s.runProgram(
                {"/bin/sh", "-c",
                 limit + "exec " + Session::program() + " --headless --script s.txt"});
        };
        Session working;
        working.keepJournals(true);
        ASSERT_EQ(runIn(working, false).status, 0);
        EXPECT_EQ(journalFailuresLogged(working), 0);
        EXPECT_EQ(working.journals(), Rows{".home.vcd.journal"});

        Session s;
        s.keepJournals(true);
        if (c.folderInItsPlace) std::filesystem::create_directory(s.path(".home.vcd.journal"));
        const auto r = runIn(s, !c.folderInItsPlace);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(journalFailuresLogged(s), 1) << s.read("errors.log");
        EXPECT_TRUE(s.logHas(std::string(".home.vcd.journal: ") + c.reason));
        if (!pictures) continue;
        // The notice stood over the sheet after the first row, and Alt+O closed it.
        EXPECT_GT(s.picture("first.png").differences(working.picture("first.png")), 1000);
        EXPECT_LT(s.picture("second.png").differences(working.picture("second.png")), 50);
    }
}

// Told once for the document: a save begins the journal afresh, and it fails again without a
// second notice; once changes went into a journal (of the file saved under another name), the
// next failure is told again.
TEST(Recovery, AJournalFailureIsToldAgainOnlyAfterAJournalWorkedInBetween) {
    Session s;
    s.keepJournals(true);
    s.importCash("home.vcd", kTwo);
    std::filesystem::create_directory(s.path(".home.vcd.journal"));
    using steps::cashRow;
    const std::string closeNotice = "key Alt+O\n";
    const auto r =
        s.run(kOpenHome + cashRow("03.12.2003", "", "", "1", "one") + closeNotice +
              cashRow("04.12.2003", "", "", "2", "two") + "key Ctrl+S\n" +
              cashRow("05.12.2003", "", "", "3", "three") + "key F12\n" + fileName("other") +
              cashRow("06.12.2003", "", "", "4", "four") + "key F12\n" + fileName("home") +
              "key Alt+Y\n" + cashRow("07.12.2003", "", "", "5", "five") + closeNotice +
              cashRow("08.12.2003", "", "", "6", "six") + "key Ctrl+S\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(journalFailuresLogged(s), 2) << s.read("errors.log");
    // Every row was booked: no notice came up where none was closed, taking a row's keys.
    EXPECT_EQ(s.exportRows("home.vcd", "cash").size(), 8u);
    EXPECT_EQ(s.exportRows("other.vcd", "cash").size(), 5u);
}

}  // namespace recovery_test
