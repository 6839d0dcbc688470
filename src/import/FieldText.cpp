#include "import/FieldText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

char* FieldText::putPadded(char* at, long value, int width) {
    char digits[24];
    const unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
    const auto count = static_cast<int>(result.ptr - digits);
    if (value < 0) *at++ = '-';
    for (int zeros = width - count - (value < 0 ? 1 : 0); zeros > 0; --zeros) *at++ = '0';
    return std::copy(digits, result.ptr, at);
}

void FieldText::appendPadded(std::string& out, long value, int width) {
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(std::max(width, 0)) + amountRoom);
    out.resize(static_cast<size_t>(putPadded(out.data() + start, value, width) - out.data()));
}

char* FieldText::putDate(char* at, int year, int month, int day, char separator) {
    if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99) {
        // Every date a sheet can hold: ten characters straight.
        at[0] = static_cast<char>('0' + year / 1000);
        at[1] = static_cast<char>('0' + year / 100 % 10);
        at[2] = static_cast<char>('0' + year / 10 % 10);
        at[3] = static_cast<char>('0' + year % 10);
        at[4] = separator;
        at[5] = static_cast<char>('0' + month / 10);
        at[6] = static_cast<char>('0' + month % 10);
        at[7] = separator;
        at[8] = static_cast<char>('0' + day / 10);
        at[9] = static_cast<char>('0' + day % 10);
        return at + 10;
    }
    // What a damaged file may hold: at most six characters of year, six of month, three of day.
    at = putPadded(at, year, 4);
    *at++ = separator;
    at = putPadded(at, month, 2);
    *at++ = separator;
    return putPadded(at, day, 2);
}

char* FieldText::putIsoDate(char* at, const Date& date) {
    return putDate(at, date.getYear(), date.getMonth(), date.getDay(), '-');
}

void FieldText::appendIsoDate(std::string& out, const Date& date) {
    char text[isoDateRoom];
    out.append(text, putIsoDate(text, date));
}

std::string FieldText::isoDate(const Date& date) {
    std::string text;
    appendIsoDate(text, date);
    return text;
}

namespace {

// The whole cents a double stands for exactly, as far as they decide its texts: the value is
// the double nearest to cents / 100 and lies well inside the range where doubles are finer
// than a hundredth (below 10^9 they are finer than 10^-7). Typed and imported amounts are
// such values; anything else (0.001, 1e300, NaN) answers false.
bool wholeCents(double value, long long& cents) {
    if (!(value > -1e9 && value < 1e9)) return false;
    // Rounded half away from zero; should that miss the value's cents, the check below fails.
    const double scaled = value * 100.0;
    cents = static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    return static_cast<double>(cents) / 100.0 == value;
}

// The cents as a decimal into `at`: the sign, the whole units and `decimals` (0, 1 or 2) of
// the two digits of the hundredths. Returns the end of the text.
char* putCents(char* at, char* end, long long cents, int decimals) {
    const unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents)
                                                   : static_cast<unsigned long long>(cents);
    if (cents < 0) *at++ = '-';
    at = std::to_chars(at, end, magnitude / 100).ptr;
    const auto hundredths = static_cast<int>(magnitude % 100);
    if (decimals > 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + hundredths / 10);
        if (decimals > 1) *at++ = static_cast<char>('0' + hundredths % 10);
    }
    return at;
}

}  // namespace

char* FieldText::putAmount(char* at, double value) {
    // The shortest text of whole cents is the cents' own digits with the point put in: no
    // other decimal of as few digits lies within a hundredth of it. Left to the general
    // search: zero (which keeps its sign) and whole tens, which may come out shorter in the
    // exponent form ("1e+05").
    long long cents = 0;
    if (wholeCents(value, cents) && cents % 1000 != 0) {
        const int hundredths = static_cast<int>(cents % 100);
        const int decimals = hundredths == 0 ? 0 : hundredths % 10 == 0 ? 1 : 2;
        return putCents(at, at + amountRoom, cents, decimals);
    }
    return std::to_chars(at, at + amountRoom, value).ptr;
}

void FieldText::appendAmount(std::string& out, double value) {
    char text[amountRoom];
    out.append(text, putAmount(text, value));
}

std::string FieldText::amount(double value) {
    std::string text;
    appendAmount(text, value);
    return text;
}

char* FieldText::putMoney(char* at, double value) {
    // Below 10^9 the two decimals of the rounded value are its cents' own digits.
    if (value > -1e9 && value < 1e9) {
        const auto cents = static_cast<long long>(std::round(value * 100.0));
        return putCents(at, at + moneyRoom, cents, 2);
    }
    // Near the largest doubles the cents do not fit a double: such a value has no fraction.
    const double cents = value * 100.0;
    double rounded = std::isfinite(cents) ? std::round(cents) / 100.0 : value;
    if (rounded == 0.0) rounded = 0.0;  // drops the sign of a negative zero
    // The fixed form with two decimals is the one printf's %.2f writes, digit for digit.
    auto result = std::to_chars(at, at + moneyRoom, rounded, std::chars_format::fixed, 2);
    const std::string_view text(at, static_cast<size_t>(result.ptr - at));
    if (text == "-0.00") return std::copy_n("0.00", 4, at);
    return result.ptr;
}

void FieldText::appendMoney(std::string& out, double value) {
    char text[moneyRoom];
    out.append(text, putMoney(text, value));
}

std::string FieldText::money(double value) {
    std::string text;
    appendMoney(text, value);
    return text;
}

std::string FieldText::rightAligned(const std::string& text, size_t width) {
    if (text.size() >= width) return text;
    return std::string(width - text.size(), ' ') + text;
}

bool FieldText::endsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[text.size() - suffix.size() + i]);
        if (std::tolower(c) != suffix[i]) return false;
    }
    return true;
}

std::string_view FieldText::trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

namespace {

bool number(std::string_view text, long& value) {
    if (text.empty()) return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

bool FieldText::parseDate(std::string_view raw, Date& date, std::string& why) {
    const std::string_view text = trim(raw);
    long day = 0, month = 0, year = 0;
    bool shaped = false;
    const size_t dash1 = text.find('-');
    if (dash1 != std::string_view::npos) {
        const size_t dash2 = text.find('-', dash1 + 1);
        shaped = dash2 != std::string_view::npos && number(text.substr(0, dash1), year) &&
                 number(text.substr(dash1 + 1, dash2 - dash1 - 1), month) &&
                 number(text.substr(dash2 + 1), day);
    } else {
        const size_t dot1 = text.find('.');
        const size_t dot2 = dot1 == std::string_view::npos ? dot1 : text.find('.', dot1 + 1);
        shaped = dot2 != std::string_view::npos && number(text.substr(0, dot1), day) &&
                 number(text.substr(dot1 + 1, dot2 - dot1 - 1), month) &&
                 number(text.substr(dot2 + 1), year);
    }
    if (!shaped) {
        why = "\"" + std::string(text) + "\" is not a date like 2003-12-05 or 5.12.2003";
        return false;
    }
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1970 || year > 9999) {
        why = "\"" + std::string(text) + "\" is outside the dates a sheet holds";
        return false;
    }
    date = Date(static_cast<uint8_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year));
    return true;
}

bool FieldText::parseAmount(std::string_view raw, double& value, std::string& why) {
    std::string_view text = trim(raw);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double parsed = 0.0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(parsed)) {
        why = "\"" + std::string(trim(raw)) + "\" is not an amount like -12.50";
        return false;
    }
    value = parsed;
    return true;
}

bool FieldText::parseDecimal(std::string_view raw, std::string_view marks, double& value) {
    std::string_view text = trim(raw);
    std::string plain;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-') plain += '-';
        text.remove_prefix(1);
    }
    size_t digits = 0;
    bool mark = false;
    bool large = false;  // a digit other than 0 before the mark
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
            large = large || (!mark && c != '0');
        } else if (!mark && marks.find(c) != std::string_view::npos) {
            plain += '.';
            mark = true;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    double parsed = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), parsed,
                                        std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too many digits for a double either way: too large, or too small for a cent.
        parsed = large ? HUGE_VAL : 0.0;
        if (plain.front() == '-') parsed = 0.0 - parsed;
    } else if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return false;
    }
    value = parsed;
    return true;
}

bool FieldText::parseInteger(std::string_view raw, long low, long high, long& value,
                             std::string& why) {
    const std::string_view text = trim(raw);
    long parsed = 0;
    if (!number(text, parsed) || parsed < low || parsed > high) {
        why = "\"" + std::string(text) + "\" is not a whole number from " + std::to_string(low) +
              " to " + std::to_string(high);
        return false;
    }
    value = parsed;
    return true;
}
