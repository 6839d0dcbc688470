#pragma once

#include <cstdint>

// A screen position in pixels, origin at the top left, y growing downward.
struct Point {
    int16_t x = 0;
    int16_t y = 0;

    constexpr Point() = default;
    constexpr Point(int16_t px, int16_t py) : x(px), y(py) {}

    constexpr bool operator==(const Point&) const = default;
};
