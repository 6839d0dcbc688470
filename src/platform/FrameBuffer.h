#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The screen memory: one palette index per pixel, with a flag that tells the display backend
// something changed since the last present.
class FrameBuffer {
public:
    // The standard VGA default palette, 0xRRGGBB.
    static const std::array<uint32_t, 16> kPalette;

    // The one screen of the process (what the graphics library draws into).
    static FrameBuffer& screen();

    // Cleared to 0. Throws std::bad_alloc when out of memory, leaving the buffer as it was.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Unchecked access; callers clip first.
    uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void set(int x, int y, uint8_t color) {
        pixels_[static_cast<size_t>(y) * width_ + x] = color & 15;
        dirty_ = true;
    }
    void fill(uint8_t color);
    // Pixels x0..x1 of row y, unchecked like set; nothing when x1 < x0.
    void fillRow(int y, int x0, int x1, uint8_t color);
    const uint8_t* data() const { return pixels_.data(); }

    bool dirty() const { return dirty_; }
    void markDirty() { dirty_ = true; }
    void clearDirty() { dirty_ = false; }

    // 0xFFRRGGBB pixels of the whole screen, for presenting.
    void toArgb(uint32_t* out) const;

    // Writes the screen as a PNG in the palette (4 bits a pixel). False (and a message in error)
    // when it cannot.
    bool writePng(const std::string& path, std::string& error) const;
    // The same into an open stream; `name` names it in the error.
    bool writePng(FILE* file, const std::string& name, std::string& error) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    bool dirty_ = false;
};
