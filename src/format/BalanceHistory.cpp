#include "format/BalanceHistory.h"

#include <charconv>
#include <cmath>

double BalanceHistory::change(double previous, double total) {
    if (previous != 0.0) return (total - previous) / std::fabs(previous) * 100.0;
    return total > 0.0 ? 100.0 : -100.0;
}

std::vector<BalanceHistory::Row> BalanceHistory::rows(std::span<const PeriodTotal> totals) {
    std::vector<Row> result;
    result.reserve(totals.size());
    double previous = 0.0;
    for (const PeriodTotal& period : totals) {
        result.push_back(
            Row{period.getDate(), period.getTotal(), change(previous, period.getTotal())});
        previous = period.getTotal();
    }
    return result;
}

std::size_t BalanceHistory::shortDateText(const Date& date, char* out) {
    // Day, month and year in decimal as std::to_string writes them, joined by points: at
    // most 3 + 1 + 6 + 1 + 6 characters and the zero.
    char* end = out + shortDateSize - 1;
    char* at = std::to_chars(out, end, static_cast<int>(date.getDay())).ptr;
    *at++ = '.';
    at = std::to_chars(at, end, static_cast<int>(date.getMonth())).ptr;
    *at++ = '.';
    at = std::to_chars(at, end, static_cast<int>(date.getYear())).ptr;
    *at = '\0';
    return static_cast<std::size_t>(at - out);
}
