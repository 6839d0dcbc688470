#include <gtest/gtest.h>

#include <string>

#include "foundation/CodePage.h"

namespace {

// Bytes of a page written as text; "\x98" and the like for the letters above 0x7F.
struct Case {
    int page;
    const char* bytes;
    const char* utf8;
};

TEST(CodePageUtf8, PageBytesToUtf8AndBack) {
    const Case cases[] = {
        {437, "ledger 2003.vcd", "ledger 2003.vcd"},
        {895, "ledger 2003.vcd", "ledger 2003.vcd"},
        {437, "", ""},
        {895, "Nov\x98 \xA3\x87\x65t", "Nový účet"},
        {895, "\x97\x87\x65t \x92.vcd", "Účet Ž.vcd"},
        {895, "\x80\x9B\x9E\xA7\xAD", "ČŠŘÔ§"},
        {437, "Espa\xA4ol \xA8\xAD", "Español ¿¡"},
        {437, "\x80\x81\x82", "Çüé"},
        {895, "\x80\x81\x82", "Čüé"},
        {437, "\xE1\xB3\xFE", "ß│■"},
        {895, "\xE1\xB3\xFE", "ß│■"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePage::toUtf8(c.page, c.bytes), c.utf8) << c.page << " " << c.utf8;
        EXPECT_EQ(CodePage::fromUtf8(c.page, c.utf8), c.bytes) << c.page << " " << c.utf8;
    }
}

TEST(CodePageUtf8, WhatThePageCannotShowBecomesAQuestionMark) {
    const Case cases[] = {
        // Letters one page lacks.
        {437, "Nov? \xA3?et", "Nový účet"},
        {437, "?et", "Řet"},
        {895, "Espa?ol", "Español"},
        {895, "?", "€"},
        {437, "a?b", "a😀b"},
        // Control characters.
        {437, "a?b", "a\tb"},
        {895, "a?b",
         "a\x7F"
         "b"},
        // Malformed UTF-8: each byte of it.
        {437, "a?b",
         "a\xFF"
         "b"},
        {437, "a?", "a\xC3"},
        {437, "?b",
         "\xC3"
         "b"},
        {437, "??", "\xC0\xAF"},
        {437, "???", "\xED\xA0\x80"},
        {437, "????", "\xF4\x90\x80\x80"},
        {895, "x?y", "x\x80y"},
        {895, "\x97??", "Ú\xE2\x82"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePage::fromUtf8(c.page, c.utf8), c.bytes) << c.page << " case " << c.bytes;
    }
    EXPECT_EQ(CodePage::fromUtf8(437, "Ř", '_'), "_");
}

// A text of one page in the bytes of the other: the same characters, "?" for those it lacks;
// bytes that stand for the same character in both pages stay as they are.
TEST(CodePageUtf8, TextsGoFromOnePageToTheOther) {
    struct Move {
        int from;
        int to;
        const char* bytes;
        const char* moved;
        bool samePerPage;
    };
    const Move moves[] = {
        {895, 437,
         "Z\xA0loha \x87. 5 \x97\x87"
         "et",
         "Z\xA0loha ?. 5 ??et", false},
        {895, 437, "M\x81ller \x82\x84\x8E\x94\xA2", "M\x81ller \x82\x84\x8E\x94\xA2", true},
        {437, 895, "a\xA4o \x80\x87", "a?o ??", false},
        {437, 895, "\xE1\xB3\xFE plain", "\xE1\xB3\xFE plain", true},
        // The section sign is 0xAD in Kamenicky and 0x15 in 437.
        {895, 437, "\xAD", "\x15", false},
        {437, 437, "a\xA4o", "a\xA4o", false},
        {895, 895, "\x87", "\x87", false},
        {437, 895, "", "", true},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.bytes);
        EXPECT_EQ(CodePage::convert(m.from, m.to, m.bytes), m.moved);
        EXPECT_EQ(CodePage::samePerPage(m.bytes), m.samePerPage);
    }
    EXPECT_EQ(CodePage::convert(437, 895, "\xA4", '\0'), std::string(1, '\0'));
    EXPECT_EQ(CodePage::convertByte(437, 895, 0x82), 0x82);
    EXPECT_EQ(CodePage::convertByte(437, 895, 0xA4), 0);
    EXPECT_EQ(CodePage::convertByte(895, 437, 0xA0), 0xA0);
}

TEST(CodePageUtf8, DecodingReportsMalformedSequencesAndMovesOn) {
    const struct {
        const char* text;
        char32_t first;
        size_t next;
    } cases[] = {
        {"A", U'A', 1},
        {"é", U'é', 2},
        {"€x", U'€', 3},
        {"😀", U'😀', 4},
        {"\x80", CodePage::kInvalid, 1},
        {"\xC3", CodePage::kInvalid, 1},
        {"\xC3(", CodePage::kInvalid, 1},
        {"\xE0\x80\x80", CodePage::kInvalid, 1},
        {"\xF8\x88\x80\x80\x80", CodePage::kInvalid, 1},
    };
    for (const auto& c : cases) {
        size_t at = 0;
        EXPECT_EQ(CodePage::decodeUtf8(c.text, at), c.first) << c.text;
        EXPECT_EQ(at, c.next) << c.text;
    }
    for (char32_t ch : {U'A', U'Č', U'═', U'😀'}) {
        std::string text;
        CodePage::appendUtf8(text, ch);
        size_t at = 0;
        EXPECT_EQ(CodePage::decodeUtf8(text, at), ch);
        EXPECT_EQ(at, text.size());
    }
}

}  // namespace

// The whole-text conversion copies runs of plain characters and looks the others up: every
// byte, alone and in runs mixed with plain text, gives what the byte's own character gives.
TEST(CodePageUtf8, RunConversionGivesEachBytesCharacter) {
    for (int page : {437, 895}) {
        std::string all;
        std::string expected;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<uint8_t>(b);
            std::string one;
            CodePage::appendUtf8(one, CodePage::toUnicode(page, byte));
            EXPECT_EQ(CodePage::utf8Of(page, byte), one) << page << " byte " << b;
            all += "ab";
            all += static_cast<char>(byte);
            expected += "ab" + one;
        }
        std::string appended = "kept ";
        CodePage::appendUtf8(appended, page, all);
        EXPECT_EQ(appended, "kept " + expected) << page;
        EXPECT_EQ(CodePage::toUtf8(page, all), expected) << page;
    }
}
