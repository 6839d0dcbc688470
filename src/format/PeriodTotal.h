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

    // A number that two dates share exactly when all their fields (weekday, day, month and
    // year) are the same.
    static uint64_t fieldsOf(const Date& date) {
        return uint64_t{static_cast<uint16_t>(date.getWeekday())} | uint64_t{date.getDay()} << 16 |
               uint64_t{static_cast<uint16_t>(date.getMonth())} << 24 |
               uint64_t{static_cast<uint16_t>(date.getYear())} << 40;
    }

    // The same runs over `count` entries known through accessors: dateAt(i) the date of entry
    // i, amountAt(i) its amount and fieldsAt(i) fieldsOf its date. Entries of one date come one
    // after the other; an entry whose date has the same fields as the one before gets the
    // same answer without looking at its date (the answer depends on nothing but the fields
    // of both dates), so a caller that keeps the amounts and fields side by side reads the
    // entries' dates only where the date changes.
    template <class DateAt, class AmountAt, class FieldsAt>
    static std::vector<PeriodTotal> runs(size_t count, const DateAt& dateAt,
                                         const AmountAt& amountAt, const FieldsAt& fieldsAt,
                                         int16_t days) {
        std::vector<PeriodTotal> totals;
        if (count == 0) return totals;
        const Date* firstDate = &dateAt(size_t{0});
        double total = amountAt(size_t{0});
        uint64_t previousFields = fieldsAt(size_t{0});
        bool previousSame = samePeriod(*firstDate, *firstDate, days);
        for (size_t i = 1; i < count; ++i) {
            const uint64_t fields = fieldsAt(i);
            bool same = previousSame;
            if (fields != previousFields) same = samePeriod(*firstDate, dateAt(i), days);
            if (same) {
                total += amountAt(i);
                previousSame = true;
            } else {
                totals.emplace_back(*firstDate, total);
                firstDate = &dateAt(i);
                total = amountAt(i);
                previousSame = samePeriod(*firstDate, *firstDate, days);
            }
            previousFields = fields;
        }
        totals.emplace_back(*firstDate, total);
        return totals;
    }

private:
    Date date;
    double total = 0.0;
};
