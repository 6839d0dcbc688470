#include "platform/Font.h"

namespace {
const uint8_t kBlank[16] = {};
}

const uint8_t* Font::glyph8x8(char32_t) {
    return nullptr;
}
const uint8_t* Font::glyph8x16(char32_t) {
    return nullptr;
}
const uint8_t* Font::byteGlyph8x8(int, uint8_t) {
    return kBlank;
}
const uint8_t* Font::byteGlyph8x16(int, uint8_t) {
    return kBlank;
}
