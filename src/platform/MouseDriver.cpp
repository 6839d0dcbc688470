/*
 * Keeps one process-wide mouse state that report and reportWheel feed and the program reads by
 * polling or through its handler. Setting the position, changing a range and reporting all clamp,
 * so the pointer stays inside the current ranges. The handler runs inside report, before it
 * returns to its caller.
 */
#include "platform/MouseDriver.h"

#include <algorithm>

#include "platform/FrameBuffer.h"
#include "platform/Platform.h"

namespace {
struct Mouse {
    bool present = true;
    int showCounter = -1;
    int16_t x = 0, y = 0;
    uint16_t buttons = 0;
    int16_t minX = 0, maxX = 639, minY = 0, maxY = 479;
    uint16_t mask = 0;
    MouseHandler handler = nullptr;
    int wheel = 0;
};
Mouse& mouse() {
    static Mouse m;
    return m;
}
int16_t clampTo(int v, int16_t lo, int16_t hi) {
    return static_cast<int16_t>(std::clamp(v, static_cast<int>(lo), static_cast<int>(hi)));
}
}  // namespace

// Buttons and the wheel count survive a reset. On a 640x480 screen the pointer lands at (320, 240)
// with ranges 0..639 and 0..479; that size is also assumed while the screen buffer is empty.
int MouseDriver::reset() {
    Mouse& m = mouse();
    if (!m.present) return 0;
    const FrameBuffer& fb = FrameBuffer::screen();
    const int w = fb.width() > 0 ? fb.width() : 640;
    const int h = fb.height() > 0 ? fb.height() : 480;
    m.showCounter = -1;
    m.minX = 0;
    m.maxX = static_cast<int16_t>(w - 1);
    m.minY = 0;
    m.maxY = static_cast<int16_t>(h - 1);
    m.x = static_cast<int16_t>(w / 2);
    m.y = static_cast<int16_t>(h / 2);
    m.mask = 0;
    m.handler = nullptr;
    Platform::setSystemPointerVisible(false);
    return 3;
}

// The counter stops at 0, so extra shows are not saved up, but hides nest: after two hides from 0
// it takes two shows to see the pointer again.
void MouseDriver::show() {
    Mouse& m = mouse();
    if (m.showCounter < 0) ++m.showCounter;
    Platform::setSystemPointerVisible(m.showCounter == 0);
}

void MouseDriver::hide() {
    Mouse& m = mouse();
    --m.showCounter;
    Platform::setSystemPointerVisible(false);
}

bool MouseDriver::visible() {
    return mouse().showCounter == 0;
}

void MouseDriver::getState(int16_t& x, int16_t& y, uint16_t& buttons) {
    const Mouse& m = mouse();
    x = m.x;
    y = m.y;
    buttons = m.buttons;
}

void MouseDriver::setPosition(int16_t x, int16_t y) {
    Mouse& m = mouse();
    m.x = clampTo(x, m.minX, m.maxX);
    m.y = clampTo(y, m.minY, m.maxY);
}

// Swapped bounds are accepted, and a pointer outside the new range moves in at once, without an
// event.
void MouseDriver::setRangeX(int16_t min, int16_t max) {
    Mouse& m = mouse();
    m.minX = std::min(min, max);
    m.maxX = std::max(min, max);
    m.x = clampTo(m.x, m.minX, m.maxX);
}

void MouseDriver::setRangeY(int16_t min, int16_t max) {
    Mouse& m = mouse();
    m.minY = std::min(min, max);
    m.maxY = std::max(min, max);
    m.y = clampTo(m.y, m.minY, m.maxY);
}

void MouseDriver::setEventHandler(uint16_t mask, MouseHandler handler) {
    Mouse& m = mouse();
    m.mask = handler ? mask : 0;
    m.handler = mask ? handler : nullptr;
}

void MouseDriver::report(int x, int y, uint16_t buttons) {
    Mouse& m = mouse();
    if (!m.present) return;
    const int16_t nx = clampTo(x, m.minX, m.maxX);
    const int16_t ny = clampTo(y, m.minY, m.maxY);
    buttons &= 7;
    uint16_t events = 0;
    if (nx != m.x || ny != m.y) events |= kMoved;
    // Bits newly set and newly cleared since the last report: buttons going from 1 to 3 give down
    // 2 and up 0, so only the right press counts.
    const uint16_t down = buttons & ~m.buttons;
    const uint16_t up = m.buttons & ~buttons;
    if (down & kLeft) events |= kLeftPressed;
    if (up & kLeft) events |= kLeftReleased;
    if (down & kRight) events |= kRightPressed;
    if (up & kRight) events |= kRightReleased;
    if (down & kMiddle) events |= kMiddlePressed;
    if (up & kMiddle) events |= kMiddleReleased;
    // Stored before the call, so a handler that asks getState sees the new position and buttons.
    m.x = nx;
    m.y = ny;
    m.buttons = buttons;
    if (m.handler && (events & m.mask)) m.handler(events & m.mask, buttons, nx, ny);
}

void MouseDriver::reportWheel(int notches) {
    Mouse& m = mouse();
    if (!m.present) return;
    // A runaway count cannot pile up beyond what anything would scroll.
    m.wheel = std::clamp(m.wheel + notches, -1000, 1000);
}

int MouseDriver::takeWheel() {
    Mouse& m = mouse();
    const int notches = m.wheel;
    m.wheel = 0;
    return notches;
}

bool MouseDriver::wheelPending() {
    return mouse().wheel != 0;
}

void MouseDriver::setPresent(bool present) {
    mouse().present = present;
}
