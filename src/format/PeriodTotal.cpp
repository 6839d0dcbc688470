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

std::vector<PeriodTotal> PeriodTotal::periodTotals(std::span<const Entry* const> entries,
                                                   int16_t days) {
    std::vector<PeriodTotal> totals;
    if (entries.empty()) return totals;
    const Entry* first = entries[0];
    double total = first->getAmount();
    for (size_t i = 1; i < entries.size(); ++i) {
        const Entry* entry = entries[i];
        if (samePeriod(first->getDate(), entry->getDate(), days)) {
            total += entry->getAmount();
        } else {
            totals.emplace_back(first->getDate(), total);
            first = entry;
            total = entry->getAmount();
        }
    }
    totals.emplace_back(first->getDate(), total);
    return totals;
}
