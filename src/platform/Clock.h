#pragma once

#include <cstdint>

// The BIOS tick counter (about 18.2 ticks per second) counted from the program's start, either
// from the monotonic clock or, in scripted runs, from the emulated clock that the script moves
// on, so that those runs give the same ticks every time.
class Clock {
public:
    // Milliseconds since start, real or emulated.
    static uint64_t milliseconds();
    // BIOS ticks since start: milliseconds x 1193182 / 65536 / 1000.
    static uint32_t biosTicks();

    // Switches to the emulated clock (it continues from the current time), or back to the real
    // one (which then continues from the emulated time, so time never goes back).
    static void setEmulated(bool emulated);
    static bool emulated();
    // Moves the emulated clock on (no effect on the real one).
    static void advance(uint64_t ms);
};
