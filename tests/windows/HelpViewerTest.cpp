/*
 * Builds a help viewer over manual files written for each test and checks the text shown, the keys
 * that close it and its layout. The fixture loads the language table and supplies a temporary
 * folder; a test then writes a manual and constructs the viewer. The manual and language must be
 * in place before construction, since the text is read back straight afterwards. Two tests also
 * redirect the data lookup through an environment variable, which is put back when the guard goes
 * out of scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "WindowTestSupport.h"
#include "toolkit/Button.h"
#include "toolkit/TextArea.h"
#include "windows/HelpViewer.h"
#include "windows/WindowAction.h"

namespace {

// Points the data lookup at another folder while it lives.
class DataDir {
public:
    explicit DataDir(const std::string& dir) {
        const char* old = std::getenv("VELLICOR_DATA_DIR");
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (old != nullptr) saved = old, hadOld = true;
        ::setenv("VELLICOR_DATA_DIR", dir.c_str(), 1);
    }
    ~DataDir() {
        if (hadOld) {
            ::setenv("VELLICOR_DATA_DIR", saved.c_str(), 1);
        } else {
            ::unsetenv("VELLICOR_DATA_DIR");
        }
    }

private:
    std::string saved;
    // Tells an unset variable from one set to an empty string, so the destructor unsets only the
    // former.
    bool hadOld = false;
};

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadLanguage()) << "language.dat not found";
        ASSERT_TRUE(folder.ok());
    }
    // Each test gets a new fixture, so manuals from one test don't reach the next.
    TempFolder folder;
};

TEST_F(HelpViewerTest, ShowsTheManualOfTheCurrentFolderWhole) {
    struct Case {
        std::string file, shown;
    };
    // Covers empty text, a missing final newline and CR LF pairs, which must be shown as a single
    // LF.
    const Case cases[] = {
        {"0123456789", "0123456789"},
        {"123456789", "123456789"},
        {"", ""},
        {"Line one\r\nLine two\r\n", "Line one\nLine two\n"},
        {std::string(100, 'm') + "\n", std::string(100, 'm') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile("manual.en", c.file);
        HelpViewer viewer;
        EXPECT_EQ(std::string(viewer.getTextArea()->getText().data()), c.shown);
        EXPECT_EQ(viewer.getTextArea()->isEditable(), 0);
    }
}

TEST_F(HelpViewerTest, MissingManualGivesTheOneLineMessage) {
    std::filesystem::create_directory("empty");
    // Names the directory just created by relative path, so the working directory has to be the
    // temporary folder.
    DataDir data((folder.folder() / "empty").string());
    HelpViewer viewer;
    EXPECT_STREQ(viewer.getTextArea()->getText().data(), "Error opening help file.");
    // It still closes as usual.
    EXPECT_EQ(press(viewer, 27), 1);
    EXPECT_EQ(viewer.isClosed(), 1);
}

TEST_F(HelpViewerTest, ShowsTheManualOfTheShownLanguageElseTheEnglishOne) {
    struct Case {
        LanguageTable::Language language;
        bool ownManual;
        std::string shown;
    };
    const Case cases[] = {
        {LanguageTable::English, true, "English help\n"},
        {LanguageTable::Czech, true, "Cesky \xA0\x87\n"},
        {LanguageTable::Spanish, true, "Espa\xA4ol\n"},
        {LanguageTable::Czech, false, "English help\n"},
        {LanguageTable::Spanish, false, "English help\n"},
    };
    std::filesystem::create_directory("lib");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + (c.ownManual ? " own" : " missing"));
        ASSERT_TRUE(loadLanguage(c.language));
        DataDir data((folder.folder() / "lib").string());
        writeFile("lib/manual.en", "English help\n");
        // The folder outlives each round, so manuals from earlier cases must go or the fallback to
        // English would not be tested. Removing an absent file is no error.
        std::filesystem::remove("lib/manual.cs");
        std::filesystem::remove("lib/manual.es");
        if (c.ownManual) {
            writeFile("lib/manual.cs", "Cesky \xA0\x87\n");
            writeFile("lib/manual.es", "Espa\xA4ol\n");
        }
        HelpViewer viewer;
        EXPECT_EQ(std::string(viewer.getTextArea()->getText().data()), c.shown);
    }
    // The last case leaves Spanish loaded, and the table outlives this test.
    ASSERT_TRUE(loadLanguage(LanguageTable::English));
}

TEST_F(HelpViewerTest, OkAndEscapeCloseTheViewer) {
    writeFile("manual.en", "Help\n");
    // Escape is 27 and 0x1800 is the OK button's Alt+O. Each needs a fresh viewer because the
    // first key closes it.
    for (uint16_t key : {uint16_t(27), uint16_t(0x1800)}) {
        HelpViewer viewer;
        int closes = 0;
        viewer.setWindowListener(new WindowAction([&closes] { ++closes; }));
        EXPECT_EQ(press(viewer, 'a'), 0);
        EXPECT_EQ(press(viewer, 10), 0);
        EXPECT_EQ(viewer.isClosed(), 0);
        EXPECT_EQ(press(viewer, key), 1);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(viewer.isClosed(), 1);
    }
}

TEST_F(HelpViewerTest, LayoutOfTheViewer) {
    writeFile("manual.en", "Help\n");
    HelpViewer viewer;
    // The right and bottom edges fall at 630 and 470, within 640 by 480.
    EXPECT_EQ(viewer.getX(), 10);
    EXPECT_EQ(viewer.getY(), 50);
    EXPECT_EQ(viewer.getWidth(), 620);
    EXPECT_EQ(viewer.getHeight(), 420);
    EXPECT_EQ(viewer.getOkButton()->getPosition().x, 280);
    EXPECT_EQ(viewer.getOkButton()->getPosition().y, 375);
    EXPECT_EQ(viewer.getTextArea()->getWidth(), 595);
    EXPECT_EQ(viewer.getTextArea()->getHeight(), 355);
}

}  // namespace
