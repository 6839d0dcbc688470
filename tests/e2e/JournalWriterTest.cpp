// Who a recovery journal belongs to: the copy of the program that writes it. A second copy
// started in the same folder neither offers, sets aside nor starts afresh the journal of a copy
// that still runs; an offer answered "not now" stays for the next time; a file reached through
// a link has one journal under all its names; a journal whose file went away is told of.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Session.h"

namespace journal_writer_test {

using steps::cashRow;
using steps::fileName;
using Rows = std::vector<std::string>;

// The texts of the cashbook rows of `file`.
Rows cashTexts(Session& s, const std::string& file) {
    Rows texts;
    for (const std::string& row : s.exportRows(file, "cash")) {
        texts.push_back(row.substr(row.rfind(',') + 1));
    }
    return texts;
}

// A run that books the row "Typed" in `file` (made with the row "Start") and ends without a
// save, as a crash would end it: the journal it leaves.
std::string typedUnsaved(Session& s, const std::string& file) {
    s.importCash(file + ".vcd", "2003-12-01,,100,,Start\n");
    EXPECT_EQ(s.run("key Ctrl+O\n" + fileName(file) + "key F5\n" +
                    cashRow("01.01.2004", "", "", "5", "Typed"))
                  .status,
              0);
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    return s.read(folder + "." + file.substr(folder.size()) + ".vcd.journal");
}

// The first copy books a row in its document (home.vcd, or the unnamed one), runs the second
// copy on `second` from the command shell, books another row and ends without a save, as a
// crash would end it. The next start restores what the first copy booked.
TEST(JournalWriter, ASecondCopyLeavesTheJournalOfACopyThatRuns) {
    if (::access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "script(1) is not installed";
    struct Case {
        const char* name;
        bool named;
        std::string second;
    };
    const std::string bookB = "key F5\n" + cashRow("02.02.2004", "", "", "5", "B one");
    const std::vector<Case> cases = {
        {"file, the second copy discards at start", true, "key Alt+D\n"},
        {"file, the second copy cancels at start", true, "key Alt+C\n"},
        {"file, the second copy opens it and books", true,
         "key Alt+D\nkey Ctrl+O\n" + fileName("home") + "key Alt+Y\n" + bookB},
        {"unnamed, the second copy discards at start", false, "key Alt+D\n"},
        {"unnamed, the second copy books", false, "key Alt+D\nkey Esc\n" + bookB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.keepJournals(true);
        s.importCash("home.vcd", "2003-12-01,,100,,Start\n");
        s.write("second.txt", c.second);
        const std::string first = std::string(c.named ? "key Ctrl+O\n" + fileName("home") : "") +
                                  "key F5\n" + cashRow("01.01.2004", "", "", "5", "A one") +
                                  "key F4\n" + cashRow("03.01.2004", "", "", "5", "A two");
        const auto r = s.runWithShell(
            first, "#!/bin/sh\n" + Session::program() + " --headless --script second.txt\n");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(s.journals(), Rows{c.named ? ".home.vcd.journal" : ".unnamed.journal"});

        ASSERT_EQ(
            s.run(std::string("key Alt+R\nkey Ctrl+S\n") + (c.named ? "" : fileName("restored")))
                .status,
            0);
        EXPECT_EQ(cashTexts(s, c.named ? "home.vcd" : "restored.vcd"),
                  (c.named ? Rows{"Start", "A one", "A two"} : Rows{"A one", "A two"}));
        EXPECT_TRUE(s.journals().empty());
    }
}

// Cancel and Esc at the offer are "not now": the journal stays and is offered again, at start
// as when the file is opened. Only Discard sets it aside.
TEST(JournalWriter, NotNowAtTheOfferKeepsTheChangesForTheNextTime) {
    struct Case {
        const char* name;
        std::string file;  // beside the program, or elsewhere (offered when opened)
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"Cancel at start", "home", "key Alt+C\n"},
        {"Esc at start", "home", "key Esc\n"},
        {"Cancel when opened", "sub/home", "key Alt+C\n"},
        {"Esc when opened", "sub/home", "key Esc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.keepJournals(true);
        std::filesystem::create_directory(s.path("sub"));
        const std::string file = c.file + ".vcd";
        const std::string journal =
            c.file == "home" ? ".home.vcd.journal" : "sub/.home.vcd.journal";
        const std::string open = "key Ctrl+O\n" + fileName(c.file);
        const bool atStart = c.file == "home";
        const std::string pending = typedUnsaved(s, c.file);
        ASSERT_EQ(s.read(journal), pending);

        // Not now, twice. When the file was opened, a change made meanwhile is not journaled
        // (the notice says so), and the journal is not started afresh over the changes.
        for (int round = 0; round < 2; ++round) {
            const std::string script = atStart
                                           ? c.answer
                                           : open + c.answer + "key Enter\nkey F5\n" +
                                                 cashRow("02.01.2004", "", "", "1", "Meanwhile");
            ASSERT_EQ(s.run(script).status, 0);
            EXPECT_EQ(s.read(journal), pending) << round;
        }
        ASSERT_EQ(s.run((atStart ? std::string() : open) + "key Alt+R\nkey Ctrl+S\n").status, 0);
        EXPECT_EQ(cashTexts(s, file), (Rows{"Start", "Typed"}));
        EXPECT_FALSE(std::filesystem::exists(s.path(journal)));
    }
}

// After Cancel at an Open, a save of the file makes the journal one of another version: it is
// set aside under a name of its own, never started afresh over.
TEST(JournalWriter, ASaveAfterNotNowSetsTheChangesAside) {
    Session s;
    s.keepJournals(true);
    std::filesystem::create_directory(s.path("sub"));
    const std::string open = "key Ctrl+O\n" + fileName("sub/home");
    const std::string pending = typedUnsaved(s, "sub/home");
    ASSERT_FALSE(pending.empty());
    ASSERT_EQ(s.run(open + "key Alt+C\nkey Enter\nkey F5\n" +
                    cashRow("02.01.2004", "", "", "1", "Saved") + "key Ctrl+S\nkey Enter\n" +
                    "key F5\n" + cashRow("03.01.2004", "", "", "1", "After"))
                  .status,
              0);
    EXPECT_EQ(cashTexts(s, "sub/home.vcd"), (Rows{"Start", "Saved"}));
    std::string kept;
    for (const auto& entry : std::filesystem::directory_iterator(s.path("sub"))) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".home.vcd.journal-", 0) == 0) kept = name;
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(s.read("sub/" + kept), pending);
    // The change after the save is journaled again.
    ASSERT_EQ(s.run(open + "key Alt+R\nkey Ctrl+S\n").status, 0);
    EXPECT_EQ(cashTexts(s, "sub/home.vcd"), (Rows{"Start", "Saved", "After"}));
}

// A file reached through a link has one journal, beside the file the link stands for, under
// either name: the program offers it and the tool's import does not write over it. A journal
// an older run kept beside the link is still found.
TEST(JournalWriter, AFileUnderTwoNamesHasOneJournal) {
    struct Case {
        const char* name;
        std::string typedUnder;   // the name the rows were typed under
        std::string openedUnder;  // the name it is opened under afterwards
        bool besideLink;          // the journal lies beside the link, as older runs kept it
    };
    const std::vector<Case> cases = {
        {"typed through the link, opened by the file", "link", "real/home", false},
        {"typed in the file, opened through the link", "real/home", "link", false},
        {"an older journal beside the link", "link", "link", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.keepJournals(true);
        std::filesystem::create_directory(s.path("real"));
        s.importCash("real/home.vcd", "2003-12-01,,100,,Start\n");
        std::filesystem::create_symlink("real/home.vcd", s.path("link.vcd"));
        ASSERT_EQ(s.run("key Ctrl+O\n" + fileName(c.typedUnder) + "key F5\n" +
                        cashRow("01.01.2004", "", "", "5", "Typed"))
                      .status,
                  0);
        EXPECT_TRUE(s.exists("real/.home.vcd.journal"));
        EXPECT_FALSE(s.exists(".link.vcd.journal"));
        if (c.besideLink) {
            std::filesystem::rename(s.path("real/.home.vcd.journal"), s.path(".link.vcd.journal"));
        }
        const std::string before = s.read("real/home.vcd");
        s.write("more.csv", "date,code,income,expense,text\n2004-01-05,,1,,Imported\n");
        for (const char* into : {"real/home.vcd", "link.vcd"}) {
            if (c.besideLink && std::string(into) == "real/home.vcd") continue;
            const auto refused = s.runProgram(
                {Session::tool(), "import", "more.csv", "--into", into, "--sheet", "cash"});
            EXPECT_EQ(refused.status, 1) << into;
            EXPECT_NE(refused.err.find("unsaved changes"), std::string::npos) << refused.err;
        }
        EXPECT_EQ(s.read("real/home.vcd"), before);
        // The start offers the older journal beside the link by itself; else it is offered
        // when the file is opened.
        const std::string open = c.besideLink ? "" : "key Ctrl+O\n" + fileName(c.openedUnder);
        ASSERT_EQ(s.run(open + "key Alt+R\nkey Ctrl+S\n").status, 0);
        EXPECT_EQ(cashTexts(s, "real/home.vcd"), (Rows{"Start", "Typed"}));
        EXPECT_TRUE(s.journals().empty());
        EXPECT_FALSE(s.exists("real/.home.vcd.journal"));
    }
}

// Rows typed in a file that was then renamed or deleted: the next start tells of them (the file,
// the count and time of the changes, and the journal's name), and leaves the journal where it
// is for the file's return.
TEST(JournalWriter, AJournalWhoseFileWentAwayIsToldOfAtStart) {
    for (const bool renamed : {true, false}) {
        SCOPED_TRACE(renamed ? "renamed" : "deleted");
        Session s;
        s.keepJournals(true);
        const std::string pending = typedUnsaved(s, "home");
        if (renamed) {
            std::filesystem::rename(s.path("home.vcd"), s.path("house.vcd"));
        } else {
            std::filesystem::remove(s.path("home.vcd"));
        }
        ASSERT_EQ(s.run("screenshot told.png\nkey Enter\nscreenshot after.png\n").status, 0);
        EXPECT_TRUE(
            s.logHas(".home.vcd.journal holds unsaved changes of home.vcd, which is "
                     "not there"));
        const Picture told = s.picture("told.png");
        const Picture after = s.picture("after.png");
        ASSERT_TRUE(told.loaded() && after.loaded());
        EXPECT_GT(told.differences(after), 1000) << "a notice was shown, and Enter closed it";
        EXPECT_EQ(s.read(".home.vcd.journal"), pending);
    }
}

// The program ended (a kill, say) after a save replaced the file and before the journal was
// started afresh: the next start does not say that changes were set aside, as the file holds
// them; the journal is kept aside without a word, and the file is offered nothing twice.
TEST(JournalWriter, AJournalTheFileWasSavedWithIsNotToldAsSetAside) {
    Session s;
    s.keepJournals(true);
    const std::string pending = typedUnsaved(s, "home");
    ASSERT_EQ(s.run("key Alt+R\nkey Ctrl+S\n").status, 0);
    ASSERT_EQ(cashTexts(s, "home.vcd"), (Rows{"Start", "Typed"}));
    ASSERT_TRUE(s.journals().empty());
    // What a save that ended right after its rename leaves.
    s.write(".home.vcd.journal", pending);

    ASSERT_EQ(s.run("screenshot start.png\n").status, 0);
    EXPECT_FALSE(s.logHas("of another version")) << "told as set aside";
    EXPECT_TRUE(s.logHas("holds changes home.vcd was saved with; kept as .home.vcd.journal-"));
    ASSERT_EQ(s.journals().size(), 1u);
    EXPECT_EQ(s.read(s.journals().front()), pending);
    EXPECT_EQ(cashTexts(s, "home.vcd"), (Rows{"Start", "Typed"}));
}

}  // namespace journal_writer_test
