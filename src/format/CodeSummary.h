#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Date.h"

class CashEntry;
class CodeNames;

// Where the money goes: the total of each code of the cashbook, the credit card or both, per
// month or per year over a range of dates, with the count of entries, the income and expense
// parts and the code's share of all spending. One computation for the summary window, the
// tool's summary and the per-code chart, and one layout of its text, CSV and JSON, so that
// they show the same figures line for line.
class CodeSummary {
public:
    enum class Period { Month, Year };
    // The sheets summed: the cashbook, the credit card or both together.
    enum class Sheets { Cash, Card, Both };
    // "cash", "card", "both"; nothing for another name.
    static std::optional<Sheets> sheetsNamed(std::string_view name);
    static const char* nameOf(Sheets sheets);

    struct Line {
        int code = 0;
        int count = 0;
        double income = 0.0;   // the sum of the positive amounts
        double expense = 0.0;  // the sum of the negative amounts (0 or less)
        double total = 0.0;    // income + expense
        // The code's expense in percent of all expense of its period (0 without any).
        double share = 0.0;
    };
    struct Block {
        int year = 0;
        int month = 0;            // 1-12; 0 for a block of a whole year
        std::vector<Line> lines;  // by code
        Line sum;                 // all codes of the period (code -1, share 100 with expense)
    };
    struct Result {
        Period period = Period::Month;
        std::vector<Block> blocks;  // by period, earliest first
        Line sum;                   // all periods (code -1)
    };

    // The entries of the given sheets whose dates lie within [from, to] (each end inclusive and
    // optional), grouped by calendar period and code. Dates compare by their stored fields.
    static Result compute(std::span<const std::vector<const CashEntry*>> sheets, Period period,
                          const std::optional<Date>& from = std::nullopt,
                          const std::optional<Date>& to = std::nullopt);

    // "2003-12" for a month, "2003" for a year.
    static std::string periodText(const Block& block);
    // Two decimals, rounded to the cent, never "-0.00".
    static std::string money(double value);
    // One decimal.
    static std::string percent(double value);

    // Column titles of the text, UTF-8.
    struct Headers {
        const char* period;
        const char* code;
        const char* name;
        const char* count;
        const char* total;
        const char* share;
        const char* sumLine;  // the name column of a total line
    };
    static const Headers english;

    // The report as UTF-8 text: a header, a rule, per period one line per code and a total
    // line, and a last total line over all periods. Names come from `names` (UTF-8).
    static std::string text(const Result& result, const CodeNames& names,
                            const Headers& headers = english);
    static std::string csv(const Result& result, const CodeNames& names);
    static std::string json(const Result& result, const CodeNames& names, const char* sheetName);
};
