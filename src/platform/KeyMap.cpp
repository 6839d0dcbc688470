#include "platform/KeyMap.h"
uint16_t KeyMap::fromKey(int32_t, unsigned) {
    return 0;
}
uint16_t KeyMap::fromText(char32_t) {
    return 0;
}
uint16_t KeyMap::altCode(char) {
    return 0;
}
bool KeyMap::fromName(std::string_view, uint16_t&) {
    return false;
}
