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
    EXPECT_EQ(chooser.keyTyped(10), 0);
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
    // The long name is cut to its column and does not reach the separator.
    EXPECT_EQ(FileChooser::shownName("a-very-long-linux-name.vcd"), "a-very-long~");
    EXPECT_EQ(chooser.nameAt(0), "a-very-long-linux-name.vcd");
    for (int column = 3; column < 15; ++column) EXPECT_GT(cellPixels(column + 1, 2 + 3, 1), 0);
    for (int column = 15; column < 16; ++column) EXPECT_EQ(cellPixels(column + 1, 2 + 3, 1), 0);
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
    EXPECT_EQ(FileChooser::shownName("LEDGER01.VCD"), "LEDGER01.VCD");
    EXPECT_EQ(FileChooser::shownName("LEDGER001.VCD"), "LEDGER001.V~");
}

}  // namespace
