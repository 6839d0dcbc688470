/*
 * Sums cash entries by period and code, then renders the result as aligned text, CSV or JSON.
 * compute filters entries by date, collects them in nested ordered maps and turns these into
 * blocks with their sums and shares. The three renderers only read that Result, and they share
 * periodText, money and percent, so a figure is rounded the same way in each format. Sums stay
 * unrounded doubles until they are printed. Names are looked up while rendering and play no part
 * in the grouping.
 */
#include "format/CodeSummary.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "format/CashEntry.h"
#include "format/CodeNames.h"
#include "format/JsonText.h"
#include "foundation/CodePage.h"

namespace {

// Room for any double in fixed notation with up to two decimals: a sign, the 309 digits of the
// largest, the point, the decimals and the terminating zero ("-inf" and "nan" are shorter).
constexpr std::size_t kFixedTextSize = std::numeric_limits<double>::max_exponent10 + 1 + 5;

// Packs a date into one number that sorts by year, month and day: 24 December 2003 becomes
// 20031224.
long dateKey(const Date& date) {
    return long{date.getYear()} * 10000 + long{date.getMonth()} * 100 + long{date.getDay()};
}

// A zero amount counts as an entry on the income side and changes no sum.
void add(CodeSummary::Line& line, double amount) {
    ++line.count;
    if (amount >= 0.0) {
        line.income += amount;
    } else {
        line.expense += amount;
    }
    line.total += amount;
}

// Leaves code and share alone: shares cannot be added up, so compute sets them separately.
void addLine(CodeSummary::Line& into, const CodeSummary::Line& line) {
    into.count += line.count;
    into.income += line.income;
    into.expense += line.expense;
    into.total += line.total;
}

// Both values are zero or negative, so the quotient is positive: -30 of -120 gives 25. The test
// also prevents a division by zero in a period without expense.
double shareOf(double expense, double allExpense) {
    return allExpense < 0.0 ? expense / allExpense * 100.0 : 0.0;
}

// Characters of a UTF-8 text (each byte that does not continue a character).
std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Pads by characters, not bytes, since an accented letter takes several bytes but one column. Text
// wider than the column is kept whole and pushes the rest of the row along.
void appendLeft(std::string& out, const std::string& text, std::size_t width) {
    out += text;
    const std::size_t n = characters(text);
    if (n < width) out.append(width - n, ' ');
}

void appendRight(std::string& out, const std::string& text, std::size_t width) {
    const std::size_t n = characters(text);
    if (n < width) out.append(width - n, ' ');
    out += text;
}

// A name cut to `width` characters, so that the columns after it stay in line.
std::string fitted(const std::string& name, std::size_t width) {
    if (characters(name) <= width) return name;
    std::string out;
    std::size_t n = 0;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t start = at;
        // Moves `at` past one character, so the copy below takes whole characters and never splits
        // one.
        CodePage::decodeUtf8(name, at);
        if (++n > width) break;
        out.append(name, start, at - start);
    }
    return out;
}

constexpr std::size_t kPeriodWidth = 7, kCodeWidth = 5, kNameWidth = 21, kCountWidth = 7,
                      kTotalWidth = 13, kShareWidth = 7;

// Only the name is cut to its column; a long figure widens its row rather than losing digits.
// Trailing blanks are then stripped, and the line feed of the row before stops that loop from
// reaching into it.
void appendRow(std::string& out, const std::string& period, const std::string& code,
               const std::string& name, const std::string& count, const std::string& total,
               const std::string& share) {
    appendLeft(out, period, kPeriodWidth);
    appendRight(out, code, kCodeWidth);
    out += ' ';
    appendLeft(out, fitted(name, kNameWidth), kNameWidth);
    appendRight(out, count, kCountWidth);
    appendRight(out, total, kTotalWidth);
    appendRight(out, share, kShareWidth);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
}

// Quotes a field only when a comma, quote or line break demands it, and doubles the quotes inside:
// 5" disk becomes "5"" disk".
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string jsonLine(const CodeSummary::Line& line) {
    return "\"count\": " + std::to_string(line.count) +
           ", \"income\": " + CodeSummary::money(line.income) +
           ", \"expense\": " + CodeSummary::money(line.expense) +
           ", \"total\": " + CodeSummary::money(line.total) +
           ", \"share\": " + CodeSummary::percent(line.share);
}

}  // namespace

std::optional<CodeSummary::Sheets> CodeSummary::sheetsNamed(std::string_view name) {
    if (name == "cash") return Sheets::Cash;
    if (name == "card") return Sheets::Card;
    if (name == "both") return Sheets::Both;
    return std::nullopt;
}

const char* CodeSummary::nameOf(Sheets sheets) {
    return sheets == Sheets::Cash ? "cash" : sheets == Sheets::Card ? "card" : "both";
}

const CodeSummary::Headers CodeSummary::english{"Date",  "Code",  "Name", "Entries",
                                                "Total", "Share", "Total"};

CodeSummary::Result CodeSummary::compute(std::span<const std::vector<const CashEntry*>> sheets,
                                         Period period, const std::optional<Date>& from,
                                         const std::optional<Date>& to) {
    const long low = from ? dateKey(*from) : 0;
    // Without an end date the limit is the largest 32-bit signed number, far above the key of a
    // four-digit year.
    const long high = to ? dateKey(*to) : 0x7FFFFFFFL;
    // Period key, then code: both maps keep their keys in order.
    std::map<long, std::map<int, Line>> grouped;
    // The sheets feed the same maps, so a code used in both the cashbook and the credit card ends
    // up as one line.
    for (const std::vector<const CashEntry*>& entries : sheets) {
        for (const CashEntry* entry : entries) {
            const Date& date = entry->getDate();
            const long key = dateKey(date);
            if (key < low || key > high) continue;
            // December 2003 gives 200312 and the whole year 200300. Both forms split the same way
            // below, where a remainder of 0 marks a year block.
            const long periodKey = period == Period::Month
                                       ? long{date.getYear()} * 100 + long{date.getMonth()}
                                       : long{date.getYear()} * 100;
            // The first entry of a period and code creates a zeroed line here. Periods without
            // entries therefore get no block.
            Line& line = grouped[periodKey][entry->getCode()];
            line.code = entry->getCode();
            add(line, entry->getAmount());
        }
    }
    Result result;
    result.period = period;
    // Code 0 is a valid code, so sums carry -1 instead.
    result.sum.code = -1;
    for (auto& [key, codes] : grouped) {
        Block block;
        block.year = static_cast<int>(key / 100);
        block.month = static_cast<int>(key % 100);
        block.sum.code = -1;
        // The block's expense must be complete before any share can be taken from it, hence two
        // passes over the codes.
        for (auto& [code, line] : codes) addLine(block.sum, line);
        for (auto& [code, line] : codes) {
            line.share = shareOf(line.expense, block.sum.expense);
            block.lines.push_back(line);
        }
        block.sum.share = block.sum.expense < 0.0 ? 100.0 : 0.0;
        // The grand total is built from the block sums, and its share is set after the loop.
        addLine(result.sum, block.sum);
        result.blocks.push_back(std::move(block));
    }
    result.sum.share = result.sum.expense < 0.0 ? 100.0 : 0.0;
    return result;
}

std::string CodeSummary::periodText(const Block& block) {
    char buffer[32];
    if (block.month == 0) {
        std::snprintf(buffer, sizeof buffer, "%04d", block.year);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d", block.year, block.month);
    }
    return buffer;
}

std::string CodeSummary::money(double value) {
    // From 1e15 on a double holds no cents to round (and the product could overflow).
    double rounded = std::fabs(value) < 1e15 ? std::round(value * 100.0) / 100.0 : value;
    // Replaces negative zero, which compares equal to 0.0 but would print with a minus sign:
    // -0.004 rounds to -0.0 and comes out as "0.00".
    if (rounded == 0.0) rounded = 0.0;
    char buffer[kFixedTextSize];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    return buffer;
}

std::string CodeSummary::percent(double value) {
    double rounded = std::fabs(value) < 1e15 ? std::round(value * 10.0) / 10.0 : value;
    if (rounded == 0.0) rounded = 0.0;
    char buffer[kFixedTextSize];
    std::snprintf(buffer, sizeof buffer, "%.1f", rounded);
    return buffer;
}

std::string CodeSummary::text(const Result& result, const CodeNames& names,
                              const Headers& headers) {
    std::string out;
    appendRow(out, headers.period, headers.code, headers.name, headers.count, headers.total,
              headers.share);
    // The rule spans the column widths plus the single blank between code and name, 61 characters
    // in total.
    out += std::string(
               kPeriodWidth + kCodeWidth + 1 + kNameWidth + kCountWidth + kTotalWidth + kShareWidth,
               '-') +
           "\n";
    for (const Block& block : result.blocks) {
        const std::string period = periodText(block);
        for (const Line& line : block.lines) {
            appendRow(out, period, std::to_string(line.code), names.name(line.code),
                      std::to_string(line.count), money(line.total), percent(line.share));
        }
        appendRow(out, period, "", headers.sumLine, std::to_string(block.sum.count),
                  money(block.sum.total), percent(block.sum.share));
    }
    // The last total covers the whole range, so its period column stays blank.
    appendRow(out, "", "", headers.sumLine, std::to_string(result.sum.count),
              money(result.sum.total), percent(result.sum.share));
    return out;
}

std::string CodeSummary::csv(const Result& result, const CodeNames& names) {
    std::string out = "period,code,name,count,income,expense,total,share\n";
    // Only the name can contain a comma or a quote here, so it alone goes through csvField. Total
    // rows leave the code empty, and the last one the period too.
    auto row = [&out](const std::string& period, const std::string& code, const std::string& name,
                      const Line& line) {
        out += period + "," + code + "," + csvField(name) + "," + std::to_string(line.count) + "," +
               money(line.income) + "," + money(line.expense) + "," + money(line.total) + "," +
               percent(line.share) + "\n";
    };
    for (const Block& block : result.blocks) {
        const std::string period = periodText(block);
        for (const Line& line : block.lines) {
            row(period, std::to_string(line.code), names.name(line.code), line);
        }
        row(period, "", "Total", block.sum);
    }
    row("", "", "Total", result.sum);
    return out;
}

std::string CodeSummary::json(const Result& result, const CodeNames& names, const char* sheetName) {
    std::string out = "{\"sheet\": " + jsonString(sheetName ? sheetName : "") + ", \"period\": \"" +
                      (result.period == Period::Month ? "month" : "year") + "\", \"periods\": [";
    for (std::size_t b = 0; b < result.blocks.size(); ++b) {
        const Block& block = result.blocks[b];
        // The separator is written before each item except the first, so no comma trails the last
        // one, which JSON forbids.
        out += b ? ",\n  " : "\n  ";
        out += "{\"period\": \"" + periodText(block) + "\", \"codes\": [";
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
            const Line& line = block.lines[i];
            out += i ? ",\n    " : "\n    ";
            out += "{\"code\": " + std::to_string(line.code);
            // A code without a name omits both name and kind, so a reader can tell it from a named
            // expense code.
            if (names.has(line.code)) {
                out += ", \"name\": " + jsonString(names.name(line.code)) + ", \"kind\": \"" +
                       (names.isIncome(line.code) ? "income" : "expense") + "\"";
            }
            out += ", " + jsonLine(line) + "}";
        }
        out += "],\n   " + jsonLine(block.sum) + "}";
    }
    out += "],\n " + jsonLine(result.sum) + "}\n";
    return out;
}
