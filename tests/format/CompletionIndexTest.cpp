#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "format/CompletionIndex.h"

namespace {

CompletionIndex indexOf(const std::vector<std::string>& descriptions, int page = 437) {
    CompletionIndex index;
    index.rebuild(
        static_cast<int32_t>(descriptions.size()),
        [&](int32_t i) { return std::string_view(descriptions[static_cast<size_t>(i)]); }, page);
    return index;
}

TEST(CompletionIndex, OffersTheLatestEntryThatStartsWithTheTypedText) {
    const std::vector<std::string> sheet = {
        "Rent December",   // 0
        "Salary",          // 1
        "Rent January",    // 2
        "rental car",      // 3
        "",                // 4
        "Caf\x82 Sacher",  // 5
        "Re",              // 6
        "Insurance",       // 7
    };
    const CompletionIndex index = indexOf(sheet);
    struct Case {
        const char* typed;
        int32_t before;
        int32_t offered;
    };
    const Case cases[] = {
        {"Rent", 8, 3},    // the latest, whatever its case
        {"RENT J", 8, 2},  // typed on: only what still fits
        {"Rent", 3, 2},    // only entries before the given one
        {"Rent", 2, 0},
        {"Rent", 0, -1},
        {"Re", 8, 3},  // "Re" itself adds nothing and offers nothing
        {"R", 8, 6},
        {"cafe", 8, 5},  // accents do not count either
        {"CAF\x90 S", 8, 5},
        {"Salary", 8, -1},     // nothing to add
        {"Salaryman", 8, -1},  // longer than any
        {"x", 8, -1},
        {"", 8, -1},
        {"ent", 8, -1},  // the start only
        {"Insurance", 100, -1},
        {"Insur", 100, 7},  // a bound beyond the end means all entries
    };
    for (const Case& c : cases) {
        EXPECT_EQ(index.find(c.typed, c.before), c.offered) << c.typed << " before " << c.before;
    }
    EXPECT_EQ(index.size(), 8);
}

TEST(CompletionIndex, CzechLettersFoldInTheirOwnCodePage) {
    // "Záloha" and "Čaj" in Kamenicky; the same bytes mean other letters in 437.
    const std::vector<std::string> sheet = {"Z\xA0loha",
                                            "\x80"
                                            "aj"};
    const CompletionIndex czech = indexOf(sheet, 895);
    EXPECT_EQ(czech.find("zal", 2), 0);
    EXPECT_EQ(czech.find("\x87"
                         "a",
                         2),
              1);  // č
    EXPECT_EQ(czech.find("ca", 2), 1);
    const CompletionIndex us = indexOf(sheet, 437);
    EXPECT_EQ(us.find("ca", 2), 1);   // 0x80 is Ç there
    EXPECT_EQ(us.find("zal", 2), 0);  // 0xA0 is á in both
}

TEST(CompletionIndex, ReadsTheEntriesAgainAfterTheyChanged) {
    std::vector<std::string> sheet = {"Rent"};
    CompletionIndex index = indexOf(sheet);
    EXPECT_TRUE(index.isValid());
    index.invalidate();
    EXPECT_FALSE(index.isValid());
    sheet.push_back("Rates");
    index.rebuild(
        2, [&](int32_t i) { return std::string_view(sheet[static_cast<size_t>(i)]); }, 437);
    EXPECT_TRUE(index.isValid());
    EXPECT_EQ(index.find("Ra", 2), 1);
    EXPECT_EQ(index.find("Rent", 2), -1);  // typed out: nothing more to offer
    EXPECT_EQ(index.find("Re", 2), 0);
}

}  // namespace
