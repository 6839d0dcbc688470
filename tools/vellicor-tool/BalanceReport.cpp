#include "BalanceReport.h"

#include <charconv>
#include <cmath>

#include "FieldText.h"
#include "format/BalanceHistory.h"
#include "format/PeriodTotal.h"

namespace {

// FieldText::money right-aligned in `width`, appended to `out`. For every amount of a sane
// size the digits come from std::to_chars, which gives printf's "%.2f" digits much faster;
// a report by day has thousands of lines. Larger values take FieldText::money itself.
void appendMoney(std::string& out, double value, size_t width) {
    double rounded = std::round(value * 100.0) / 100.0;
    if (rounded == 0.0) rounded = 0.0;  // drops the sign of a negative zero
    char digits[64];
    size_t n = 0;
    if (std::fabs(rounded) < 1e40) {
        n = static_cast<size_t>(
            std::to_chars(digits, digits + sizeof digits, rounded, std::chars_format::fixed, 2)
                .ptr -
            digits);
        if (n == 5 && std::string_view(digits, 5) == "-0.00") n = 4, digits[1] = '0';
        if (n < width) out.append(width - n, ' ');
        out.append(digits, n);
        return;
    }
    out += FieldText::rightAligned(FieldText::money(value), width);
}

}  // namespace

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
        appendMoney(out, row.total, 9);
        out += "      |     ";
        appendMoney(out, row.change, 9);
        out += "\n";
    }
    return out;
}
