#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Bgi.h"
#include "platform/Font.h"
#include "platform/FrameBuffer.h"

namespace {

int detectVesa() {
    return 3;
}

void openVga() {
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
}

int countColor(int x0, int y0, int x1, int y1, uint8_t color) {
    const FrameBuffer& fb = FrameBuffer::screen();
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += fb.at(x, y) == color;
    return n;
}

}  // namespace

TEST(Bgi, VgaOpensAs640x480With16Colours) {
    EXPECT_EQ(registerbgidriver(EGAVGA_driver), grOk);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(getgraphmode(), VGAHI);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    EXPECT_EQ(getmaxcolor(), 15);
    EXPECT_EQ(FrameBuffer::screen().width(), 640);
    EXPECT_EQ(FrameBuffer::screen().height(), 480);
    closegraph();
    getgraphmode();
    EXPECT_EQ(graphresult(), grNoInitGraph);
}

TEST(Bgi, UserDrivers) {
    // VESA16 through detection gives the 800x600 mode its detection routine answers.
    const int vesa = installuserdriver("VESA16", detectVesa);
    EXPECT_GE(vesa, 10);
    EXPECT_EQ(installuserdriver("vesa16", detectVesa), vesa);  // same name, same number
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "C:\\BGI");
    ASSERT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, vesa);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(getmaxx(), 799);
    EXPECT_EQ(getmaxy(), 599);

    // A VESA16 setting of 640x480 asks for driver 3, mode 2.
    driver = EGA;
    mode = 2;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);

    // Any other driver file is missing, like the file the library would have looked for.
    installuserdriver("SVGA256", detectVesa);
    driver = DETECT;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(driver, grFileNotFound);
    const int error = graphresult();
    EXPECT_EQ(error, grFileNotFound);
    EXPECT_STREQ(grapherrormsg(error), "Device driver file not found (SVGA256.BGI)");
    EXPECT_EQ(graphresult(), grOk);  // read once, then cleared

    driver = VGA;
    mode = 7;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grInvalidMode);
    EXPECT_STREQ(grapherrormsg(grInvalidMode), "Invalid graphics mode for selected driver");
}

TEST(Bgi, ViewportClipsAndOffsets) {
    openVga();
    FrameBuffer::screen().fill(0);
    setviewport(100, 50, 109, 59, 1);
    setfillstyle(SOLID_FILL, 4);
    bar(-20, -20, 200, 200);
    EXPECT_EQ(countColor(0, 0, 639, 479, 4), 100);
    EXPECT_EQ(countColor(100, 50, 109, 59, 4), 100);

    // Viewport-relative coordinates.
    setcolor(2);
    putpixel(0, 0, 14);
    EXPECT_EQ(FrameBuffer::screen().at(100, 50), 14);
    EXPECT_EQ(getpixel(0, 0), 14u);
    putpixel(10, 0, 14);  // just outside: cut
    EXPECT_EQ(FrameBuffer::screen().at(110, 50), 0);

    // With clipping off the same call draws outside the viewport, still offset by it.
    setviewport(100, 50, 109, 59, 0);
    putpixel(10, 0, 14);
    EXPECT_EQ(FrameBuffer::screen().at(110, 50), 14);

    // An out-of-screen viewport is refused and the old one stays.
    setviewport(0, 0, 640, 479, 1);
    EXPECT_EQ(graphresult(), grError);
    viewporttype v{};
    getviewsettings(&v);
    EXPECT_EQ(v.left, 100);
    EXPECT_EQ(v.right, 109);

    // An empty viewport draws nothing at all.
    setviewport(200, 200, 199, 199, 1);
    EXPECT_EQ(graphresult(), grOk);
    FrameBuffer::screen().fill(0);
    bar(-1000, -1000, 1000, 1000);
    line(-100, 0, 100, 0);
    outtextxy(0, 0, "X");
    EXPECT_EQ(countColor(0, 0, 639, 479, 0), 640 * 480);
}

TEST(Bgi, LineIncludesBothEnds) {
    openVga();
    setviewport(0, 0, 639, 479, 1);
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {{10, 10, 10, 10}, {10, 10, 30, 10}, {30, 40, 30, 5},    {0, 0, 9, 3},
                          {9, 3, 0, 0},     {5, 20, 20, 5},   {100, 100, 97, 140}};
    for (const Case& c : cases) {
        FrameBuffer::screen().fill(0);
        setcolor(9);
        line(c.x1, c.y1, c.x2, c.y2);
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " +
                     std::to_string(c.x2) + "," + std::to_string(c.y2));
        EXPECT_EQ(FrameBuffer::screen().at(c.x1, c.y1), 9);
        EXPECT_EQ(FrameBuffer::screen().at(c.x2, c.y2), 9);
        // One pixel per step along the longer axis, nothing outside the bounding box.
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
        EXPECT_EQ(countColor(0, 0, 639, 479, 9), steps);
        EXPECT_EQ(countColor(std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2),
                             std::max(c.y1, c.y2), 9),
                  steps);
    }
    // A line that crosses the clip edge keeps only its visible part.
    FrameBuffer::screen().fill(0);
    setviewport(10, 10, 19, 19, 1);
    line(-10, 5, 30, 5);
    EXPECT_EQ(countColor(0, 0, 639, 479, 9), 10);
    EXPECT_EQ(countColor(10, 15, 19, 15, 9), 10);
}

TEST(Bgi, TextDrawsOnlyTheGlyphPixels) {
    openVga();
    setviewport(40, 30, 639, 479, 1);
    FrameBuffer::screen().fill(1);
    setcolor(15);
    outtextxy(2, 3, "Ab");
    const uint8_t* glyphs[] = {Font::glyph8x8(U'A'), Font::glyph8x8(U'b')};
    int lit = 0;
    for (int ch = 0; ch < 2; ++ch) {
        ASSERT_NE(glyphs[ch], nullptr);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const bool on = glyphs[ch][r] & (0x80 >> c);
                lit += on;
                EXPECT_EQ(FrameBuffer::screen().at(42 + ch * 8 + c, 33 + r), on ? 15 : 1)
                    << "char " << ch << " row " << r << " col " << c;
            }
    }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(countColor(0, 0, 639, 479, 15), lit);  // nothing beyond the two cells

    // Clipped per pixel: a viewport 3 pixels wide keeps the first three columns only.
    FrameBuffer::screen().fill(1);
    setviewport(40, 30, 42, 479, 1);
    outtextxy(0, 0, "A");
    int expected = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 3; ++c) expected += (glyphs[0][r] & (0x80 >> c)) != 0;
    EXPECT_EQ(countColor(0, 0, 639, 479, 15), expected);
}

TEST(Bgi, ImageRoundTrip) {
    openVga();
    setviewport(0, 0, 639, 479, 1);
    FrameBuffer& fb = FrameBuffer::screen();
    fb.fill(0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) fb.set(20 + x, 30 + y, static_cast<uint8_t>((x * 7 + y) & 15));
    const unsigned size = imagesize(20, 30, 32, 38);
    ASSERT_GT(size, 4u + 9u * 7u);
    std::vector<uint8_t> buffer(size, 0xEE);
    getimage(20, 30, 32, 38, buffer.data());
    bar(0, 0, 100, 100);  // wipe the source (fill colour is white)
    putimage(200, 100, buffer.data(), COPY_PUT);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(fb.at(200 + x, 100 + y), (x * 7 + y) & 15) << x << "," << y;
    EXPECT_EQ(fb.at(213, 100), 0);
    EXPECT_EQ(fb.at(200, 109), 0);

    // Relative to the viewport and clipped by it.
    fb.fill(0);
    setviewport(300, 300, 305, 639 - 200, 1);
    putimage(0, 0, buffer.data(), COPY_PUT);
    EXPECT_EQ(fb.at(300, 300), 0 & 15);
    EXPECT_EQ(fb.at(301, 300), 7);
    EXPECT_EQ(fb.at(306, 300), 0);  // column 6 of the image lies outside

    // XOR twice gives back what was there.
    setviewport(0, 0, 639, 479, 1);
    fb.fill(5);
    putimage(10, 10, buffer.data(), XOR_PUT);
    putimage(10, 10, buffer.data(), XOR_PUT);
    EXPECT_EQ(countColor(0, 0, 639, 479, 5), 640 * 480);

    // Areas of 64 KiB and more cannot be saved.
    EXPECT_EQ(imagesize(0, 0, 639, 479), 0u);
    EXPECT_GT(imagesize(0, 0, 199, 199), 0u);
}
