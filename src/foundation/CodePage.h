#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The single-byte DOS code pages our texts are stored in. English and Spanish texts use the
// US page 437; Czech texts use Kamenicky (895), which differs from 437 only in 0x80..0xAD.
// The screen maps every text byte through the current page to Unicode and then to a glyph;
// typed characters travel the other way.
class CodePage {
public:
    static constexpr int kUs = 437;
    static constexpr int kKamenicky = 895;

    // True for the two pages we know.
    static bool isKnown(int page);

    // Unicode character shown for a byte of the page. Bytes 1..31 and 127 give the symbols the
    // PC character set draws there (smileys, arrows, the house); byte 0 gives 0. An unknown page
    // is treated as 437.
    static char32_t toUnicode(int page, uint8_t byte);

    // Byte of the page for a Unicode character, 0 when the page lacks it. Unicode control
    // characters (below U+0020) give 0; the symbols shown for bytes 1..31 map back to them.
    static uint8_t fromUnicode(int page, char32_t ch);

    // What decodeUtf8 answers for a malformed sequence.
    static constexpr char32_t kInvalid = 0xFFFFFFFF;

    // Appends the UTF-8 form of a Unicode character.
    static void appendUtf8(std::string& out, char32_t ch);
    // Decodes the character that starts at `at` and moves `at` past it. A malformed sequence
    // (a stray or cut continuation byte, an overlong form, a surrogate, past U+10FFFF) gives
    // kInvalid and moves `at` one byte on.
    static char32_t decodeUtf8(std::string_view text, size_t& at);

    // A text of the page's bytes as UTF-8: every byte through toUnicode, so plain ASCII
    // (0x20..0x7E) stays as it is.
    static std::string toUtf8(int page, std::string_view bytes);
    // The same appended to `out`: runs of plain ASCII are copied at once, the other bytes
    // take their UTF-8 form from a table made once per page.
    static void appendUtf8(std::string& out, int page, std::string_view bytes);
    // The UTF-8 form of one byte of the page (one to three bytes; byte 0 gives "\0").
    static std::string_view utf8Of(int page, uint8_t byte);
    // UTF-8 text as the page's bytes, for showing it: a character the page lacks (control
    // characters included) and every byte of a malformed sequence become `missing`.
    static std::string fromUtf8(int page, std::string_view utf8, char missing = '?');

    // A text of page `from` in the bytes of page `to`: each byte through its character, a
    // character `to` lacks becoming `missing`. The same bytes when the pages agree.
    static std::string convert(int from, int to, std::string_view bytes, char missing = '?');
    // The byte of page `to` for byte `byte` of page `from`; 0 when `to` lacks its character.
    static uint8_t convertByte(int from, int to, uint8_t byte);
    // True when the byte stands for the same character in every page we know (all but the
    // letters Kamenicky puts where 437 has others), so a text of such bytes reads the same in
    // either page.
    static bool samePerPage(uint8_t byte);
    static bool samePerPage(std::string_view bytes);

    // The page of the screen and the keyboard: 437 at start, set by the language loader.
    static int current();
    static void setCurrent(int page);
};
