#include "platform/Keyboard.h"
bool Keyboard::keyWaiting() {
    return false;
}
uint16_t Keyboard::readKey() {
    return 0;
}
void Keyboard::flushKeys() {}
void Keyboard::pushKey(uint16_t) {}
int Keyboard::pending() {
    return 0;
}
