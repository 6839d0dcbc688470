#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/Date.h"

class Entry;

// The money that came in and went out in each period of a sheet (day, week, month or year),
// with the period's total and the balance after it: the figures of the balance history chart.
// The periods are the runs of PeriodTotal::runs, the same the balance history window and the
// tool's balance list, so the chart's totals are theirs.
class PeriodFlows {
public:
    struct Flow {
        Date date;             // the period's first entry
        double income = 0.0;   // the sum of its positive amounts
        double expense = 0.0;  // the sum of its negative amounts (0 or less)
        double total = 0.0;    // the sum of all its amounts, as the balance history shows it
        double balance = 0.0;  // the sum of all amounts up to the end of the period
    };

    // `days`: 1 day, 7 week, 30 month, 365 year (PeriodTotal::samePeriod).
    static std::vector<Flow> compute(std::span<const Entry* const> entries, int16_t days);

    // The entries of two sheets as one list in date order (by the stored fields), each
    // sheet's own order kept among entries of one date, the first sheet's first.
    static std::vector<const Entry*> merged(std::span<const Entry* const> first,
                                            std::span<const Entry* const> second);

    // The period's label under its bar: "5.12" for a day or a week, "12.2003" for a month,
    // "2003" for a year.
    static std::string label(const Date& date, int16_t days);

    // The figures as printed text, one line per period: its first date, the income, the
    // expense, the total and the balance, with the given column titles.
    struct Headers {
        const char* date;
        const char* income;
        const char* expense;
        const char* total;
        const char* balance;
    };
    static const Headers english;
    static std::string text(std::span<const Flow> flows, const Headers& headers = english);
};
