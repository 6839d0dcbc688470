#include "foundation/TextFold.h"

#include "foundation/CodePage.h"

namespace {

// Plain letters of U+00C0..U+00FF; '\0' where the character stays as it is (Æ, ×, Þ, ß, ÷).
constexpr char kLatin1[] =
    "aaaaaa\0ceeeeiiii"
    "dnooooo\0ouuuuy\0\0"
    "aaaaaa\0ceeeeiiii"
    "dnooooo\0ouuuuy\0y";
// Plain letters of U+0100..U+017F, the Latin Extended-A letters (Czech among them), which
// come in capital and small pairs.
constexpr char kExtendedA[] =
    "aaaaaaccccccccdd"
    "ddeeeeeeeeeegggg"
    "gggghhhhiiiiiiii"
    "iiiijjkkklllllll"
    "lllnnnnnnnnnoooo"
    "oooorrrrrrssssss"
    "ssttttttuuuuuuuu"
    "uuuuwwyyyzzzzzzs";
static_assert(sizeof(kLatin1) - 1 == 0x40);
static_assert(sizeof(kExtendedA) - 1 == 0x80);

TextFold::Table makeTable(int page) {
    TextFold::Table table{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        table[b] = byte;
        const char32_t ch = CodePage::toUnicode(page, byte);
        const char32_t plain = TextFold::plainLetter(ch);
        if (plain < 0x80) {
            table[b] = static_cast<uint8_t>(plain);
            continue;
        }
        // A letter without a plain form keeps its accent but not its case, where the page
        // has the small letter too (Æ and æ).
        char32_t small = ch;
        if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) small = ch + 0x20;
        if (const uint8_t smallByte = CodePage::fromUnicode(page, small)) table[b] = smallByte;
    }
    return table;
}

}  // namespace

char32_t TextFold::plainLetter(char32_t ch) {
    if (ch >= 'A' && ch <= 'Z') return ch + ('a' - 'A');
    if (ch >= 0xC0 && ch <= 0xFF) {
        const char plain = kLatin1[ch - 0xC0];
        return plain ? static_cast<char32_t>(plain) : ch;
    }
    if (ch >= 0x100 && ch <= 0x17F) return static_cast<char32_t>(kExtendedA[ch - 0x100]);
    return ch;
}

const TextFold::Table& TextFold::table(int page) {
    static const Table us = makeTable(CodePage::kUs);
    static const Table kamenicky = makeTable(CodePage::kKamenicky);
    return page == CodePage::kKamenicky ? kamenicky : us;
}

std::string TextFold::fold(int page, std::string_view text) {
    const Table& folding = table(page);
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(folding[static_cast<uint8_t>(text[i])]);
    return out;
}
