#pragma once

#include <cstdint>

// The mouse driver: position and buttons in screen pixels, show/hide with the driver's counter,
// ranges, and an event handler called with (event mask, buttons, x, y) whenever the pointer
// moves or a button changes, like the driver's interrupt-time call. The display backends and
// the script feed it through report().
using MouseHandler = void (*)(uint16_t mask, uint16_t buttons, int16_t x, int16_t y);

class MouseDriver {
public:
    // Event mask bits.
    enum : uint16_t {
        kMoved = 1,
        kLeftPressed = 2,
        kLeftReleased = 4,
        kRightPressed = 8,
        kRightReleased = 16,
        kMiddlePressed = 32,
        kMiddleReleased = 64,
        kAllEvents = 127
    };
    // Button bits.
    enum : uint16_t { kLeft = 1, kRight = 2, kMiddle = 4 };

    // Function 0: resets the driver (pointer hidden, centred, full-screen ranges, no handler).
    // Returns the number of buttons (3), or 0 when there is no mouse.
    static int reset();
    // Functions 1 and 2: the pointer is shown while the show counter is 0 (it starts at -1).
    static void show();
    static void hide();
    static bool visible();
    // Function 3.
    static void getState(int16_t& x, int16_t& y, uint16_t& buttons);
    // Function 4 (clamped to the ranges). No event is reported.
    static void setPosition(int16_t x, int16_t y);
    // Functions 7 and 8: later positions are clamped to [min, max].
    static void setRangeX(int16_t min, int16_t max);
    static void setRangeY(int16_t min, int16_t max);
    // Function 12: mask 0 or a null handler removes it.
    static void setEventHandler(uint16_t mask, MouseHandler handler);

    // From the backends: the pointer is now at (x, y) (screen pixels, clamped to the ranges)
    // with these buttons. Works out which events happened and calls the handler for those in
    // its mask.
    static void report(int x, int y, uint16_t buttons);

    // From the backends: the wheel turned by `notches` (towards the user positive, away from
    // the user negative). The turns add up until takeWheel reads them.
    static void reportWheel(int notches);
    // The notches turned since the last call (0 for none), cleared.
    static int takeWheel();
    static bool wheelPending();

    // Whether a mouse is attached (the backends set it; without one reset() answers 0).
    static void setPresent(bool present);
};
