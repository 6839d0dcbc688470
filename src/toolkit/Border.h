#pragma once

#include <cstdint>

#include "graphics/Color.h"

class Graphics;

// The border style of a component: none (type 0), a flat frame in one colour (types 1 to 4) or
// a bevel (any other type). Raised borders put the light colour on the top and left edges;
// sunken ones swap the colours.
class Border {
public:
    Border() = default;
    Border(int16_t type, int16_t sunken, int16_t thickness)
        : type(type), sunken(sunken), thickness(thickness) {}

    // Draws the border of the box with top-left corner (x, y), width w and height h in the
    // graphics object's current clip. The bevel's right edge lies at x + w, its bottom at y + h.
    void draw(Graphics& g, int16_t x, int16_t y, int16_t w, int16_t h) const;

    int16_t type = 7;
    int16_t sunken = 0;
    int16_t thickness = 1;
    Color light = Color::white;
    Color dark = Color::black;
};
