// What typed cells accept: amounts with thousands separators and a decimal comma, whole numbers
// in their range, dates written in full; and that a cell the user did not change keeps the
// value the entry holds, also one that new input could not give (31.2.2003).

#include <gtest/gtest.h>

#include <cmath>

#include "SheetTestSupport.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/DueDate.h"
#include "sheets/TypedInput.h"

namespace {

using P = TypedInput::Problem;
using K = NavigateSheet::Key;

// Each row is parsed on its own, so a new spelling needs only a new row. The sign flag is part of
// the row because the same text can go both ways: "-5" is refused without it and gives -5.0 with
// it, while "+5" passes even without it.
TEST(TypedInput, Amounts) {
    struct Case {
        const char* text;
        bool allowSign;
        P problem;
        double value;
    };
    // The rows fix how a point or comma is read. With both present the last one is the decimal
    // mark: "1.234,50" and "1,234.50" both give 1234.5. A single one followed by exactly three
    // digits groups thousands, so "1,500" is 1500, unless only a zero stands before it: "0.125"
    // stays 0.125. Groups must be complete, which refuses "12,34,567" and "1 2". The upper limit
    // lies between 9,999,999.99, which passes, and 9999999.996, which would round to 10,000,000.00
    // at two decimals.
    const Case cases[] = {
        {"", false, P::none, 0.0},
        {"   ", false, P::none, 0.0},
        {"12", false, P::none, 12.0},
        {" 12.5 ", false, P::none, 12.5},
        {"1,5", false, P::none, 1.5},
        {"0,25", false, P::none, 0.25},
        {",5", false, P::none, 0.5},
        {"5.", false, P::none, 5.0},
        {"1.234,50", false, P::none, 1234.5},
        {"1,234.50", false, P::none, 1234.5},
        {"10,000,000", false, P::amountTooLarge, 0.0},
        {"10,000,000.00", false, P::amountTooLarge, 0.0},
        {"9,999,999.99", false, P::none, 9999999.99},
        {"9999999.996", false, P::amountTooLarge, 0.0},
        {"1 234 567,89", false, P::none, 1234567.89},
        {"1'234.5", false, P::none, 1234.5},
        {"1,500", false, P::none, 1500.0},
        {"1.500", false, P::none, 1500.0},
        {"0.125", false, P::none, 0.125},
        {"12.345678901", false, P::none, 12.345678901},
        {"1.000.000", false, P::none, 1000000.0},
        {"00000012", false, P::none, 12.0},
        {"-5", false, P::amountInvalid, 0.0},
        {"-5", true, P::none, -5.0},
        {"-1.000,5", true, P::none, -1000.5},
        {"+5", false, P::none, 5.0},
        {"-", true, P::amountInvalid, 0.0},
        {"12abc", false, P::amountInvalid, 0.0},
        {"abc", false, P::amountInvalid, 0.0},
        {"nan", true, P::amountInvalid, 0.0},
        {"inf", true, P::amountInvalid, 0.0},
        {"-inf", true, P::amountInvalid, 0.0},
        {"1e5", false, P::amountInvalid, 0.0},
        {"0x10", false, P::amountInvalid, 0.0},
        {"1,2,3", false, P::amountInvalid, 0.0},
        {"12,34,567", false, P::amountInvalid, 0.0},
        {"1.2.3,4", false, P::amountInvalid, 0.0},
        {"1,2.3", false, P::amountInvalid, 0.0},
        {"1.5,5.5", false, P::amountInvalid, 0.0},
        {"1 2", false, P::amountInvalid, 0.0},
        {"1.", false, P::none, 1.0},
        {".", false, P::amountInvalid, 0.0},
        {"1..5", false, P::amountInvalid, 0.0},
    };
    for (const Case& c : cases) {
        // No row expects -99, so an accepted text that leaves the result unwritten fails, the
        // empty one included, which must give 0. The start value is finite, so a refusal may leave
        // it untouched.
        double value = -99.0;
        EXPECT_EQ(TypedInput::amount(c.text, c.allowSign, value), c.problem) << c.text;
        if (c.problem == P::none) {
            // Compared exactly, not within a tolerance: the parsed amount must be the same double
            // as the literal in the row.
            EXPECT_EQ(value, c.value) << c.text;
        }
        // Checked for refused rows too, so "nan" or "inf" may not reach the caller's variable even
        // when the problem is reported.
        EXPECT_TRUE(std::isfinite(value)) << c.text;
    }
}

TEST(TypedInput, WholeNumbers) {
    struct Case {
        const char* text;
        // The limit is inclusive: with 255, the text "255" passes and "256" is refused.
        long largest;
        P problem;
        long value;
    };
    // The row of twenty nines is larger than a 64-bit long can hold, so it must be refused and not
    // wrap round to a number that happens to be in range.
    const Case cases[] = {
        {"", 255, P::none, 0},
        {"7", 255, P::none, 7},
        {"007", 255, P::none, 7},
        {"255", 255, P::none, 255},
        {"256", 255, P::numberInvalid, 0},
        {"300", 255, P::numberInvalid, 0},
        {"-1", 255, P::numberInvalid, 0},
        {"1.5", 255, P::numberInvalid, 0},
        {"x", 255, P::numberInvalid, 0},
        {"32767", 32767, P::none, 32767},
        {"70000", 32767, P::numberInvalid, 0},
        {"99999999999999999999", 32767, P::numberInvalid, 0},
        {" 12 ", 32767, P::none, 12},
    };
    for (const Case& c : cases) {
        // Starts at a value no accepted row expects, so the empty text has to write its 0.
        long value = -1;
        EXPECT_EQ(TypedInput::wholeNumber(c.text, c.largest, value), c.problem) << c.text;
        if (c.problem == P::none) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// Besides the spellings, the rows fix which problem wins when a date could be refused for more
// than one reason.
TEST(TypedInput, Dates) {
    struct Case {
        const char* text;
        P problem;
        // Compared only for accepted rows; refused ones carry zeros.
        int day, month, year;
    };
    // The years run from 1970 to 9999, and a year out of range outranks a day past the month's
    // end: 29.2.2003 gives dayPastMonthEnd, but 29.2.1900 gives dateInvalid, although 1900 was no
    // leap year either. A day that no month has, as in 32.13.2020, is dateInvalid too. A two-digit
    // or absent year after day and month gives yearShort, while a lone "5" is dateInvalid.
    const Case cases[] = {
        {"5.12.2003", P::none, 5, 12, 2003},
        {"05.12.2003", P::none, 5, 12, 2003},
        {" 5/12/2003 ", P::none, 5, 12, 2003},
        {"5-12-2003", P::none, 5, 12, 2003},
        {"2003-12-05", P::none, 5, 12, 2003},
        {"29.2.2004", P::none, 29, 2, 2004},
        {"29.2.2000", P::none, 29, 2, 2000},
        {"31.12.9999", P::none, 31, 12, 9999},
        {"1.1.1970", P::none, 1, 1, 1970},
        {"", P::dateMissing, 0, 0, 0},
        {"  ", P::dateMissing, 0, 0, 0},
        {"32.13.2020", P::dateInvalid, 0, 0, 0},
        {"0.1.2020", P::dateInvalid, 0, 0, 0},
        {"1.0.2020", P::dateInvalid, 0, 0, 0},
        {"31.2.2003", P::dayPastMonthEnd, 0, 0, 0},
        {"29.2.2003", P::dayPastMonthEnd, 0, 0, 0},
        {"29.2.1900", P::dateInvalid, 0, 0, 0},
        {"31.4.2003", P::dayPastMonthEnd, 0, 0, 0},
        {"31.1.26", P::yearShort, 0, 0, 0},
        {"5.12.03", P::yearShort, 0, 0, 0},
        {"5.12", P::yearShort, 0, 0, 0},
        {"5.12.", P::yearShort, 0, 0, 0},
        {"1.1.1969", P::dateInvalid, 0, 0, 0},
        {"1.1.10000", P::dateInvalid, 0, 0, 0},
        {"1.1.2003.4", P::dateInvalid, 0, 0, 0},
        {"abc", P::dateInvalid, 0, 0, 0},
        {"5.12.2003x", P::dateInvalid, 0, 0, 0},
        {"123.1.2003", P::dateInvalid, 0, 0, 0},
        {"5", P::dateInvalid, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Date value;
        EXPECT_EQ(TypedInput::date(c.text, value), c.problem) << c.text;
        if (c.problem == P::none) {
            EXPECT_EQ(value, makeDate(c.day, c.month, c.year)) << c.text;
        }
    }
}

TEST(TypedInput, EveryProblemHasBothNoticeLines) {
    // The list is written out by hand, so a problem added to the enum is tested here only once it
    // is added to this list.
    for (P p : {P::amountInvalid, P::amountTooLarge, P::numberInvalid, P::dateInvalid,
                P::dateMissing, P::dayPastMonthEnd, P::yearShort}) {
        // Column 2 and header slot 80 are sample values; the refusal has to hand both back
        // unchanged.
        const InputRefusal r = TypedInput::refusal(p, 2, 80);
        EXPECT_TRUE(r.refused());
        EXPECT_GE(r.problemSlot, 0);
        EXPECT_GE(r.acceptedSlot, 0);
        EXPECT_EQ(r.column, 2);
        EXPECT_EQ(r.headerSlot, 80);
    }
    EXPECT_FALSE(TypedInput::refusal(P::none, 2, 80).refused());
    // The line on what is accepted depends on the limit, so the two ranges of whole numbers may
    // not share one text.
    EXPECT_NE(TypedInput::acceptedSlot(P::numberInvalid, 255),
              TypedInput::acceptedSlot(P::numberInvalid, 32767));
    EXPECT_TRUE(TypedInput::sheetFull().refused());
}

// Cells still showing what the entry showed keep the entry's values as stored: a date past its
// month's end read from a file, more cents than a cell shows, an amount too large for new
// input. The cell the user changed is checked as new input.
TEST(TypedInput, UnchangedCellsKeepTheStoredValues) {
    Date odd;
    odd.setDate("31.2.2003");  // kept as the file has it
    {
        Cashbook sheet;
        std::vector<std::unique_ptr<Entry>> list;
        // The fraction .125 is exact in binary, so the comparison below shows any rounding to
        // cents, and the size is beyond what the amount test accepts as new input.
        list.push_back(cashEntry(odd, -12345678.125, "old", 7));
        ASSERT_EQ(load(sheet, list), 0);
        press(sheet, K::keyUp);
        // The cell shows the date as stored, not moved on to a day in March.
        EXPECT_EQ(cell(sheet, 0, 0), "31.2.2003");
        press(sheet, K::keyTab, 4);  // to the text, past the balance
        // Editing in place keeps the cell's text, so the typed "er" turns "old" into "older".
        press(sheet, SpreadSheet::editInPlaceKey);
        typeText(sheet, "er");
        press(sheet, K::keyDown);
        // Leaving the row must replace the entry, not book a second one beside it.
        ASSERT_EQ(sheet.entryCount(), 1);
        const auto* e = dynamic_cast<const CashEntry*>(sheet.entryAt(0));
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->getDescription().data(), "older");
        EXPECT_EQ(e->getDate(), odd);
        EXPECT_EQ(e->getAmount(), -12345678.125);
        EXPECT_EQ(e->getCode(), 7);
        // A day past the month's end typed anew is refused.
        press(sheet, K::keyUp);
        // Nine backspaces (character 8) clear the nine characters of "31.2.2003".
        press(sheet, 8, 9);
        typeText(sheet, "30.2.2003");
        press(sheet, K::keyDown);
        EXPECT_EQ(sheet.lastRefusal().column, 0);
        EXPECT_EQ(sheet.lastRefusal().problemSlot, TypedInput::problemSlot(P::dayPastMonthEnd));
        // A refused row holds the cursor and stays in editing, so the user can correct the text.
        EXPECT_EQ(sheet.getGrid()->getCurrentRow(), 0);
        EXPECT_EQ(sheet.isEditing(), 1);
    }
    {
        DueDate sheet;
        std::vector<std::unique_ptr<Entry>> list;
        // Both date columns get the odd date, since each must be kept on its own.
        list.push_back(dueEntry(odd, odd, 0.125, "due"));
        ASSERT_EQ(load(sheet, list), 0);
        press(sheet, K::keyUp);
        press(sheet, K::keyTab, 4);
        press(sheet, SpreadSheet::editInPlaceKey);
        typeText(sheet, "!");
        press(sheet, K::keyDown);
        // Date and amount would look unchanged after a refusal as well, so it is settled first
        // that the row was accepted.
        ASSERT_EQ(sheet.lastRefusal().refused(), false);
        const auto* e = dynamic_cast<const DueDateEntry*>(sheet.entryAt(0));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getDueDate(), odd);
        EXPECT_EQ(e->getDate(), odd);
        EXPECT_EQ(e->getAmount(), 0.125);
        EXPECT_STREQ(e->getDescription().data(), "due!");
    }
    {
        BankAccount sheet;
        std::vector<std::unique_ptr<Entry>> list;
        list.push_back(bankEntry(odd, 0.125, "bank", 3));
        ASSERT_EQ(load(sheet, list), 0);
        // One text for each cell of the row; 2 is the description and 4 the amount.
        String texts[6];
        sheet.getEntryAt(0, texts);
        texts[2] = String("changed");
        // Here the row goes in as texts without any key press. The five texts handed back as they
        // were read must keep the stored values, though "31.2.2003" typed as new would be refused.
        sheet.setEntryAt(0, texts);
        EXPECT_FALSE(sheet.lastRefusal().refused());
        EXPECT_EQ(sheet.entryAt(0)->getDate(), odd);
        EXPECT_EQ(sheet.entryAt(0)->getAmount(), 0.125);
        EXPECT_STREQ(sheet.entryAt(0)->getDescription().data(), "changed");
        // A changed amount is new input, and refused when it is no amount.
        sheet.getEntryAt(0, texts);
        texts[4] = String("12abc");
        sheet.setEntryAt(0, texts);
        EXPECT_EQ(sheet.lastRefusal().column, 4);
        // The refusal leaves the entry as it was, with the amount still 0.125.
        EXPECT_EQ(sheet.entryAt(0)->getAmount(), 0.125);
        EXPECT_EQ(sheet.isModified(), 1);
    }
}

}  // namespace
