/*
 * Tests the tips box from the text file up to the keys: how paragraphs become tips, how a tip is
 * wrapped into lines, whether the tip files of the languages agree, and how the box moves between
 * tips and closes. The tests that need tips of their own write them into a temporary current
 * folder before the box is made, because the box loads them in its constructor.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "foundation/CodePage.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "windows/TipsBox.h"

namespace {

class TipsBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(loadLanguage()) << "language.dat not found"; }
    // The language table is shared by the whole test program; the test over all languages leaves
    // Spanish in it, so English is put back for whatever runs next.
    void TearDown() override { loadLanguage(); }

    // Unlike press(), this runs the after-event step even when the box did not take the key.
    static void key(TipsBox& box, uint16_t code) {
        box.keyTyped(code);
        box.actionPerformed();
    }
};

TEST_F(TipsBoxTest, ReadsOneTipPerParagraph) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    // Covers a tip over two lines with stray blanks, several empty lines in a row, comment lines,
    // and an empty line ended by CR LF, which has to separate tips as well.
    writeFile("tips.txt",
              "# a comment\n\nFirst tip,\n  on two lines.  \n\n\n# another\nSecond tip.\r\n"
              "\r\nThird: caf\xC3\xA9.\n");
    const std::vector<std::string> tips = TipsBox::readTips("tips.txt");
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[0], "First tip, on two lines.");
    EXPECT_EQ(tips[1], "Second tip.");
    // Turned into the screen's code page (437 here: e acute is 0x82).
    EXPECT_EQ(tips[2], "Third: caf\x82.");
    EXPECT_TRUE(TipsBox::readTips("no-such-file").empty());
}

TEST_F(TipsBoxTest, WrapsAtBlanksAndCutsOverlongWords) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", {"one two", "three"}},
        {"  spaced   out  ", {"spaced out"}},
        {"abcdefghijkl xy", {"abcdefghij", "kl xy"}},
        {"", {}},
        {"exactly10c", {"exactly10c"}},
    };
    // With 10 columns "one two" takes 7 and adding " three" would need 13, so the line breaks. The
    // 12-letter word is cut after 10, and its rest "kl" shares the next line with "xy".
    for (const Case& c : cases) {
        EXPECT_EQ(TipsBox::wrap(c.text, 10), c.lines) << c.text;
    }
}

TEST_F(TipsBoxTest, EveryLanguageHasTheSameTipsAndEachFitsTheBox) {
    struct Language {
        LanguageTable::Language language;
        const char* file;
        int page;
    } languages[] = {{LanguageTable::English, "tips.en", CodePage::kUs},
                     {LanguageTable::Czech, "tips.cs", CodePage::kKamenicky},
                     {LanguageTable::Spanish, "tips.es", CodePage::kUs}};
    // A set keeps equal sizes once, so a single element at the end means that the files hold
    // equally many tips.
    std::set<std::size_t> counts;
    for (const Language& l : languages) {
        SCOPED_TRACE(l.file);
        ASSERT_TRUE(loadLanguage(l.language));
        EXPECT_STREQ(TipsBox::fileName(), l.file);
        const std::vector<std::string> tips = TipsBox::readTips(findDataFile(l.file));
        EXPECT_GE(tips.size(), 20u);
        counts.insert(tips.size());
        for (const std::string& tip : tips) {
            EXPECT_LE(TipsBox::wrap(tip, TipsBox::lineLength).size(),
                      static_cast<std::size_t>(TipsBox::lineCount))
                << tip;
        }
        // Every letter exists in the language's code page.
        std::ifstream in(findDataFile(l.file), std::ios::binary);
        // The raw file is read, so the comment lines have to fit the code page too. The empty
        // braces stand for the end of the stream.
        const std::string utf8{std::istreambuf_iterator<char>(in), {}};
        std::string lines;
        for (char c : utf8) lines += c == '\n' || c == '\r' ? ' ' : c;
        EXPECT_EQ(CodePage::fromUtf8(l.page, lines, '\x01').find('\x01'), std::string::npos);
    }
    EXPECT_EQ(counts.size(), 1u) << "the languages have different numbers of tips";
}

TEST_F(TipsBoxTest, NextAndPreviousGoRoundAndTheSwitchToggles) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    writeFile("tips.en", "Alpha.\n\nBeta.\n\nGamma.\n");
    // With three tips -1 becomes index 2, and the 7 further down becomes 7 - 2 * 3 = 1.
    TipsBox box(-1, true);  // counted round: the last tip
    ASSERT_EQ(box.getTipCount(), 3);
    EXPECT_EQ(box.getTipIndex(), 2);
    EXPECT_EQ(box.shownLines(), std::vector<std::string>{"Gamma."});
    key(box, 0x4D00);  // Right: the next tip, round to the first
    EXPECT_EQ(box.shownLines(), std::vector<std::string>{"Alpha."});
    key(box, static_cast<uint16_t>(languageKey(TextSlot::kPreviousTip)));  // Previous by its key
    EXPECT_EQ(box.getTipIndex(), 2);
    // Two steps from the last tip: 2 to 0, then 0 to 1.
    key(box, static_cast<uint16_t>(languageKey(TextSlot::kNextTip)));
    key(box, static_cast<uint16_t>(languageKey(TextSlot::kNextTip)));
    EXPECT_EQ(box.getTipIndex(), 1);
    EXPECT_TRUE(box.isShowAtStart());
    key(box, static_cast<uint16_t>(languageKey(TextSlot::kShowTipsAtStart)));
    EXPECT_FALSE(box.isShowAtStart());
    // Only the box in front of the caption is compared, as the caption comes from the language
    // table.
    EXPECT_EQ(std::string(box.getSwitchButton()->getLabel().data()).substr(0, 5), " [ ] ");
    EXPECT_EQ(box.isClosed(), 0);
    key(box, 10);  // Enter is OK
    EXPECT_EQ(box.isClosed(), 1);

    TipsBox other(7, false);
    EXPECT_EQ(other.getTipIndex(), 1);
    key(other, 27);
    EXPECT_EQ(other.isClosed(), 1);
}

TEST_F(TipsBoxTest, WithoutTipsItSaysSo) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const char* old = std::getenv("VELLICOR_DATA_DIR");
    // Copied, because setenv may invalidate the text getenv pointed to; old itself then only tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("VELLICOR_DATA_DIR", folder.folder().c_str(), 1);
    TipsBox box(0, true);
    if (old) {
        ::setenv("VELLICOR_DATA_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("VELLICOR_DATA_DIR");
    }
    EXPECT_EQ(box.getTipCount(), 0);
    EXPECT_EQ(box.shownLines(), std::vector<std::string>{languageText(TextSlot::kNoTips)});
    // Going on with a count of 0 has to leave the index at 0.
    key(box, 0x4D00);
    EXPECT_EQ(box.getTipIndex(), 0);
}

}  // namespace
