/*
 * Checks that script text turns into a list of commands, one for each line that is neither blank
 * nor a comment. parse() works on text in memory and load() on a file, and both answer false with
 * a reason in the error string. Refusal is all or nothing: one bad line, or memory running out,
 * leaves the command list empty. A parsed script is then used up from the front with take().
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/MouseDriver.h"
#include "platform/Script.h"
#include "services/HeapBudget.h"

using Kind = ScriptCommand::Kind;

TEST(Script, ParsesEveryCommand) {
    Script script;
    std::string error;
    // Fifteen lines, of which two comments and one blank give no command, so twelve remain. One
    // line ends in CR LF and the last has no line end at all; both must parse like the rest.
    const char* text =
        "# a comment\n"
        "\n"
        "type Hello, World  \n"
        "type čau\n"
        "key Enter\n"
        "key Down 3\r\n"
        "key Alt+O\n"
        "key 0x3B00\n"
        "   # indented comment\n"
        "move 10 20\n"
        "press 1 2\n"
        "release 3 4 right\n"
        "click 639 479 middle\n"
        "wait 250\n"
        "screenshot out dir/shot 1.png";
    ASSERT_TRUE(script.parse(text, error)) << error;
    const auto& c = script.commands();
    // An ASSERT, because the lines below index up to c[11].
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].kind, Kind::Type);
    // Lines count from 1 and skipped ones count too, so the number matches what an editor shows.
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].text, U"Hello, World  ");  // the text is taken as it stands
    EXPECT_EQ(c[1].text, U"čau");
    EXPECT_EQ(c[2].key, 10);
    // Without a count the key is pressed once.
    EXPECT_EQ(c[2].count, 1);
    EXPECT_EQ(c[3].key, 0x5000);
    EXPECT_EQ(c[3].count, 3);
    EXPECT_EQ(c[4].key, 0x1800);
    EXPECT_EQ(c[5].key, 0x3B00);
    EXPECT_EQ(c[6].kind, Kind::Move);
    EXPECT_EQ(c[6].line, 10);
    EXPECT_EQ(c[6].x, 10);
    EXPECT_EQ(c[6].y, 20);
    EXPECT_EQ(c[7].kind, Kind::Press);
    // Without a button name the left one is meant.
    EXPECT_EQ(c[7].button, MouseDriver::kLeft);
    EXPECT_EQ(c[8].kind, Kind::Release);
    EXPECT_EQ(c[8].button, MouseDriver::kRight);
    EXPECT_EQ(c[9].kind, Kind::Click);
    EXPECT_EQ(c[9].button, MouseDriver::kMiddle);
    EXPECT_EQ(c[9].x, 639);
    EXPECT_EQ(c[10].ms, 250u);
    EXPECT_EQ(c[11].file, "out dir/shot 1.png");
    EXPECT_EQ(c[11].line, 15);

    ASSERT_FALSE(script.atEnd());
    EXPECT_EQ(script.take().kind, Kind::Type);
}

TEST(Script, WheelTurnsBothWays) {
    Script script;
    std::string error;
    ASSERT_TRUE(script.parse("wheel 10 20 3\nwheel 639 479 -100\n", error)) << error;
    const auto& c = script.commands();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].kind, Kind::Wheel);
    EXPECT_EQ(c[0].x, 10);
    EXPECT_EQ(c[0].y, 20);
    EXPECT_EQ(c[0].notches, 3);
    EXPECT_EQ(c[1].kind, Kind::Wheel);
    EXPECT_EQ(c[1].x, 639);
    EXPECT_EQ(c[1].notches, -100);
}

TEST(Script, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Command words are case-sensitive, unlike key names. "key 0" is refused although numbers are
    // valid keys, since 0 stands for no key. A bad position is quoted with both numbers, whichever
    // is wrong. The byte C3 starts a two-byte character that never ends, and C0 80 is an overlong
    // form that UTF-8 forbids.
    const Case cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"type", "type needs a text"},
        {"type \xC3", "type text is not valid UTF-8"},
        {"type \xC0\x80", "type text is not valid UTF-8"},
        {"key", "key needs a key name and an optional count"},
        {"key Return", "unknown key \"Return\""},
        {"key 0", "unknown key \"0\""},
        {"key Up 0", "bad key count \"0\""},
        {"key Up two", "bad key count \"two\""},
        {"key Up 2 3", "key needs a key name and an optional count"},
        {"move 10", "move needs X Y"},
        {"move 10 20 left", "move needs X Y"},
        {"move -1 5", "bad position \"-1 5\""},
        {"click 1 2 both", "unknown button \"both\" (left, right or middle)"},
        {"press a b", "bad position \"a b\""},
        {"wait", "wait needs a time in milliseconds"},
        {"wait 1.5", "wait needs a time in milliseconds"},
        {"screenshot", "screenshot needs a file name"},
        {"Type abc", "unknown command \"Type\""},
        {"wheel 1 2", "wheel needs X Y NOTCHES"},
        {"wheel 1 2 3 4", "wheel needs X Y NOTCHES"},
        {"wheel -1 2 3", "bad position \"-1 2\""},
        {"wheel 1 2 0", "bad wheel notches \"0\" (-100 to 100, not 0)"},
        {"wheel 1 2 -0", "bad wheel notches \"-0\" (-100 to 100, not 0)"},
        {"wheel 1 2 -", "bad wheel notches \"-\" (-100 to 100, not 0)"},
        {"wheel 1 2 101", "bad wheel notches \"101\" (-100 to 100, not 0)"},
        {"wheel 1 2 +3", "bad wheel notches \"+3\" (-100 to 100, not 0)"},
    };
    for (const Case& c : cases) {
        Script script;
        std::string error;
        // The bad line comes fourth, after a comment, a good command and a blank line. The report
        // must count all three, and the Enter already parsed must not stay in the list.
        const std::string text = std::string("# start\nkey Enter\n\n") + c.line + "\nkey Esc\n";
        EXPECT_FALSE(script.parse(text, error)) << c.line;
        EXPECT_EQ(error, std::string("line 4: ") + c.message);
        EXPECT_TRUE(script.commands().empty());
    }
}

TEST(Script, MissingFileAndFolderAreRefused) {
    // On Linux a folder can be opened for reading and fails only at the first read, so a check of
    // the open alone would miss /tmp.
    for (const char* path : {"/nonexistent/dir/script.txt", "/tmp"}) {
        Script script;
        std::string error;
        EXPECT_FALSE(script.load(path, error));
        EXPECT_EQ(error, std::string("cannot read ") + path);
    }
}

TEST(Script, ShortOfMemoryTheScriptIsRefusedAndNothingEscapes) {
    // An array, not a pointer to a literal, because mkstemp writes the chosen name over the X's.
    char name[] = "/tmp/vellicor-script-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string text = "key F5\ntype 5.12.2003\nscreenshot a.png\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    const std::string path = name;
    // Each allocation of reading and parsing failing in turn, and from then on: the load either
    // completes with every command or refuses the script with its reason.
    for (const bool forever : {false, true}) {
        // No upper bound is needed: if a load makes five allocations, k = 1 to 5 each hit one, and
        // k = 6 meets no fault and ends the loop.
        for (size_t k = 1;; ++k) {
            SCOPED_TRACE(std::to_string(k) + (forever ? ",forever" : ""));
            Script script;
            std::string error;
            // Armed only after the script, the error string and the trace exist, so that k counts
            // the allocations of the load alone.
            heapFailAllocation(k, forever);
            const bool loaded = script.load(path, error);
            const size_t failed = heapInjectedFailures();
            // Disarmed before the checks, which build strings themselves and would fail too when
            // the fault lasts for ever.
            heapClearFailure();
            if (loaded) {
                EXPECT_EQ(script.commands().size(), 3u);
            } else {
                // With no memory at all even the reason may not fit.
                if (!forever || !error.empty()) {
                    EXPECT_EQ(error, "not enough memory to read " + path);
                }
                EXPECT_TRUE(script.commands().empty());
            }
            // A load can succeed in spite of a fault, so the loop ends on the count of failures
            // and not on success.
            if (failed == 0) {
                EXPECT_TRUE(loaded);
                break;
            }
        }
    }
    // The loops use only EXPECTs, so the file is removed even when a check in them fails.
    unlink(name);
}
