#include <gtest/gtest.h>

#include <string>

#include "foundation/CodePage.h"
#include "foundation/TextFold.h"

namespace text_fold_test {

// Texts in the bytes of a page and what they fold to.
struct Case {
    int page;
    const char* bytes;
    const char* folded;
};

TEST(TextFold, CaseAndAccentsGoInTheShownCodePage) {
    const Case cases[] = {
        {437, "Rent DECEMBER 2003", "rent december 2003"},
        // Café, ÉCOLE, niño, Ñandú, Über, Ærø (æ has no plain letter: only its case goes).
        {437, "Caf\x82", "cafe"},
        {437,
         "\x90"
         "COLE",
         "ecole"},
        {437, "ni\xA4o", "nino"},
        {437,
         "\xA5"
         "and\xA3",
         "nandu"},
        {437,
         "\x9A"
         "ber",
         "uber"},
        {437, "\x92r\x94", "\x91ro"},
        // ß and the Greek letters stay; digits, signs and line characters too.
        {437,
         "Stra\xE1"
         "e \xE0\xE2 12,50 -/ \xCD",
         "stra\xE1"
         "e \xE0\xE2 12,50 -/ \xCD"},
        // Záloha, ČEZ, Účet, Řízení, ŠKODA, Ďábel, Ťuk, Ňadro, Ůl in Kamenicky.
        {895, "Z\xA0loha", "zaloha"},
        {895,
         "\x80"
         "EZ",
         "cez"},
        {895,
         "\x97\x87"
         "et",
         "ucet"},
        {895, "\x9E\xA1zen\xA1", "rizeni"},
        {895, "\x9BKODA", "skoda"},
        {895,
         "\x85\xA0"
         "bel",
         "dabel"},
        {895, "\x86uk", "tuk"},
        {895,
         "\xA5"
         "adro",
         "nadro"},
        {895, "\xA6l", "ul"},
        // The same bytes mean other letters in the other page: 0x80 is Ç in 437, Č in 895.
        {437, "\x80", "c"},
        {895, "\x87", "c"},
        {437, "\x87", "c"},
        {437, "\x9B", "\x9B"},  // ¢
        {895, "\x9B", "s"},     // Š
        {437, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFold::fold(c.page, c.bytes), c.folded) << c.page << " " << c.bytes;
    }
}

TEST(TextFold, EveryLetterOfBothPagesFoldsToAPlainOneOrStaysALetterOfThePage) {
    for (int page : {CodePage::kUs, CodePage::kKamenicky}) {
        const TextFold::Table& table = TextFold::table(page);
        for (int b = 0; b < 256; ++b) {
            const char32_t ch = CodePage::toUnicode(page, static_cast<uint8_t>(b));
            const uint8_t folded = table[b];
            // Folding twice changes nothing, and never makes a capital.
            EXPECT_EQ(table[folded], folded) << page << " " << b;
            EXPECT_FALSE(folded >= 'A' && folded <= 'Z') << page << " " << b;
            // Latin letters with a plain form reach it.
            const char32_t plain = TextFold::plainLetter(ch);
            if (plain < 0x80) {
                EXPECT_EQ(folded, plain) << page << " " << b;
            }
        }
    }
}

}  // namespace text_fold_test
