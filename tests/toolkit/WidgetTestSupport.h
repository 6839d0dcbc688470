#pragma once

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "graphics/Graphics.h"
#include "graphics/MouseState.h"
#include "platform/FrameBuffer.h"
#include "support/StreamCapture.h"

// The one drawing object of the widget tests on the headless screen. Each use (re)opens the
// 640 x 480 mode, because other tests of the program open and close screens of their own, and
// starts from a black screen with the clip on the whole screen.
inline Graphics& widgetScreen() {
    // The first opening reports that no earlier mode was open; that is expected here, so the
    // object's diagnostics go to a stream of their own.
    static std::ostringstream diagnostics;
    static Graphics graphics(0, diagnostics);
    graphics.setGraphicsMode(String("VGA"), String(""), String(""));
    diagnostics.str(std::string());
    graphics.resetClip();
    graphics.setColor(Color::black);
    FrameBuffer::screen().fill(0);
    return graphics;
}

// Palette index of a screen pixel.
inline int pixelAt(int x, int y) {
    return FrameBuffer::screen().at(x, y);
}

// How many pixels of the rectangle differ from `color`.
inline int pixelsNot(int x, int y, int w, int h, int color) {
    int count = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (pixelAt(i, j) != color) ++count;
    return count;
}

// How many pixels of the rectangle have `color`.
inline int pixelsOf(int x, int y, int w, int h, int color) {
    return w * h - pixelsNot(x, y, w, h, color);
}

inline MouseState mouseAt(int16_t x, int16_t y, int16_t buttons = 1, int16_t clicks = 0) {
    MouseState state;
    state.x = x;
    state.y = y;
    state.buttons = buttons;
    state.clickCount = clicks;
    return state;
}

// The pixels of a rectangle as one string of palette indices, for comparing two drawings.
inline std::string pixelBlock(int x, int y, int w, int h) {
    std::string block;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) block += static_cast<char>('a' + pixelAt(i, j));
    return block;
}

// How `text` looks in black on white at (x, y): drawn on a cleared screen and read back.
inline std::string textOnWhite(int x, int y, const char* text, int w, int h) {
    Graphics& g = widgetScreen();
    g.setColor(Color::white);
    g.fillRect(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
               static_cast<int16_t>(h));
    g.setColor(Color::black);
    g.drawString(static_cast<int16_t>(x), static_cast<int16_t>(y), text);
    return pixelBlock(x, y, w, h);
}
