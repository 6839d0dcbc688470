#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format/PeriodTotal.h"
#include "foundation/Date.h"

// The figures of a balance history: for each period its first date, its total and the change
// from the previous period's total in percent, computed once from the period totals and laid
// out as the report text that the history window, the tool's balance and any printed report
// show.
class BalanceHistory {
public:
    struct Row {
        Date date;
        double total = 0.0;
        double change = 0.0;  // percent
    };

    // The change from `previous` to `total` in percent, relative to the size of `previous`.
    // From a previous total of 0 (also for the first period) it is 100 for a positive total
    // and -100 otherwise.
    static double change(double previous, double total);

    // One row per period total, in the given order.
    static std::vector<Row> rows(std::span<const PeriodTotal> totals);

    // The characters and spacing of a report: the window draws the code page's lines and leaves
    // the dates as they are; a plain text (the tool's) uses ASCII and pads the dates so that
    // the columns stay in line.
    struct Style {
        char bar;               // between the columns
        char rule;              // the line under the header
        char join;              // where the rule meets a bar
        std::size_t dateWidth;  // dates shorter than this are padded to it
        std::size_t dateGap;    // blanks between the (padded) date and the bar
    };
    static const Style screen;  // code page 437: 0xB3, 0xC4, 0xC1
    static const Style plain;   // '|', '-', '+'

    // Writes an amount right-aligned in `width` into `buffer` (`size` bytes, zero-terminated):
    // the program's floatToText, which lives in the services above this library.
    using AmountText = void (*)(double value, char* buffer, std::size_t size, int16_t width);
    // Room for the text of any amount (the services' kAmountTextSize).
    static constexpr std::size_t amountTextSize = 400;

    // The column titles, each centred over its column (the program's come from its language).
    struct Headers {
        const char* date;
        const char* total;
        const char* change;
    };
    static const Headers english;  // "Date", "Total", "Change [100%]"

    // The report: the header, the rule and one line per row (the date, then the total and the
    // change in full precision, each through `amountText` in width 9, or in the width of the
    // column's widest figure, which then widens the column's header and rule too).
    static std::string reportText(std::span<const Row> rows, const Style& style,
                                  AmountText amountText, const Headers& headers = english);

    // The date as its short text ("5.3.2004", as Date::toShortText gives it) into `out`, which
    // holds at least shortDateSize bytes; the length, the text zero-terminated. A report of
    // thousands of periods writes its dates this way without a String for each.
    static constexpr std::size_t shortDateSize = 24;
    static std::size_t shortDateText(const Date& date, char* out);
};
