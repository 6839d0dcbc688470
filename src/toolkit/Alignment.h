#pragma once

#include <cstdint>

#include "graphics/Point.h"

// Where a line of 8 x 8 characters sits inside a box.
class Alignment {
public:
    enum : int16_t { LEFT = 0, CENTER = 1, TOP = 3, MIDDLE = 4 };

    Alignment() = default;
    Alignment(int16_t horizontal, int16_t vertical) : horizontal(horizontal), vertical(vertical) {}

    // The text origin relative to a box of `width` x `height` for `characters` characters.
    Point getXYLocation(int16_t width, int16_t height, int16_t characters) const;

    int16_t getHorizontal() const { return horizontal; }
    int16_t getVertical() const { return vertical; }
    void setHorizontal(int16_t option) { horizontal = option; }
    void setVertical(int16_t option) { vertical = option; }

private:
    int16_t horizontal = LEFT;
    int16_t vertical = MIDDLE;
};
