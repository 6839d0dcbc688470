// vellicor-tool beside the program's recovery journal: a command that writes a data file
// refuses while the journal beside it holds changes the program has not saved, since the
// program would no longer apply them to the file written meanwhile.

#include "ToolTestSupport.h"
#include "format/RecoveryJournal.h"

namespace {

const char* const kCsv = "date,code,income,expense,text\n2003-12-05,1,10,,Tea\n";

// What lies beside the data file as its journal.
enum class Beside { Nothing, Changes, EmptyJournal, CopySetAside };

// A journal for `dataFile` as the program leaves it after a crash: its header, then `records`
// changes (0: a journal the program made, holding none yet).
void leaveJournal(const std::string& journalPath, const std::string& dataFile, int records) {
    RecoveryJournal journal;
    ASSERT_EQ(journal.start(journalPath, RecoveryJournal::identityOf(dataFile)), 0);
    for (int i = 0; i < records; ++i) ASSERT_EQ(journal.append(2, 1, i, "entry bytes"), 0);
    ASSERT_EQ(journal.sync(), 0);
    journal.close();
}

TEST_F(ToolTest, CommandsThatWriteADataFileRefuseWhileItsJournalHoldsChanges) {
    struct Case {
        const char* what;
        Beside beside;
        // The command, with "@" for the data file's path and "%" for the statement's.
        std::vector<std::string> args;
        bool refused;
    };
    const std::vector<Case> cases{
        {"import", Beside::Changes, {"import", "%", "--into", "@", "--sheet", "cash"}, true},
        {"import, the file named without .vcd",
         Beside::Changes,
         {"import", "%", "--into", "#", "--sheet", "cash"},
         true},
        {"export over the data file",
         Beside::Changes,
         {"export", "@", "--format", "json", "-o", "@", "--force"},
         true},
        {"a dry run writes nothing",
         Beside::Changes,
         {"import", "%", "--into", "@", "--sheet", "cash", "--dry-run"},
         false},
        {"export elsewhere", Beside::Changes, {"export", "@", "-o", "%.json"}, false},
        {"a journal without changes",
         Beside::EmptyJournal,
         {"import", "%", "--into", "@", "--sheet", "cash"},
         false},
        {"the copy the user chose to discard",
         Beside::CopySetAside,
         {"import", "%", "--into", "@", "--sheet", "cash"},
         false},
        {"no journal", Beside::Nothing, {"import", "%", "--into", "@", "--sheet", "cash"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string data = path("home.vcd");
        const std::string journal = path(".home.vcd.journal");
        ASSERT_EQ(runTool({"new", data}).status, 0);
        writeText(path("st.csv"), kCsv);
        if (c.beside == Beside::Changes) leaveJournal(journal, data, 2);
        if (c.beside == Beside::EmptyJournal) leaveJournal(journal, data, 0);
        if (c.beside == Beside::CopySetAside) leaveJournal(journal + "~", data, 2);
        const std::string before = fileText(data);
        const std::string journalBefore = fileText(journal);

        std::vector<std::string> args;
        for (const std::string& a : c.args) {
            if (a == "@")
                args.push_back(data);
            else if (a == "#")
                args.push_back(path("home"));
            else if (a[0] == '%')
                args.push_back(path("st.csv") + a.substr(1));
            else
                args.push_back(a);
        }
        const ToolRun r = runTool(args);
        if (c.refused) {
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(journal), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("open the file in Vellicor first"), std::string::npos) << r.err;
            EXPECT_EQ(fileText(data), before);
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
        }
        // The journal is never touched by the tool.
        EXPECT_EQ(fileText(journal), journalBefore);
    }
}

// `new` makes no file where a journal of changes waits for one of that name (the file was
// moved away, say): the program would set those changes aside as another version's.
TEST_F(ToolTest, NewRefusesANameWhoseJournalHoldsChanges) {
    leaveJournal(path(".home.vcd.journal"), path("home.vcd"), 1);
    const ToolRun r = runTool({"new", path("home.vcd")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not made"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("home.vcd")));
}

}  // namespace
