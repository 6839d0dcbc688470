#include "format/BalanceHistory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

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

const BalanceHistory::Style BalanceHistory::screen{'\xB3', '\xC4', '\xC1', 0, 6};
const BalanceHistory::Style BalanceHistory::plain{'|', '-', '+', 10, 5};

const BalanceHistory::Headers BalanceHistory::english{"Date", "Total", "Change [100%]"};

namespace {

// `title` centred in `width` columns (a longer one as it is).
void appendCentred(std::string& text, const char* title, std::size_t width) {
    const std::string_view t(title ? title : "");
    const std::size_t left = t.size() < width ? (width - t.size()) / 2 : 0;
    text.append(left, ' ');
    text += t;
    if (left + t.size() < width) text.append(width - left - t.size(), ' ');
}

}  // namespace

std::string BalanceHistory::reportText(std::span<const Row> rows, const Style& style,
                                       AmountText amountText, const Headers& headers) {
    // The figures take at least 9 characters; a wider one widens its column, header and rule
    // with it, so that every line keeps the header's columns. A number's text grows with its
    // size, so the widest is that of the largest or the smallest number (or of a figure that
    // is none, as an infinity).
    constexpr std::size_t kFigure = 9;
    char amount[amountTextSize];
    auto widest = [&](double Row::*figure) {
        std::size_t width = kFigure;
        auto measure = [&](double value) {
            amountText(value, amount, sizeof amount, static_cast<int16_t>(kFigure));
            width = std::max(width, std::strlen(amount));
        };
        bool any = false;
        double low = 0.0, high = 0.0;
        for (const Row& row : rows) {
            const double value = row.*figure;
            if (!std::isfinite(value)) {
                measure(value);
            } else if (!any) {
                low = high = value;
                any = true;
            } else {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
        if (any) {
            measure(low);
            measure(high);
        }
        return width;
    };
    const std::size_t totalWidth = widest(&Row::total);
    const std::size_t changeWidth = widest(&Row::change);
    const std::size_t totalColumn = 22 + totalWidth - kFigure;
    const std::size_t changeColumn = 21 + changeWidth - kFigure;

    std::string text;
    appendCentred(text, headers.date, 19);
    text += style.bar;
    appendCentred(text, headers.total, totalColumn);
    text += style.bar;
    text += "     ";
    text += headers.change ? headers.change : "";
    text += "\n";
    text.append(19, style.rule);
    text += style.join;
    text.append(totalColumn, style.rule);
    text += style.join;
    text.append(changeColumn, style.rule);
    text += "\n";
    text.reserve(text.size() + rows.size() * (64 + totalWidth + changeWidth - 2 * kFigure));
    for (const Row& row : rows) {
        char date[shortDateSize];
        const std::size_t length = shortDateText(row.date, date);
        text += "    ";
        text.append(date, length);
        if (length < style.dateWidth) text.append(style.dateWidth - length, ' ');
        text.append(style.dateGap, ' ');
        text += style.bar;
        text += "       ";
        // The totals and changes in full precision, as the sheets keep them: a 32-bit float
        // showed totals past about 131,072 a cent or more off (999999.99 as 1000000.00).
        amountText(row.total, amount, sizeof amount, static_cast<int16_t>(totalWidth));
        text += amount;
        text += "      ";
        text += style.bar;
        text += "     ";
        amountText(row.change, amount, sizeof amount, static_cast<int16_t>(changeWidth));
        text += amount;
        text += "\n";
    }
    return text;
}
