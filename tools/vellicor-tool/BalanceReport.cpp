#include "BalanceReport.h"

#include "format/BalanceHistory.h"
#include "format/PeriodTotal.h"
#include "services/SystemServices.h"

static_assert(BalanceHistory::amountTextSize >= kAmountTextSize);

std::string BalanceReport::text(const DataFile& file, DataFile::Kind kind, int days) {
    const std::vector<const Entry*> entries = file.entryPointers(kind);
    const std::vector<PeriodTotal> totals =
        PeriodTotal::periodTotals(entries, static_cast<int16_t>(days));
    // The figures and layout of the balance history window, in plain characters, with the
    // dates padded so that the columns stay in line.
    return BalanceHistory::reportText(BalanceHistory::rows(totals), BalanceHistory::plain,
                                      floatToText);
}
