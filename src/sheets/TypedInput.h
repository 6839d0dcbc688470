#pragma once

#include <cstdint>

#include "foundation/Date.h"
#include "foundation/String.h"

// Why a typed row was not booked: the cell at fault and the two lines of the notice that tells
// the user, as language slots: what was wrong (shown after the column's header) and what the
// cell accepts.
struct InputRefusal {
    int16_t column = -1;        // the cell at fault; -1 for the row as a whole
    int16_t headerSlot = -1;    // the column's header text; -1 when none is named
    int16_t problemSlot = -1;   // what was wrong
    int16_t acceptedSlot = -1;  // what is accepted

    bool refused() const { return problemSlot >= 0; }
};

// What the cells of a typed row accept. Every text is checked as a whole: a text that is not a
// valid value of its column is refused rather than turned into some other value.
//
// Amounts: digits, with decimals after a decimal point or comma, and a thousands
// separator where the user likes one (a blank, an apostrophe, or the comma or point that is not
// the decimal mark), for example 1234.50, 1 234,50, 1'234.50, 1,234.50 or 1.234,50. A single
// comma or point followed by exactly three digits groups thousands (1,500 is 1500). Amounts
// above 9,999,999.99 do not fit the cells. Whole numbers (codes, the bank's numbers): digits
// only. Dates: day.month.year (also with / or -) or year-month-day, the year in full, 1970 to
// 9999, and a day the month has.
class TypedInput {
public:
    enum class Problem : int16_t {
        none,
        amountInvalid,
        amountTooLarge,
        numberInvalid,
        dateInvalid,
        dateMissing,
        dayPastMonthEnd,
        yearShort,
        bothAmounts,  // an income and an expense in one row
    };

    // An empty text is 0. `allowSign`: a leading minus is part of the amount (the due dates'
    // signed amounts); elsewhere the column says whether money comes in or goes out.
    static Problem amount(const char* text, bool allowSign, double& value);
    // An empty text is 0.
    static Problem wholeNumber(const char* text, long largest, long& value);
    static Problem date(const char* text, Date& value);

    // The language slots of the notice lines for a problem (`numberLargest` tells which range
    // a whole number has).
    static int16_t problemSlot(Problem problem);
    static int16_t acceptedSlot(Problem problem, long numberLargest = 255);
    // A refusal of cell `column` under header `headerSlot`.
    static InputRefusal refusal(Problem problem, int16_t column, int16_t headerSlot,
                                long numberLargest = 255);
    // A new row that the full sheet has no room for.
    static InputRefusal sheetFull();
};
