// File names with national letters: the name typed in the file dialog is in the screen's code
// page, while the names on disk are UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace file_name_test {

using steps::cashRow;
using steps::fileName;
using Rows = std::vector<std::string>;

TEST(FileName, CzechNameTypedInTheSaveDialogNamesTheFileInUtf8) {
    Session s;
    s.write("Vellic.cfg", "Cesky\n");
    const auto r =
        s.run("key F5\n" + cashRow("05.12.2003", "", "100", "", "Vyplata") + "key F12\n" +
              fileName("Nový účet") + "key F5\n" + cashRow("06.12.2003", "", "", "20", "Chleb") +
              "key Ctrl+S\n" + "key Ctrl+O\nscreenshot open.png\nkey Esc\n");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(s.exists("Nový účet.vcd"));
    // The second save replaced the file and kept the first as its backup, under UTF-8 names.
    EXPECT_TRUE(s.exists("Nový účet.vcd~"));
    EXPECT_EQ(s.exportRows("Nový účet.vcd", "cash"),
              (Rows{"2003-12-05,0,100,,Vyplata", "2003-12-06,0,,20,Chleb"}));
    EXPECT_EQ(s.exportRows("Nový účet.vcd~", "cash"), Rows{"2003-12-05,0,100,,Vyplata"});
    // Nothing was written under the code page's bytes.
    EXPECT_FALSE(s.exists("Nov\x98 \xA3\x87\x65t.vcd"));
    EXPECT_TRUE(s.picture("open.png").loaded());
}

TEST(FileName, ExistingUtf8NamedFileOpensByTypingItsName) {
    Session s;
    s.write("Vellic.cfg", "Cesky\n");
    s.write("import.csv", "date,code,income,expense,text\n2003-11-02,,50,,Nalezeno\n");
    const auto made = s.runProgram(
        {Session::tool(), "import", "import.csv", "--into", "Účet Ž.vcd", "--sheet", "cash"});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const auto r = s.run("key Ctrl+O\n" + fileName("Účet Ž") + "key F5\nkey Down\n" +
                         cashRow("03.11.2003", "", "", "7", "Autobus") + "key Ctrl+S\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.exportRows("Účet Ž.vcd", "cash"),
              (Rows{"2003-11-02,0,50,,Nalezeno", "2003-11-03,0,,7,Autobus"}));
    EXPECT_TRUE(s.exists("Účet Ž.vcd~"));
    // The open did not fail, so no error line about the file was logged.
    EXPECT_FALSE(s.logHas("Unable to open input file")) << s.read("errors.log");
}

// In English the screen lacks the Czech letters of "Účty.vcd" and lists it as "??ty.vcd": a
// double click on it opens the file, and a click and Enter in the save dialog replaces it
// (after its question) rather than making a file named with the question marks. The first
// name of the list is at (50, 72).
TEST(FileName, AListedNameTheScreenCannotShowOpensAndSavesUnderItsOwnName) {
    Session s;
    s.importCash("\xC3\x9A\xC4\x8Dty.vcd", "2003-11-02,,50,,Found\n");
    const auto r = s.run("key Ctrl+O\nclick 50 72\nclick 50 72\nkey F5\n" +
                         cashRow("03.11.2003", "", "", "20", "Bread") +
                         "key F12\nclick 50 72\nkey Enter\nkey Alt+Y\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(s.logHas("Unable to open input file")) << s.read("errors.log");
    EXPECT_FALSE(s.exists("??ty.vcd"));
    EXPECT_EQ(s.exportRows("\xC3\x9A\xC4\x8Dty.vcd", "cash"),
              (Rows{"2003-11-02,0,50,,Found", "2003-11-03,0,,20,Bread"}));
    EXPECT_EQ(s.exportRows("\xC3\x9A\xC4\x8Dty.vcd~", "cash"), Rows{"2003-11-02,0,50,,Found"});
}

}  // namespace file_name_test
