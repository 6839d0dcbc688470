#pragma once

#include <array>
#include <cstdint>

class FrameBuffer;

// Where the screen goes in a window: scaled by the largest whole number that fits (at least 1),
// centred, with black around it. Draws the palette screen into the window's pixels and maps
// window positions back to screen pixels.
class ScreenScaler {
public:
    void layout(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

    int scale() const { return scale_; }
    int left() const { return left_; }
    int top() const { return top_; }

    // The screen pixel under window position (x, y), held inside the screen.
    void toScreen(int x, int y, int& screenX, int& screenY) const;

    // Fills the whole window of 32-bit pixels: the screen scaled into its place, `black`
    // around it. `colours` are the 16 palette entries in the window's pixel format; `pitch` is
    // in pixels.
    void draw(const FrameBuffer& frame, uint32_t* pixels, int pitch,
              const std::array<uint32_t, 16>& colours, uint32_t black) const;

private:
    int screenWidth_ = 0, screenHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    int scale_ = 1;
    int left_ = 0, top_ = 0;
};
