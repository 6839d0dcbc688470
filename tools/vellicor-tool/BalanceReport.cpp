#include "BalanceReport.h"

#include "FieldText.h"
#include "format/BalanceHistory.h"
#include "format/PeriodTotal.h"

std::string BalanceReport::text(const DataFile& file, DataFile::Kind kind, int days) {
    const std::vector<const Entry*> entries = file.entryPointers(kind);
    const std::vector<PeriodTotal> totals =
        PeriodTotal::periodTotals(entries, static_cast<int16_t>(days));
    std::string out = "       Date        |        Balance       |     Change [100%]\n";
    out += std::string(19, '-') + "+" + std::string(22, '-') + "+" + std::string(21, '-') + "\n";
    for (const BalanceHistory::Row& row : BalanceHistory::rows(totals)) {
        // Dates shorter than 5.12.2003 are padded so that the columns stay in line.
        std::string date = row.date.toShortText().data();
        if (date.size() < 10) date.resize(10, ' ');
        out += "    " + date + "     |       " +
               FieldText::rightAligned(FieldText::money(row.total), 9) + "      |     " +
               FieldText::rightAligned(FieldText::money(row.change), 9) + "\n";
    }
    return out;
}
