// The file menu in scripted sessions: typing entries and keeping them with save and save as,
// opening, new, print, and exit with each answer of its question.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace document_test {

using steps::cashRow;
using steps::fileName;
using Rows = std::vector<std::string>;

// Two cashbook entries, typed in the order that a later date is entered first.
const std::string kTwoEntries = "key F5\n" + cashRow("05.12.2003", "3", "100", "", "Wages") +
                                cashRow("01.12.2003", "", "", "20.5", "Bread");
const Rows kTwoEntriesSaved = {"2003-12-01,0,,20.5,Bread", "2003-12-05,3,100,,Wages"};

// Answers of the question boxes: their language keys (Alt+Y, Alt+N, Alt+C).
const char* const kYes = "key Alt+Y\n";
const char* const kNo = "key Alt+N\n";
const char* const kCancel = "key Alt+C\n";

TEST(Document, CashbookTypedByKeysIsSavedAsCompletedName) {
    Session s;
    const auto r = s.run(kTwoEntries + "key F12\n" + fileName("books") + "key Ctrl+Q\n" +
                         "screenshot still-running.png\n");
    EXPECT_EQ(r.status, 0);
    ASSERT_TRUE(s.exists("books.vcd"));
    EXPECT_EQ(s.exportRows("books.vcd", "cash"), kTwoEntriesSaved);
    EXPECT_EQ(s.exportRows("books.vcd", "bank"), Rows{});
    // Everything was saved, so Exit ended the program without a question.
    EXPECT_FALSE(s.exists("still-running.png"));
    const auto check = s.runProgram({Session::tool(), "check", "books.vcd"});
    EXPECT_EQ(check.status, 0) << check.out;
}

TEST(Document, CashbookAndSaveAsThroughTheMouse) {
    Session s;
    // Sheets menu, its first item; File menu, Save as (fourth item).
    const auto r =
        s.run(steps::menuClick(144, 160, 40) + cashRow("24.12.2003", "", "", "35", "Gifts") +
              steps::menuClick(30, 40, 94) + fileName("mouse.data") +
              "key Ctrl+Q\nscreenshot still-running.png\n");
    EXPECT_EQ(r.status, 0);
    // A typed name with a dot is kept as it is.
    EXPECT_FALSE(s.exists("mouse.data.vcd"));
    EXPECT_EQ(s.exportRows("mouse.data", "cash"), Rows{"2003-12-24,0,,35,Gifts"});
    EXPECT_FALSE(s.exists("still-running.png"));
}

TEST(Document, OpenReadsTheFileAndSaveReplacesItKeepingTheOldOne) {
    Session s;
    s.importCash("home.vcd", "2003-11-02,,50,,Found\n");
    const std::string before = s.read("home.vcd");
    const auto r = s.run("key Ctrl+O\n" + fileName("home") + "key F5\nkey Down\n" +
                         cashRow("03.11.2003", "", "", "7", "Bus") + "key Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.exportRows("home.vcd", "cash"),
              (Rows{"2003-11-02,0,50,,Found", "2003-11-03,0,,7,Bus"}));
    EXPECT_EQ(s.read("home.vcd~"), before);
}

// What a data file holds beyond the four sheets (an extension record, here with a section of a
// tag this program does not know) survives an open, an edit and a save byte for byte.
TEST(Document, SaveKeepsTheExtensionRecordOfTheOpenedFile) {
    Session s;
    s.importCash("home.vcd", "2003-11-02,,50,,Found\n");
    // Record ID 120, size 11, version 1, one section: tag 0x7F01, 3 bytes.
    const std::string extension(
        "\x78\x00\x0B\x00\x00\x00\x01\x00\x01\x7F\x03\x00\x00\x00\xDE\x00\xAD", 17);
    s.write("home.vcd", s.read("home.vcd") + extension);
    const auto r = s.run("key Ctrl+O\n" + fileName("home") + "key F5\nkey Down\n" +
                         cashRow("03.11.2003", "", "", "7", "Bus") + "key Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.exportRows("home.vcd", "cash"),
              (Rows{"2003-11-02,0,50,,Found", "2003-11-03,0,,7,Bus"}));
    const std::string saved = s.read("home.vcd");
    ASSERT_GT(saved.size(), extension.size());
    EXPECT_EQ(saved.substr(saved.size() - extension.size()), extension);
    EXPECT_FALSE(s.logHas("extension record"));
}

TEST(Document, OpenOfSomethingElseKeepsDataAndName) {
    Session s;
    s.write("notes.vcd", "hello, this is no data file");
    // The typed entries stay; the failed open shows its box (OK by Alt+O); saving afterwards
    // still asks for a name, since the document has none.
    const auto r =
        s.run(kTwoEntries + "key F12\n" + fileName("first") + "key Ctrl+O\n" + fileName("notes") +
              "screenshot failed.png\nkey Alt+O\n" + "key Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(
        s.logHas("Vellicor::vc_open_fileDlgBox_actionPerformed(): Error! Specified file "
                 "is not a Vellicor Accounting file.\n"));
    EXPECT_EQ(s.read("notes.vcd"), "hello, this is no data file");
    EXPECT_EQ(s.exportRows("first.vcd", "cash"), kTwoEntriesSaved);
    EXPECT_TRUE(s.exists("first.vcd~"));  // the save after the failed open went to "first"
}

TEST(Document, NewAsksFirstAndDoNotSaveEmptiesTheSheets) {
    Session s;
    const auto r = s.run(kTwoEntries + "key Ctrl+N\n" + kNo + "key F12\n" + fileName("blank") +
                         "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    const auto made = s.runProgram({Session::tool(), "new", "reference.vcd"});
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(s.read("blank.vcd"), s.read("reference.vcd"));
}

TEST(Document, ExitQuestionAnswers) {
    struct Case {
        const char* name;
        std::string answer;  // script after Ctrl+Q
        bool keepsRunning;   // the screenshot at the end is taken
        const char* saved;   // file that holds the entries afterwards, or ""
    };
    const Case cases[] = {
        {"no", kNo, false, ""},
        {"cancel", kCancel, true, ""},
        {"yes, named", std::string(kYes) + fileName("kept"), false, "kept.vcd"},
        // Cancel in the save-as dialog abandons the exit: nothing lost, nothing written.
        {"yes, dialog cancelled", std::string(kYes) + "key Esc\n", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const auto r = s.run(kTwoEntries + "key Ctrl+Q\n" + c.answer + "screenshot alive.png\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(s.exists("alive.png"), c.keepsRunning);
        if (*c.saved) {
            EXPECT_EQ(s.exportRows(c.saved, "cash"), kTwoEntriesSaved);
        } else {
            EXPECT_FALSE(s.exists("kept.vcd"));
        }
    }
}

TEST(Document, AfterCancelledExitTheSheetStillTakesKeys) {
    Session s;
    const auto r =
        s.run("key F5\n" + cashRow("05.12.2003", "", "100", "", "Wages") + "key Ctrl+Q\n" + kYes +
              "key Esc\n" + cashRow("06.12.2003", "", "", "1", "Stamp") + "key F12\n" +
              fileName("later") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.exportRows("later.vcd", "cash"),
              (Rows{"2003-12-05,0,100,,Wages", "2003-12-06,0,,1,Stamp"}));
}

TEST(Document, PrintWritesTheReportAndHandsItToTheSpooler) {
    Session s;
    // The stand-in spooler records its arguments and the file it was given.
    s.write("lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > lp-args.txt\ncp \"$1\" printed.txt\n");
    s.makeExecutable("lp");
    const auto r = s.run(kTwoEntries + "key Ctrl+P\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("lp-args.txt"), "printer.prn\n");
    const std::string report = s.read("printer.prn");
    EXPECT_EQ(s.read("printed.txt"), report);
    EXPECT_NE(report.find("Wages"), std::string::npos);
    EXPECT_NE(report.find("Bread"), std::string::npos);
    EXPECT_EQ(report.back(), '\n');
}

TEST(Document, PrintWithoutASheetDoesNothing) {
    Session s;
    s.write("lp", "#!/bin/sh\ntouch lp-ran\n");
    s.makeExecutable("lp");
    // The start picture: no sheet to print.
    auto r = s.run("key Ctrl+P\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(s.exists("printer.prn"));
    EXPECT_FALSE(s.exists("lp-ran"));
    // The bank account window prints the bank account.
    r = s.run("key F6\nkey Ctrl+P\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(s.exists("lp-ran"));
    EXPECT_NE(s.read("printer.prn").find("Bank account"), std::string::npos);
    EXPECT_NE(s.read("printer.prn").find("Withdrawal"), std::string::npos);
}

TEST(Document, PrintedReportIsUtf8OfTheCzechCodePage) {
    Session s;
    s.write("Vellic.cfg", "Cesky\n");
    s.write("lp", "#!/bin/sh\nexit 0\n");
    s.makeExecutable("lp");
    // "ř" typed in the Czech texts is byte 0xA9 of Kamenicky; the print file holds it as UTF-8.
    const auto r =
        s.run("key F5\n" + cashRow("02.01.2004", "", "9", "", "Dar řeka") + "key Ctrl+P\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(s.read("printer.prn")
                  .find("Dar \xC5\x99"
                        "eka"),
              std::string::npos)
        << s.read("printer.prn");
}

}  // namespace document_test
