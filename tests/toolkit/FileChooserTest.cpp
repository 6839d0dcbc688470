#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "foundation/CodePage.h"
#include "platform/KeyCodes.h"
#include "platform/TextWindow.h"
#include "toolkit/FileChooser.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory that the test works in; the old working directory comes back afterwards.
class ChooserDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vellicor-chooser-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(old);
        fs::remove_all(dir);
    }
    static void touch(const std::string& name) { std::ofstream(name) << "x"; }
    // names n0000.vcd, n0001.vcd, ... in a shuffled creation order.
    static void makeNumbered(int count) {
        for (int i = count - 1; i >= 0; --i) {
            char name[32];
            std::snprintf(name, sizeof name, "n%04d.vcd", (i * 37) % count);
            touch(name);
        }
    }
    std::vector<std::string> listed(FileChooser& chooser) {
        chooser.paint(widgetScreen());
        std::vector<std::string> names;
        for (int16_t i = 0; i < chooser.getNameCount(); ++i) names.push_back(chooser.nameAt(i));
        return names;
    }

    fs::path dir, old;
};

// Number of pixels of a character cell (absolute 1-based column and row) in a colour.
int cellPixels(int column, int row, int color) {
    return pixelsOf((column - 1) * 8, (row - 1) * 16, 8, 16, color);
}

// The pixels of `count` character cells of a screen row from an absolute 1-based column.
std::vector<uint8_t> cellsOf(int row, int column, int count) {
    std::vector<uint8_t> pixels;
    for (int y = (row - 1) * 16; y < row * 16; ++y)
        for (int x = (column - 1) * 8; x < (column - 1 + count) * 8; ++x)
            pixels.push_back(static_cast<uint8_t>(pixelAt(x, y)));
    return pixels;
}

TEST_F(ChooserDirectory, FilterListsMatchingPlainFilesSorted) {
    for (const char* name : {"b.vcd", "A.VCD", "c.txt", "ledger.vcdx", "Zeta.Vcd", ".hidden.vcd"})
        touch(name);
    fs::create_directory("folder.vcd");
    FileChooser chooser;
    chooser.setFileFilter(String("vcd"));
    EXPECT_EQ(listed(chooser), (std::vector<std::string>{"A.VCD", "Zeta.Vcd", "b.vcd"}));
    chooser.setFileFilter(String("vcdxy"));
    EXPECT_EQ(listed(chooser), (std::vector<std::string>{"A.VCD", "Zeta.Vcd", "b.vcd"}));
    chooser.setFileFilter(String(""));
    EXPECT_EQ(listed(chooser),
              (std::vector<std::string>{"A.VCD", "Zeta.Vcd", "b.vcd", "c.txt", "ledger.vcdx"}));
    EXPECT_STREQ(chooser.getActionCommand().data(), "");
}

TEST_F(ChooserDirectory, EmptyDirectoryGivesAnEmptyList) {
    touch("notes.txt");
    FileChooser chooser;
    chooser.setFileFilter(String("vcd"));
    EXPECT_TRUE(listed(chooser).empty());
    for (uint16_t key : {'j', 'k', 'h', 'l'}) {
        EXPECT_EQ(chooser.keyTyped(key), 1);
        EXPECT_EQ(chooser.getSelected(), 0);
    }
    chooser.repaint(widgetScreen());
    EXPECT_EQ(chooser.getSelectedName(), "");
}

TEST_F(ChooserDirectory, AtMostNinetyNames) {
    makeNumbered(95);
    FileChooser chooser;
    chooser.setFileFilter(String("vcd"));
    const std::vector<std::string> names = listed(chooser);
    ASSERT_EQ(names.size(), 90u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const std::string& name : names) EXPECT_TRUE(fs::exists(name)) << name;
}

TEST_F(ChooserDirectory, NinetyKeptAreTheFirstNinetyInSortedOrder) {
    makeNumbered(95);
    std::vector<std::string> all;
    for (const auto& item : fs::directory_iterator(".")) all.push_back(item.path().filename());
    ASSERT_EQ(all.size(), 95u);
    std::sort(all.begin(), all.end());
    FileChooser chooser;
    chooser.setFileFilter(String("vcd"));
    EXPECT_EQ(listed(chooser), std::vector<std::string>(all.begin(), all.begin() + 90));
    EXPECT_EQ(chooser.nameAt(89), "n0089.vcd");
}

// UTF-8 names are shown in the screen's code page and listed by their real name.
TEST_F(ChooserDirectory, NamesShownInTheCodePageAndKeptAsTheyAre) {
    const std::string czech =
        "\xC3\x9A\xC4\x8D"
        "et \xC5\xBD.vcd";                  // "Účet Ž.vcd"
    const std::string bad = "bad\xFF.vcd";  // not UTF-8
    for (const std::string& name : {czech, bad, std::string("plain.vcd")}) touch(name);
    const struct {
        int page;
        const char *czechShown, *badShown;
    } cases[] = {
        {CodePage::kKamenicky, "\x97\x87\x65t \x92.vcd", "bad?.vcd"},
        {CodePage::kUs, "??et ?.vcd", "bad?.vcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        struct Page {
            explicit Page(int page) { CodePage::setCurrent(page); }
            ~Page() { CodePage::setCurrent(CodePage::kUs); }
        } page(c.page);
        FileChooser chooser;
        chooser.setFileFilter(String("vcd"));
        chooser.paint(widgetScreen());
        ASSERT_EQ(chooser.getNameCount(), 3);
        // Byte order of the real names: "b" < "p" < 0xC3.
        EXPECT_EQ(chooser.nameAt(0), bad);
        EXPECT_EQ(chooser.nameAt(1), "plain.vcd");
        EXPECT_EQ(chooser.nameAt(2), czech);
        EXPECT_EQ(chooser.displayedAt(0), c.badShown);
        EXPECT_EQ(chooser.displayedAt(1), "plain.vcd");
        EXPECT_EQ(chooser.displayedAt(2), c.czechShown);
        // The screen holds the shown text: writing it again over the name changes no pixel.
        const Point cell = FileChooser::cellOf(2);
        const std::vector<uint8_t> before = cellsOf(cell.y + 3, cell.x + 1, 12);
        window(2, 4, 78, 23);
        textbackground(3);
        textcolor(1);
        gotoxy(cell.x, cell.y);
        cputs(FileChooser::shownName(c.czechShown).c_str());
        window(1, 1, 80, 25);
        EXPECT_EQ(cellsOf(cell.y + 3, cell.x + 1, 12), before);
        // The real name is what the highlight hands out.
        chooser.keyTyped('j');
        chooser.keyTyped('j');
        EXPECT_EQ(chooser.getSelectedName(), czech);
    }
}

TEST_F(ChooserDirectory, Movement) {
    makeNumbered(85);
    FileChooser chooser;
    chooser.setFileFilter(String("vcd"));
    ASSERT_EQ(listed(chooser).size(), 85u);
    struct Case {
        int16_t from;
        uint16_t key;
        int16_t to;
    } cases[] = {
        {3, 'l', 21},    {3, 0x4D00, 21}, {80, 'l', 80}, {66, 0x4D00, 84}, {67, 'l', 67},
        {20, 'h', 2},    {20, 0x4B00, 2}, {5, 'h', 5},   {17, 0x4B00, 17}, {84, 'j', 0},
        {84, 0x5000, 0}, {10, 'j', 11},   {0, 'k', 84},  {0, 0x4800, 84},  {40, 'k', 39},
    };
    for (const Case& c : cases) {
        chooser.paint(widgetScreen());  // back to the first name
        while (chooser.getSelected() != c.from) chooser.keyTyped('j');
        chooser.repaint(widgetScreen());
        EXPECT_EQ(chooser.keyTyped(c.key), 1);
        EXPECT_EQ(chooser.getSelected(), c.to) << c.from << " key " << c.key;
        EXPECT_EQ(chooser.needsRepaint(), 1);
    }
    // Other keys leave the selection and answer whether a repaint is still due.
    EXPECT_EQ(chooser.keyTyped('x'), 1);
    chooser.repaint(widgetScreen());
    EXPECT_EQ(chooser.needsRepaint(), 0);
    EXPECT_EQ(chooser.keyTyped('x'), 0);
    EXPECT_EQ(chooser.keyTyped(KeyCode::kEnter), 0);
}

TEST_F(ChooserDirectory, FrameNamesAndMovingHighlight) {
    touch("alpha.vcd");
    touch("beta.vcd");
    touch("a-very-long-linux-name.vcd");
    FileChooser chooser;
    chooser.setFileFilter(String("vcd"));
    chooser.paint(widgetScreen());
    ASSERT_EQ(chooser.getNameCount(), 3);
    // Window cell (c, r) is screen cell (c + 1, r + 3). The frame's corners and separators are
    // black lines on the box colour.
    for (int column : {1, 16, 31, 46, 61, 76})
        for (int row : {1, 10, 20}) {
            EXPECT_GT(cellPixels(column + 1, row + 3, 0), 0) << column << "," << row;
            EXPECT_GT(cellPixels(column + 1, row + 3, 3), 0) << column << "," << row;
        }
    // The long name is cut to its column (13 cells) and does not reach the separator.
    EXPECT_EQ(FileChooser::shownName("a-very-long-linux-name.vcd"), "a-very-l\xAF.vcd");
    EXPECT_EQ(chooser.nameAt(0), "a-very-long-linux-name.vcd");
    for (int column = 3; column < 16; ++column) EXPECT_GT(cellPixels(column + 1, 2 + 3, 1), 0);
    for (int column = 16; column < 17; ++column) EXPECT_EQ(cellPixels(column + 1, 2 + 3, 1), 0);
    // Names start plain; the selected one is drawn on light grey, and the previous one goes
    // back to normal when the selection moves.
    EXPECT_EQ(cellPixels(4, 5, 7), 0);
    chooser.keyTyped('j');
    chooser.repaint(widgetScreen());
    EXPECT_GT(cellPixels(4, 6, 7), 0);
    chooser.keyTyped('j');
    chooser.repaint(widgetScreen());
    EXPECT_EQ(cellPixels(4, 6, 7), 0);
    EXPECT_GT(cellPixels(4, 7, 7), 0);
    EXPECT_EQ(chooser.getSelectedName(), "beta.vcd");
}

TEST(FileChooserTest, NameCells) {
    struct Case {
        int16_t index;
        Point cell;
    } cases[] = {{0, {3, 2}}, {17, {3, 19}}, {18, {18, 2}}, {89, {63, 19}}, {21, {18, 5}}};
    for (const Case& c : cases) EXPECT_EQ(FileChooser::cellOf(c.index), c.cell) << c.index;
}

// A name is shown whole where it fits; a longer one keeps its start and its end around a mark
// that no shown name holds otherwise, and no two entries of a list ever look the same.
TEST(FileChooserTest, ShownNamesAreWholeOrMarkedAndNeverAlike) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"LEDGER01.VCD", "LEDGER01.VCD"},
        {"household.vcd", "household.vcd"},  // 13: fits, so no longer looks like a backup
        {"household.vcd~", "househo\xAF.vcd~"},
        {"LEDGER001.VCD~", "LEDGER0\xAF.VCD~"},
        {"a\xAF"
         "b.vcd",
         "a?b.vcd"},  // a name's own mark is not taken for a cut
        {"x~", "x~"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileChooser::shownName(c.name), c.shown) << c.name;

    const std::vector<std::string> list = {"household-2025.vcd", "household-2026.vcd",
                                           "household.vcd",      "household.vcd~",
                                           "householdAAA.vcd",   "householdBBB.vcd"};
    const std::vector<std::string> shown = FileChooser::shownNames(list);
    ASSERT_EQ(shown.size(), list.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_LE(shown[i].size(), static_cast<size_t>(FileChooser::kNameCells)) << shown[i];
        for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_NE(shown[i], shown[j]) << i << j;
    }
    EXPECT_EQ(shown[2], "household.vcd");
    EXPECT_EQ(shown[3], "househo\xAF.vcd~");
}

}  // namespace
