#include "platform/Clock.h"
uint64_t Clock::milliseconds() {
    return 0;
}
uint32_t Clock::biosTicks() {
    return 0;
}
void Clock::setEmulated(bool) {}
bool Clock::emulated() {
    return false;
}
void Clock::advance(uint64_t) {}
