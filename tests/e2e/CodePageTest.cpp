// The code page of a file's texts: a file typed in Czech records Kamenicky in its extension
// record, so that vellicor-tool reads its letters right without being told; a file whose texts
// need no such note stays the file it always was. Opened under a language of the other page,
// the texts are shown (and printed) in the screen's page, a letter it lacks as "?", while the
// file keeps their bytes: untouched entries keep them through edits of others and saves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace code_page_test {

using Rows = std::vector<std::string>;

TEST(CodePage, ACzechFileRecordsItsPageAndTheToolReadsIt) {
    struct Case {
        const char* name;
        const char* settings;
        std::string text;      // typed (UTF-8, shown in the screen's page)
        const char* recorded;  // the JSON export's "codepage", or null for none
    };
    const Case cases[] = {
        {"Czech with a national letter", "Cesky\n",
         "Dar \xC5\x99"
         "eka",
         "\"codepage\": 895"},
        // Plain ASCII needs no note, in Czech neither.
        {"Czech in ASCII", "Cesky\n", "Dar", nullptr},
        {"English with an accent", "English\n", "Caf\xC3\xA9", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.write("Vellic.cfg", c.settings);
        const auto r = s.run("key F5\n" + steps::cashRow("02.01.2004", "", "9", "", c.text) +
                             "key Ctrl+S\n" + steps::fileName("home") + "key Ctrl+Q\n");
        EXPECT_EQ(r.status, 0);
        // Without --codepage the tool reads the letters as they were typed.
        EXPECT_EQ(s.exportRows("home.vcd", "cash"), (Rows{"2004-01-02,0,9,," + c.text}));
        const auto json = s.runProgram({VELLICOR_TOOL_PROGRAM, "export", "home.vcd"});
        EXPECT_EQ(json.status, 0);
        if (c.recorded) {
            EXPECT_NE(json.out.find(c.recorded), std::string::npos) << json.out;
        } else {
            EXPECT_EQ(json.out.find("codepage"), std::string::npos) << json.out;
            // No extension record: the design's file, byte for byte.
            const std::string bytes = s.read("home.vcd");
            EXPECT_EQ(bytes.find(std::string("\x78\x00", 2), 45), std::string::npos);
        }
    }
}

// --codepage still overrides what the file records.
TEST(CodePage, TheToolsOptionOverridesTheRecordedPage) {
    Session s;
    s.write("Vellic.cfg", "Cesky\n");
    s.run("key F5\n" + steps::cashRow("02.01.2004", "", "9", "", "\xC5\x99") + "key Ctrl+S\n" +
          steps::fileName("home") + "key Ctrl+Q\n");
    const auto out = s.runProgram({VELLICOR_TOOL_PROGRAM, "export", "home.vcd", "--format", "csv",
                                   "--sheet", "cash", "--codepage", "437"});
    EXPECT_EQ(out.status, 0);
    // Kamenicky's "ř" (0xA9) read as page 437 is "⌐".
    EXPECT_NE(out.out.find("\xE2\x8C\x90"), std::string::npos) << out.out;
}

// A cashbook file typed in Czech: two entries, one of letters page 437 lacks.
const char kCzechText[] =
    "Z\xC3\xA1loha \xC4\x8D. 5 \xC3\x9A\xC4\x8D"
    "et";  // Záloha č. 5 Účet
// The same in the file's bytes (Kamenicky).
const std::string kCzechBytes =
    "Z\xA0loha \x87. 5 \x97\x87"
    "et";

std::string czechFile(Session& s) {
    s.write("Vellic.cfg", "Cesky\n");
    s.run("key F5\n" + steps::cashRow("02.01.2004", "", "9", "", kCzechText) +
          steps::cashRow("03.01.2004", "", "7", "", "M\xC3\xBCller") + "key Ctrl+S\n" +
          steps::fileName("home") + "key Ctrl+Q\n");
    return s.read("home.vcd");
}

// Opened in English or Spanish: the cells show the letters 437 has and "?" for the others, as
// the printed sheet says and the screen draws; saved untouched, the file is the same file.
TEST(CodePage, ACzechFileShownInAnotherLanguageShowsItsLettersInTheScreensPage) {
    Session s;
    const std::string file = czechFile(s);
    ASSERT_NE(file.find(kCzechBytes), std::string::npos);
    for (const char* language : {"English\n", "Espanol\n"}) {
        SCOPED_TRACE(language);
        s.write("Vellic.cfg", language);
        s.write("home.vcd", file);
        const auto r = s.run("key Ctrl+O\n" + steps::fileName("home") +
                             "key F5\nscreenshot shown.png\nkey Ctrl+P\nkey Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0);
        const std::string printed = s.read("printer.prn");
        EXPECT_NE(printed.find("Z\xC3\xA1loha ?. 5 ??et"), std::string::npos) << printed;
        EXPECT_NE(printed.find("M\xC3\xBCller"), std::string::npos) << printed;
        EXPECT_EQ(s.read("home.vcd"), file);
        // The screen draws what the same texts typed in this language draw.
        Session typed;
        typed.write("Vellic.cfg", language);
        typed.run("key F5\n" + steps::cashRow("2.1.2004", "", "9", "", "Z\xC3\xA1loha ?. 5 ??et") +
                  steps::cashRow("3.1.2004", "", "7", "", "M\xC3\xBCller") +
                  "screenshot typed.png\nkey Ctrl+Q\nkey Alt+N\n");
        const Picture shown = s.picture("shown.png");
        const Picture expected = typed.picture("typed.png");
        ASSERT_TRUE(shown.loaded());
        ASSERT_TRUE(expected.loaded());
        // The grid, below the menu bar.
        EXPECT_EQ(shown.differences(expected, 0, 40, shown.width, shown.height), 0);
    }
}

// The language switched in Data and settings while the file is open, then Restart: the file
// opened again shows its texts in the new language's page.
TEST(CodePage, AFileOpenedAfterTheLanguageIsSwitchedShowsTheNewPage) {
    Session s;
    const std::string file = czechFile(s);
    // Data and settings shows "Cesky" and its line break with the cursor at the end.
    const auto r = s.run("key Ctrl+O\n" + steps::fileName("home") +
                         "key F5\nkey F2\nkey Backspace 6\ntype English\nkey Alt+O\n"
                         "key Ctrl+R\nkey Ctrl+O\n" +
                         steps::fileName("home") + "key F5\nkey Ctrl+P\nkey Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("Vellic.cfg"), "English");
    const std::string printed = s.read("printer.prn");
    EXPECT_NE(printed.find("Z\xC3\xA1loha ?. 5 ??et"), std::string::npos) << printed;
    EXPECT_EQ(s.read("home.vcd"), file);
}

// The bank account window and the due dates show and print the texts the same way.
TEST(CodePage, TheBankAccountAndTheDueDatesShowACzechFileInTheScreensPage) {
    Session s;
    s.write("Vellic.cfg", "Cesky\n");
    s.run("key F6\n" +
          steps::row({"1", "02.01.2004", "N\xC3\xA1jem \xC4\x8D. 3", "450"},
                     "key Tab\nkey Tab\nkey Tab\n") +
          "key Esc\nkey F7\n" +
          steps::row({"10.01.2004", "02.01.2004", "-99", "Poji\xC5\xA1t\xC4\x9Bn\xC3\xAD auta"}) +
          "key Ctrl+S\n" + steps::fileName("home") + "key Ctrl+Q\n");
    const std::string file = s.read("home.vcd");
    ASSERT_EQ(s.exportRows("home.vcd", "bank"),
              (Rows{"2004-01-02,1,N\xC3\xA1jem \xC4\x8D. 3,450,"}));
    s.write("Vellic.cfg", "English\n");
    struct Case {
        const char* sheet;
        const char* printed;
    };
    const Case cases[] = {{"key F6\n", "N\xC3\xA1jem ?. 3"}, {"key F7\n", "Poji?t?n\xC3\xAD auta"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        s.run("key Ctrl+O\n" + steps::fileName("home") + c.sheet +
              "key Ctrl+P\nkey Enter\nkey Ctrl+Q\n");
        const std::string printed = s.read("printer.prn");
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_EQ(s.read("home.vcd"), file);
    }
}

// Edits in English: an amount changed keeps the entry's Czech text as it was stored, a text
// typed anew is stored in the file's page, and the entries not edited keep their bytes.
TEST(CodePage, EditsOfACzechFileInEnglishKeepTheTextsNotTyped) {
    Session s;
    czechFile(s);
    s.write("Vellic.cfg", "English\n");
    // The cursor starts on the empty row: Up to the second entry, its text typed anew.
    auto r = s.run("key Ctrl+O\n" + steps::fileName("home") +
                   "key F5\nkey Up\nkey End\ntype Caf\xC3\xA9\nkey Down\nkey Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    const std::string once = s.read("home.vcd");
    EXPECT_NE(once.find(kCzechBytes), std::string::npos);
    EXPECT_EQ(s.exportRows("home.vcd", "cash"),
              (Rows{"2004-01-02,0,9,," + std::string(kCzechText), "2004-01-03,0,7,,Caf\xC3\xA9"}));
    // The first entry's amount changed: its text stays the Czech one.
    r = s.run("key Ctrl+O\n" + steps::fileName("home") +
              "key F5\nkey Up\nkey Up\nkey Tab\nkey Tab\ntype 19\nkey Down\nkey Ctrl+S\nkey "
              "Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.exportRows("home.vcd", "cash"),
              (Rows{"2004-01-02,0,19,," + std::string(kCzechText), "2004-01-03,0,7,,Caf\xC3\xA9"}));
    // The program's own export reads the texts in the file's page, as the tool does.
    r = s.run("key Ctrl+O\n" + steps::fileName("home") +
              "key F5\nkey Ctrl+W\nkey Enter\nkey Enter\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    const auto tool =
        s.runProgram({Session::tool(), "export", "home.vcd", "--sheet", "cash", "-o", "tool.json"});
    ASSERT_EQ(tool.status, 0) << tool.err;
    ASSERT_TRUE(s.exists("home-cash.json"));
    EXPECT_EQ(s.read("home-cash.json"), s.read("tool.json"));
}

// The reverse: a file of page 437 with Western letters shown in Czech. "ñ" is not in Kamenicky;
// a Czech letter page 437 lacks cannot be typed into its texts (it would be another letter in
// that page), and the file still records nothing.
TEST(CodePage, AWesternFileShownInCzechKeepsItsPage) {
    Session s;
    s.write("Vellic.cfg", "English\n");
    s.run("key F5\n" + steps::cashRow("02.01.2004", "", "9", "", "a\xC3\xB1o") +
          steps::cashRow("03.01.2004", "", "7", "", "M\xC3\xBCller") + "key Ctrl+S\n" +
          steps::fileName("west") + "key Ctrl+Q\n");
    const std::string file = s.read("west.vcd");
    s.write("Vellic.cfg", "Cesky\n");
    auto r = s.run("key Ctrl+O\n" + steps::fileName("west") +
                   "key F5\nkey Ctrl+P\nkey Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    const std::string printed = s.read("printer.prn");
    EXPECT_NE(printed.find("a?o"), std::string::npos) << printed;
    EXPECT_NE(printed.find("M\xC3\xBCller"), std::string::npos) << printed;
    EXPECT_EQ(s.read("west.vcd"), file);
    r = s.run("key Ctrl+O\n" + steps::fileName("west") + "key F5\n" +
              steps::cashRow("04.01.2004", "", "5", "",
                             "\xC5\x99"
                             "eka") +
              "key Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.exportRows("west.vcd", "cash"),
              (Rows{"2004-01-02,0,9,,a\xC3\xB1o", "2004-01-03,0,7,,M\xC3\xBCller",
                    "2004-01-04,0,5,,eka"}));
    const auto json = s.runProgram({Session::tool(), "export", "west.vcd"});
    EXPECT_EQ(json.out.find("codepage"), std::string::npos) << json.out;
}

// A file whose texts read the same in either page (ASCII, "Müller") takes the screen's page:
// it records nothing while its texts need no page (an ASCII entry booked in Czech, say), and
// Czech letters typed into it are kept, the file recording Kamenicky from then on.
TEST(CodePage, AFileOfPlainTextsTakesTheLettersOfTheScreen) {
    Session s;
    s.write("Vellic.cfg", "English\n");
    s.run("key F5\n" + steps::cashRow("02.01.2004", "", "9", "", "M\xC3\xBCller") + "key Ctrl+S\n" +
          steps::fileName("plain") + "key Ctrl+Q\n");
    s.write("Vellic.cfg", "Cesky\n");
    s.run("key Ctrl+O\n" + steps::fileName("plain") + "key F5\n" +
          steps::cashRow("03.01.2004", "", "4", "", "Dar") + "key Ctrl+S\nkey Ctrl+Q\n");
    auto json = s.runProgram({Session::tool(), "export", "plain.vcd"});
    EXPECT_EQ(json.out.find("codepage"), std::string::npos) << json.out;
    s.run("key Ctrl+O\n" + steps::fileName("plain") + "key F5\n" +
          steps::cashRow("04.01.2004", "", "5", "",
                         "\xC5\x99"
                         "eka") +
          "key Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(s.exportRows("plain.vcd", "cash"),
              (Rows{"2004-01-02,0,9,,M\xC3\xBCller", "2004-01-03,0,4,,Dar",
                    "2004-01-04,0,5,,\xC5\x99"
                    "eka"}));
    json = s.runProgram({Session::tool(), "export", "plain.vcd"});
    EXPECT_NE(json.out.find("\"codepage\": 895"), std::string::npos) << json.out;
}

}  // namespace code_page_test
