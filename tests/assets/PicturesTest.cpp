// Checks of the pictures the build drew: names, sizes and bit depth as the start screen and
// the scroll pane's buttons expect them, and pictures that show what their names say.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "BmpFile.h"

namespace {

std::string asset(const std::string& name) {
    return std::string(VELLICOR_ASSETS) + "/" + name;
}

struct Expected {
    const char* name;
    int width;
    int height;
};

TEST(PicturesTest, EveryPictureIsAFourBitBitmapOfItsSize) {
    const Expected pictures[] = {
        {"image5.bmp", 264, 252}, {"arrow-up.bmp", 9, 9},  {"arrowupr.bmp", 9, 9},
        {"arrowdwn.bmp", 9, 9},   {"arrowdnr.bmp", 9, 9},  {"arrowrgh.bmp", 9, 9},
        {"arrowrgr.bmp", 9, 9},   {"arrowlft.bmp", 9, 9},  {"arrowlfr.bmp", 9, 9},
        {"pg-up.bmp", 9, 11},     {"pgupprsd.bmp", 9, 11}, {"pg-down.bmp", 9, 11},
        {"pgdwnprd.bmp", 9, 11},
    };
    for (const Expected& e : pictures) {
        SCOPED_TRACE(e.name);
        const BmpFile bmp = BmpFile::load(asset(e.name));
        ASSERT_TRUE(bmp.ok);
        EXPECT_EQ(bmp.bytes[0], 'B');
        EXPECT_EQ(bmp.bytes[1], 'M');
        EXPECT_EQ(bmp.bitsPerPixel, 4);
        EXPECT_EQ(bmp.width, e.width);
        EXPECT_EQ(bmp.height, e.height);
        EXPECT_EQ(bmp.fileSize, bmp.bytes.size());
        EXPECT_EQ(BmpFile::le(bmp.bytes, 30, 4), 0u) << "compressed";
        // Rows padded to four bytes, nothing missing after the pixel data offset.
        const size_t stride = (static_cast<size_t>(e.width + 1) / 2 + 3) / 4 * 4;
        EXPECT_EQ(bmp.bytes.size(), bmp.dataOffset + stride * static_cast<size_t>(e.height));
    }
}

TEST(PicturesTest, ColourTableMatchesTheStoredColourOrder) {
    // Other viewers use the file's colour table; the program maps the stored numbers itself.
    // Both agree only when the table is the Windows order: stored 1 is dark red, 4 dark blue.
    const BmpFile bmp = BmpFile::load(asset("image5.bmp"));
    ASSERT_TRUE(bmp.ok);
    auto rgb = [&](int i) {
        const size_t at = 54 + 4 * static_cast<size_t>(i);
        return (bmp.bytes[at + 2] << 16) | (bmp.bytes[at + 1] << 8) | bmp.bytes[at];
    };
    EXPECT_EQ(rgb(1), 0x800000);
    EXPECT_EQ(rgb(4), 0x000080);
    EXPECT_EQ(rgb(11), 0xFFFF00);
    EXPECT_EQ(rgb(14), 0x00FFFF);
    EXPECT_EQ(rgb(15), 0xFFFFFF);
}

TEST(PicturesTest, StartPictureIsAPictureWithABorder) {
    const BmpFile bmp = BmpFile::load(asset("image5.bmp"));
    ASSERT_TRUE(bmp.ok);
    std::set<int> colours(bmp.pixels.begin(), bmp.pixels.end());
    EXPECT_GE(colours.size(), 8u);
    // Raised outline: white top-left corner, black bottom-right corner.
    EXPECT_EQ(bmp.at(0, 0), 15);
    EXPECT_EQ(bmp.at(bmp.width - 1, bmp.height - 1), 0);
    // The name in yellow in the upper part.
    int yellow = 0;
    for (int y = 15; y < 60; ++y)
        for (int x = 0; x < bmp.width; ++x) yellow += bmp.at(x, y) == 14;
    EXPECT_GT(yellow, 1000);
}

// Pixels of the symbol (black) in a picture.
std::set<std::pair<int, int>> symbol(const BmpFile& bmp) {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            if (bmp.at(x, y) == 0) s.insert({x, y});
    return s;
}

TEST(PicturesTest, ArrowsPointTheWayTheirNamesSay) {
    // Up and down are mirror images top to bottom, left and right side to side; and each
    // symbol is wider at its base than at its point.
    struct Pair {
        const char* a;
        const char* b;
        bool vertical;
    };
    const Pair pairs[] = {{"arrow-up.bmp", "arrowdwn.bmp", true},
                          {"arrowlft.bmp", "arrowrgh.bmp", false},
                          {"pg-up.bmp", "pg-down.bmp", true}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.a);
        const BmpFile a = BmpFile::load(asset(p.a)), b = BmpFile::load(asset(p.b));
        ASSERT_TRUE(a.ok && b.ok);
        std::set<std::pair<int, int>> mirrored;
        for (auto [x, y] : symbol(a))
            mirrored.insert(p.vertical ? std::pair{x, a.height - 1 - y}
                                       : std::pair{a.width - 1 - x, y});
        EXPECT_FALSE(mirrored.empty());
        EXPECT_EQ(mirrored, symbol(b));
    }
    // The up arrow's black rows grow downwards from its point.
    const BmpFile up = BmpFile::load(asset("arrow-up.bmp"));
    int first = -1, last = -1;
    for (auto [x, y] : symbol(up)) {
        if (first < 0 || y < first) first = y;
        if (y > last) last = y;
    }
    auto width = [&](int row) {
        int n = 0;
        for (int x = 0; x < up.width; ++x) n += up.at(x, row) == 0;
        return n;
    };
    EXPECT_LT(width(first), width(last));
    // The left arrow points left: its leftmost black column is a single pixel.
    const BmpFile leftArrow = BmpFile::load(asset("arrowlft.bmp"));
    int minX = leftArrow.width, count = 0;
    for (auto [x, y] : symbol(leftArrow)) minX = std::min(minX, x);
    for (auto [x, y] : symbol(leftArrow)) count += x == minX;
    EXPECT_EQ(count, 1);
}

int mostCommonColour(const BmpFile& bmp) {
    int count[16] = {};
    for (uint8_t p : bmp.pixels) ++count[p & 15];
    return static_cast<int>(std::max_element(count, count + 16) - count);
}

TEST(PicturesTest, PressedPicturesLookPressed) {
    const std::pair<const char*, const char*> pairs[] = {
        {"arrow-up.bmp", "arrowupr.bmp"}, {"arrowdwn.bmp", "arrowdnr.bmp"},
        {"arrowrgh.bmp", "arrowrgr.bmp"}, {"arrowlft.bmp", "arrowlfr.bmp"},
        {"pg-up.bmp", "pgupprsd.bmp"},    {"pg-down.bmp", "pgdwnprd.bmp"}};
    for (const auto& [raisedName, pressedName] : pairs) {
        SCOPED_TRACE(pressedName);
        const BmpFile raised = BmpFile::load(asset(raisedName));
        const BmpFile pressed = BmpFile::load(asset(pressedName));
        ASSERT_TRUE(raised.ok && pressed.ok);
        // The face darkens from light grey to dark grey ...
        EXPECT_EQ(mostCommonColour(raised), 7);
        EXPECT_EQ(mostCommonColour(pressed), 8);
        // ... a shadow falls along the top and left edge ...
        for (int x = 0; x < pressed.width; ++x) EXPECT_EQ(pressed.at(x, 0), 0);
        for (int y = 0; y < pressed.height; ++y) EXPECT_EQ(pressed.at(0, y), 0);
        // ... and the symbol sits one pixel further right and down.
        for (auto [x, y] : symbol(raised)) {
            if (x + 1 < pressed.width && y + 1 < pressed.height) {
                EXPECT_EQ(pressed.at(x + 1, y + 1), 0) << x << "," << y;
            }
        }
    }
}

}  // namespace
