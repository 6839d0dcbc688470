#pragma once

#include <cstdint>

// What every mouse handler receives by address: the pointer position, the button bits
// (1 left, 2 right, 4 middle) and the number of clicks counted so far. The mouse device starts
// with this record, so the input manager can hand the device itself to the handlers; containers
// hand on a copy translated into their own coordinates.
struct MouseState {
    int16_t x = 0;
    int16_t y = 0;
    int16_t buttons = 0;
    int16_t clickCount = 0;
    // For a turn of the wheel: its notches, towards the user positive (the view moves on down
    // the text), away from the user negative.
    int16_t wheel = 0;

    enum : int16_t { LEFT_BUTTON = 1, RIGHT_BUTTON = 2, MIDDLE_BUTTON = 4 };
};
