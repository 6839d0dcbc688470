#pragma once

#include <cstdint>

// The two bitmap fonts of the screen, built into the program from Debian's console fonts: the
// 8x8 font of the graphics text and the 8x16 font of the text-window cells. Each glyph row is
// one byte, bit 7 the leftmost pixel.
class Font {
public:
    // Glyph of a Unicode character, nullptr when neither source font has one.
    static const uint8_t* glyph8x8(char32_t ch);
    static const uint8_t* glyph8x16(char32_t ch);

    // Glyph of a byte of a code page; a byte whose character is missing gives a blank glyph.
    static const uint8_t* byteGlyph8x8(int page, uint8_t byte);
    static const uint8_t* byteGlyph8x16(int page, uint8_t byte);
};
