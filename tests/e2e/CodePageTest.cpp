// The code page of a file's texts: a file typed in Czech records Kamenicky in its extension
// record, so that vellicor-tool reads its letters right without being told; a file whose texts
// need no such note stays the file it always was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace {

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

}  // namespace
