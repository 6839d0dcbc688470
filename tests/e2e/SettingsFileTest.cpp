// Data and settings on a settings file that the text area cannot hold unchanged, and the
// writing of the settings: the file is never cut short or emptied.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Session.h"

namespace settings_file_test {

// A settings file of `size` bytes: the display section, the language word, and comment lines.
std::string largeSettings(size_t size) {
    std::string text = "Display {\n\tdriver = VGA;\n}\nEnglish\n";
    while (text.size() < size) text += "# a note that makes the file long\n";
    return text.substr(0, size);
}

// 32,767 bytes and more, or a zero byte: shown, but not edited; OK keeps the file as it is.
TEST(SettingsFile, FileTooLargeToEditIsShownAndKeptAsItIs) {
    const std::string nul = std::string("Display {\n}\nEnglish\n") + '\0' + "after the zero\n";
    for (const std::string& text : {largeSettings(32767), largeSettings(100000), nul}) {
        SCOPED_TRACE(text.size());
        Session s;
        s.write("Vellic.cfg", text);
        // The notice, then the window: typing and OK change nothing.
        const auto r = s.run(
            "key F2\nscreenshot notice.png\nkey Alt+O\ntype Cesky\nkey Enter\n"
            "key Alt+O\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(s.read("Vellic.cfg"), text);
        EXPECT_TRUE(s.logHas("Vellic.cfg is larger than the text that can be edited"));
    }
}

// A file the text area holds is edited and written as before.
TEST(SettingsFile, FileThatFitsIsEditedAndWritten) {
    Session s;
    const std::string text = largeSettings(32000);
    s.write("Vellic.cfg", text);
    const auto r = s.run("key F2\nkey Alt+O\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("Vellic.cfg"), text);
}

// Before there is a settings file, Data and settings shows the commented example to fill in:
// OK writes it as the settings, Cancel makes no file.
TEST(SettingsFile, WithoutAFileTheExampleIsShownToFillIn) {
    std::ifstream in(std::string(VELLICOR_DATA) + "/Vellic.cfg.example", std::ios::binary);
    const std::string example((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    ASSERT_NE(example.find("Display {"), std::string::npos);
    Session s;
    auto r = s.run("key F2\nkey Alt+C\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(s.exists("Vellic.cfg"));
    r = s.run("key F2\nkey Alt+O\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("Vellic.cfg"), example);
}

}  // namespace settings_file_test
