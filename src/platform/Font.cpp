/*
 * Finds the rows of a glyph, by binary search for a Unicode character or by plain index for a code
 * page byte. The byte lookups use per-page tables, filled through the character lookups on first
 * use. The pointers returned lead into static data, so callers must not free them.
 */
#include "platform/Font.h"

#include <algorithm>
#include <array>

#include "foundation/CodePage.h"
#include "platform/FontData.h"

namespace {

// Sixteen rows, so it can stand in for a glyph of either size.
const uint8_t kBlank[16] = {};

template <typename Glyph>
const uint8_t* find(const Glyph* table, size_t count, char32_t ch) {
    const Glyph* end = table + count;
    const Glyph* it =
        std::lower_bound(table, end, ch, [](const Glyph& g, char32_t c) { return g.ch < c; });
    return (it != end && it->ch == ch) ? it->rows : nullptr;
}

// The glyph of every byte of a page, looked up once per page and size.
struct PageGlyphs {
    std::array<const uint8_t*, 256> glyphs8{};
    std::array<const uint8_t*, 256> glyphs16{};
    explicit PageGlyphs(int page) {
        for (int b = 0; b < 256; ++b) {
            const char32_t ch = CodePage::toUnicode(page, static_cast<uint8_t>(b));
            // Byte 0 is blank whatever character the page gives it.
            const uint8_t* g8 = b == 0 ? nullptr : Font::glyph8x8(ch);
            const uint8_t* g16 = b == 0 ? nullptr : Font::glyph8x16(ch);
            glyphs8[b] = g8 ? g8 : kBlank;
            glyphs16[b] = g16 ? g16 : kBlank;
        }
    }
};

const PageGlyphs& pageGlyphs(int page) {
    static const PageGlyphs us(CodePage::kUs);
    static const PageGlyphs kamenicky(CodePage::kKamenicky);
    // Any page other than kKamenicky gets the kUs glyphs.
    return page == CodePage::kKamenicky ? kamenicky : us;
}

}  // namespace

const uint8_t* Font::glyph8x8(char32_t ch) {
    return find(kFont8x8, kFont8x8Count, ch);
}

const uint8_t* Font::glyph8x16(char32_t ch) {
    return find(kFont8x16, kFont8x16Count, ch);
}

const uint8_t* Font::byteGlyph8x8(int page, uint8_t byte) {
    return pageGlyphs(page).glyphs8[byte];
}

const uint8_t* Font::byteGlyph8x16(int page, uint8_t byte) {
    return pageGlyphs(page).glyphs16[byte];
}
