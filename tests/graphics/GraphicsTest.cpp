/*
 * Drives Graphics against the shared screen buffer and checks the outcome by reading palette
 * indices back from FrameBuffer::screen(). The fixture opens the VGA mode by name and blanks the
 * screen before each of its tests, so counting a colour over the whole screen shows both what was
 * drawn and that nothing else was. The screen and the installed drivers outlive a single test,
 * which is why the mode is set afresh each time. Error messages are checked by catching std::cerr,
 * or by handing Graphics a stream of the test's own.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/CodePage.h"
#include "graphics/Graphics.h"
#include "platform/Bgi.h"
#include "platform/Font.h"
#include "platform/FrameBuffer.h"
#include "support/StreamCapture.h"

namespace graphics_test {

// Takes absolute screen coordinates, while Graphics draws relative to the clip's corner: with a
// clip at (20, 30), its point (0, 0) is pixel(20, 30) here.
uint8_t pixel(int x, int y) {
    return FrameBuffer::screen().at(x, y);
}

// Both corners are included, so (0, 0, 639, 479) is the whole 640x480 screen. A right or bottom
// edge before the left or top one counts nothing.
int countColor(int left, int top, int right, int bottom, uint8_t color) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += pixel(x, y) == color;
    return n;
}

class GraphicsTest : public ::testing::Test {
protected:
    // The VGA driver by name, as the display settings choose it: detection alone would pick
    // whichever user driver an earlier test installed last.
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test draws
        // without an open mode.
        ASSERT_EQ(g.setGraphicsMode(String("VGA"), String(""), String("640x480")), 0);
        // Colour 0 everywhere is the starting point the counts rely on, whatever an earlier test
        // left behind.
        FrameBuffer::screen().fill(0);
    }
    // Built with 0, the object opens no mode by itself and leaves that to SetUp(); a 1 opens the
    // screen in the constructor.
    Graphics g{0};
};

// The cases sit on both sides of the steps between palette entries: grey 128 gives 8 but 129 gives
// 7, a grey of 64 still falls to black while a red of 65 gives 4, and a red of 193 becomes the
// bright 12.
TEST(GraphicsColor, MapsColoursToThePalette) {
    struct Case {
        Color color;
        int16_t index;
    };
    const Case cases[] = {
        {Color(128, 128, 128), 8},  {Color(129, 129, 129), 7},  {Color(64, 64, 64), 0},
        {Color(65, 0, 0), 4},       {Color(190, 190, 190), 7},  {Color(192, 192, 192), 7},
        {Color(193, 0, 0), 12},     {Color(0, 0, 193), 9},      {Color(255, 255, 255), 15},
        {Color(230, 230, 230), 15}, {Color(160, 110, 10), 6},   {Color(0, 128, 128), 3},
        {Color(255, 200, 0), 14},   {Color(255, 175, 175), 15}, {Color(0, 0, 128), 1},
        {Color(128, 0, 128), 5},    {Color(0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Graphics::mapColor(c.color), c.index)
            << c.color.getRed() << "," << c.color.getGreen() << "," << c.color.getBlue();
    }
}

TEST(GraphicsOpen, ConstructorOpensTheScreenAtOnce) {
    ErrorCapture errors;
    Graphics opened(1);
    EXPECT_EQ(opened.getLastError(), 0);
    // Detection picks the driver here, so the size is only bounded from below and the expected
    // clip is built from the size reported.
    EXPECT_GE(opened.getScreenWidth(), 640);
    EXPECT_EQ(opened.getClip(),
              Rectangle(Point(0, 0), opened.getScreenWidth(), opened.getScreenHeight()));
    EXPECT_EQ(errors.text(), "");
}

TEST_F(GraphicsTest, OpensTheVgaScreen) {
    EXPECT_EQ(g.getScreenWidth(), 640);
    EXPECT_EQ(g.getScreenHeight(), 480);
    EXPECT_EQ(g.getMaxColor(), 15);
    EXPECT_STREQ(g.getDriverName(), "VGA");
    EXPECT_EQ(g.getClip(), Rectangle(Point(0, 0), 640, 480));
}

TEST_F(GraphicsTest, FillsExactlyTheRectangle) {
    g.setColor(Color::red);
    g.fillRect(10, 20, 5, 3);
    // 5 columns by 3 rows make 15 pixels, the last of them at (14, 22). The count over the whole
    // screen proves that nothing was painted elsewhere.
    EXPECT_EQ(countColor(0, 0, 639, 479, 12), 15);
    EXPECT_EQ(pixel(10, 20), 12);
    EXPECT_EQ(pixel(14, 22), 12);
    EXPECT_EQ(pixel(15, 22), 0);
    EXPECT_EQ(pixel(14, 23), 0);
}

TEST_F(GraphicsTest, EmptyRectangleFillsNothing) {
    g.setColor(Color::white);
    g.fillRect(50, 50, 0, 10);
    g.fillRect(Point(50, 50), 10, 0);
    // Negative sizes count as empty too; they do not make the rectangle grow to the left or
    // upwards.
    g.fillRect(50, 50, -3, -3);
    EXPECT_EQ(countColor(0, 0, 639, 479, 15), 0);
}

TEST_F(GraphicsTest, LineCoversBothEndPoints) {
    g.setColor(Color::yellow);
    g.drawLine(3, 4, 30, 17);
    EXPECT_EQ(pixel(3, 4), 14);
    EXPECT_EQ(pixel(30, 17), 14);
    EXPECT_EQ(pixel(31, 17), 0);
    // A line whose ends coincide still paints its one pixel.
    g.drawLine(100, 100, 100, 100);
    EXPECT_EQ(pixel(100, 100), 14);
}

// One call with both corners negative reports both axes. The corner moves to 0 while the right and
// bottom edges stay at 100 and 50.
TEST_F(GraphicsTest, NegativeClipIsReportedAndStartsAtZero) {
    ErrorCapture errors;
    g.setClip(-5, -7, 100, 50);
    EXPECT_NE(errors.text().find("Graphics::setClip(): Error! Negative x clip value\n"),
              std::string::npos);
    EXPECT_NE(errors.text().find("Graphics::setClip(): Error! Negative y clip value\n"),
              std::string::npos);
    EXPECT_EQ(g.getClip(), Rectangle(Point(0, 0), 100, 50));
}

// The diagnostics go to the stream the caller gave, from the constructor on or after
// setDiagnostics, and none of them to the error stream.
TEST(GraphicsDiagnostics, GoToTheStreamTheCallerGave) {
    // Catches whatever still reaches std::cerr, so the last check can prove that nothing did.
    ErrorCapture errors;
    std::ostringstream given;
    Graphics graphics(0, given);
    // This object opened no mode yet: that is reported, then the screen opens.
    ASSERT_EQ(graphics.setGraphicsMode(String("VGA"), String(""), String("")), 0);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message is the first text in the stream.
    EXPECT_EQ(given.str().rfind("Graphics::setGraphicsMode(): ", 0), 0u) << given.str();
    graphics.setClip(-1, 0, 10, 10);
    EXPECT_NE(given.str().find("Graphics::setClip(): Error! Negative x clip value\n"),
              std::string::npos);
    std::ostringstream later;
    graphics.setDiagnostics(later);
    // The wrong axis differs from the first setClip() call, so the text itself tells which stream
    // received which message.
    graphics.setClip(0, -1, 10, 10);
    EXPECT_EQ(later.str(), "Graphics::setClip(): Error! Negative y clip value\n");
    EXPECT_EQ(given.str().find("Negative y"), std::string::npos);
    EXPECT_EQ(errors.text(), "");
}

TEST_F(GraphicsTest, ClipIsLimitedToTheScreenAndCutsDrawing) {
    // The last two arguments are the right and bottom edges, not a size: 9999 is cut to 640 and
    // 480 and the corner stays where it was. The edges lie just outside the clip, so 20, 30, 40,
    // 50 leaves columns 20 to 39 and rows 30 to 49.
    g.setClip(600, 460, 9999, 9999);
    EXPECT_EQ(g.getClip(), Rectangle(Point(600, 460), 640, 480));
    g.setClip(20, 30, 40, 50);
    g.setColor(Color::white);
    // Drawing is relative to the clip's corner and cut at its edges.
    g.fillRect(-10, -10, 500, 500);
    // Relative to the corner (20, 30), the fill runs from (10, 20) to beyond (500, 500), so all
    // four clip edges have to cut it down to 20 by 20.
    EXPECT_EQ(countColor(0, 0, 639, 479, 15), 20 * 20);
    EXPECT_EQ(pixel(20, 30), 15);
    EXPECT_EQ(pixel(39, 49), 15);
    EXPECT_EQ(pixel(40, 49), 0);
    EXPECT_EQ(pixel(19, 30), 0);
}

TEST_F(GraphicsTest, SavedClipComesBackExactly) {
    g.setClip(12, 34, 300, 200);
    // The corner is not at 0, so a rectangle that came back with a size in place of its edges
    // would differ.
    const Rectangle saved = g.getClip();
    g.setClip(0, 0, 5, 5);
    g.setClip(saved);
    EXPECT_EQ(g.getClip(), saved);
    g.resetClip();
    EXPECT_EQ(g.getClip(), Rectangle(Point(0, 0), 640, 480));
}

TEST_F(GraphicsTest, ClipWithNothingOnScreenDrawsNothing) {
    g.setColor(Color::white);
    // In order: right of the screen, below the screen, no width, and a right edge to the left of
    // the left one.
    const Rectangle cases[] = {
        Rectangle(Point(700, 10), 800, 100), Rectangle(Point(10, 500), 100, 600),
        Rectangle(Point(50, 50), 50, 100), Rectangle(Point(50, 50), 40, 100)};
    for (const Rectangle& clip : cases) {
        g.setClip(clip);
        g.fillRect(0, 0, 640, 480);
        g.drawLine(0, 0, 639, 479);
        g.drawString(0, 0, "XX");
        EXPECT_EQ(countColor(0, 0, 639, 479, 15), 0) << clip.point.x << "," << clip.point.y;
    }
}

TEST_F(GraphicsTest, TextDrawsOnlyTheGlyphPixels) {
    g.setColor(Color::darkGreen);
    // A coloured ground under the text shows that unset glyph bits leave the old pixel alone
    // instead of painting a background.
    g.fillRect(0, 0, 40, 20);
    g.setColor(Color::white);
    g.drawString(8, 4, "A");
    const uint8_t* glyph = Font::byteGlyph8x8(CodePage::current(), 'A');
    ASSERT_NE(glyph, nullptr);
    int set = 0;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Bit 7 of a glyph byte is the leftmost column.
            const bool on = (glyph[row] >> (7 - col)) & 1;
            set += on;
            EXPECT_EQ(pixel(8 + col, 4 + row), on ? 15 : 2) << row << "," << col;
        }
    }
    // Without this, a blank glyph and a drawString() that paints nothing would pass together.
    EXPECT_GT(set, 0);
    EXPECT_EQ(countColor(0, 0, 39, 19, 15), set);
}

TEST_F(GraphicsTest, WhiteCellsBlankCellsAndKeepTheColour) {
    g.setColor(Color::blue);
    g.whiteCells(16, 8, 3);
    // Three cells of 8 by 8 pixels are 24 columns by 8 rows. The same count over the whole screen
    // rules out white outside them.
    EXPECT_EQ(countColor(16, 8, 16 + 24 - 1, 15, 15), 24 * 8);
    EXPECT_EQ(countColor(0, 0, 639, 479, 15), 24 * 8);
    // The line comes out in blue, 9, so whiteCells() painted white without changing the current
    // colour.
    g.drawLine(0, 100, 10, 100);
    EXPECT_EQ(pixel(5, 100), 9);
}

// The image calls take distances to the far corner, not pixel counts: 30 and 20 cover 31 columns
// and 21 rows, x 100 to 130 and y 100 to 120. Hence the loops include both ends, and column 131
// stays white after the restore.
TEST_F(GraphicsTest, SavedImageRestoresTheArea) {
    for (int i = 0; i < 30; ++i) {
        g.setColor(Color::predefined(1 + i % 19));
        g.drawLine(static_cast<int16_t>(100 + i), 100, static_cast<int16_t>(100 + i), 120);
    }
    std::vector<uint8_t> before;
    for (int y = 100; y <= 120; ++y)
        for (int x = 100; x <= 130; ++x) before.push_back(pixel(x, y));
    const uint32_t size = g.imageSize(100, 100, 30, 20);
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> buffer(size);
    EXPECT_EQ(g.saveImage(100, 100, 30, 20, buffer.data()), size);
    g.setColor(Color::white);
    // Paints past the saved area on every side, so a restore that wrote too much would show in the
    // white border.
    g.fillRect(90, 90, 60, 60);
    EXPECT_EQ(g.restoreImage(100, 100, 30, 20, buffer.data()), size);
    std::vector<uint8_t> after;
    for (int y = 100; y <= 120; ++y)
        for (int x = 100; x <= 130; ++x) after.push_back(pixel(x, y));
    EXPECT_EQ(after, before);
    EXPECT_EQ(pixel(99, 100), 15);
    EXPECT_EQ(pixel(131, 100), 15);
}

TEST_F(GraphicsTest, ImageTooLargeForTheLibraryIsNotCopied) {
    EXPECT_EQ(g.imageSize(0, 0, 639, 479), 0u);
    // The buffer is far smaller than the area, so a copy that went ahead would run past its end;
    // the 0 returned means nothing was saved.
    uint8_t small[16] = {};
    EXPECT_EQ(g.saveImage(0, 0, 639, 479, small), 0u);
}

TEST_F(GraphicsTest, DisplaySettingsChooseTheDriver) {
    struct Case {
        const char* driver;
        const char* resolution;
        int16_t result;
        const char* name;
        int16_t width;
        int16_t height;
    };
    // The driver name keeps the case it was given and loses only its ".bgi". VGA stays at 640x480
    // even when 800x600 is asked for, while VESA16 follows the resolution and takes 800x600 when
    // none is given.
    const Case cases[] = {
        {"vesa16.bgi", "800x600", 0, "vesa16", 800, 600},
        {"VESA16", "640X480", 0, "VESA16", 640, 480},
        {"VGA", "800x600", 0, "VGA", 640, 480},
        {"vga", "", 0, "vga", 640, 480},
        {"VESA16", "", 0, "VESA16", 800, 600},
    };
    for (const Case& c : cases) {
        ErrorCapture errors;
        EXPECT_EQ(g.setGraphicsMode(String(c.driver), String("drivers"), String(c.resolution)),
                  c.result)
            << c.driver;
        EXPECT_STREQ(g.getDriverName(), c.name);
        EXPECT_EQ(g.getScreenWidth(), c.width) << c.driver;
        EXPECT_EQ(g.getScreenHeight(), c.height) << c.driver;
        EXPECT_EQ(g.getLastError(), 0);
        EXPECT_STREQ(g.getDriverPath().data(), "drivers");
        EXPECT_EQ(errors.text(), "") << c.driver;
    }
}

TEST_F(GraphicsTest, UnknownDriverFailsWithTheLibraryText) {
    ErrorCapture errors;
    // Only a lower-case extension is cut off, so the name keeps ".BGI" and no such file exists.
    EXPECT_EQ(g.setGraphicsMode(String("VGA.BGI"), String(""), String("")), -1);
    EXPECT_STREQ(g.getDriverName(), "VGA.BGI");
    EXPECT_NE(g.getLastError(), 0);
    EXPECT_NE(
        errors.text().find("Graphics::create(): Error initializing graphics. Error message: "),
        std::string::npos);
    // A long name keeps only its first 8 characters.
    EXPECT_EQ(g.setGraphicsMode(String("ABCDEFGHIJ"), String(""), String("")), -1);
    EXPECT_STREQ(g.getDriverName(), "ABCDEFGH");
    // Installing a good user driver again keeps detection in later tests away from the bad one.
    EXPECT_EQ(g.setGraphicsMode(String("VESA16"), String(""), String("800x600")), 0);
    EXPECT_EQ(g.setGraphicsMode(String("VGA"), String(""), String("")), 0);
    EXPECT_EQ(g.getScreenWidth(), 640);
}

// The point drawn at (305, 300) lies outside the old 20 by 20 clip edges, so it appears only if
// the clip was reset. It is green, 10, so the colour chosen before leaving is still in force.
TEST_F(GraphicsTest, ComingBackFromTheShellRestoresTheWholeScreenClip) {
    g.setClip(10, 10, 20, 20);
    g.setColor(Color::green);
    g.leaveGraphicsMode();
    g.returnToGraphicsMode();
    EXPECT_EQ(g.getClip(), Rectangle(Point(0, 0), 640, 480));
    g.drawLine(300, 300, 310, 300);
    EXPECT_EQ(pixel(305, 300), 10);
}

}  // namespace graphics_test
