#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Texts compared the way a reader compares them: without regard to case or accents. A byte of
// a code page folds to the byte of its plain lower-case letter ("Č", "č" and "C" all to "c",
// "É" to "e"), so two texts whose folded forms are equal read the same. Bytes that are no
// letter (digits, signs, line characters) fold to themselves, as do letters without a plain
// form in the page (ß, æ, the Greek letters), apart from their case where the page has both.
class TextFold {
public:
    using Table = std::array<uint8_t, 256>;

    // The folding of every byte of `page` (437 for an unknown page), made once per page.
    static const Table& table(int page);
    // `text` with every byte folded.
    static std::string fold(int page, std::string_view text);

    // The plain lower-case letter of a Latin letter (U+00C0..U+017F and ASCII), else the
    // character itself.
    static char32_t plainLetter(char32_t ch);
};
