/*
 * Computes where a scaled screen sits in a window and paints the window from it. layout stores the
 * sizes, the scale and the margins; toScreen and draw both work from those values, so layout has
 * to run again after a size change and before either of them. draw paints one window row for each
 * screen row, then duplicates it to reach the scaled height.
 */
#include "platform/ScreenScaler.h"

#include <algorithm>
#include <cstring>

#include "platform/FrameBuffer.h"

void ScreenScaler::layout(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    screenWidth_ = std::max(screenWidth, 0);
    screenHeight_ = std::max(screenHeight, 0);
    windowWidth_ = std::max(windowWidth, 0);
    windowHeight_ = std::max(windowHeight, 0);
    // With no screen area the scale stays 1, which avoids a division by zero here and in toScreen.
    // For a 640x480 screen in a 1300x1000 window both quotients are 2, so the scale is 2, left_ is
    // 10 and top_ is 20.
    scale_ = 1;
    if (screenWidth_ > 0 && screenHeight_ > 0)
        scale_ = std::max(1, std::min(windowWidth_ / screenWidth_, windowHeight_ / screenHeight_));
    // A window smaller than the screen shows its top-left part rather than a shrunk picture.
    left_ = std::max(0, (windowWidth_ - screenWidth_ * scale_) / 2);
    top_ = std::max(0, (windowHeight_ - screenHeight_ * scale_) / 2);
}

void ScreenScaler::toScreen(int x, int y, int& screenX, int& screenY) const {
    // With left_ 10 and scale_ 2, window x 13 gives screen x 1, and x 5 in the border gives 0.
    const int sx = x < left_ ? 0 : (x - left_) / scale_;
    const int sy = y < top_ ? 0 : (y - top_) / scale_;
    // The inner max keeps the upper bound from falling below 0 for an empty screen; clamp requires
    // ordered bounds.
    screenX = std::clamp(sx, 0, std::max(screenWidth_ - 1, 0));
    screenY = std::clamp(sy, 0, std::max(screenHeight_ - 1, 0));
}

void ScreenScaler::draw(const FrameBuffer& frame, uint32_t* pixels, int pitch,
                        const std::array<uint32_t, 16>& colours, uint32_t black) const {
    // The frame may differ in size from the screen given to layout; the smaller size keeps reads
    // inside the frame, and the remainder is painted black.
    const int w = std::min(frame.width(), screenWidth_);
    const int h = std::min(frame.height(), screenHeight_);
    // The part of the scaled screen that lies inside the window.
    const int shownWidth = std::min(w * scale_, windowWidth_ - left_);
    const int shownHeight = std::min(h * scale_, windowHeight_ - top_);
    auto blackRow = [&](uint32_t* row) { std::fill(row, row + windowWidth_, black); };
    for (int y = 0; y < top_; ++y) blackRow(pixels + static_cast<size_t>(y) * pitch);
    for (int y = 0; y < shownHeight; y += scale_) {
        uint32_t* row = pixels + static_cast<size_t>(top_ + y) * pitch;
        std::fill(row, row + left_, black);
        // Source rows are frame.width() apart, even when fewer pixels are shown.
        const uint8_t* source = frame.data() + static_cast<size_t>(y / scale_) * frame.width();
        uint32_t* out = row + left_;
        const int whole = shownWidth / scale_;  // screen pixels shown in full
        if (scale_ == 1) {
            for (int x = 0; x < whole; ++x) out[x] = colours[source[x] & 15];
        } else if (scale_ == 2) {
            for (int x = 0; x < whole; ++x) out[2 * x] = out[2 * x + 1] = colours[source[x] & 15];
        } else {
            for (int x = 0; x < whole; ++x)
                std::fill_n(out + x * scale_, scale_, colours[source[x] & 15]);
        }
        // A window cut through a screen pixel shows the part of it that fits.
        if (whole * scale_ < shownWidth)
            std::fill(out + whole * scale_, out + shownWidth, colours[source[whole] & 15]);
        std::fill(row + left_ + shownWidth, row + windowWidth_, black);
        // The other rows of this screen row are copies of the first.
        const int copies = std::min(scale_, shownHeight - y);
        // Copied only after the borders and pixels are painted, so the copies include the side
        // borders. At scale 3 a row is painted once and copied twice.
        for (int i = 1; i < copies; ++i)
            std::memcpy(row + static_cast<size_t>(i) * pitch, row,
                        static_cast<size_t>(windowWidth_) * sizeof(uint32_t));
    }
    for (int y = top_ + std::max(shownHeight, 0); y < windowHeight_; ++y)
        blackRow(pixels + static_cast<size_t>(y) * pitch);
}
