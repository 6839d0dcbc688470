/*
 * Fixes the stored bytes of the three entry kinds, and what their date keys, kind names and copies
 * give. Records made by recordOf are compared as hex, read back through a string stream, or cut
 * and altered to make read return 0. The saveSize of an entry must agree with the bytes really
 * written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "FormatTestSupport.h"

namespace {

TEST(EntryRecord, CashEntryIsTheTwentyTwoByteRecord) {
    // The 22 bytes are 7 for the date, 8 for the amount, 2 for the text's count, 4 for the text
    // and 1 for the code. Numbers stand low byte first: D3 07 is 0x07D3, the year 2003. The count
    // 4 covers abc and its closing zero.
    CashEntry e = cashEntry("5.12.2003", -12.5, "abc", 3);
    EXPECT_EQ(toHex(recordOf(e)),
              "05 00 05 0C 00 D3 07 00 00 00 00 00 00 29 C0 04 00 61 62 63 00 03");
    EXPECT_EQ(e.saveSize(), 22);
}

TEST(EntryRecord, SmallestBankEntryIsTwentyBytes) {
    // An empty text still takes three bytes, its count of 1 and the closing zero, so the sum is 7
    // + 8 + 3 + 2 = 20.
    BankEntry e = bankEntry("5.12.2003", 0.0, "", -2);
    EXPECT_EQ(toHex(recordOf(e)), "05 00 05 0C 00 D3 07 00 00 00 00 00 00 00 00 01 00 00 FE FF");
    EXPECT_EQ(e.saveSize(), 20);
}

TEST(EntryRecord, DueDateEntryEndsWithTheDueDate) {
    DueDateEntry e = dueEntry("10.12.2003", "5.12.2003", 1.0, "");
    const std::string bytes = recordOf(e);
    // This has to hold before the substr calls, since substr(18) throws on a string shorter than
    // that.
    ASSERT_EQ(bytes.size(), 25u);
    EXPECT_EQ(e.saveSize(), 25);
    // 10 December 2003 is a Wednesday.
    EXPECT_EQ(toHex(bytes.substr(18)), "03 00 0A 0C 00 D3 07");
    EXPECT_EQ(toHex(bytes.substr(7, 8)), "00 00 00 00 00 00 F0 3F");
}

// Every kind reads back exactly what it wrote, national letters (bytes above 0x7F) included.
TEST(EntryRecord, EachKindReadsBackWhatItWrote) {
    const char national[] = "\x87\x9F\xA4 \x82 Nov\xA0k";
    // 32767 and 255 are the largest values of a signed 16-bit number and of a byte, and 1e15 +
    // 0.25 would lose its fraction in a float.
    std::unique_ptr<Entry> written[] = {bankEntry("31.12.2029", -450.75, national, 32767).clone(),
                                        cashEntry("1.1.1970", 1e15 + 0.25, national, 255).clone(),
                                        dueEntry("29.2.2004", "28.2.2004", -0.1, national).clone()};
    std::unique_ptr<Entry> fresh[] = {std::make_unique<BankEntry>(), std::make_unique<CashEntry>(),
                                      std::make_unique<DueDateEntry>()};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string bytes = recordOf(*written[i]);
        EXPECT_EQ(static_cast<int32_t>(bytes.size()), written[i]->saveSize());
        std::istringstream in(bytes, std::ios::in | std::ios::binary);
        ASSERT_EQ(fresh[i]->read(in), 1);
        EXPECT_EQ(recordOf(*fresh[i]), bytes);
        EXPECT_EQ(fresh[i]->getAmount(), written[i]->getAmount());
        EXPECT_STREQ(fresh[i]->getDescription().data(), national);
        EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
    }
}

// A record cut anywhere cannot be read as a whole entry.
TEST(EntryRecord, EveryCutRecordFails) {
    const std::string bytes = recordOf(dueEntry("1.5.2003", "2.5.2003", 7, "text"));
    // The record has 7 + 8 + 2 + 5 + 7 = 29 bytes, so the last cut, at 28, lacks only the final
    // byte of the due date.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        ErrorCapture quiet;
        DueDateEntry e;
        std::istringstream in(bytes.substr(0, cut), std::ios::in | std::ios::binary);
        EXPECT_EQ(e.read(in), 0);
    }
}

// The count includes the closing zero, so even an empty text has count 1. No byte is missing here,
// so the count alone makes the read fail. It starts at offset 15, behind 7 bytes of date and 8 of
// amount.
TEST(EntryRecord, DescriptionCountZeroIsAReadFailure) {
    std::string bytes = recordOf(cashEntry("5.12.2003", 1, "", 1));
    bytes[15] = 0;  // count 01 00 becomes 00 00
    ErrorCapture quiet;
    CashEntry e;
    std::istringstream in(bytes, std::ios::in | std::ios::binary);
    EXPECT_EQ(e.read(in), 0);
    EXPECT_TRUE(in.fail());
}

// Keys are year, month and day with leading zeros, so comparing them as text orders them by date.
// For a due entry, column 0 is the due date and column 1 the booking date.
TEST(EntryKeys, ColumnsGiveTheirDateKeys) {
    const DueDateEntry due = dueEntry("10.5.2003", "1.2.1999", 0, "");
    const CashEntry cash = cashEntry("5.12.2003", 0, "");
    const BankEntry bank = bankEntry("5.12.2003", 0, "", 0);
    EXPECT_STREQ(due.getFunction(0).data(), "20030510");
    EXPECT_STREQ(due.getFunction(1).data(), "19990201");
    EXPECT_STREQ(cash.getFunction(0).data(), "20031205");
    EXPECT_STREQ(bank.getFunction(0).data(), "20031205");
}

TEST(EntryKeys, InvalidColumnReportsAndGivesEmptyKey) {
    struct Case {
        const Entry* entry;
        int16_t column;
        const char* message;
    };
    const CashEntry cash;
    const BankEntry bank;
    const DueDateEntry due;
    const Case cases[] = {
        {&cash, 2, "CashEntry::getFunction(): Error! invalid column provided.\n"},
        {&cash, 1, "CashEntry::getFunction(): Error! invalid column provided.\n"},
        {&bank, 1, "Entry::getFunction(): Error! invalid column provided.\n"},
        {&due, 2, "DueDateEntry::getFunction(): Error! invalid column provided.\n"},
        {&due, -1, "DueDateEntry::getFunction(): Error! invalid column provided.\n"},
    };
    for (const Case& c : cases) {
        ErrorCapture errors;
        EXPECT_STREQ(c.entry->getFunction(c.column).data(), "");
        EXPECT_EQ(errors.text(), c.message);
    }
}

// The answer does not follow inheritance: cash and due entries say no to "Entry" and yes only to
// their own name. A bank entry is the one that answers to "Entry", and it says no to "BankEntry".
TEST(EntryKinds, IsAAnswersByClassNameText) {
    const BankEntry bank;
    const CashEntry cash;
    const DueDateEntry due;
    const Entry* kinds[] = {&bank, &cash, &due};
    const char* names[] = {"Entry", "CashEntry", "DueDateEntry", "BankEntry", ""};
    // Rows: bank, cash, due; columns: the names above.
    const int16_t expected[3][5] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}};
    for (int k = 0; k < 3; ++k) {
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(kinds[k]->isA(String(names[n])), expected[k][n]) << k << " " << names[n];
        }
    }
}

TEST(EntryKinds, CloneIsAnIndependentCopyOfTheSameKind) {
    DueDateEntry original = dueEntry("10.5.2003", "1.5.2003", -3.5, "rent");
    std::unique_ptr<Entry> copy = original.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->isA(String("DueDateEntry")), 1);
    // The original changes only after the cloning; a copy that shared its text or due date would
    // show the new description or a different key for column 0.
    original.setDescription("changed");
    original.setDueDate(makeDate("1.1.2000"));
    EXPECT_STREQ(copy->getDescription().data(), "rent");
    EXPECT_STREQ(copy->getFunction(0).data(), "20030510");
    EXPECT_EQ(copy->getAmount(), -3.5);
}

}  // namespace
