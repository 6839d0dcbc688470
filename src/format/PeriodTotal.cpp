/*
 * Decides whether two dates share a period and hands the grouping loop accessors that read entries
 * through their pointers.
 */
#include "format/PeriodTotal.h"

#include "format/Entry.h"

bool PeriodTotal::samePeriod(const Date& first, const Date& other, int16_t days) {
    switch (days) {
        case 1:
            return first.sameDay(other) != 0;
        case 7:
            return first.sameWeek(other) != 0;
        case 29:
        case 30:
        case 31:
            return first.sameMonth(other) != 0;
        case 365:
            return first.sameYear(other) != 0;
        // False holds even for a date against itself, so runs also splits neighbouring entries
        // with identical fields.
        default:
            return false;
    }
}

std::vector<PeriodTotal> PeriodTotal::periodTotals(std::span<const Entry* const> entries,
                                                   int16_t days) {
    // Every pointer must be non-null. The date accessor returns a reference because runs keeps the
    // address of each run's first date.
    return runs(
        entries.size(), [&entries](size_t i) -> const Date& { return entries[i]->getDate(); },
        [&entries](size_t i) { return entries[i]->getAmount(); },
        [&entries](size_t i) { return fieldsOf(entries[i]->getDate()); }, days);
}
