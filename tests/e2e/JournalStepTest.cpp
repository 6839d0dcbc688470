// A step of many changes in the recovery journal -- File / Import of a statement, its Undo and
// Redo -- cut short by a crash while it is written: the next start restores all of the step or
// none of it, never a part of the statement.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Session.h"

namespace journal_step_test {

using steps::fileName;

const int kRows = 2500;
const std::string kOpenHome = "key Ctrl+O\n" + fileName("home") + "key F5\n";
const std::string kImport = "key Ctrl+L\n" + fileName("imp.csv") + "key Enter\n";

// A statement of many rows, and home.vcd with two rows of its own.
void prepare(Session& s) {
    s.importCash("home.vcd", "2003-12-01,,100,,A\n2003-12-09,,50,,C\n");
    std::string csv = "date,code,income,expense,text\n";
    for (int i = 0; i < kRows; ++i) {
        csv += "2006-" + std::to_string(1 + i % 12) + "-" + std::to_string(1 + i % 28) + ",1,," +
               std::to_string(1 + i % 90) + ".00,Imported " + std::to_string(i) + "\n";
    }
    s.write("imp.csv", csv);
}

// The next start's Restore, then a save: how many imported rows home.vcd holds.
int restoredRows(Session& s) {
    EXPECT_EQ(s.run("key Alt+R\nkey Ctrl+S\n").status, 0);
    int imported = 0;
    for (const std::string& row : s.exportRows("home.vcd", "cash")) {
        if (row.find("Imported ") != std::string::npos) ++imported;
    }
    return imported;
}

// The journal of an import and of its Undo cut at points within the step: the restore gives
// the steps before the cut, never a part of the one it cuts.
TEST(JournalSteps, AJournalCutInAnImportOrItsUndoRestoresNoneOfThatStep) {
    size_t importLength = 0;
    {
        Session s;
        s.keepJournals(true);
        prepare(s);
        ASSERT_EQ(s.run(kOpenHome + kImport).status, 0);  // ends as a crash would
        importLength = s.read(".home.vcd.journal").size();
    }
    const std::string undo = kOpenHome + kImport + "key Ctrl+Z\n";
    struct Case {
        const char* name;
        std::string script;
        std::function<size_t(size_t)> cut;  // the length kept of the journal's
        int rows;
    };
    const Case cases[] = {
        {"the import whole", kOpenHome + kImport, [](size_t n) { return n; }, kRows},
        {"the import cut in half", kOpenHome + kImport, [](size_t n) { return n / 2; }, 0},
        {"the import without its last byte", kOpenHome + kImport, [](size_t n) { return n - 1; },
         0},
        {"the Undo whole", undo, [](size_t n) { return n; }, 0},
        {"the Undo cut in half", undo,
         [importLength](size_t n) { return importLength + (n - importLength) / 2; }, kRows},
        {"the Undo without its last byte", undo, [](size_t n) { return n - 1; }, kRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.keepJournals(true);
        prepare(s);
        ASSERT_EQ(s.run(c.script).status, 0);
        const std::string journal = s.path(".home.vcd.journal");
        const size_t length = std::filesystem::file_size(journal);
        ASSERT_GT(length, importLength / 2);
        const size_t kept = c.cut(length);
        std::filesystem::resize_file(journal, kept);
        if (kept < importLength) {
            // No step is whole: nothing is offered, and errors.log says why.
            EXPECT_EQ(s.run("key Ctrl+Q\n").status, 0);
            EXPECT_TRUE(s.logHas("not written whole"));
            EXPECT_EQ(s.exportRows("home.vcd", "cash").size(), 2u);
            continue;
        }
        EXPECT_EQ(restoredRows(s), c.rows);
        EXPECT_EQ(s.logHas("not written whole"), kept != length);
    }
}

// The program killed at random moments while it writes an import into the journal: the next
// start restores the whole statement or none of it.
TEST(JournalSteps, AKillDuringAnImportRestoresAllOfItOrNone) {
    std::mt19937 random(5);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Session s;
        s.keepJournals(true);
        prepare(s);
        s.write("import.txt", kOpenHome + kImport + "wait 2000\n");
        const std::string journal = s.path(".home.vcd.journal");
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(s.dir().c_str()) != 0) _exit(126);
            execl(Session::program().c_str(), Session::program().c_str(), "--headless", "--script",
                  "import.txt", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The journal is made as the import's first rows go in; the kill comes a moment later.
        for (int wait = 0; wait < 20000 && !std::filesystem::exists(journal); ++wait) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const int rows = restoredRows(s);
        EXPECT_TRUE(rows == 0 || rows == kRows) << rows << " of " << kRows << " rows restored";
    }
}

}  // namespace journal_step_test
