// What a save cut short leaves beside the data file is removed when the program starts again,
// while files that only look alike stay.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "Session.h"

namespace leftover_test {

TEST(Leftovers, StartingAgainRemovesTheTemporaryFilesOfCutShortSaves) {
    Session s;
    s.write("in.csv", "date,code,income,expense,text\n2003-12-05,1,10,,Kept\n");
    ASSERT_EQ(s.runProgram(
                   {Session::tool(), "import", "in.csv", "--into", "books.vcd", "--sheet", "cash"})
                  .status,
              0);
    const std::string dataFile = s.read("books.vcd");
    // A data file under a name of the user's own, and one whose first save never finished.
    s.write("accounts.2003", dataFile);
    s.write("notes.txt", "not a data file");
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {".books.vcd.tmpAb12Cd", true},   // the file's own save
        {".books.vcd~.tmpXy98Zw", true},  // the copy of the replaced file
        {".fresh.vcd.tmpQq11Rr", true},   // a first save: the file itself never came
        {".accounts.2003.tmp0a1b2c", true},
        {".notes.txt.tmpAAAAAA", false},    // another program's file beside it
        {".books.vcd.tmpToolong1", false},  // not the pattern of a save
        {".books.vcd.tmp", false},
    };
    for (const Case& c : cases) s.write(c.name, "partial");

    const auto r = s.run("key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    for (const Case& c : cases) {
        EXPECT_EQ(s.exists(c.name), !c.removed) << c.name;
    }
    EXPECT_EQ(s.read("books.vcd"), dataFile);
    EXPECT_EQ(s.read("accounts.2003"), dataFile);
    EXPECT_EQ(s.read("notes.txt"), "not a data file");
}

// A pipe beside a file that looks like a leftover of it is not opened to find out whether it
// is a data file (opening it would wait for a writer): the program starts and ends as always.
TEST(Leftovers, APipeBesideALookAlikeIsLeftAlone) {
    Session s;
    s.setTimeout(30);
    ASSERT_EQ(::mkfifo(s.path("pipe").c_str(), 0600), 0);
    s.write(".pipe.tmpABCDEF", "partial");
    const auto r = s.run("key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << "the program did not end by itself";
    EXPECT_TRUE(s.exists(".pipe.tmpABCDEF"));
}

}  // namespace leftover_test
