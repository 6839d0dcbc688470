/*
 * Reads the text of import rules and applies them to the fields of a statement. parse() sends each
 * KEY = VALUE line to layoutKey() until the first [rule] line and to ruleKey() after it, then
 * checks what only the finished set can show. The layout it stores steers parseDate() and
 * parseAmount(), while firstMatch() tries the rules in their order through matches(). Columns
 * count from 1; 0 stands for a column not given, or in a rule for the text itself. layoutProblem()
 * is a separate check, as parse() accepts rules without the needed columns.
 */
#include "import/ImportRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "import/FieldText.h"
#include "import/TextEncoding.h"

namespace {

std::string lower(std::string_view text) {
    std::string out;
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool number(std::string_view text, long low, long high, long& value) {
    text = FieldText::trim(text);
    long parsed = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// A column: 1 to 1000.
bool column(std::string_view value, size_t& out, std::string& why) {
    value = FieldText::trim(value);
    long parsed = 0;
    if (!number(value, 1, 1000, parsed)) {
        why = "\"" + std::string(value) + "\" is not a column number from 1 to 1000";
        return false;
    }
    out = static_cast<size_t>(parsed);
    return true;
}

// One character, or its name: tab, space, comma, semicolon.
bool character(std::string_view value, char& out, std::string& why) {
    const std::string name = lower(value);
    // The comma operator assigns and then yields true, so one return both stores the character and
    // reports success; the functions below use the same form.
    if (name == "tab") return out = '\t', true;
    if (name == "space") return out = ' ', true;
    if (name == "comma") return out = ',', true;
    if (name == "semicolon") return out = ';', true;
    if (value.size() == 1 && static_cast<unsigned char>(value[0]) >= 0x20 &&
        static_cast<unsigned char>(value[0]) < 0x7F) {
        return out = value[0], true;
    }
    why = "\"" + std::string(value) + "\" is not one character (or tab, space, comma, semicolon)";
    return false;
}

// Reads as many digits as it can, up to `most`. With 1 to 2 digits, "5.12" gives 5 and leaves `at`
// on the point; with exactly 2 it fails, and `at` and `value` stay as they were.
bool digitsAt(std::string_view text, size_t& at, size_t least, size_t most, long& value) {
    size_t n = 0;
    long parsed = 0;
    while (n < most && at + n < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[at + n]))) {
        parsed = parsed * 10 + (text[at + n] - '0');
        ++n;
    }
    if (n < least) return false;
    at += n;
    value = parsed;
    return true;
}

// Takes every occurrence of `part` out of `text`.
void removeAll(std::string& text, std::string_view part) {
    // An empty part is found at every position and erasing it removes nothing, so the loop would
    // not end.
    if (part.empty()) return;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

bool layoutKey(ImportRules& r, const std::string& key, std::string_view value, std::string& why) {
    if (key == "name") return r.name = std::string(value), true;
    if (key == "separator") return character(value, r.separator, why);
    if (key == "quote") {
        if (lower(value) == "none") return r.quote = 0, true;
        return character(value, r.quote, why);
    }
    if (key == "encoding") {
        r.encoding = TextEncoding::canonical(value);
        if (r.encoding.empty()) {
            why = "unknown encoding \"" + std::string(value) +
                  "\" (utf-8, windows-1250, windows-1252, iso-8859-1 or iso-8859-2)";
            return false;
        }
        return true;
    }
    if (key == "skip") {
        long n = 0;
        if (!number(value, 0, 1000, n)) {
            why = "skip must be a number of lines from 0 to 1000";
            return false;
        }
        return r.skip = static_cast<size_t>(n), true;
    }
    if (key == "date-format") {
        const std::string f = std::string(value);
        if (f.find('D') == std::string::npos || f.find('M') == std::string::npos ||
            f.find("YY") == std::string::npos) {
            why =
                "a date format needs the day (D or DD), the month (M or MM) and the year "
                "(YYYY or YY)";
            return false;
        }
        return r.dateFormat = f, true;
    }
    if (key == "decimal") {
        if (value != "." && value != ",") {
            why = "the decimal mark is . or ,";
            return false;
        }
        return r.decimal = value[0], true;
    }
    if (key == "thousands") {
        const std::string name = lower(value);
        if (name == "none") return r.thousands.clear(), true;
        if (name == "space") return r.thousands = " ", true;
        if (value == "." || value == "," || value == "'")
            return r.thousands = std::string(value), true;
        why = "the thousands separator is none, space, . , or '";
        return false;
    }
    if (key == "currency") {
        r.currency.clear();
        size_t at = 0;
        while (at < value.size()) {
            const size_t end = std::min(value.find(' ', at), value.size());
            if (end > at) r.currency.emplace_back(value.substr(at, end - at));
            at = end + 1;
        }
        return true;
    }
    if (key == "tolerance") {
        long n = 0;
        if (!number(value, 0, 31, n)) {
            why = "the tolerance is a number of days from 0 to 31";
            return false;
        }
        return r.tolerance = static_cast<int>(n), true;
    }
    if (key == "text") {
        r.textColumns.clear();
        size_t at = 0;
        // The <= gives an empty piece its turn: "3," reaches at == 2 with nothing left, and
        // column() refuses it, as it does a wholly empty value. "3,4" ends with at == 4, past its
        // size of 3.
        while (at <= value.size()) {
            const size_t end = std::min(value.find(',', at), value.size());
            size_t c = 0;
            if (!column(value.substr(at, end - at), c, why)) return false;
            r.textColumns.push_back(c);
            at = end + 1;
        }
        return true;
    }
    // The two arrays run in step: names[i] is the key for *columns[i], so a new key needs its
    // entry at the same place in both.
    size_t* columns[] = {&r.dateColumn,   &r.amountColumn,    &r.debitColumn,
                         &r.creditColumn, &r.referenceColumn, &r.numberColumn};
    const char* names[] = {"date", "amount", "debit", "credit", "reference", "number"};
    for (size_t i = 0; i < std::size(names); ++i) {
        if (key == names[i]) return column(value, *columns[i], why);
    }
    why = "unknown key \"" + key + "\"";
    return false;
}

bool ruleKey(ImportRules::Rule& rule, const std::string& key, std::string_view value,
             std::string& why) {
    if (key == "column") {
        // column() starts at 1, so 0 is free to mean the text passed to firstMatch().
        if (lower(value) == "text") return rule.column = 0, true;
        return column(value, rule.column, why);
    }
    if (key == "match") {
        if (value.empty()) {
            why = "the pattern is empty";
            return false;
        }
        return rule.pattern = std::string(value), true;
    }
    if (key == "code") {
        long n = 0;
        if (!number(value, 0, 255, n)) {
            why = "a code is a number from 0 to 255";
            return false;
        }
        return rule.code = static_cast<int>(n), true;
    }
    if (key == "text") {
        if (!TextEncoding::isUtf8(value)) {
            why = "the text is not valid UTF-8";
            return false;
        }
        rule.setsText = true;
        return rule.text = std::string(value), true;
    }
    why = "unknown key \"" + key + "\" in a rule (column, match, code, text)";
    return false;
}

}  // namespace

// Everything is gathered in a local `r` and moved to `out` at the end, so a failed parse leaves
// `out` as it was. `errorLine` means something only when the result is false, as it also moves
// along on good lines.
bool ImportRules::parse(std::string_view text, ImportRules& out, size_t& errorLine,
                        std::string& why) {
    ImportRules r;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t line = 0;
    size_t at = 0;
    while (at < text.size()) {
        ++line;
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view content = FieldText::trim(text.substr(at, end - at));
        at = end + 1;
        // trim() takes blanks and tabs only, so the CR of a CRLF goes here, and a second trim
        // takes blanks that stood before it.
        if (!content.empty() && content.back() == '\r')
            content = FieldText::trim(content.substr(0, content.size() - 1));
        if (content.empty() || content.front() == '#') continue;
        errorLine = line;
        if (lower(content) == "[rule]") {
            r.rules.push_back(Rule{});
            r.rules.back().line = line;
            continue;
        }
        const size_t equals = content.find('=');
        if (content.front() == '[' || equals == std::string_view::npos) {
            why = "a line must be KEY = VALUE or [rule]";
            return false;
        }
        const std::string key = lower(FieldText::trim(content.substr(0, equals)));
        const std::string_view value = FieldText::trim(content.substr(equals + 1));
        // Once a rule has been opened, keys go to the last one; there is no way back to the
        // layout.
        const bool ok = r.rules.empty() ? layoutKey(r, key, value, why)
                                        : ruleKey(r.rules.back(), key, value, why);
        if (!ok) return false;
    }
    // A rule's keys may come in any order, so whether it is complete shows only after the last
    // line; the error then points to its [rule] line.
    for (const Rule& rule : r.rules) {
        errorLine = rule.line;
        if (rule.pattern.empty()) {
            why = "the rule has no match = PATTERN";
            return false;
        }
        if (rule.code < 0 && !rule.setsText) {
            why = "the rule sets neither a code nor a text";
            return false;
        }
    }
    // Checked at the end because either key may come first or be left at its default. No single
    // line is to blame, so the error names the last one read.
    if (!r.thousands.empty() && r.thousands[0] == r.decimal) {
        errorLine = line;
        why = "the decimal mark and the thousands separator are the same";
        return false;
    }
    out = std::move(r);
    return true;
}

bool ImportRules::parseDate(std::string_view raw, Date& date, std::string& why) const {
    const std::string_view text = FieldText::trim(raw);
    if (dateFormat.empty()) return FieldText::parseDate(text, date, why);
    const auto fail = [&] {
        why = "\"" + std::string(text) + "\" is not a date like " + dateFormat;
        return false;
    };
    long day = -1, month = -1, year = -1;
    size_t at = 0;
    const std::string_view f = dateFormat;
    for (size_t i = 0; i < f.size();) {
        const std::string_view rest = f.substr(i);
        if (rest.substr(0, 4) == "YYYY") {
            if (!digitsAt(text, at, 4, 4, year)) return fail();
            i += 4;
        } else if (rest.substr(0, 2) == "YY") {
            if (!digitsAt(text, at, 2, 2, year)) return fail();
            // 70 to 99 become 1970 to 1999 and 00 to 69 become 2000 to 2069, so a short year
            // cannot fall below 1970.
            year += year >= 70 ? 1900 : 2000;
            i += 2;
        } else if (rest[0] == 'D' || rest[0] == 'M') {
            // A doubled letter needs exactly two digits, a single one takes one or two: D.M.YYYY
            // reads both 5.12.2003 and 05.12.2003.
            const bool two = rest.size() > 1 && rest[1] == rest[0];
            long& part = rest[0] == 'D' ? day : month;
            if (!digitsAt(text, at, two ? 2 : 1, 2, part)) return fail();
            i += two ? 2 : 1;
        } else {
            if (at >= text.size() || text[at] != f[i]) return fail();
            ++at;
            ++i;
        }
    }
    // A time may follow the date after a blank or a T, and is ignored: 2003-12-05T10:30 passes,
    // 2003-12-051 does not.
    if (at < text.size() && text[at] != ' ' && text[at] != 'T') return fail();
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1970 || year > 9999) {
        why = "\"" + std::string(text) + "\" is outside the dates a sheet holds";
        return false;
    }
    date = Date(static_cast<uint8_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year));
    return true;
}

// Strips the text from the outside in: currency, brackets, sign, then separators. With a decimal
// comma, a thousands point and the currency EUR, "(1.234,50 EUR)" becomes "(1.234,50 )", then
// "1.234,50" marked negative, then "1234.50", and the result is -1234.5.
bool ImportRules::parseAmount(std::string_view raw, double& value, std::string& why) const {
    std::string text(FieldText::trim(raw));
    const std::string shown = text;
    const auto fail = [&] {
        why = "\"" + shown + "\" is not an amount";
        return false;
    };
    // Symbols go first, as one in front would hide the sign or the bracket that the tests below
    // expect at the ends.
    for (const std::string& c : currency) removeAll(text, c);
    text = std::string(FieldText::trim(text));
    bool negative = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = std::string(FieldText::trim(std::string_view(text).substr(1, text.size() - 2)));
    }
    // A minus sign may also be the Unicode one.
    if (text.substr(0, 3) == "\xE2\x88\x92") text.replace(0, 3, "-");
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        // The sign flips what the brackets said: "(-5)" gives 5 and "(+5)" gives -5.
        negative = negative != (text.front() == '-');
        text = std::string(FieldText::trim(std::string_view(text).substr(1)));
    } else if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
        negative = negative != (text.back() == '-');
        text = std::string(FieldText::trim(std::string_view(text).substr(0, text.size() - 1)));
    }
    std::string plain;
    bool decimalSeen = false;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            plain += c;
            ++at;
            continue;
        }
        if (c == decimal && !decimalSeen) {
            decimalSeen = true;
            plain += '.';
            ++at;
            continue;
        }
        // A thousands separator stands between digits of the whole part; a blank one may be
        // a no-break space as well.
        size_t width = 0;
        if (!thousands.empty() && text.compare(at, thousands.size(), thousands) == 0) {
            width = thousands.size();
        } else if (thousands == " " && (text.compare(at, 2, "\xC2\xA0") == 0)) {
            width = 2;
        } else if (thousands == " " && (text.compare(at, 3, "\xE2\x80\xAF") == 0)) {
            width = 3;
        }
        // A separator needs a digit before and after it and no decimal mark yet. Any other
        // character, such as a letter or a second decimal mark, has a width of 0 and fails. The
        // number of digits in a group is not checked.
        if (width == 0 || decimalSeen || plain.empty() || at + width >= text.size() ||
            !std::isdigit(static_cast<unsigned char>(text[at + width]))) {
            return fail();
        }
        at += width;
    }
    if (plain.empty() || plain == ".") return fail();
    double parsed = 0.0;
    if (!FieldText::parseDecimal(plain, ".", parsed)) return fail();
    // Subtracting from 0.0 keeps a negative zero out: "-0.00" gives plain 0.
    value = negative ? 0.0 - parsed : parsed;
    return true;
}

// Compares the whole text with a pattern in which * stands for any run, even an empty one, and ?
// for one character, letter case aside. Only the last * is remembered: on a mismatch it takes one
// character more and the rest is tried again. For *ab on "aab" the first try fails at the second
// a, the * then takes the first a, and "ab" fits.
bool ImportRules::matches(std::string_view pattern, std::string_view text) {
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    // One character of UTF-8 text: its first byte and the continuation bytes after it.
    const auto next = [](std::string_view s, size_t at) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
        return at;
    };
    size_t p = 0, t = 0;
    size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            t = next(text, t);
        } else if (p < pattern.size() && same(pattern[p], text[t])) {
            ++p;
            ++t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            starT = next(text, starT);
            t = starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The first rule that fits wins, so their order matters. A rule on a column the record lacks, or
// with no columns passed, is skipped, and even the pattern * does not match there. The pointer
// leads into `rules` and holds only while that vector is unchanged.
const ImportRules::Rule* ImportRules::firstMatch(std::string_view text,
                                                 const std::vector<std::string>* columns) const {
    for (const Rule& rule : rules) {
        std::string_view value;
        if (rule.column == 0) {
            value = text;
        } else if (columns && rule.column <= columns->size()) {
            value = (*columns)[rule.column - 1];
        } else {
            continue;
        }
        if (matches(rule.pattern, FieldText::trim(value))) return &rule;
    }
    return nullptr;
}

// Rule columns do not count here; firstMatch() passes over those a record lacks. 0 means no column
// is set.
size_t ImportRules::lastColumn() const {
    size_t last = std::max(
        {dateColumn, amountColumn, debitColumn, creditColumn, referenceColumn, numberColumn});
    for (size_t c : textColumns) last = std::max(last, c);
    return last;
}

// Returns the first thing missing or contradictory, or an empty text when the columns suffice.
// Debit or credit alone is enough.
std::string ImportRules::layoutProblem() const {
    if (dateColumn == 0) return "the rules give no date column (date = N)";
    if (textColumns.empty()) return "the rules give no text column (text = N, M, ...)";
    if (amountColumn == 0 && debitColumn == 0 && creditColumn == 0) {
        return "the rules give no amount column (amount = N, or debit = N and credit = M)";
    }
    if (amountColumn != 0 && (debitColumn != 0 || creditColumn != 0)) {
        return "the rules give both an amount column and debit or credit columns";
    }
    return "";
}
