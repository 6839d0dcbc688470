#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/Date.h"
#include "foundation/Validated.h"

class Entry;

// The total of one run of entries that fall into the same period (day, week, month or year),
// with the date of the run's first entry. Totals are kept in double precision.
class PeriodTotal : public Validated {
public:
    PeriodTotal() = default;
    PeriodTotal(const Date& first, double sum) : date(first), total(sum) {}

    const Date& getDate() const { return date; }
    double getTotal() const { return total; }

    // Period lengths in days the balance history knows: 1 day, 7 week, 29/30/31 month,
    // 365 year. Any other length makes every entry a period of its own.
    static bool samePeriod(const Date& first, const Date& other, int16_t days);

    // Groups consecutive entries whose dates fall into the period of the run's first entry
    // and returns one total per run, in entry order. No entries give no totals.
    static std::vector<PeriodTotal> periodTotals(std::span<const Entry* const> entries,
                                                 int16_t days);

private:
    Date date;
    double total = 0.0;
};
