// The personal form takes the keys typed into it alone: nothing reaches the sheet or the bank
// account window under it, and its own keys close it over either.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Session.h"

namespace personal_form_test {

using Rows = std::vector<std::string>;

TEST(PersonalForm, TypingIntoTheFormLeavesTheSheetUnderItAlone) {
    struct Case {
        const char* name;
        std::string under;  // what is shown under the form
        std::string close;  // the form's key that closes it
    };
    const Case cases[] = {
        {"cashbook, OK", "key F5\n", "key Alt+O\n"},
        {"due dates, Cancel", "key F7\n", "key Alt+C\n"},
        {"bank account, Escape", "key F6\n", "key Esc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const auto r = s.run(c.under + "screenshot before.png\nkey Ctrl+E\ntype 12\nkey Tab\n" +
                             "type Novak\n" + c.close + "screenshot after.png\nkey Ctrl+Q\n" +
                             "screenshot running.png\n");
        EXPECT_EQ(r.status, 0);
        // The form is gone and the screen under it is as it was.
        const Picture before = s.picture("before.png"), after = s.picture("after.png");
        ASSERT_TRUE(before.loaded() && after.loaded());
        EXPECT_EQ(before.differences(after), 0);
        // Nothing was typed into a sheet, so Exit does not ask.
        EXPECT_FALSE(s.exists("running.png"));
        EXPECT_FALSE(s.logHas("Error converting string"));
    }
}

// The seven fields typed in, a Tab after each.
const char* kTypedForm =
    "key Ctrl+E\ntype Jana\nkey Tab\ntype Novakova\nkey Tab\ntype Dlouha 5\nkey Tab\n"
    "type Praha\nkey Tab\ntype CZ\nkey Tab\ntype 123 456\nkey Tab\ntype jana@example.org\n";

std::string shippedExample() {
    std::ifstream in(std::string(VELLICOR_DATA) + "/Vellic.cfg.example", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// OK keeps what was typed in the settings file's personal block, and the form shows it again
// the next time, in this run and after a restart.
TEST(PersonalForm, OkKeepsTheFieldsInTheSettingsAndShowsThemAgain) {
    Session s;
    const std::string display = "Display {\n\tdriver = VGA;\n\tscreen = 640x480;\n}\nEnglish\n";
    s.write("Vellic.cfg",
            "Personal Information {\n\tFirst Name = ;\n\tLast Name = ;\n"
            "\tAddress = ;\n\tCity = ;\n\tCountry = ;\n\tPhone Number = ;\n}\n" +
                display);
    auto r = s.run(std::string("key F5\n") + kTypedForm +
                   "key Alt+O\nkey Ctrl+E\nscreenshot again.png\nkey Esc\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("Vellic.cfg"),
              "Personal Information {\n\tFirst Name = Jana;\n\tLast Name = Novakova;\n"
              "\tAddress = Dlouha 5;\n\tCity = Praha;\n\tCountry = CZ;\n"
              "\tPhone Number = 123 456;\n\tE-mail = jana@example.org;\n}\n" +
                  display);
    // Shown again: the same form typed afresh over an empty file's form looks the same (but
    // for the cursor, which stands in the first field or the last).
    Session typed;
    typed.write("Vellic.cfg", display);
    r = typed.run(std::string("key F5\nkey Ctrl+E\nscreenshot empty.png\nkey Esc\n") + kTypedForm +
                  "screenshot typed.png\nkey Esc\n");
    const Picture again = s.picture("again.png"), fresh = typed.picture("typed.png");
    ASSERT_TRUE(again.loaded() && fresh.loaded());
    EXPECT_EQ(again.differences(fresh, 270, 158, 480, 300), 0);
    // The first field holds its name, not the empty field of a form without settings.
    EXPECT_GT(again.differences(typed.picture("empty.png"), 270, 128, 480, 150), 0);
    // Cancel keeps the file as it was, whatever was typed.
    const std::string kept = s.read("Vellic.cfg");
    r = s.run("key F5\nkey Ctrl+E\ntype Petr\nkey Alt+C\nkey Ctrl+Q\n");
    EXPECT_EQ(s.read("Vellic.cfg"), kept);
}

// Settings that are no plain file (a folder, a pipe) are started without, as a missing file,
// with a line in the log; the form's OK then says the settings were not written and stays
// open, and what stands under the name stays as it was.
TEST(PersonalForm, SettingsThatAreNoPlainFileStartAsMissingAndOkSaysNotWritten) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        Session s;
        if (pipe) {
            ASSERT_EQ(::mkfifo(s.path("Vellic.cfg").c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(s.path("Vellic.cfg"));
        }
        s.setTimeout(30);
        auto r = s.run(
            "key F5\nkey Ctrl+E\ntype Jana\nscreenshot typed.png\nkey Alt+O\n"
            "screenshot refused.png\nkey Esc\nscreenshot closed.png\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(s.logHas("Vellic.cfg is not a plain file; it is read as missing"));
        EXPECT_TRUE(s.logHas("Vellic.cfg is not a plain file; not replaced"));
        EXPECT_EQ(std::filesystem::symlink_status(s.path("Vellic.cfg")).type(),
                  pipe ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
        const Picture typed = s.picture("typed.png"), refused = s.picture("refused.png"),
                      closed = s.picture("closed.png");
        ASSERT_TRUE(typed.loaded() && refused.loaded() && closed.loaded());
        // The form stays, with the fields as typed and a line under them.
        EXPECT_EQ(typed.differences(refused, 155, 100, 490, 300), 0);
        EXPECT_GT(typed.differences(refused, 170, 340, 470, 360), 0);
        EXPECT_GT(refused.differences(closed, 155, 100, 490, 300), 0);
    }
}

// Without a settings file the form's OK writes the commented example with the fields filled in;
// an empty form makes no file.
TEST(PersonalForm, FirstSettingsAreTheExampleFilledIn) {
    const std::string example = shippedExample();
    ASSERT_NE(example.find("\tFirst Name = ;"), std::string::npos);
    Session s;
    auto r = s.run("key F5\nkey Ctrl+E\nkey Alt+O\nkey Ctrl+Q\n");
    EXPECT_FALSE(s.exists("Vellic.cfg"));
    r = s.run("key F5\nkey Ctrl+E\ntype Jana\nkey Alt+O\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    std::string expected = example;
    expected.replace(expected.find("\tFirst Name = ;"), 15, "\tFirst Name = Jana;");
    expected.insert(expected.find("}", expected.find("Phone Number")), "\tE-mail = ;\n");
    EXPECT_EQ(s.read("Vellic.cfg"), expected);
}

// A text that would change the language or the display settings read from the file is refused
// with a line in the form, which stays open for mending; the file stays as it was until then.
TEST(PersonalForm, TextReservedForTheSettingsIsNotKept) {
    Session s;
    const std::string settings = "Personal Information {\n\tCity = ;\n}\nDisplay {\n}\nEnglish\n";
    s.write("Vellic.cfg", settings);
    const auto r = s.run(
        "key F5\nkey Ctrl+E\nkey Tab 3\ntype English Road\nscreenshot typed.png\nkey Alt+O\n"
        "screenshot refused.png\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.read("Vellic.cfg"), settings);
    const Picture typed = s.picture("typed.png"), refused = s.picture("refused.png");
    ASSERT_TRUE(typed.loaded() && refused.loaded());
    // The line under the fields says why; the fields are as typed.
    EXPECT_GT(typed.differences(refused, 155, 335, 485, 362), 0);
    EXPECT_EQ(typed.differences(refused, 155, 100, 485, 335), 0);
    // Mended, the same OK keeps it.
    s.run(
        "key F5\nkey Ctrl+E\nkey Tab 3\ntype English Road\nkey Alt+O\nkey Backspace 12\n"
        "type Old Road\nkey Alt+O\nscreenshot closed.png\nkey Ctrl+Q\n");
    EXPECT_EQ(s.read("Vellic.cfg"),
              "Personal Information {\n\tCity = Old Road;\n\tFirst Name = ;\n\tLast Name = ;\n"
              "\tAddress = ;\n\tCountry = ;\n\tPhone Number = ;\n\tE-mail = ;\n}\nDisplay {\n}\n"
              "English\n");
}

}  // namespace personal_form_test
