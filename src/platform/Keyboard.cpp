/*
 * A first-in, first-out queue shared by all the methods. Reading pumps window events only when the
 * queue is empty; pending and full never pump.
 */
#include "platform/Keyboard.h"

#include <deque>

#include "platform/Platform.h"

namespace {
constexpr size_t kCapacity = 256;
std::deque<uint16_t>& buffer() {
    static std::deque<uint16_t> keys;
    return keys;
}
}  // namespace

bool Keyboard::keyWaiting() {
    if (buffer().empty()) Platform::pumpEvents();
    return !buffer().empty();
}

uint16_t Keyboard::readKey() {
    if (!keyWaiting()) return 0;
    const uint16_t code = buffer().front();
    buffer().pop_front();
    return code;
}

void Keyboard::flushKeys() {
    // Pumping first brings in keys the window still holds, so the clear drops them too.
    Platform::pumpEvents();
    buffer().clear();
}

void Keyboard::pushKey(uint16_t code) {
    if (code != 0 && buffer().size() < kCapacity) buffer().push_back(code);
}

int Keyboard::pending() {
    return static_cast<int>(buffer().size());
}

bool Keyboard::full() {
    return buffer().size() >= kCapacity;
}
