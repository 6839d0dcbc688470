/*
 * Translates text between two single-byte PC character pages and Unicode, in both directions, and
 * from one page straight to the other. Everything rests on the constant tables below: they give
 * the character of a byte, and the reverse lookup searches them. Lookup tables for UTF-8 output
 * and page-to-page conversion are built from those two directions on first use and then kept. Byte
 * 0 doubles as the answer for a character the page lacks, so callers that produce text put their
 * own replacement there. A page number other than Kamenicky is treated as 437.
 */
#include "foundation/CodePage.h"

#include <array>

namespace {

// Bytes 0x00..0x1F and 0x7F of the PC character set draw these symbols.
constexpr std::array<char32_t, 32> kLow = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kHouse = 0x2302;

// Page 437, bytes 0x80..0xFF.
constexpr std::array<char32_t, 128> kUsHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Kamenicky replaces 0x80..0xAD with the Czech and Slovak letters; the rest is 437.
constexpr std::array<char32_t, 0x2E> kKamenickyHigh = {
    0x010C, 0x00FC, 0x00E9, 0x010F, 0x00E4, 0x010E, 0x0164, 0x010D, 0x011B, 0x011A, 0x0139, 0x00CD,
    0x013E, 0x013A, 0x00C4, 0x00C1, 0x00C9, 0x017E, 0x017D, 0x00F4, 0x00F6, 0x00D3, 0x016F, 0x00DA,
    0x00FD, 0x00D6, 0x00DC, 0x0160, 0x013D, 0x00DD, 0x0158, 0x0165, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x0148, 0x0147, 0x016E, 0x00D4, 0x0161, 0x0159, 0x0155, 0x0154, 0x00BC, 0x00A7};

// Written only by setCurrent, which stores nothing but a known page. The conversions take their
// page as an argument and never read this.
int currentPage = CodePage::kUs;

}  // namespace

bool CodePage::isKnown(int page) {
    return page == kUs || page == kKamenicky;
}

// Total over all 256 bytes. Kamenicky's own table ends at 0xAD, so 0xAE and up fall through to the
// 437 table: 0x80 is U+010C in Kamenicky and U+00C7 in 437, while 0xE1 is U+00DF in both.
char32_t CodePage::toUnicode(int page, uint8_t byte) {
    if (byte < 0x20) return kLow[byte];
    if (byte < 0x7F) return byte;
    if (byte == 0x7F) return kHouse;
    if (page == kKamenicky && byte < 0x80 + kKamenickyHigh.size())
        return kKamenickyHigh[byte - 0x80];
    return kUsHigh[byte - 0x80];
}

// Returns 0 when the page has no byte for the character. Control characters also give 0, since
// bytes below 0x20 stand for symbols here: U+000A has no byte, though byte 0x0A exists and means
// U+25D9.
uint8_t CodePage::fromUnicode(int page, char32_t ch) {
    if (ch < 0x20) return 0;
    if (ch < 0x7F) return static_cast<uint8_t>(ch);
    // Letters first: § sits at both 0x15 and 0xAD in Kamenicky, and texts use the letter position.
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (toUnicode(page, static_cast<uint8_t>(b)) == ch) return static_cast<uint8_t>(b);
    }
    if (ch == kHouse) return 0x7F;
    // Starts at 1 because 0 is the "no byte" result. In 437 the § is found here, at 0x15, as its
    // upper half lacks it.
    for (int b = 1; b < 0x20; ++b) {
        if (kLow[b] == ch) return static_cast<uint8_t>(b);
    }
    return 0;
}

void CodePage::appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Needs `at` to be inside the text. A valid sequence moves `at` behind it; an invalid one moves it
// by a single byte, so decoding picks up again at the next possible lead byte and a loop over the
// text always ends. E2 82 AC builds 0x02, 0x82, then 0x20AC.
char32_t CodePage::decodeUtf8(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int extra = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, smallest = 0x10000;
    } else {
        ++at;
        return kInvalid;
    }
    // The last byte of the sequence sits at `at + extra` and must exist before the loop below
    // reads it.
    if (at + extra >= text.size()) {
        ++at;
        return kInvalid;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kInvalid;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below the two-byte minimum of 0x80), values past
    // the end of Unicode and surrogates.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return kInvalid;
    }
    at += extra + 1;
    return c;
}

namespace {

// The UTF-8 forms of the 256 bytes of a page: at most three bytes each (every character a
// page shows lies below U+10000) and the length.
struct Utf8Table {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<uint8_t, 256> length{};

    // Byte 0 becomes one zero byte of length 1, so the stored length, not a terminator, tells
    // where a form ends.
    explicit Utf8Table(int page) {
        for (int b = 0; b < 256; ++b) {
            std::string text;
            CodePage::appendUtf8(text, CodePage::toUnicode(page, static_cast<uint8_t>(b)));
            length[b] = static_cast<uint8_t>(text.size());
            for (size_t i = 0; i < text.size() && i < 4; ++i) bytes[b][i] = text[i];
        }
    }
};

const Utf8Table& utf8Table(int page) {
    static const Utf8Table us(CodePage::kUs);
    static const Utf8Table kamenicky(CodePage::kKamenicky);
    return page == CodePage::kKamenicky ? kamenicky : us;
}

// Exactly the range toUnicode passes through unchanged and UTF-8 stores as one byte. Control bytes
// and 0x7F must stay out, as they turn into symbols.
bool plainAscii(unsigned char b) {
    return b >= 0x20 && b < 0x7F;
}

}  // namespace

// The view points into a table that lasts until the program ends, so it may be kept.
std::string_view CodePage::utf8Of(int page, uint8_t byte) {
    const Utf8Table& table = utf8Table(page);
    return {table.bytes[byte].data(), table.length[byte]};
}

// Runs of plain ASCII are copied in one append; other bytes go through the table one at a time.
// Line feeds are not spared: 0x0A comes out as the three bytes of U+25D9. `bytes` must not view
// `out`, which may reallocate while being appended to.
void CodePage::appendUtf8(std::string& out, int page, std::string_view bytes) {
    const Utf8Table& table = utf8Table(page);
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        const char* run = at;
        while (at < end && plainAscii(static_cast<unsigned char>(*at))) ++at;
        if (at > run) out.append(run, static_cast<size_t>(at - run));
        if (at == end) break;
        const auto b = static_cast<unsigned char>(*at++);
        out.append(table.bytes[b].data(), table.length[b]);
    }
}

std::string CodePage::toUtf8(int page, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    appendUtf8(out, page, bytes);
    return out;
}

// Each decoding step adds one byte, so a broken sequence can give several `missing`: a text ending
// in E2 82 yields two, one for the cut-off lead and one for the stray continuation byte.
std::string CodePage::fromUtf8(int page, std::string_view utf8, char missing) {
    std::string out;
    out.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) {
        const char32_t c = decodeUtf8(utf8, at);
        const uint8_t b = c == kInvalid ? 0 : fromUnicode(page, c);
        out += b == 0 ? missing : static_cast<char>(b);
    }
    return out;
}

namespace {

// The bytes of page `to` for the 256 bytes of page `from` (0: `to` lacks the character).
struct PageMap {
    std::array<uint8_t, 256> to{};
    PageMap(int fromPage, int toPage) {
        for (int b = 0; b < 256; ++b) {
            to[b] = b == 0 ? 0
                           : CodePage::fromUnicode(
                                 toPage, CodePage::toUnicode(fromPage, static_cast<uint8_t>(b)));
        }
    }
};

// The map into page `to` from the other page.
const PageMap& pageMapInto(int to) {
    static const PageMap toKamenicky(CodePage::kUs, CodePage::kKamenicky);
    static const PageMap toUs(CodePage::kKamenicky, CodePage::kUs);
    return to == CodePage::kKamenicky ? toKamenicky : toUs;
}

}  // namespace

// Unknown pages become 437 before the comparison. Equal pages have to return here, because
// pageMapInto knows only the target and assumes the source is the other page.
uint8_t CodePage::convertByte(int from, int to, uint8_t byte) {
    if (from != kKamenicky) from = kUs;
    if (to != kKamenicky) to = kUs;
    if (from == to) return byte;
    return pageMapInto(to).to[byte];
}

// The length never changes. Between different pages a zero byte becomes `missing` too; with equal
// pages the text is copied untouched.
std::string CodePage::convert(int from, int to, std::string_view bytes, char missing) {
    if (from != kKamenicky) from = kUs;
    if (to != kKamenicky) to = kUs;
    if (from == to) return std::string(bytes);
    const PageMap& map = pageMapInto(to);
    std::string out(bytes);
    for (char& c : out) {
        const uint8_t b = map.to[static_cast<unsigned char>(c)];
        c = b == 0 ? missing : static_cast<char>(b);
    }
    return out;
}

// Tells whether the byte shows the same character in both pages: 0x81 is ü in each, 0x80 differs.
// convertByte may still renumber such a byte: 0x15 (§) from 437 becomes 0xAD in Kamenicky, because
// fromUnicode prefers the upper half.
bool CodePage::samePerPage(uint8_t byte) {
    return byte < 0x80 || byte >= 0x80 + kKamenickyHigh.size() ||
           kKamenickyHigh[byte - 0x80] == kUsHigh[byte - 0x80];
}

bool CodePage::samePerPage(std::string_view bytes) {
    for (const char c : bytes) {
        if (!samePerPage(static_cast<uint8_t>(c))) return false;
    }
    return true;
}

int CodePage::current() {
    return currentPage;
}

void CodePage::setCurrent(int page) {
    currentPage = isKnown(page) ? page : kUs;
}
