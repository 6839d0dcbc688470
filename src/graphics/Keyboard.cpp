#include "graphics/Keyboard.h"

#include "platform/KeyCodes.h"
#include "platform/Keyboard.h"

int16_t keyWaiting() {
    return Keyboard::keyWaiting() ? 1 : 0;
}

uint16_t readKey() {
    if (!Keyboard::keyWaiting()) return 0;
    uint16_t code = Keyboard::readKey();
    // A key with a character reads as that character alone, the way the console routine
    // delivers it; only keys without one arrive as their scan code times 256.
    if ((code & 0x00FF) != 0) code &= 0x00FF;
    if (code == 13) code = KeyCode::kEnter;
    return code;
}

void flushKeys() {
    while (Keyboard::keyWaiting()) Keyboard::readKey();
}
