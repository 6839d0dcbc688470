#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/Date.h"

// How one bank writes its statements, read from a small rules file (data/import-rules/README.md
// describes it): the CSV layout (separator, quote, character set, lines to skip, which columns
// hold what), the way dates and amounts are written, and rules that give a row a code (and a
// text of its own) when a column matches a pattern. Columns count from 1.
class ImportRules {
public:
    struct Rule {
        size_t line = 0;    // in the rules file
        size_t column = 0;  // 0: the row's text
        std::string pattern;
        int code = -1;  // -1: the rule sets no code
        bool setsText = false;
        std::string text;  // UTF-8
    };

    std::string name;
    char separator = ',';
    char quote = '"';      // 0: none
    std::string encoding;  // canonical; empty: guessed from the bytes
    size_t skip = 0;
    std::string dateFormat;  // empty: 2003-12-05 or 5.12.2003
    char decimal = '.';
    std::string thousands;              // empty: none
    std::vector<std::string> currency;  // texts taken out of an amount ("$", "EUR")
    size_t dateColumn = 0;
    std::vector<size_t> textColumns;
    size_t amountColumn = 0;
    size_t debitColumn = 0;
    size_t creditColumn = 0;
    size_t referenceColumn = 0;
    size_t numberColumn = 0;
    int tolerance = 0;  // days by which a duplicate's date may differ
    std::vector<Rule> rules;

    // Reads a rules file; false with the line and reason of the first fault.
    static bool parse(std::string_view text, ImportRules& rules, size_t& errorLine,
                      std::string& why);

    // A date written in `dateFormat`: D or DD the day, M or MM the month, YYYY or YY the year
    // (YY: 70 to 99 the 1900s, else the 2000s), other characters as they stand; a time of day
    // after a blank or a T is passed over.
    bool parseDate(std::string_view text, Date& date, std::string& why) const;
    // An amount with the decimal mark and thousands separator, the currency texts taken out,
    // a sign in front or behind, or in parentheses for a negative amount.
    bool parseAmount(std::string_view text, double& value, std::string& why) const;

    // The first rule whose column matches; null when none does. `columns` may be null.
    const Rule* firstMatch(std::string_view text, const std::vector<std::string>* columns) const;
    // A pattern of * (any run of characters) and ? (one character); the letters a to z match
    // in either case.
    static bool matches(std::string_view pattern, std::string_view text);

    // The highest column the layout names (0 when it names none).
    size_t lastColumn() const;
    // Empty when the rules say where a CSV row's date, text and amount are, else what is
    // missing.
    std::string layoutProblem() const;
};
