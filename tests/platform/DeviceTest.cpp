// The mouse driver, the keyboard buffer, the tick clock and the text window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Bgi.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/FrameBuffer.h"
#include "platform/Keyboard.h"
#include "platform/MouseDriver.h"
#include "platform/TextWindow.h"

namespace {

struct MouseCall {
    uint16_t mask, buttons;
    int16_t x, y;
    bool operator==(const MouseCall&) const = default;
};
std::vector<MouseCall> calls;
void record(uint16_t mask, uint16_t buttons, int16_t x, int16_t y) {
    calls.push_back({mask, buttons, x, y});
}

}  // namespace

TEST(MouseDriver, HandlerSeesEveryChangeInItsMask) {
    using M = MouseDriver;
    EXPECT_EQ(M::reset(), 3);
    EXPECT_FALSE(M::visible());
    calls.clear();
    M::report(5, 5, 0);  // no handler yet: nothing called
    M::setEventHandler(M::kAllEvents, record);
    M::report(10, 20, 0);
    M::report(10, 20, M::kLeft);
    M::report(12, 20, M::kLeft);
    M::report(12, 20, M::kLeft | M::kRight);
    M::report(12, 20, M::kRight);
    M::report(12, 20, 0);
    M::report(12, 20, 0);  // nothing changed: no call
    M::report(13, 21, M::kMiddle);
    const std::vector<MouseCall> expected = {
        {M::kMoved, 0, 10, 20},
        {M::kLeftPressed, M::kLeft, 10, 20},
        {M::kMoved, M::kLeft, 12, 20},
        {M::kRightPressed, M::kLeft | M::kRight, 12, 20},
        {M::kLeftReleased, M::kRight, 12, 20},
        {M::kRightReleased, 0, 12, 20},
        {M::kMoved | M::kMiddlePressed, M::kMiddle, 13, 21},
    };
    EXPECT_EQ(calls, expected);

    // Only the events of the mask reach the handler; the state still follows.
    calls.clear();
    M::setEventHandler(M::kLeftPressed, record);
    M::report(30, 30, M::kMiddle);
    M::report(30, 30, M::kMiddle | M::kLeft);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (MouseCall{M::kLeftPressed, M::kMiddle | M::kLeft, 30, 30}));
    int16_t x, y;
    uint16_t b;
    M::getState(x, y, b);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(b, M::kMiddle | M::kLeft);

    // Mask 0 removes the handler.
    calls.clear();
    M::setEventHandler(0, record);
    M::report(31, 31, 0);
    EXPECT_TRUE(calls.empty());
}

TEST(MouseDriver, RangesClampAndCounterShows) {
    using M = MouseDriver;
    M::reset();
    M::setRangeX(0, 640);
    M::setRangeY(10, 480);
    M::setEventHandler(M::kAllEvents, record);
    calls.clear();
    M::report(-50, 2000, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].x, 0);
    EXPECT_EQ(calls[0].y, 480);
    M::setPosition(320, 5);
    int16_t x, y;
    uint16_t b;
    M::getState(x, y, b);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(calls.size(), 1u);  // setting the position reports nothing

    // The pointer shows when the counter is back at 0, and never above it.
    M::show();
    EXPECT_TRUE(M::visible());
    M::show();
    M::hide();
    EXPECT_FALSE(M::visible());
    M::show();
    EXPECT_TRUE(M::visible());
    M::hide();
    M::hide();
    M::show();
    EXPECT_FALSE(M::visible());
}

TEST(Keyboard, BufferKeepsOrderAndDropsZero) {
    Keyboard::flushKeys();
    EXPECT_FALSE(Keyboard::keyWaiting());
    EXPECT_EQ(Keyboard::readKey(), 0);
    Keyboard::pushKey('a');
    Keyboard::pushKey(0);
    Keyboard::pushKey(0x3B00);
    EXPECT_EQ(Keyboard::pending(), 2);
    EXPECT_TRUE(Keyboard::keyWaiting());
    EXPECT_EQ(Keyboard::readKey(), 'a');
    EXPECT_EQ(Keyboard::readKey(), 0x3B00);
    EXPECT_EQ(Keyboard::readKey(), 0);
    for (int i = 0; i < 300; ++i) Keyboard::pushKey(static_cast<uint16_t>(i + 1));
    EXPECT_EQ(Keyboard::pending(), 256);  // a full buffer drops what comes after
    Keyboard::flushKeys();
    EXPECT_EQ(Keyboard::pending(), 0);
}

TEST(Clock, EmulatedTicks) {
    Clock::setEmulated(true);
    const uint64_t start = Clock::milliseconds();
    Clock::advance(0);
    EXPECT_EQ(Clock::milliseconds(), start);
    const uint32_t t0 = Clock::biosTicks();
    Clock::advance(10000);
    EXPECT_EQ(Clock::milliseconds(), start + 10000);
    // 18.2 ticks a second: ten seconds are 182 ticks (give or take the rounding at each end).
    const uint32_t gained = Clock::biosTicks() - t0;
    EXPECT_GE(gained, 181u);
    EXPECT_LE(gained, 183u);
    // Back on the real clock, time goes on from where the emulated one stood.
    const uint64_t before = Clock::milliseconds();
    Clock::setEmulated(false);
    EXPECT_GE(Clock::milliseconds(), before);
    Clock::advance(100000);  // no effect on the real clock
    EXPECT_LT(Clock::milliseconds(), before + 100000);
}

TEST(TextWindow, CellsAreDrawnAtTheirPlace) {
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    FrameBuffer& fb = FrameBuffer::screen();
    fb.fill(3);
    window(2, 4, 78, 23);
    textbackground(1);
    textcolor(14);
    clrscr();
    // The window's cells are cleared to the background, the rest untouched.
    EXPECT_EQ(fb.at(8, 48), 1);
    EXPECT_EQ(fb.at(78 * 8 - 1, 23 * 16 - 1), 1);
    EXPECT_EQ(fb.at(7, 48), 3);
    EXPECT_EQ(fb.at(8, 47), 3);
    EXPECT_EQ(fb.at(78 * 8, 48), 3);
    gotoxy(3, 2);
    cputs("\xC9Z");  // ╔ then Z at window column 3 and 4, row 2
    EXPECT_EQ(wherex(), 5);
    EXPECT_EQ(wherey(), 2);
    const int px = (2 + 3 - 2) * 8, py = (4 + 2 - 2) * 16;
    const uint8_t* corner = Font::glyph8x16(U'╔');
    const uint8_t* z = Font::glyph8x16(U'Z');
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(fb.at(px + c, py + r), (corner[r] & (0x80 >> c)) ? 14 : 1);
            EXPECT_EQ(fb.at(px + 8 + c, py + r), (z[r] & (0x80 >> c)) ? 14 : 1);
        }
    // Writing past the right edge wraps to the next line of the window.
    gotoxy(77, 1);
    putch('x');
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 2);
    // Positions outside the window are ignored; printf-style output works.
    gotoxy(78, 1);
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(cprintf("%d-%s", 42, "ok"), 5);
    EXPECT_EQ(wherex(), 6);
    window(1, 1, 80, 25);
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
}

TEST(TextWindow, ScrollsAtTheBottom) {
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    FrameBuffer& fb = FrameBuffer::screen();
    fb.fill(0);
    window(1, 1, 10, 2);
    textbackground(2);
    textcolor(15);
    clrscr();
    cputs("A\n");
    cputs("\rB\n");  // a line feed on the last line scrolls the window up
    const uint8_t* b = Font::glyph8x16(U'B');
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) EXPECT_EQ(fb.at(c, r), (b[r] & (0x80 >> c)) ? 15 : 2);
    for (int r = 16; r < 32; ++r) EXPECT_EQ(fb.at(3, r), 2);  // the new last line is blank
    EXPECT_EQ(wherey(), 2);
    window(1, 1, 80, 25);
}
