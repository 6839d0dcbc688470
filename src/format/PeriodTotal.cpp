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
        default:
            return false;
    }
}

namespace {

bool sameFields(const Date& a, const Date& b) {
    return a.getDay() == b.getDay() && a.getMonth() == b.getMonth() && a.getYear() == b.getYear() &&
           a.getWeekday() == b.getWeekday();
}

}  // namespace

std::vector<PeriodTotal> PeriodTotal::periodTotals(std::span<const Entry* const> entries,
                                                   int16_t days) {
    std::vector<PeriodTotal> totals;
    if (entries.empty()) return totals;
    const Entry* first = entries[0];
    double total = first->getAmount();
    // Entries of one date come one after the other; an entry whose date has the same fields
    // as the one before gets the same answer, without the calendar work of the week number
    // (the answer depends on nothing but the fields of both dates).
    const Date* previous = &first->getDate();
    bool previousSame = samePeriod(*previous, *previous, days);
    for (size_t i = 1; i < entries.size(); ++i) {
        const Entry* entry = entries[i];
        const Date& date = entry->getDate();
        const bool same =
            sameFields(date, *previous) ? previousSame : samePeriod(first->getDate(), date, days);
        if (same) {
            total += entry->getAmount();
            previousSame = true;
        } else {
            totals.emplace_back(first->getDate(), total);
            first = entry;
            total = entry->getAmount();
            previousSame = samePeriod(date, date, days);
        }
        previous = &date;
    }
    totals.emplace_back(first->getDate(), total);
    return totals;
}
