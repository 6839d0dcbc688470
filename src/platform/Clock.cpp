/*
 * Gives the time as real milliseconds plus an offset or, while the clock is emulated, as a counter
 * that advance moves on. All calls share one state, whose start time is taken on its first use.
 * setEmulated carries the time over in both directions.
 */
#include "platform/Clock.h"

#include <chrono>

namespace {
struct ClockState {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool emulated = false;
    uint64_t emulatedMs = 0;
    int64_t offset = 0;  // added to the real time after an emulated stretch
};
ClockState& state() {
    static ClockState s;
    return s;
}
uint64_t realMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - state().start)
                                     .count());
}
}  // namespace

uint64_t Clock::milliseconds() {
    const ClockState& s = state();
    if (s.emulated) return s.emulatedMs;
    return static_cast<uint64_t>(static_cast<int64_t>(realMs()) + s.offset);
}

uint32_t Clock::biosTicks() {
    // The PC timer ran at 1193182 Hz divided by 65536.
    return static_cast<uint32_t>(milliseconds() * 1193182ULL / 65536ULL / 1000ULL);
}

void Clock::setEmulated(bool emulated) {
    ClockState& s = state();
    if (emulated == s.emulated) return;
    if (emulated) {
        s.emulatedMs = milliseconds();
    } else {
        // With the emulated clock at 5000 and 2000 real milliseconds gone, the offset is 3000 and
        // the next reading is 5000. It is negative when the emulated clock lagged.
        s.offset = static_cast<int64_t>(s.emulatedMs) - static_cast<int64_t>(realMs());
    }
    s.emulated = emulated;
}

bool Clock::emulated() {
    return state().emulated;
}

void Clock::advance(uint64_t ms) {
    if (state().emulated) state().emulatedMs += ms;
}
