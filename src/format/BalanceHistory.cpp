#include "format/BalanceHistory.h"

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
