#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "format/PeriodTotal.h"
#include "foundation/Date.h"

// The figures of a balance history: for each period its first date, its total and the change
// from the previous period's total in percent. The history window and the tool both show these.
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

    // The date as its short text ("5.3.2004", as Date::toShortText gives it) into `out`, which
    // holds at least shortDateSize bytes; the length, the text zero-terminated. A report of
    // thousands of periods writes its dates this way without a String for each.
    static constexpr std::size_t shortDateSize = 24;
    static std::size_t shortDateText(const Date& date, char* out);
};
