/*
 * Reads the text of a typed cell as an amount, a whole number or a date, and answers with a
 * Problem that says why it was refused or that nothing was wrong. Each reader trims the blanks,
 * checks the whole text for its form first, and converts it only once it holds nothing but what
 * the column accepts. No state is kept between calls. A Problem then passes through refusal, which
 * looks up the two notice lines and ties them to a column and its header.
 */
#include "sheets/TypedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "TextSlots.h"
#include "format/Entry.h"

namespace {

constexpr int kLargestWholeDigits = 7;  // 9,999,999.99 fits the amount cells

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text without blanks at either end.
std::string trimmed(const char* text) {
    // A null text counts as an empty one. Only blanks are cut off; a tab stays and fails the digit
    // checks later.
    std::string s = text != nullptr ? text : "";
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!isDigit(c)) return false;
    }
    return true;
}

// Splits the whole-number part at its thousands separators, if it has any: the first group 1
// to 3 digits, every further group exactly 3. Appends the digits to `digits`; false when the
// grouping is not one of thousands.
bool groupedDigits(const std::string& whole, char grouping, std::string& digits) {
    // Without separators the number may have any length here; amount limits its size afterwards.
    if (allDigits(whole)) {
        digits += whole;
        return true;
    }
    size_t group = 0;
    bool first = true;
    // The loop runs one step past the end, so that the closing '\0' checks the last group like the
    // others: "1 234 56" fails on its final group of two.
    for (size_t i = 0; i <= whole.size(); ++i) {
        const char c = i < whole.size() ? whole[i] : '\0';
        if (isDigit(c)) {
            digits += c;
            ++group;
            continue;
        }
        // Blanks and apostrophes group in every amount; a point or comma does so only when the
        // caller has found it to be the grouping mark.
        const bool separator = c == ' ' || c == '\'' || (grouping != '\0' && c == grouping);
        if (c != '\0' && !separator) return false;
        if (first ? (group < 1 || group > 3) : group != 3) return false;
        first = false;
        group = 0;
    }
    return true;
}

}  // namespace

TypedInput::Problem TypedInput::amount(const char* text, bool allowSign, double& value) {
    // The value is 0 for an empty text and also after a refusal, so only the returned Problem
    // tells the two apart.
    value = 0.0;
    std::string s = trimmed(text);
    if (s.empty()) return Problem::none;
    bool negative = false;
    if (s[0] == '-' || s[0] == '+') {
        if (s[0] == '-' && !allowSign) return Problem::amountInvalid;
        negative = s[0] == '-';
        // Blanks between the sign and the digits are allowed, as in "- 5". A second sign is caught
        // by the character check below.
        s = trimmed(s.c_str() + 1);
        if (s.empty()) return Problem::amountInvalid;
    }
    for (char c : s) {
        if (!isDigit(c) && c != '.' && c != ',' && c != ' ' && c != '\'') {
            return Problem::amountInvalid;
        }
    }
    // The decimal mark: of a point and a comma both written, the one written last; of one of
    // them written once, that one, unless exactly three digits follow it after one to three
    // others (then it groups thousands); written more than once, it groups thousands.
    const size_t points = static_cast<size_t>(std::count(s.begin(), s.end(), '.'));
    const size_t commas = static_cast<size_t>(std::count(s.begin(), s.end(), ','));
    char decimal = '\0';
    char grouping = '\0';
    if (points > 0 && commas > 0) {
        // In "1.234,50" the comma comes last, so it is the decimal mark and the point groups. The
        // decimal mark may then occur only once, which refuses "1,234.5.6".
        decimal = s.find_last_of(".,") == s.rfind('.') ? '.' : ',';
        grouping = decimal == '.' ? ',' : '.';
        if ((decimal == '.' ? points : commas) != 1) return Problem::amountInvalid;
    } else if (points + commas == 1) {
        const char mark = points == 1 ? '.' : ',';
        const size_t at = s.find(mark);
        const std::string after = s.substr(at + 1);
        const std::string before = s.substr(0, at);
        // "12,500" becomes 12500, while "1234.567" and "0.500" keep their decimals, because four
        // digits or a leading zero before the mark do not look like a group of thousands. In
        // ".500" the part before the mark is empty and allDigits fails, so before[0] is not looked
        // at.
        const bool thousands = after.size() == 3 && allDigits(after) && allDigits(before) &&
                               before.size() <= 3 && before[0] != '0';
        if (thousands) {
            grouping = mark;
        } else {
            decimal = mark;
        }
    } else if (points + commas > 1) {
        grouping = points > 0 ? '.' : ',';
    }
    std::string whole = s;
    std::string fraction;
    if (decimal != '\0') {
        const size_t at = s.find(decimal);
        whole = trimmed(s.substr(0, at).c_str());
        fraction = s.substr(at + 1);
        // More decimals than the cell shows are kept as typed.
        if (!fraction.empty() && !allDigits(fraction)) return Problem::amountInvalid;
        // One side of the mark may be missing: ".5" is 0.5 and "5." is 5, but a mark alone is no
        // amount.
        if (whole.empty() && fraction.empty()) return Problem::amountInvalid;
    }
    std::string digits;
    if (!whole.empty() && !groupedDigits(whole, grouping, digits)) return Problem::amountInvalid;
    // Leading zeros do not count towards the size: "0001234567" has seven significant digits and
    // passes, "12345678" has eight and is too large.
    const size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant != std::string::npos &&
        digits.size() - firstSignificant > static_cast<size_t>(kLargestWholeDigits)) {
        return Problem::amountTooLarge;
    }
    // The same double that the plain text "1234.50" converts to.
    std::string plain = (negative ? "-" : "") + (digits.empty() ? std::string("0") : digits);
    if (!fraction.empty()) plain += "." + fraction;
    value = std::strtod(plain.c_str(), nullptr);
    // What would show as 10000000.00 does not fit either.
    if (!Entry::amountFits(value)) {
        value = 0.0;
        return Problem::amountTooLarge;
    }
    return Problem::none;
}

TypedInput::Problem TypedInput::wholeNumber(const char* text, long largest, long& value) {
    value = 0;
    const std::string s = trimmed(text);
    if (s.empty()) return Problem::none;
    if (!allDigits(s)) return Problem::numberInvalid;
    const size_t first = s.find_first_not_of('0');
    // At most nine significant digits reach atol, so the conversion cannot overflow even a 32-bit
    // long before the comparison with `largest`.
    if (first != std::string::npos && s.size() - first > 9) return Problem::numberInvalid;
    const long n = std::atol(s.c_str());
    if (n > largest) return Problem::numberInvalid;
    value = n;
    return Problem::none;
}

// Unlike the other readers, an empty text is a problem here, and `value` is left untouched unless
// the date is accepted.
TypedInput::Problem TypedInput::date(const char* text, Date& value) {
    const std::string s = trimmed(text);
    if (s.empty()) return Problem::dateMissing;
    // Up to three parts of digits, separated by points, slashes or hyphens.
    std::string parts[3];
    int count = 0;
    size_t start = 0;
    // The end of the text closes the last part just as a separator does. A separator after a full
    // year therefore opens a fourth part, and "5.12.2003." is refused.
    for (size_t i = 0; i <= s.size(); ++i) {
        const char c = i < s.size() ? s[i] : '\0';
        if (c == '.' || c == '/' || c == '-' || c == '\0') {
            if (count == 3) return Problem::dateInvalid;
            parts[count++] = s.substr(start, i - start);
            start = i + 1;
        } else if (!isDigit(c)) {
            return Problem::dateInvalid;
        }
    }
    // Year first (2003-12-05) when the first part has four digits.
    if (count == 3 && parts[0].size() == 4) std::swap(parts[0], parts[2]);
    // A missing year ("5.12" or "5.12.") is a year not written in full.
    if (count == 3 && parts[2].empty()) count = 2;
    if (count < 2 || parts[0].empty() || parts[1].empty()) return Problem::dateInvalid;
    if (parts[0].size() > 2 || parts[1].size() > 2) return Problem::dateInvalid;
    // The short year is reported before day and month are checked for their range, so "5.12.03"
    // asks for the full year.
    if (count == 2 || parts[2].size() < 4) return Problem::yearShort;
    if (parts[2].size() > 4) return Problem::dateInvalid;
    const long day = std::atol(parts[0].c_str());
    const long month = std::atol(parts[1].c_str());
    const long year = std::atol(parts[2].c_str());
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1970 || year > 9999) {
        return Problem::dateInvalid;
    }
    // The month must be known to be 1 to 12 before its length is asked for. 31.4.2003 ends here,
    // with a notice of its own.
    if (day > Date::daysInMonth(static_cast<int>(year), static_cast<int>(month))) {
        return Problem::dayPastMonthEnd;
    }
    // Rebuilt from the numbers, so setDate gets day.month.year without leading zeros whatever was
    // typed: "2004-03-05" becomes "5.3.2004".
    const std::string canonical =
        std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
    value.setDate(canonical.c_str());
    return Problem::none;
}

int16_t TypedInput::problemSlot(Problem problem) {
    switch (problem) {
        case Problem::amountInvalid:
            return TextSlot::kAmountNotValid;
        case Problem::amountTooLarge:
            return TextSlot::kAmountTooLarge;
        case Problem::numberInvalid:
            return TextSlot::kNumberNotValid;
        case Problem::dateInvalid:
            return TextSlot::kDateNotValid;
        case Problem::dateMissing:
            return TextSlot::kDateEmpty;
        case Problem::dayPastMonthEnd:
            return TextSlot::kDayPastMonthEnd;
        case Problem::yearShort:
            return TextSlot::kYearNotInFull;
        case Problem::bothAmounts:
            return TextSlot::kBothAmountsTyped;
        case Problem::none:
            break;
    }
    // A negative slot means that there is no line to show; InputRefusal::refused relies on this.
    return -1;
}

int16_t TypedInput::acceptedSlot(Problem problem, long numberLargest) {
    switch (problem) {
        case Problem::amountInvalid:
            return TextSlot::kAmountsAccepted;
        case Problem::amountTooLarge:
            return TextSlot::kLargestAmount;
        case Problem::numberInvalid:
            // The limit of the column picks the line: up to 255 the cell holds a code, above that
            // an account number.
            return numberLargest <= 255 ? TextSlot::kCodesAccepted
                                        : TextSlot::kAccountNumbersAccepted;
        case Problem::dateInvalid:
        case Problem::dateMissing:
        case Problem::dayPastMonthEnd:
        case Problem::yearShort:
            return TextSlot::kDatesAccepted;
        case Problem::bothAmounts:  // the first line says it all
        case Problem::none:
            break;
    }
    return -1;
}

InputRefusal TypedInput::refusal(Problem problem, int16_t column, int16_t headerSlot,
                                 long numberLargest) {
    InputRefusal r;
    // Without a problem the refusal keeps its defaults, and refused() answers false.
    if (problem == Problem::none) return r;
    r.column = column;
    r.headerSlot = headerSlot;
    r.problemSlot = problemSlot(problem);
    r.acceptedSlot = acceptedSlot(problem, numberLargest);
    return r;
}

InputRefusal TypedInput::sheetFull() {
    // Column and header stay -1, since the row as a whole is refused and no cell is at fault.
    InputRefusal r;
    r.problemSlot = TextSlot::kSheetFull;
    r.acceptedSlot = TextSlot::kSheetFullNotBooked;
    return r;
}
