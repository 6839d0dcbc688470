#include "BalanceReport.h"

#include "format/BalanceHistory.h"
#include "format/PeriodTotal.h"
#include "services/SystemServices.h"

std::string BalanceReport::text(const DataFile& file, DataFile::Kind kind, int days) {
    const std::vector<const Entry*> entries = file.entryPointers(kind);
    const std::vector<PeriodTotal> totals =
        PeriodTotal::periodTotals(entries, static_cast<int16_t>(days));
    std::string out = "       Date        |        Balance       |     Change [100%]\n";
    out += std::string(19, '-') + "+" + std::string(22, '-') + "+" + std::string(21, '-') + "\n";
    out.reserve(out.size() + totals.size() * 64);
    for (const BalanceHistory::Row& row : BalanceHistory::rows(totals)) {
        // Dates shorter than 5.12.2003 are padded so that the columns stay in line.
        char date[BalanceHistory::shortDateSize];
        size_t length = BalanceHistory::shortDateText(row.date, date);
        out += "    ";
        out.append(date, length);
        if (length < 10) out.append(10 - length, ' ');
        out += "     |       ";
        // The figures the balance history window shows, made the way it makes them: each total
        // and change in full precision through floatToText, so that the two never differ.
        char amount[kAmountTextSize];
        floatToText(row.total, amount, 9);
        out += amount;
        out += "      |     ";
        floatToText(row.change, amount, 9);
        out += amount;
        out += "\n";
    }
    return out;
}
