/*
 * Checks how a screen is enlarged by a whole factor, centred in a window and surrounded with
 * black. layout() has to run first, because it settles the scale and the offsets that the mouse
 * mapping and the drawing rely on. The drawing check takes its expected pixels from those same
 * getters, so it proves only that draw() agrees with layout(); the fixed numbers of the first test
 * pin the layout itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/FrameBuffer.h"
#include "platform/ScreenScaler.h"

namespace {

TEST(ScreenScaler, LargestWholeScaleThatFitsCentred) {
    struct Case {
        int sw, sh, ww, wh;
        int scale, left, top;
    };
    // The tighter direction decides the scale: 2560x1600 allows 4 across but 3 down, so 3, with
    // (2560 - 1920) / 2 = 320 at the left. One pixel short of double, 1279 falls back to scale 1,
    // and the odd margin rounds down: 639 / 2 = 319.
    const Case cases[] = {
        {640, 480, 640, 480, 1, 0, 0},
        {640, 480, 1280, 960, 2, 0, 0},
        {640, 480, 1279, 960, 1, 319, 240},
        {640, 480, 1600, 1200, 2, 160, 120},
        {640, 480, 2560, 1600, 3, 320, 80},
        {640, 480, 1920, 1440, 3, 0, 0},
        {800, 600, 1920, 1080, 1, 560, 240},
        // Smaller than the screen: scale 1 from the top-left corner, never 0.
        {640, 480, 600, 400, 1, 0, 0},
        {640, 480, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ScreenScaler s;
        s.layout(c.sw, c.sh, c.ww, c.wh);
        SCOPED_TRACE(std::to_string(c.ww) + "x" + std::to_string(c.wh));
        EXPECT_EQ(s.scale(), c.scale);
        EXPECT_EQ(s.left(), c.left);
        EXPECT_EQ(s.top(), c.top);
    }
}

TEST(ScreenScaler, WindowPositionsMapToScreenPixelsInsideTheScreen) {
    ScreenScaler s;
    s.layout(640, 480, 1600, 1200);  // scale 2 from (160, 120)
    struct Case {
        int x, y, sx, sy;
    };
    // Offsets are taken off before dividing: 162 gives (162 - 160) / 2 = 1. In the border 1599
    // would give 719, so it is held at 639.
    const Case cases[] = {
        {160, 120, 0, 0},
        {161, 121, 0, 0},
        {162, 123, 1, 1},
        {201 + 160, 101 + 120, 100, 50},
        {1439, 1079, 639, 479},
        // In the black border: the nearest edge of the screen.
        {0, 0, 0, 0},
        {1599, 1199, 639, 479},
        {100, 600, 0, 240},
    };
    for (const Case& c : cases) {
        // No row expects -1, so an output that is never written shows up.
        int sx = -1, sy = -1;
        s.toScreen(c.x, c.y, sx, sy);
        EXPECT_EQ(sx, c.sx) << c.x << "," << c.y;
        EXPECT_EQ(sy, c.sy) << c.x << "," << c.y;
    }
}

// Every window pixel: the screen pixel under it, or black outside the scaled screen.
void expectDrawn(const FrameBuffer& frame, int ww, int wh) {
    ScreenScaler s;
    s.layout(frame.width(), frame.height(), ww, wh);
    std::array<uint32_t, 16> colours{};
    // Sixteen different colours, none equal to the black or to the 0xDEAD filling, so a wrong
    // pixel tells where it came from.
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = 0x100 + static_cast<uint32_t>(i);
    const uint32_t black = 0xB1AC;
    const int pitch = ww + 3;  // rows wider than the window are left alone past its width
    std::vector<uint32_t> pixels(static_cast<size_t>(pitch) * wh, 0xDEAD);
    s.draw(frame, pixels.data(), pitch, colours, black);
    for (int y = 0; y < wh; ++y) {
        for (int x = 0; x < pitch; ++x) {
            const uint32_t got = pixels[static_cast<size_t>(y) * pitch + x];
            uint32_t want = 0xDEAD;
            if (x < ww) {
                const int sx = (x - s.left()) / s.scale(), sy = (y - s.top()) / s.scale();
                // The window position is compared, not sx or sy, because division rounds towards
                // zero: with top 1 and scale 3, row 0 gives (0 - 1) / 3 = 0 and would look like
                // the first screen row.
                const bool inside =
                    x >= s.left() && y >= s.top() && sx < frame.width() && sy < frame.height();
                want = inside ? colours[frame.at(sx, sy)] : black;
            }
            // Stops at the first wrong pixel of this window. It leaves only this helper, so the
            // caller still goes on to the next size.
            ASSERT_EQ(got, want) << "window " << ww << "x" << wh << " at " << x << "," << y;
        }
    }
}

TEST(ScreenScaler, DrawsTheScaledScreenWithBlackAround) {
    FrameBuffer frame;
    frame.resize(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) frame.set(x, y, static_cast<uint8_t>((x + 5 * y) % 16));
    // 11x9 and 17x9 leave unused pixels at scales 2 and 3, and 4x2 and 7x2 are too small, so the
    // screen is cut off and nothing may be written past the window.
    const int sizes[][2] = {{5, 3}, {10, 6}, {11, 9}, {17, 9}, {16, 12}, {4, 2}, {7, 2}};
    for (const auto& size : sizes) expectDrawn(frame, size[0], size[1]);
}

}  // namespace
