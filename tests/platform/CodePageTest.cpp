#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/CodePage.h"
#include "platform/Font.h"

TEST(CodePage, KnownBytes) {
    struct Case {
        int page;
        uint8_t byte;
        char32_t ch;
    };
    const Case cases[] = {
        {437, 0x41, U'A'}, {437, 0x80, U'Ç'}, {437, 0x81, U'ü'}, {437, 0xA4, U'ñ'},
        {437, 0xA8, U'¿'}, {437, 0xAD, U'¡'}, {437, 0xB3, U'│'}, {437, 0xC9, U'╔'},
        {437, 0xD1, U'╤'}, {437, 0xDB, U'█'}, {437, 0xE1, U'ß'}, {437, 0xFE, U'■'},
        {437, 0x01, U'☺'}, {437, 0x7F, U'⌂'}, {895, 0x80, U'Č'}, {895, 0x87, U'č'},
        {895, 0x9B, U'Š'}, {895, 0x9E, U'Ř'}, {895, 0xA7, U'Ô'}, {895, 0xAD, U'§'},
        {895, 0xAE, U'«'}, {895, 0xC9, U'╔'}, {895, 0xCD, U'═'}, {895, 0x41, U'A'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePage::toUnicode(c.page, c.byte), c.ch) << c.page << " byte " << int(c.byte);
        EXPECT_EQ(CodePage::fromUnicode(c.page, c.ch), c.byte) << c.page << " byte " << int(c.byte);
    }
}

TEST(CodePage, EveryByteRoundTripsAndPagesDifferOnlyIn80ToAD) {
    for (int page : {437, 895}) {
        for (int b = 1; b < 256; ++b) {
            const char32_t ch = CodePage::toUnicode(page, static_cast<uint8_t>(b));
            // Kamenicky has § twice; it maps back to its letter position.
            const int expected = (page == 895 && b == 0x15) ? 0xAD : b;
            EXPECT_EQ(CodePage::fromUnicode(page, ch), expected) << page << " " << b;
        }
    }
    for (int b = 0; b < 256; ++b) {
        const bool same = CodePage::toUnicode(437, static_cast<uint8_t>(b)) ==
                          CodePage::toUnicode(895, static_cast<uint8_t>(b));
        // ü é ä Ä É ô ö Ö Ü á í ó ú and ¼ keep their places.
        const bool kept = b == 0x81 || b == 0x82 || b == 0x84 || b == 0x8E || b == 0x90 ||
                          b == 0x93 || b == 0x94 || b == 0x99 || b == 0x9A || b == 0xA0 ||
                          b == 0xA1 || b == 0xA2 || b == 0xA3 || b == 0xAC;
        EXPECT_EQ(same, b < 0x80 || b > 0xAD || kept) << b;
    }
}

TEST(CodePage, MissingCharactersGiveZero) {
    EXPECT_EQ(CodePage::fromUnicode(437, U'Č'), 0);
    EXPECT_EQ(CodePage::fromUnicode(895, U'ñ'), 0);
    EXPECT_EQ(CodePage::fromUnicode(437, U'€'), 0);
    EXPECT_EQ(CodePage::fromUnicode(437, U'\n'), 0);
    EXPECT_EQ(CodePage::fromUnicode(437, U'§'), 0x15);  // the PC draws it at 21
}

TEST(CodePage, CurrentPage) {
    EXPECT_EQ(CodePage::current(), 437);
    CodePage::setCurrent(895);
    EXPECT_EQ(CodePage::current(), 895);
    CodePage::setCurrent(1250);  // unknown pages fall back to 437
    EXPECT_EQ(CodePage::current(), 437);
}

namespace {
bool blank(const uint8_t* g, int rows) {
    for (int r = 0; r < rows; ++r)
        if (g[r]) return false;
    return true;
}
}  // namespace

// Every byte the screen can show comes from a real glyph of the fonts, never from the blank
// that stands in for a missing one.
TEST(Font, EveryByteOfBothPagesHasAGlyph) {
    const uint8_t* box8 = Font::glyph8x8(0xFFFD);
    const uint8_t* box16 = Font::glyph8x16(0xFFFD);
    // Some fonts draw the replacement character blank; the blank check below covers that.
    if (box8 && blank(box8, 8)) box8 = nullptr;
    if (box16 && blank(box16, 16)) box16 = nullptr;
    for (int page : {437, 895}) {
        for (int b = 32; b < 256; ++b) {
            const char32_t ch = CodePage::toUnicode(page, static_cast<uint8_t>(b));
            SCOPED_TRACE("page " + std::to_string(page) + " byte " + std::to_string(b));
            const uint8_t* g8 = Font::glyph8x8(ch);
            const uint8_t* g16 = Font::glyph8x16(ch);
            ASSERT_NE(g8, nullptr);
            ASSERT_NE(g16, nullptr);
            EXPECT_EQ(Font::byteGlyph8x8(page, static_cast<uint8_t>(b)), g8);
            EXPECT_EQ(Font::byteGlyph8x16(page, static_cast<uint8_t>(b)), g16);
            if (b != 0x20 && b != 0xFF) {  // space and no-break space are blank by nature
                EXPECT_FALSE(blank(g8, 8));
                EXPECT_FALSE(blank(g16, 16));
            }
            if (box8 && ch != 0xFFFD) {
                EXPECT_NE(std::memcmp(g8, box8, 8), 0);
            }
            if (box16 && ch != 0xFFFD) {
                EXPECT_NE(std::memcmp(g16, box16, 16), 0);
            }
        }
    }
}

TEST(Font, LanguageLettersAndLinesAreDistinctGlyphs) {
    const std::u32string czech = U"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž";
    const std::u32string spanish = U"ÉÑÜáéíóúñü¿¡ªº";  // 437 has no Á Í Ó Ú
    const std::u32string lines = U"│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀░▒▓";
    struct Set {
        const std::u32string* chars;
        int page;
    };
    for (const Set& s :
         {Set{&czech, 895}, Set{&spanish, 437}, Set{&lines, 437}, Set{&lines, 895}}) {
        for (char32_t ch : *s.chars) {
            const uint8_t byte = CodePage::fromUnicode(s.page, ch);
            SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(ch)));
            ASSERT_NE(byte, 0);
            const uint8_t* g = Font::byteGlyph8x8(s.page, byte);
            EXPECT_FALSE(blank(g, 8));
            // An accented letter must not look like its plain letter.
            if (ch >= 0xC0 && ch < 0x2500) {
                EXPECT_NE(std::memcmp(g, Font::glyph8x8(U'A'), 8), 0);
                EXPECT_NE(std::memcmp(g, Font::glyph8x8(U'a'), 8), 0);
            }
        }
    }
    // Č and C differ, ř and r differ.
    EXPECT_NE(std::memcmp(Font::glyph8x8(U'Č'), Font::glyph8x8(U'C'), 8), 0);
    EXPECT_NE(std::memcmp(Font::glyph8x16(U'ř'), Font::glyph8x16(U'r'), 16), 0);
}

// In the 8x8 screen font letters stand on the seventh row and only descenders reach the
// eighth, so that g, p, q and y do not read as 9, P, 9 and a raised y. (The capitals with a
// mark above reach it too: see the next test.)
TEST(Font, OnlyDescendersReachTheBottomRowOfTheSmallFont) {
    const std::u32string descending = U"gjpqy";
    const std::u32string standing = U"acemnorsuxzAEGHPQRTZ09áčěňřšůžñ";
    for (char32_t ch : descending) {
        SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(ch)));
        const uint8_t* g = Font::glyph8x8(ch);
        ASSERT_NE(g, nullptr);
        EXPECT_NE(g[7], 0);
    }
    for (char32_t ch : standing) {
        SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(ch)));
        const uint8_t* g = Font::glyph8x8(ch);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g[7], 0);
        EXPECT_NE(g[6], 0);
    }
}

// The capitals of Czech and Spanish with a mark above stand taller than the small letters: under
// their mark (the top two rows) each is its plain capital six rows high, the plain capital's
// seven rows with one left out, down to the bottom row. Drawn in the five rows of a small
// letter's body, "Ú" read as "ú" at the start of the Czech "Úpravy".
TEST(Font, CapitalsWithAMarkAboveAreTallerThanSmallLetters) {
    const struct {
        char32_t capital, plain;
    } letters[] = {{U'Á', U'A'}, {U'Č', U'C'}, {U'Ď', U'D'}, {U'É', U'E'}, {U'Ě', U'E'},
                   {U'Í', U'I'}, {U'Ñ', U'N'}, {U'Ň', U'N'}, {U'Ó', U'O'}, {U'Ř', U'R'},
                   {U'Š', U'S'}, {U'Ť', U'T'}, {U'Ú', U'U'}, {U'Ů', U'U'}, {U'Ü', U'U'},
                   {U'Ý', U'Y'}, {U'Ž', U'Z'}};
    for (const auto& letter : letters) {
        SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(letter.capital)));
        const uint8_t* g = Font::glyph8x8(letter.capital);
        ASSERT_NE(g, nullptr);
        const uint8_t* p = Font::glyph8x8(letter.plain);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(blank(g, 2));  // the mark
        bool oneLeftOut = false;
        for (int out = 0; out < 7 && !oneLeftOut; ++out) {
            bool same = true;
            for (int row = 0, from = 0; row < 6; ++row, ++from) {
                if (from == out) ++from;
                same = same && g[2 + row] == p[from];
            }
            oneLeftOut = same;
        }
        EXPECT_TRUE(oneLeftOut);
    }
    // The screen shows them so from the code pages' bytes: Ú of the Czech page, É of the US one.
    EXPECT_EQ(Font::byteGlyph8x8(895, 0x97), Font::glyph8x8(U'Ú'));
    EXPECT_EQ(Font::byteGlyph8x8(437, 0x90), Font::glyph8x8(U'É'));
}
