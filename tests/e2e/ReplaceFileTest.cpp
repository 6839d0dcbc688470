// Save as onto a name that is taken, and saves that cannot be made under a name: the user is
// asked before any file is replaced, an empty name is refused, and a save that fails says why
// and offers Save as.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Session.h"

namespace replace_file_test {

using steps::cashRow;
using steps::fileName;
using Rows = std::vector<std::string>;

const char* const kYes = "key Alt+Y\n";
const char* const kNo = "key Alt+N\n";
const char* const kCancel = "key Alt+C\n";
const std::string kEntry = "key F5\n" + cashRow("05.12.2003", "", "100", "", "Wages");
const Rows kEntrySaved = {"2003-12-05,0,100,,Wages"};

// Save as onto any file that exists, a text file or a data file, asks first: No asks for
// another name, Cancel keeps everything, Yes replaces it.
TEST(ReplaceFile, SaveAsOntoAnExistingFileAsksFirst) {
    Session s;
    s.write("notes.txt", "shopping list\n");
    s.importCash("old.vcd", "2003-11-02,,50,,Found\n");
    const std::string old = s.read("old.vcd");

    auto r = s.run(kEntry + "key F12\n" + fileName("notes.txt") + kCancel + "key F12\n" +
                   fileName("old") + kNo + fileName("new") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("notes.txt"), "shopping list\n");
    EXPECT_EQ(s.read("old.vcd"), old);
    EXPECT_EQ(s.exportRows("new.vcd", "cash"), kEntrySaved);

    r = s.run(kEntry + "key F12\n" + fileName("old") + kYes + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.exportRows("old.vcd", "cash"), kEntrySaved);
    EXPECT_EQ(s.read("old.vcd~"), old);
}

// OK with an empty name does nothing: no hidden ".vcd" is written, and the dialog still takes
// a name.
TEST(ReplaceFile, EmptyNameIsRefused) {
    Session s;
    const auto r =
        s.run(kEntry + "key F12\nkey Enter\nkey Enter\n" + fileName("kept") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(s.exists(".vcd"));
    EXPECT_EQ(s.exportRows("kept.vcd", "cash"), kEntrySaved);
}

// Saves that cannot be made under the name: the box tells why, then the save-as dialog takes
// another name, and the entries are saved there.
TEST(ReplaceFile, FailedSaveSaysWhyAndOffersSaveAs) {
    Session s;
    ASSERT_EQ(::mkdir(s.path("locked").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(s.path("busy.vcd~").c_str(), 0700), 0);
    const std::string longName(244, 'n');
    struct Case {
        const char* name;
        std::string typed;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"name too long", longName, "The name is too long."},
        {"the previous version cannot be kept", "busy", "Cannot keep the old version."},
        {"the folder is read-only", "locked/books", "The folder is read-only."},
    };
    s.importCash("busy.vcd", "2003-11-02,,50,,Found\n");
    const std::string busy = s.read("busy.vcd");
    ::chmod(s.path("locked").c_str(), 0500);
    const bool rootWrites = ::access(s.path("locked").c_str(), W_OK) == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.typed == "locked/books" && rootWrites) continue;  // root writes anywhere
        const std::string target = "rescue-" + std::to_string(&c - cases.data());
        // busy.vcd needs its Save: open it first; the others get Save as.
        const std::string save = c.typed == "busy"
                                     ? "key Ctrl+O\n" + fileName("busy") + kEntry + "key Ctrl+S\n"
                                     : kEntry + "key F12\n" + fileName(c.typed);
        const auto r = s.run(save + "key Alt+O\n" + fileName(target) + "key Ctrl+Q\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(s.logHas(std::string("Vellicor::openSave(): ") + c.why));
        EXPECT_FALSE(s.exportRows(target + ".vcd", "cash").empty());
    }
    EXPECT_EQ(s.read("busy.vcd"), busy);
    ::chmod(s.path("locked").c_str(), 0700);
}

}  // namespace replace_file_test
