#pragma once

#include <cstdint>

#include "graphics/Point.h"

// A point (left, top) followed by a width and a height. The graphics object also hands out its
// clip area in this shape, with the exclusive right and bottom edges in the size fields, so that
// a saved clip can be given back unchanged.
struct Rectangle {
    Point point;
    int16_t width = 0;
    int16_t height = 0;

    constexpr Rectangle() = default;
    constexpr Rectangle(Point p, int16_t w, int16_t h) : point(p), width(w), height(h) {}

    constexpr bool operator==(const Rectangle&) const = default;
};
