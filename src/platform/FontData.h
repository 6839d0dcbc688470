#pragma once

// The glyph tables that fontgen writes at build time, sorted by character.

#include <cstddef>
#include <cstdint>

struct FontGlyph8 {
    char32_t ch;
    uint8_t rows[8];
};

struct FontGlyph16 {
    char32_t ch;
    uint8_t rows[16];
};

extern const FontGlyph8 kFont8x8[];
extern const size_t kFont8x8Count;
extern const FontGlyph16 kFont8x16[];
extern const size_t kFont8x16Count;
