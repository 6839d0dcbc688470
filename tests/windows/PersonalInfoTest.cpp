#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WindowTestSupport.h"
#include "services/DataFiles.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/TextArea.h"
#include "toolkit/TextField.h"
#include "windows/PersonalInfoDialog.h"
#include "windows/PersonalInfoWindow.h"
#include "windows/WindowAction.h"

namespace {

constexpr uint16_t kAltO = 0x1800;
constexpr uint16_t kAltC = 0x2E00;

class PersonalInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadLanguage()) << "language.dat not found";
        ASSERT_TRUE(folder.ok());
    }
    TempFolder folder;
};

// Without a settings file the window offers the commented example to fill in; OK writes it
// with what was typed.
TEST_F(PersonalInfoTest, WithoutSettingsFileOkCreatesItFromTheExampleAndTheTypedText) {
    ASSERT_FALSE(std::filesystem::exists("Vellic.cfg"));
    const std::string example = fileBytes(findDataFile("Vellic.cfg.example"));
    ASSERT_NE(example.find("Personal Information {"), std::string::npos);
    PersonalInfoWindow window;
    EXPECT_EQ(std::string(window.getTextArea()->getText().data()), example);
    int closes = 0;
    window.setWindowListener(new WindowAction([&closes] { ++closes; }));
    typeText(window, "Jana Novak\n");
    EXPECT_EQ(press(window, kAltO), 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(window.isClosed(), 1);
    EXPECT_EQ(fileBytes("Vellic.cfg"), example + "Jana Novak\n");
}

TEST_F(PersonalInfoTest, WindowShowsTheFileAndOkRewritesItUnchanged) {
    const std::string text =
        "[Personal Information]\nName=Ann\n\n[Display]\ndriver=VGA\nscreen=640x480\nEnglish\n";
    writeFile("Vellic.cfg", text);
    PersonalInfoWindow window;
    EXPECT_EQ(std::string(window.getTextArea()->getText().data()), text);
    EXPECT_EQ(window.getTextArea()->isEditable(), 1);
    press(window, kAltO);
    EXPECT_EQ(fileBytes("Vellic.cfg"), text);
}

TEST_F(PersonalInfoTest, CancelLeavesTheFileAlone) {
    writeFile("Vellic.cfg", "English\n");
    PersonalInfoWindow window;
    typeText(window, "Espanol");
    EXPECT_EQ(press(window, kAltC), 1);
    EXPECT_EQ(window.isClosed(), 1);
    EXPECT_EQ(fileBytes("Vellic.cfg"), "English\n");
}

TEST_F(PersonalInfoTest, WindowButtonsStandBelowTheText) {
    PersonalInfoWindow window;
    EXPECT_EQ(window.getX(), 40);
    EXPECT_EQ(window.getY(), 50);
    EXPECT_EQ(window.getOkButton()->getPosition().x, 300);
    EXPECT_EQ(window.getOkButton()->getPosition().y, 375);
    EXPECT_EQ(window.getCancelButton()->getPosition().x, 220);
    EXPECT_STREQ(window.getCancelButton()->getLabel().data(), languageText(TextSlot::kCancel));
}

TEST_F(PersonalInfoTest, FormHasSevenLabelledFieldsWithTheFocusOnTheFirst) {
    PersonalInfoDialog dialog;
    EXPECT_EQ(dialog.getX(), 150);
    EXPECT_EQ(dialog.getY(), 80);
    EXPECT_EQ(dialog.getWidth(), 340);
    EXPECT_EQ(dialog.getHeight(), 330);
    const int slots[] = {155, 156, 2, 10, 18, 66, 26};
    for (int16_t k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_STREQ(dialog.getLabel(k)->getLabel().data(), languageText(slots[k]));
        EXPECT_EQ(dialog.getLabel(k)->getX(), 20);
        EXPECT_EQ(dialog.getLabel(k)->getY(), 30 + 30 * k);
        EXPECT_EQ(dialog.getField(k)->getPosition().x, 120);
        EXPECT_EQ(dialog.getField(k)->getPosition().y, 30 + 30 * k);
        EXPECT_EQ(dialog.getField(k)->getFocus(), k == 0 ? 1 : 0);
    }
    EXPECT_EQ(dialog.getField(7), nullptr);
    typeText(dialog, "Ann");
    EXPECT_STREQ(dialog.getField(0)->getText().data(), "Ann");
    EXPECT_EQ(dialog.getField(1)->getText().length(), 0);
}

// The refusal of a text kept for the settings stays inside the form in every language: a text
// wider than the form is wrapped into two lines under the fields, above the buttons.
TEST_F(PersonalInfoTest, RefusalFitsTheFormInEveryLanguage) {
    for (auto language : {LanguageTable::English, LanguageTable::Czech, LanguageTable::Spanish}) {
        SCOPED_TRACE(static_cast<int>(language));
        ASSERT_TRUE(loadLanguage(language));
        PersonalInfoDialog dialog;
        typeText(dialog, "Display");
        press(dialog, kAltO);
        EXPECT_FALSE(std::filesystem::exists("Vellic.cfg"));
        std::string shown;
        for (int16_t line = 0; line < 2; ++line) {
            const Label* label = dialog.getStatusLabel(line);
            ASSERT_NE(label, nullptr);
            const std::string text = label->getLabel().data();
            if (text.empty()) continue;
            shown += (shown.empty() ? "" : " ") + text;
            // 8 pixels a character, inside the label and the label inside the form.
            EXPECT_LE(static_cast<int>(text.size()) * 8, label->getWidth()) << text;
            EXPECT_LE(5 + label->getX() + label->getWidth(), dialog.getWidth() - 10);
            EXPECT_GT(label->getY(), 30 + 30 * 6 + 20);
            EXPECT_LT(label->getY() + label->getHeight(), dialog.getOkButton()->getPosition().y);
        }
        EXPECT_EQ(shown, languageText(TextSlot::kReservedText));
        // The second line is painted after the first: their boxes (edges included) must not
        // meet, or the empty one covers the lower half of a single line's letters.
        const Label* first = dialog.getStatusLabel(0);
        const Label* second = dialog.getStatusLabel(1);
        EXPECT_LT(first->getY() + first->getHeight(), second->getY());
    }
    ASSERT_TRUE(loadLanguage());
}

// Cancel keeps nothing of what was typed; OK keeps it, and the next form shows it.
TEST_F(PersonalInfoTest, FormClosesWithTheButtonsCommandAndOkKeepsTheFields) {
    for (int slot : {8, 43}) {
        SCOPED_TRACE(slot);
        {
            PersonalInfoDialog dialog;
            int closes = 0;
            dialog.setWindowListener(new WindowAction([&closes] { ++closes; }));
            typeText(dialog, "Ann");
            EXPECT_EQ(press(dialog, static_cast<uint16_t>(languageKey(slot))), 1);
            EXPECT_EQ(closes, 1);
            EXPECT_STREQ(dialog.getName().data(), languageText(slot));
        }
        PersonalInfoDialog again;
        EXPECT_STREQ(again.getField(0)->getText().data(), slot == 43 ? "Ann" : "");
        EXPECT_EQ(std::filesystem::exists("Vellic.cfg"), slot == 43);
    }
}

// OK tells what it changed; given back, the file is as it was, or, when it was changed since in
// other ways, keeps those changes and only its personal values go back.
TEST_F(PersonalInfoTest, WhatOkChangedIsToldAndCanBeGivenBack) {
    const std::string text = "Personal Information {\n\tFirst Name = Ann;\n}\nEnglish\n";
    writeFile("Vellic.cfg", text);
    PersonalInfoDialog::Kept told;
    int tellings = 0;
    {
        PersonalInfoDialog dialog;
        dialog.setKeptListener([&](const PersonalInfoDialog::Kept& change) {
            told = change;
            ++tellings;
        });
        for (int i = 0; i < 3; ++i) press(dialog, 8);
        typeText(dialog, "Eva");
        press(dialog, kAltO);
    }
    ASSERT_EQ(tellings, 1);
    const std::string typed = fileBytes("Vellic.cfg");
    EXPECT_NE(typed.find("First Name = Eva;"), std::string::npos);
    EXPECT_EQ(std::string(told.beforeText.data()), text);
    EXPECT_EQ(std::string(told.afterText.data()), typed);
    EXPECT_STREQ(told.before[0].data(), "Ann");
    EXPECT_STREQ(told.after[0].data(), "Eva");

    EXPECT_TRUE(PersonalInfoDialog::restore(told.afterText, told.beforeText, told.before));
    EXPECT_EQ(fileBytes("Vellic.cfg"), text);
    EXPECT_FALSE(PersonalInfoDialog::restore(told.afterText, told.beforeText, told.before))
        << "nothing left to change";
    EXPECT_TRUE(PersonalInfoDialog::restore(told.beforeText, told.afterText, told.after));
    EXPECT_EQ(fileBytes("Vellic.cfg"), typed);

    // Another setting changed in the file meanwhile stays.
    writeFile("Vellic.cfg", typed + "Tips at start = no;\n");
    EXPECT_TRUE(PersonalInfoDialog::restore(told.afterText, told.beforeText, told.before));
    const std::string mixed = fileBytes("Vellic.cfg");
    EXPECT_NE(mixed.find("First Name = Ann;"), std::string::npos);
    EXPECT_NE(mixed.find("Tips at start = no;"), std::string::npos);

    // OK on unchanged fields tells nothing.
    {
        PersonalInfoDialog dialog;
        dialog.setKeptListener([&](const PersonalInfoDialog::Kept&) { ++tellings; });
        press(dialog, kAltO);
    }
    EXPECT_EQ(tellings, 1);
}

// A settings file that cannot be written (no permission for it, a folder in its place) keeps
// the form and the window open with what was typed, and says why instead of closing as if
// saved; the file stays as it was and nothing is told as changed.
TEST_F(PersonalInfoTest, OkThatCannotWriteTheFileSaysSoAndKeepsTheFormOpen) {
    struct Case {
        const char* what;
        bool folder;
        int16_t text;
    };
    const Case cases[] = {{"read-only file", false, TextSlot::kNoWritePermission},
                          {"folder", true, TextSlot::kSaveFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = "Personal Information {\n\tFirst Name = Ann;\n}\nEnglish\n";
        if (c.folder) {
            std::filesystem::create_directory("Vellic.cfg");
        } else {
            writeFile("Vellic.cfg", text);
            std::filesystem::permissions("Vellic.cfg", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
        }
        ErrorCapture errors;
        {
            PersonalInfoDialog dialog;
            int closes = 0;
            int tellings = 0;
            dialog.setWindowListener(new WindowAction([&closes] { ++closes; }));
            dialog.setKeptListener([&tellings](const PersonalInfoDialog::Kept&) { ++tellings; });
            for (int i = 0; i < 3; ++i) press(dialog, 8);
            typeText(dialog, "Eva");
            press(dialog, kAltO);
            EXPECT_EQ(closes, 0);
            EXPECT_EQ(dialog.isClosed(), 0);
            EXPECT_EQ(tellings, 0);
            EXPECT_STREQ(dialog.getField(0)->getText().data(), "Eva");
            EXPECT_STREQ(dialog.getStatusLabel(0)->getLabel().data(), languageText(c.text));
        }
        {
            PersonalInfoWindow window;
            int16_t told = -1;
            window.setNotWrittenListener([&told](int16_t reason) { told = reason; });
            typeText(window, "Eva\n");
            press(window, kAltO);
            EXPECT_EQ(told, c.text);
            EXPECT_EQ(window.isClosed(), 0);
        }
        if (c.folder) {
            EXPECT_TRUE(std::filesystem::is_directory("Vellic.cfg"));
            std::filesystem::remove("Vellic.cfg");
        } else {
            EXPECT_EQ(fileBytes("Vellic.cfg"), text);
            std::filesystem::permissions("Vellic.cfg", std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
            std::filesystem::remove("Vellic.cfg");
        }
    }
}

}  // namespace
