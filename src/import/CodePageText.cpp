/*
 * Converts between UTF-8 and a code page, with the character tables left to CodePage; the way from
 * UTF-8 goes character by character and stops at the first one that fails.
 */
#include "import/CodePageText.h"

#include <cstdio>

#include "foundation/CodePage.h"

std::string CodePageText::toUtf8(std::string_view bytes, int page) {
    return CodePage::toUtf8(page, bytes);
}

bool CodePageText::fromUtf8(std::string_view utf8, int page, std::string& bytes, std::string& why) {
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        // decodeUtf8 moves `at` on, so the start is kept for the message, which counts bytes from
        // 1.
        const size_t start = at;
        const char32_t c = CodePage::decodeUtf8(utf8, at);
        if (c == CodePage::kInvalid) {
            why = "the text is not valid UTF-8 (byte " + std::to_string(start + 1) + ")";
            return false;
        }
        const uint8_t b = CodePage::fromUnicode(page, c);
        // 0 stands for "no such character in the page", so a NUL in the text is refused as well.
        if (b == 0) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
            std::string shown;
            if (c >= 0x20) CodePage::appendUtf8(shown, c);
            why = std::string("the character ") + name + (shown.empty() ? "" : " (" + shown + ")") +
                  " cannot be stored in code page " + std::to_string(page);
            return false;
        }
        out += static_cast<char>(b);
    }
    // Set on success alone; after a failure the caller's `bytes` are as before.
    bytes = std::move(out);
    return true;
}
