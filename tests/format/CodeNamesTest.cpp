/*
 * Tests for the table that gives entry codes a name and a kind, from setting and looking up names
 * to the bytes they are stored as. The storage tests build up in steps: the bytes of pack are
 * pinned and read back, then damaged by hand, and at last carried through a data file's extension
 * sections by write, build, load and read. No test shares state with another.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "FormatTestSupport.h"
#include "format/CodeNames.h"
#include "format/DataFile.h"
#include "format/ExtensionRecord.h"

namespace {

using Kind = CodeNames::Kind;

TEST(CodeNames, NamesKindsAndLimits) {
    CodeNames names;
    EXPECT_TRUE(names.empty());
    names.set(3, "  Groceries ", Kind::Expense);
    names.set(9, "Salary", Kind::Income);
    names.set(255, "Last", Kind::Income);
    // Codes run from 0 to 255. A set outside that range changes nothing, so three names remain
    // after the five calls.
    names.set(256, "Out of range", Kind::Income);
    names.set(-1, "Negative", Kind::Income);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names.name(3), "Groceries");  // blanks at the ends go
    EXPECT_FALSE(names.isIncome(3));
    EXPECT_TRUE(names.isIncome(9));
    EXPECT_TRUE(names.has(255));
    EXPECT_FALSE(names.has(256));
    EXPECT_EQ(names.name(256), "");
    EXPECT_EQ(names.name(4), "");
    EXPECT_FALSE(names.isIncome(4));

    // An empty name removes the code, as remove does.
    names.set(9, "   ", Kind::Income);
    EXPECT_FALSE(names.has(9));
    names.remove(255);
    EXPECT_EQ(names.size(), 1u);

    // A long name is cut at a character's start, never inside a UTF-8 sequence.
    std::string longName(CodeNames::maxNameLength - 1, 'a');
    // The two bytes of é fall at index maxNameLength - 1 and maxNameLength. A cut right at the
    // limit would keep only the first of them, so the whole character goes and the name ends one
    // byte short of the limit.
    longName += "\xC3\xA9xyz";  // é straddles the limit
    names.set(7, longName, Kind::Expense);
    EXPECT_EQ(names.name(7), std::string(CodeNames::maxNameLength - 1, 'a'));
}

TEST(CodeNames, OffersNamesByTheirStartAndFindsThemWithoutCapitals) {
    CodeNames names;
    names.set(12, "Rent", Kind::Expense);
    names.set(3, "Groceries", Kind::Expense);
    names.set(4, "Garden", Kind::Expense);
    names.set(9, "Salary", Kind::Income);
    const auto offered = names.startingWith("g");
    ASSERT_EQ(offered.size(), 2u);
    // Offers come in the order of their codes: Groceries (3) stands before Garden (4), though the
    // alphabet would turn them round.
    EXPECT_EQ(offered[0].code, 3);
    EXPECT_EQ(offered[1].code, 4);
    EXPECT_EQ(names.startingWith("").size(), 4u);
    EXPECT_TRUE(names.startingWith("Groceriesx").empty());
    EXPECT_EQ(names.codeNamed("SALARY"), 9);
    // A lookup by name needs the whole name; -1 says that no code has it.
    EXPECT_EQ(names.codeNamed("Sal"), -1);
}

TEST(CodeNames, PackAndUnpackKeepEveryNameAndKind) {
    CodeNames names;
    names.set(0, "Zero", Kind::Income);
    names.set(128, "Caf\xC3\xA9", Kind::Expense);
    names.set(255, "Top", Kind::Income);
    const std::string bytes = names.pack();
    // Two bytes of version, low byte first, then for each name its code, its kind (1 is Income), a
    // two-byte length and the text. Here that is code 0, kind 1, length 4 and the start of "Zero".
    EXPECT_EQ(toHex(bytes.substr(0, 8)), "01 00 00 01 04 00 5A 65");
    CodeNames back;
    ASSERT_TRUE(back.unpack(bytes));
    EXPECT_EQ(back, names);
    EXPECT_EQ(back.list(), names.list());
}

TEST(CodeNames, DamagedSectionsKeepTheNamesBeforeTheFault) {
    CodeNames names;
    names.set(1, "One", Kind::Expense);
    names.set(2, "Two", Kind::Income);
    const std::string bytes = names.pack();
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t kept;
    };
    std::string badKind = bytes;
    // The version takes 2 bytes and the first item 7, a head of 4 and "One". The second item
    // therefore starts at offset 9 with its code and has its kind at 10.
    badKind[2 + 7 + 1] = 5;  // the second item's kind
    const Case cases[] = {
        {"cut in the second name", bytes.substr(0, bytes.size() - 1), 1},
        {"cut in the second head", bytes.substr(0, 2 + 7 + 2), 1},
        {"a kind that is neither", badKind, 1},
        {"another version", "\x02\x00" + bytes.substr(2), 0},
        {"no version", "", 0},
    };
    for (const Case& c : cases) {
        CodeNames back;
        // False does not mean that nothing was read: names unpacked before the fault stay in the
        // table, so the size is checked as well.
        EXPECT_FALSE(back.unpack(c.bytes)) << c.what;
        EXPECT_EQ(back.size(), c.kept) << c.what;
    }
}

TEST(CodeNames, SurviveSaveAndReopenBesideOtherSections) {
    DataFile file;
    file.sheet(DataFile::Kind::Cash)
        .entries.push_back(std::make_unique<CashEntry>(cashEntry("5.12.2003", -12.5, "Bread", 3)));
    file.extensions().setSection(ExtensionRecord::addressBook, "kept as it is");
    CodeNames names;
    names.set(3, "Groceries", Kind::Expense);
    names.set(9, "Salary", Kind::Income);
    ASSERT_TRUE(names.write(file.extensions()));

    std::string saved;
    ASSERT_EQ(file.build(saved), 1);
    DataFile reopened;
    ASSERT_EQ(reopened.load(saved), 1);
    CodeNames back;
    ASSERT_TRUE(back.read(reopened.extensions()));
    EXPECT_EQ(back, names);
    // Stops the test here, since the next line follows the pointer.
    ASSERT_NE(reopened.extensions().section(ExtensionRecord::addressBook), nullptr);
    EXPECT_EQ(*reopened.extensions().section(ExtensionRecord::addressBook), "kept as it is");

    // No names left: the section goes, the others stay.
    ASSERT_TRUE(CodeNames{}.write(reopened.extensions()));
    EXPECT_EQ(reopened.extensions().section(ExtensionRecord::codeNames), nullptr);
    EXPECT_NE(reopened.extensions().section(ExtensionRecord::addressBook), nullptr);
}

TEST(CodeNames, AFileWithoutNamesGetsNoRecord) {
    DataFile file;
    ASSERT_TRUE(CodeNames{}.write(file.extensions()));
    EXPECT_TRUE(file.extensions().empty());
}

}  // namespace
