/*
 * Converts text between a single-byte code page and UTF-8, with Unicode code points as the step
 * between. Towards UTF-8 each byte is looked up and encoded. The other way is strict: the first
 * malformed sequence or character without a place in the page ends the conversion with a reason.
 */
#include "CodePageText.h"

#include <cstdio>

#include "foundation/CodePage.h"

namespace {

// The length follows from the size of c: U+20AC is below 0x10000 and becomes the three bytes E2 82
// AC.
void appendUtf8(std::string& out, char32_t c) {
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

// Decodes one character at `at`; 0xFFFFFFFF on a malformed sequence.
char32_t decode(std::string_view text, size_t& at) {
    // Needs at to be inside the text. It moves past the character only on success, so after a
    // failure it still points at the lead byte.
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
        return 0xFFFFFFFF;
    }
    // at + extra is the index of the last byte needed; E2 82 at the end of the text fails here,
    // before anything is read past it.
    if (at + extra >= text.size()) return 0xFFFFFFFF;
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0xFFFFFFFF;
        c = (c << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below the smallest 0x80), values past the
    // Unicode range and surrogates.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFFFFFF;
    at += extra + 1;
    return c;
}

}  // namespace

std::string CodePageText::toUtf8(std::string_view bytes, int page) {
    std::string out;
    for (char b : bytes) appendUtf8(out, CodePage::toUnicode(page, static_cast<uint8_t>(b)));
    return out;
}

bool CodePageText::fromUtf8(std::string_view utf8, int page, std::string& bytes, std::string& why) {
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        const size_t start = at;
        const char32_t c = decode(utf8, at);
        if (c == 0xFFFFFFFF) {
            // Counted from 1: a bad byte after "ab" is byte 3.
            why = "the text is not valid UTF-8 (byte " + std::to_string(start + 1) + ")";
            return false;
        }
        const uint8_t b = CodePage::fromUnicode(page, c);
        // Zero means no match, so a zero byte never gets into the result.
        if (b == 0) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
            std::string shown;
            // Control characters are named by number alone, to keep them out of the message.
            if (c >= 0x20) appendUtf8(shown, c);
            why = std::string("the character ") + name + (shown.empty() ? "" : " (" + shown + ")") +
                  " cannot be stored in code page " + std::to_string(page);
            return false;
        }
        out += static_cast<char>(b);
    }
    // Assigned only now, so a failure leaves the caller's bytes as they were.
    bytes = std::move(out);
    return true;
}
