/*
 * Exercises the settings text kept in Vellic.cfg: finding the file, reading it, picking out
 * values, editing single lines and writing it back. The constructor looks for the file, read()
 * loads its text into the object, the getters and setters work on that text in memory, and write()
 * puts it on disk. Tests that touch the disk make a TempDirectory first, because the settings name
 * is relative to the current directory. Tests of the parsing alone skip the disk and hand the text
 * over with setContent().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDirectory.h"
#include "format/AtomicFile.h"
#include "services/Configuration.h"
#include "support/StreamCapture.h"

namespace {

// The personal block stands before the display block, so the display getter has to skip it, and
// the language word stands outside both. The doubled backslash is one in the text: D:\BGI.
const char* sample =
    "Personal Information {\n"
    "\tFirst Name = Jana;\n"
    "\tLast Name = Novakova;\n"
    "\tAddress = Dlouha 5;\n"
    "\tCity = Praha;\n"
    "\tCountry = CZ;\n"
    "\tPhone Number = 123 456;\n"
    "}\n"
    "Display {\n"
    "\tdriver = VGA;\n"
    "\tscreen = 640x480;\n"
    "\tcolors = 16;\n"
    "\tpath = D:\\BGI;\n"
    "}\n"
    "Cesky\n";

// The starting values equal what the tests expect for an absent entry. A missing entry thus shows
// as "default" or -1, while an entry that is present but empty shows as "".
struct Display {
    String driver{"default"};
    String path{"default"};
    String screen{"default"};
    int16_t colors = -1;
};

// Parses a text without any file: read() is not called, so the settings come from setContent()
// alone.
Display displayOf(const char* content) {
    Configuration config("missing-on-purpose.cfg");
    config.setContent(String(content));
    Display d;
    config.getDisplay(d.driver, d.path, d.screen, d.colors);
    return d;
}

// A write that fails on the way (a full disk, a size limit) leaves the old file whole: the
// file is replaced in one step, never emptied first.
TEST(Configuration, FailedWriteLeavesTheOldFileWhole) {
    TempDirectory temp;
    writeFile("Vellic.cfg", "Display {\n\tdriver = VGA;\n}\nEnglish\n");
    // The rounds share one file, which works only because each failed write must leave it as it
    // was for the next round.
    for (const AtomicFile::Step step :
         {AtomicFile::Step::Write, AtomicFile::Step::Fsync, AtomicFile::Step::Rename}) {
        SCOPED_TRACE(AtomicFile::stepName(step));
        // The injector returns an errno value for the chosen step and 0 for the others, which lets
        // them go on. In the Rename round the write and the fsync therefore succeed, and only the
        // replacement fails.
        AtomicFile::setFaultInjector(
            [step](AtomicFile::Step at) { return at == step ? ENOSPC : 0; });
        StreamCapture capture;
        Configuration config;
        config.setContent(String("Cesky\n"));
        EXPECT_EQ(config.write(), -1);
        // The injector is set through a static call and outlives the objects of this round. Left
        // in place it would also fail the final write below, so the checks before this line must
        // not leave the test early.
        AtomicFile::setFaultInjector(nullptr);
        EXPECT_EQ(fileText("Vellic.cfg"), "Display {\n\tdriver = VGA;\n}\nEnglish\n");
        EXPECT_NE(capture.errors().find("Configuration::write(): Unable to open or create"),
                  std::string::npos);
    }
    // With the injector gone the same write succeeds, which shows that the failures came from the
    // chosen steps and not from the text or the directory.
    Configuration config;
    config.setContent(String("Cesky\n"));
    EXPECT_EQ(config.write(), 0);
    EXPECT_EQ(fileText("Vellic.cfg"), "Cesky\n");
}

// A file longer than a String holds, or with a zero byte in it, is not held whole: its first
// part still gives the settings, and the owner knows not to write it back.
TEST(Configuration, FileTooLargeForTheTextIsNotHeldWhole) {
    TempDirectory temp;
    // The settings stand at the very front, so that they survive when the text is cut.
    const std::string head = "Display {\n\tdriver = VESA16;\n}\nEspanol\n";
    // Filler lines are added until the text has at least 40,000 bytes, long enough for both cuts
    // below.
    std::string large = head;
    while (large.size() < 40000) large += "# line\n";
    struct Case {
        const char* name;
        std::string text;
        int16_t whole;
    };
    // The limit lies between the first two cases: 32,766 bytes are held whole, one more is not.
    // The last text is only a few dozen bytes long, so there the zero byte decides and not the
    // length. That byte is added as a counted string, since a plain literal would end at it.
    const Case cases[] = {{"32,766 bytes", large.substr(0, 32766), 1},
                          {"32,767 bytes", large.substr(0, 32767), 0},
                          {"40,000 bytes", large, 0},
                          {"a zero byte", head + std::string(1, '\0') + "rest\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("Vellic.cfg", c.text);
        StreamCapture capture;
        Configuration config;
        // A partial read still returns 0. Only isHeldWhole() tells the two outcomes apart, so an
        // owner has to ask it before writing the text back.
        ASSERT_EQ(config.read(), 0);
        EXPECT_EQ(config.isHeldWhole(), c.whole);
        String driver;
        String path;
        String screen;
        int16_t colors = 0;
        config.getDisplay(driver, path, screen, colors);
        EXPECT_STREQ(driver.data(), "VESA16");
        EXPECT_EQ(config.getContent().contains("Espanol"), 1);
        if (c.whole) {
            EXPECT_EQ(std::string(config.getContent().data()), c.text);
        } else {
            // Where exactly the text is cut is left open; it just may not pass the longest length
            // a String takes.
            EXPECT_LE(static_cast<size_t>(config.getContent().length()), String::maxLength);
        }
    }
}

}  // namespace

TEST(Configuration, ReadsTheDisplaySection) {
    TempDirectory temp;
    writeFile("Vellic.cfg", sample);
    // Capture starts before the object exists, so that messages from the constructor are caught as
    // well.
    StreamCapture capture;
    Configuration config;
    EXPECT_EQ(config.isFileFound(), 1);
    EXPECT_EQ(config.read(), 0);
    EXPECT_STREQ(config.getContent().data(), sample);
    Display d;
    // The arguments go driver, path, screen, colors, while the sample lists path last: entries are
    // found by key and not by position.
    config.getDisplay(d.driver, d.path, d.screen, d.colors);
    EXPECT_STREQ(d.driver.data(), "VGA");
    EXPECT_STREQ(d.screen.data(), "640x480");
    EXPECT_EQ(d.colors, 16);
    EXPECT_STREQ(d.path.data(), "D:\\BGI");
    EXPECT_EQ(capture.errors(), "");
}

// An entry counts only up to its semicolon and a block only up to its closing brace. So "colors =
// 16" right before the brace stays -1, and without any brace even a finished driver entry is not
// read.
TEST(Configuration, DisplayEntryRules) {
    struct Case {
        const char* name;
        const char* content;
        const char* driver;
        const char* screen;
        int colors;
        const char* path;
    };
    // A key matches when it merely contains a setting's name, and the order of the tests decides:
    // "screendriver" holds both screen and driver and sets driver, "colorspath" sets colors to 4
    // and leaves path alone. Blanks are dropped inside values too, so "VE SA 16" becomes "VESA16"
    // and "C:\T C\BGI" becomes "C:\TC\BGI".
    const std::vector<Case> cases = {
        {"blanks inside values removed", "Display {\n driver = VE SA 16 ;\r\n\tpath=C:\\T C\\BGI;}",
         "VESA16", "default", -1, "C:\\TC\\BGI"},
        {"entry without ; before } not read", "Display {\n\tdriver = VGA;\n\tcolors = 16\n}\n",
         "VGA", "default", -1, "default"},
        {"entry without = gives empty", "Display {\n\tscreen;\n}", "default", "", -1, "default"},
        {"first matching key wins", "Display {\n\tscreendriver = X;\n\tcolorspath = 4;\n}", "X",
         "default", 4, "default"},
        {"unknown keys ignored", "Display {\n\tmode = 3;\n\tcolors = 256;\n}", "default", "default",
         256, "default"},
        {"no closing brace", "Display {\n\tdriver = VGA;\n", "default", "default", -1, "default"},
        {"no Display section uses the first braces", "Other {\n\tdriver = EGA;\n}", "EGA",
         "default", -1, "default"},
        {"only the Display section counts",
         "Personal Information {\n\tpath = home;\n}\nDisplay {\n\tcolors = 2;\n}\n", "default",
         "default", 2, "default"},
        {"empty", "", "default", "default", -1, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory temp;
        StreamCapture capture;
        Display d = displayOf(c.content);
        EXPECT_STREQ(d.driver.data(), c.driver);
        EXPECT_STREQ(d.screen.data(), c.screen);
        EXPECT_EQ(d.colors, c.colors);
        EXPECT_STREQ(d.path.data(), c.path);
    }
}

TEST(Configuration, ReadWriteRoundTripIsByteIdentical) {
    TempDirectory temp;
    // Mixes LF and CR LF, tabs, a trailing blank, bytes above 0x7F and a missing final line break.
    // Reading and writing may normalise none of them.
    const std::string original = std::string(sample) + "Espanol\r\n\tTrailing\tspace \n\x8F\xA0";
    writeFile("Vellic.cfg", original);
    {
        Configuration config;
        ASSERT_EQ(config.read(), 0);
        ASSERT_EQ(config.write(), 0);
    }
    EXPECT_EQ(fileText("Vellic.cfg"), original);
    {
        Configuration config;
        config.read();
        // The new text is much shorter than the old one, so any rest of the old file left behind
        // would show in the comparison.
        config.setContent(String("English\n"));
        EXPECT_EQ(config.write(), 0);
    }
    EXPECT_EQ(fileText("Vellic.cfg"), "English\n");
}

TEST(Configuration, MissingFile) {
    TempDirectory temp;
    StreamCapture capture;
    Configuration config;
    // A first start without settings writes no line.
    EXPECT_EQ(capture.errors(), "");
    EXPECT_EQ(config.isFileFound(), 0);
    // A missing file is no error: read() returns 0 with an empty text. The value -1 is kept for a
    // file that was found and then could not be read.
    EXPECT_EQ(config.read(), 0);
    EXPECT_EQ(config.getContent().length(), 0);
    Display d;
    config.getDisplay(d.driver, d.path, d.screen, d.colors);
    EXPECT_STREQ(d.driver.data(), "default");
    EXPECT_EQ(d.colors, -1);
    // Created by the first write, but a file that appears later is only read by a new object.
    config.setContent(String("Display {\n\tcolors = 16;\n}\n"));
    EXPECT_EQ(config.write(), 0);
    EXPECT_EQ(fileText("Vellic.cfg"), "Display {\n\tcolors = 16;\n}\n");
    // Emptied on purpose, so that a read of the file now on disk would show. The object still goes
    // by what its constructor found, even though its own write made the file.
    config.setContent(String(""));
    EXPECT_EQ(config.read(), 0);
    EXPECT_EQ(config.getContent().length(), 0);
    Configuration later;
    EXPECT_EQ(later.read(), 0);
    EXPECT_STREQ(later.getContent().data(), "Display {\n\tcolors = 16;\n}\n");
}

TEST(Configuration, EmptyFileAndUnusableFile) {
    TempDirectory temp;
    writeFile("Vellic.cfg", "");
    StreamCapture capture;
    {
        // An empty file counts as found, unlike a missing one, although both give an empty text.
        Configuration config;
        EXPECT_EQ(config.isFileFound(), 1);
        EXPECT_EQ(config.read(), 0);
        EXPECT_EQ(config.getContent().length(), 0);
    }
    // Found at construction, gone when read: the content in memory stays.
    {
        // Must be built while the file still exists; built after the removal, its read() would
        // return 0 as for a missing file.
        Configuration config;
        config.setContent(String("kept"));
        std::filesystem::remove("Vellic.cfg");
        EXPECT_EQ(config.read(), -1);
        EXPECT_STREQ(config.getContent().data(), "kept");
        EXPECT_NE(capture.errors().find("Configuration::read(): Unable to open configuration "
                                        "file\n"),
                  std::string::npos);
    }
    // A directory in the file's place cannot be written.
    std::filesystem::create_directory("Vellic.cfg");
    // Drops the message of the failed read, so that the search below sees only what comes after.
    capture.clear();
    Configuration config;
    config.setContent(String("text"));
    EXPECT_EQ(config.write(), -1);
    EXPECT_NE(capture.errors().find("Configuration::write(): Unable to open or create "
                                    "configuration file\n"),
              std::string::npos);
}

// A folder or a pipe under the settings' name is no settings file: it reads as a missing one
// (a pipe is never waited on), says so in the log, and is not replaced by a write.
TEST(Configuration, NameThatIsNoPlainFileReadsAsMissing) {
    // The lambdas in the table capture nothing, which is what lets them convert to the plain
    // function pointer in make.
    struct Case {
        const char* what;
        void (*make)(const char* name);
        std::filesystem::file_type type;
    };
    const Case cases[] = {
        {"a folder", [](const char* name) { std::filesystem::create_directory(name); },
         std::filesystem::file_type::directory},
        {"a pipe", [](const char* name) { ASSERT_EQ(::mkfifo(name, 0600), 0); },
         std::filesystem::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory temp;
        // Made before the object, because the kind of the file is checked, and the message logged,
        // in the constructor.
        c.make("Vellic.cfg");
        StreamCapture capture;
        Configuration config;
        EXPECT_EQ(config.isFileFound(), 0);
        EXPECT_NE(capture.errors().find("Vellic.cfg is not a plain file; it is read as missing"),
                  std::string::npos);
        EXPECT_EQ(config.read(), 0);
        EXPECT_EQ(config.getContent().length(), 0);
        config.setContent(String("Cesky\n"));
        // Reading treats the name as missing, but writing does not: a missing file would be
        // created here, whereas this name is refused.
        EXPECT_EQ(config.write(), -1);
        EXPECT_NE(capture.errors().find("Vellic.cfg is not a plain file; not replaced"),
                  std::string::npos);
        // Asks for the type without opening the name or following a link, so a pipe cannot make
        // the check itself wait.
        EXPECT_EQ(std::filesystem::symlink_status("Vellic.cfg").type(), c.type);
    }
}

// Put in the file's place after it was found, a folder or a pipe fails the read: nothing is
// thrown, nothing waits, the content stays.
TEST(Configuration, FileReplacedByNoPlainFileFailsTheRead) {
    // The name was a plain file at construction, so the result is -1 and not the 0 of a name that
    // was never a settings file.
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        TempDirectory temp;
        writeFile("Vellic.cfg", "English\n");
        StreamCapture capture;
        Configuration config;
        ASSERT_EQ(config.isFileFound(), 1);
        config.setContent(String("kept"));
        // The old file has to go first, since neither mkfifo nor create_directory can take a name
        // that is in use.
        std::filesystem::remove("Vellic.cfg");
        if (pipe) {
            ASSERT_EQ(::mkfifo("Vellic.cfg", 0600), 0);
        } else {
            std::filesystem::create_directory("Vellic.cfg");
        }
        // Opening a pipe for reading normally waits for a writer, and there is none here. A read()
        // without a guard would hang the test instead of failing it.
        EXPECT_EQ(config.read(), -1);
        EXPECT_STREQ(config.getContent().data(), "kept");
    }
}

TEST(Configuration, ShippedExampleIsAValidSettingsFile) {
    TempDirectory temp;
    // Works on a copy, so the example in the source tree is not touched. The build has to define
    // VELLICOR_SOURCE_DIR as a string.
    std::filesystem::copy_file(
        std::filesystem::path(VELLICOR_SOURCE_DIR) / "data" / "Vellic.cfg.example", "Vellic.cfg");
    Configuration config;
    ASSERT_EQ(config.read(), 0);
    Display d;
    config.getDisplay(d.driver, d.path, d.screen, d.colors);
    EXPECT_STREQ(d.driver.data(), "VGA");
    EXPECT_STREQ(d.screen.data(), "640x480");
    EXPECT_EQ(d.colors, 16);
    EXPECT_STREQ(d.path.data(), ".");
    const String content = config.getContent();
    EXPECT_EQ(content.contains("Personal Information {\n\tFirst Name = ;\n"), 1);
    // The language word, and no other, so the language choice is unambiguous.
    EXPECT_EQ(content.contains("English"), 1);
    EXPECT_EQ(content.contains("Cesky"), 0);
    EXPECT_EQ(content.contains("Espanol"), 0);
}

TEST(Configuration, TipsAtStartLineIsReadAndSetWithoutTouchingTheRest) {
    struct Case {
        std::string content;
        // -1 means there is no such line, 0 that it says no, 1 anything else: "maybe" reads as 1,
        // so only a clear no turns the tips off.
        int16_t read;
        bool set;
        // The line is rewritten in one fixed form where it stands, so "  Tips at start=OFF" loses
        // its indent, while a CR at its end stays. With no such line one is added at the end,
        // after a line break if the text lacks one: "English" becomes "English", then the new
        // line. The words in the middle of another line do not count.
        std::string written;
    } cases[] = {
        {"", -1, false, "Tips at start = no;\n"},
        {"English", -1, false, "English\nTips at start = no;\n"},
        {"English\nTips at start = no;\n", 0, true, "English\nTips at start = yes;\n"},
        {"  Tips at start=OFF\nCesky\n", 0, true, "Tips at start = yes;\nCesky\n"},
        {"Tips at start = 0\r\nEspanol\r\n", 0, true, "Tips at start = yes;\r\nEspanol\r\n"},
        {"Tips at start = yes;", 1, false, "Tips at start = no;"},
        {"Tips at start = maybe\n", 1, false, "Tips at start = no;\n"},
        {"No Tips at start here\n", -1, false, "No Tips at start here\nTips at start = no;\n"},
        {std::string(sample), -1, false, std::string(sample) + "Tips at start = no;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Configuration config("missing-on-purpose.cfg");
        config.setContent(String(c.content.c_str()));
        EXPECT_EQ(config.getTipsAtStart(), c.read);
        config.setTipsAtStart(c.set);
        EXPECT_EQ(std::string(config.getContent().data()), c.written);
        EXPECT_EQ(config.getTipsAtStart(), c.set ? 1 : 0);
    }
    // Inside the display block the line is an entry of its own that names no setting.
    const std::string inside =
        "Display {\n\tdriver = VESA16;\nTips at start = no;\n\tscreen = 800x600;\n}\n";
    // The tips entry ends at its own semicolon, so the screen entry after it is still read.
    const Display d = displayOf(inside.c_str());
    EXPECT_STREQ(d.driver.data(), "VESA16");
    EXPECT_STREQ(d.screen.data(), "800x600");
    Configuration config("missing-on-purpose.cfg");
    config.setContent(String(inside.c_str()));
    // The tips line is looked for in the whole text, inside braces too.
    EXPECT_EQ(config.getTipsAtStart(), 0);
    // The appended line neither holds a language word nor disturbs the display block.
    config.setContent(String(sample));
    config.setTipsAtStart(false);
    // Start values that occur nowhere in the sample, so a match below can only come from the
    // parsed text.
    String driver("x"), path("x"), screen("x");
    int16_t colors = 0;
    config.getDisplay(driver, path, screen, colors);
    EXPECT_STREQ(driver.data(), "VGA");
    EXPECT_STREQ(path.data(), "D:\\BGI");
    EXPECT_EQ(colors, 16);
}

namespace {

TEST(Configuration, PersonalValuesAreReadFromTheirBlockOnly) {
    Configuration config("missing-on-purpose.cfg");
    config.setContent(String(sample));
    // Blanks inside personal values are kept, as "Dlouha 5" and "123 456" show; display values
    // lose theirs.
    EXPECT_STREQ(config.getPersonal("First Name").data(), "Jana");
    EXPECT_STREQ(config.getPersonal("Address").data(), "Dlouha 5");
    EXPECT_STREQ(config.getPersonal("Phone Number").data(), "123 456");
    // Not a key of the block, and a display key is not a personal value.
    EXPECT_STREQ(config.getPersonal("E-mail").data(), "");
    // A key that is not there gives "", the same as an empty value, so a caller cannot tell the
    // two apart by this getter.
    EXPECT_STREQ(config.getPersonal("driver").data(), "");
    // A value with a ";" in it ends at the line's last one; CR LF lines read the same.
    config.setContent(String("Personal Information {\r\n\tCity = A;B;\r\n\tCountry = CZ\r\n}\r\n"));
    // Ending at the last semicolon lets a value contain one. The line end closes the value as
    // well, so Country needs no semicolon, which a display entry would.
    EXPECT_STREQ(config.getPersonal("City").data(), "A;B");
    EXPECT_STREQ(config.getPersonal("Country").data(), "CZ");
}

TEST(Configuration, PersonalValueIsSetWithoutTouchingTheRest) {
    struct Case {
        const char* name;
        std::string before;
        const char* key;
        const char* value;
        std::string after;
    };
    // Appended to several texts below, so that a change reaching past the personal block would
    // show.
    const std::string display = "Display {\n\tdriver = VGA;\n}\nCesky\n";
    // A line that is set always comes out with its semicolon, even if it had none before. An
    // unknown key goes in right before the closing brace, and a missing block is put in front of
    // the text, with the display block and the language word following unchanged.
    const Case cases[] = {
        {"replaced where it stands",
         "Personal Information {\n\tCity = Praha;\n\tCountry = CZ;\n}\n" + display, "City", "Brno",
         "Personal Information {\n\tCity = Brno;\n\tCountry = CZ;\n}\n" + display},
        {"emptied", "Personal Information {\n\tCity = Praha;\n}\n", "City", "",
         "Personal Information {\n\tCity = ;\n}\n"},
        {"a line without its semicolon", "Personal Information {\n\tCity = Praha\n}\n", "City",
         "Brno", "Personal Information {\n\tCity = Brno;\n}\n"},
        {"a missing line at the block's end",
         "Personal Information {\n\tCity = Praha;\n}\n" + display, "E-mail", "jana@example.org",
         "Personal Information {\n\tCity = Praha;\n\tE-mail = jana@example.org;\n}\n" + display},
        {"a missing block before the rest", display, "First Name", "Jana",
         "Personal Information {\n\tFirst Name = Jana;\n}\n" + display},
        {"CR LF lines keep their CR", "Personal Information {\r\n\tCity = Praha;\r\n}\r\n", "City",
         "Brno", "Personal Information {\r\n\tCity = Brno;\r\n}\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configuration config("missing-on-purpose.cfg");
        config.setContent(String(c.before.c_str()));
        EXPECT_EQ(config.setPersonal(c.key, String(c.value)), 0);
        EXPECT_EQ(std::string(config.getContent().data()), c.after);
        EXPECT_STREQ(config.getPersonal(c.key).data(), c.value);
    }
    // A line break would end the entry early: refused, the text stays.
    Configuration config("missing-on-purpose.cfg");
    config.setContent(String(sample));
    // Written out, the second half would stand as "b;" on a line of its own. The call returns -1
    // and changes nothing.
    EXPECT_EQ(config.setPersonal("City", String("a\nb")), -1);
    EXPECT_STREQ(config.getContent().data(), sample);
}

TEST(Configuration, ValuesThatWouldChangeOtherSettingsAreReserved) {
    // One of these words or a brace anywhere in the value is enough: "a}" and "Display 2" are
    // reserved. A brace would move the bounds of a block, and the words are those that mark blocks
    // and the language.
    for (const char* text :
         {"{", "a}", "Display 2", "English", "Cesky", "Espanol", "Personal Information"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Configuration::isReservedValue(String(text)), 1);
    }
    // The comparison minds case, so "english" and "display" pass. A semicolon passes too, since a
    // personal value runs to the last one on its line.
    for (const char* text : {"", "Jana", "english", "cesky 5", "display", "a;b", "Nov\xA0k"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Configuration::isReservedValue(String(text)), 0);
    }
}

}  // namespace
