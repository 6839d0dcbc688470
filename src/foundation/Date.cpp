/*
 * Turns typed text and seven-byte records into day, month, year and weekday fields, and back into
 * text and bytes. Calendar arithmetic goes through one count of days since 1 January 1970, from
 * which the weekday, the week and the distance between dates follow. The constructor and setDate
 * keep the day and month even when the month is too short for the day, and take only the weekday
 * from the normalised date. So 31.2.2003 stays in the fields as it is, with the weekday of 3
 * March. read takes the weekday as stored and does not compute it again.
 */
#include "foundation/Date.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// The accepted years; 9999 is the largest that the four-digit cells and sort keys hold.
constexpr long firstYear = 1970;
constexpr long lastYear = 9999;
constexpr int16_t defaultYear = 1980;

// C++ division cuts toward zero, so an inexact quotient of operands with different signs is
// lowered by one: floorDiv(-1, 12) is 0 - 1 = -1. Month 0 thereby falls into the year before.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
// For a positive b the result lies in 0..b-1, also for a negative a: floorMod(-1, 12) is 11.
int64_t floorMod(int64_t a, int64_t b) {
    return a - floorDiv(a, b) * b;
}

// Days since 1 January 1970 of a proleptic Gregorian date with a month in 1..12.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 gives the days before the month: April is month
    // 1, and 155 / 5 = 31, the length of March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. 719468 is the count this formula reaches for 1 January 1970,
    // which makes that day 0.
    return era * 146097 + doe - 719468;
}

// The calendar normalisation of day / month / year: a month outside 1..12 carries into the
// year and a day beyond the month's end into the following months (31.2.2003 is 3 March).
struct Normalised {
    int64_t days;  // since 1 January 1970
    int64_t year;  // year of the normalised date
};

// Month 14 of 2003 becomes month 2 of 2004: floorDiv(13, 12) adds one year and floorMod(13, 12) +
// 1 is 2.
Normalised normalise(int64_t day, int64_t month, int64_t year) {
    year += floorDiv(month - 1, 12);
    month = floorMod(month - 1, 12) + 1;
    // Counting on from the first of the month lets the day take a value outside the month; day 0
    // is the last day of the month before.
    int64_t days = daysFromCivil(year, month, 1) + day - 1;
    // The day may have carried into another year; find the year the result lies in.
    while (days >= daysFromCivil(year + 1, 1, 1)) ++year;
    while (days < daysFromCivil(year, 1, 1)) --year;
    return {days, year};
}

// 0 Sunday .. 6 Saturday (1 January 1970 was a Thursday).
int64_t sundayBasedWeekday(int64_t days) {
    // Day 0 gives 4, Thursday. floorMod keeps days before 1970 within 0..6 too.
    return floorMod(days + 4, 7);
}

// Length of the 1-or-2-character day or month part starting at `text`.
std::size_t partLength(const char* text) {
    if (text[0] == '\0') return 0;
    // Only the second character is tested, so "5." has length 1 and "12" length 2; whether the
    // first is a digit shows later in the converted value.
    return (text[1] >= '0' && text[1] <= '9') ? 2 : 1;
}

// n is at most 2, so the third byte stays the terminator that atol needs.
long partValue(const char* text, std::size_t n) {
    char part[3] = {0, 0, 0};
    std::memcpy(part, text, n);
    return std::atol(part);
}

}  // namespace

Date::Date(uint8_t d, int16_t m, int16_t y) : day(d), month(m), year(y) {
    Normalised n = normalise(day, month, year);
    int64_t w = sundayBasedWeekday(n.days);
    // The day count calls Sunday 0, the stored field calls it 7, as 0 there means unknown.
    weekday = static_cast<int16_t>(w == 0 ? 7 : w);
}

// A bad part is replaced by its default and the parse goes on, so the date is usable even with
// result 1: "40.13.2003" gives 1.1.2003.
int16_t Date::setDate(const char* text) {
    // The parse looks at no more than the first 14 characters.
    char copy[15] = {};
    // At most 14 of the 15 zeroed bytes are filled, so the copy stays terminated. A null text
    // leaves it empty, and the three defaults give 1.1.1980.
    if (text != nullptr) std::strncpy(copy, text, 14);
    const std::size_t end = std::strlen(copy);
    int16_t result = 0;
    std::size_t pos = 0;

    std::size_t n = partLength(copy + pos);
    // "-5" converts to -5 and becomes 251 in the unsigned byte, which the range test turns down.
    day = static_cast<uint8_t>(partValue(copy + pos, n));
    if (day == 0 || day > 31) {
        day = 1;
        std::cerr << "Date::setDate(): Error converting string to day! Using default." << std::endl;
        result = 1;
    }
    // Steps over one separator, whatever character it is. The limit keeps pos on the terminator
    // when the text ends early, as in "5".
    pos = std::min(end, pos + n + 1);

    n = partLength(copy + pos);
    month = static_cast<int16_t>(partValue(copy + pos, n));
    if (month < 1 || month > 12) {
        month = 1;
        std::cerr << "Date::setDate(): Error converting string to month! Using default."
                  << std::endl;
        result = 1;
    }
    pos = std::min(end, pos + n + 1);

    // Checked before it is narrowed to 16 bits, so that 70000 cannot pass as 4464.
    const long yearValue = std::atol(copy + pos);
    year = static_cast<int16_t>(yearValue);
    // No century is added to a short year: "03" is 3, below 1970, and becomes 1980.
    if (yearValue < firstYear || yearValue > lastYear) {
        year = defaultYear;
        std::cerr << "Date::setDate(): Error converting string to year! Using default."
                  << std::endl;
        result = 1;
    }

    Normalised normal = normalise(day, month, year);
    int64_t w = sundayBasedWeekday(normal.days);
    weekday = static_cast<int16_t>(w == 0 ? 7 : w);
    return result;
}

int16_t Date::setDate(const String& text) {
    return setDate(text.data());
}

// The first character of the pattern chooses the order, and its first character other than d, m
// and y is the separator; the number of letters plays no part. "yyyy-mm-dd" gives 2003-12-05.
String Date::format(const char* pattern) const {
    if (pattern == nullptr) pattern = "";
    std::string separator;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p != 'd' && *p != 'm' && *p != 'y') {
            separator = *p;
            break;
        }
    }
    std::string text;
    if (pattern[0] == 'd') {
        text = std::to_string(day) + separator + std::to_string(month) + separator +
               std::to_string(year);
    } else {
        if (year < 100) text = "00";
        text += std::to_string(year) + separator;
        // Month and day are padded to two digits only in the year-first form, so that such texts
        // sort by date.
        if (month < 10) text += "0";
        text += std::to_string(month) + separator;
        if (day < 10) text += "0";
        text += std::to_string(day);
    }
    return String(text.c_str());
}

String Date::toShortText() const {
    std::string text =
        std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
    return String(text.c_str());
}

String Date::toReportText() const {
    // The blank stands in for the missing tens digit, so " 5.12.2003" and "15.12.2003" line up.
    std::string text = day < 10 ? " " : "";
    text += std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
    return String(text.c_str());
}

namespace {

bool readBytes(std::istream& in, unsigned char* bytes, std::size_t n) {
    in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(n));
    return static_cast<bool>(in);
}

}  // namespace

// The fields are filled as the bytes arrive and are not range-checked. When the stream ends early
// the result is 0, and the fields already read keep their new values.
int16_t Date::read(std::istream& in) {
    unsigned char b[2];
    if (!readBytes(in, b, 2)) return 0;
    // Put together from single bytes, low one first, so the byte order of the machine does not
    // matter.
    weekday = static_cast<int16_t>(b[0] | (b[1] << 8));
    if (!readBytes(in, b, 1)) return 0;
    day = b[0];
    if (!readBytes(in, b, 2)) return 0;
    month = static_cast<int16_t>(b[0] | (b[1] << 8));
    if (!readBytes(in, b, 2)) return 0;
    year = static_cast<int16_t>(b[0] | (b[1] << 8));
    return 1;
}

int16_t Date::write(std::ostream& out) const {
    // Made unsigned before the shifts, so that a negative field is split into its plain bit
    // pattern.
    const uint16_t w = static_cast<uint16_t>(weekday);
    const uint16_t m = static_cast<uint16_t>(month);
    const uint16_t y = static_cast<uint16_t>(year);
    const char record[7] = {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8),
                            static_cast<char>(day),      static_cast<char>(m & 0xFF),
                            static_cast<char>(m >> 8),   static_cast<char>(y & 0xFF),
                            static_cast<char>(y >> 8)};
    out.write(record, 7);
    return out.good() ? 1 : 0;
}

int Date::daysInMonth(int year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    // 2000 is a leap year by the 400 rule; 1900 is not, being divisible by 100 only.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[month - 1];
}

int64_t Date::dayNumber() const {
    return normalise(day, month, year).days;
}

int16_t Date::sameDay(const Date& other) const {
    // The weekday counts as well: two records of one day with different stored weekdays are not
    // equal.
    return (weekday == other.weekday && day == other.day && month == other.month &&
            year == other.year)
               ? 1
               : 0;
}

// Weeks run from Monday and are numbered within the year, so 31 December and the following 1
// January are never in the same week. In 2003, 1 January is a Wednesday (w1 = 3): Sunday the 5th
// gives (4 + 2) / 7 = 0 and Monday the 6th (5 + 2) / 7 = 1.
int16_t Date::sameWeek(const Date& other) const {
    if (year != other.year) return 0;
    const int64_t w1 = sundayBasedWeekday(daysFromCivil(year, 1, 1));
    auto weekNumber = [w1](const Date& d) {
        Normalised n = normalise(d.day, d.month, d.year);
        int64_t yday = n.days - daysFromCivil(n.year, 1, 1);
        // Division truncating toward zero: 1 January on a Sunday joins the following week.
        return (yday + w1 - 1) / 7;
    };
    return weekNumber(*this) == weekNumber(other) ? 1 : 0;
}

int16_t Date::sameMonth(const Date& other) const {
    return (month == other.month && year == other.year) ? 1 : 0;
}

int16_t Date::sameYear(const Date& other) const {
    return year == other.year ? 1 : 0;
}
