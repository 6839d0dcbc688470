#include "platform/MouseDriver.h"
int MouseDriver::reset() {
    return 0;
}
void MouseDriver::show() {}
void MouseDriver::hide() {}
bool MouseDriver::visible() {
    return false;
}
void MouseDriver::getState(int16_t& x, int16_t& y, uint16_t& b) {
    x = y = 0;
    b = 0;
}
void MouseDriver::setPosition(int16_t, int16_t) {}
void MouseDriver::setRangeX(int16_t, int16_t) {}
void MouseDriver::setRangeY(int16_t, int16_t) {}
void MouseDriver::setEventHandler(uint16_t, MouseHandler) {}
void MouseDriver::report(int, int, uint16_t) {}
void MouseDriver::setPresent(bool) {}
