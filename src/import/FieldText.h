#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/Date.h"

// Texts of dates and amounts as the tool writes and reads them in its exports and imports.
class FieldText {
public:
    // Year-month-day from the stored fields, zero-padded ("2003-12-05"), also when the day
    // lies past the end of the month.
    static std::string isoDate(const Date& date);
    // The shortest decimal text that reads back as the same double ("-450", "0.1").
    static std::string amount(double value);
    // Two decimals, rounded to the nearest hundredth; never "-0.00".
    static std::string money(double value);
    // The same texts appended to `out`, without a string of their own (the exports write a
    // hundred thousand of them).
    static void appendIsoDate(std::string& out, const Date& date);
    static void appendAmount(std::string& out, double value);
    static void appendMoney(std::string& out, double value);
    // A whole number, zero-padded to `width` characters as printf's %0*d pads (a minus sign
    // counts into the width).
    static void appendPadded(std::string& out, long value, int width);
    // The same texts written at `at`, which has room for them, returning their end: for a date
    // `isoDateRoom` characters, for an amount `amountRoom`, for money `moneyRoom`, for a padded
    // number the width and `amountRoom` more. An export of a hundred thousand entries writes each
    // entry in one run.
    static constexpr size_t isoDateRoom = 24;
    static constexpr size_t amountRoom = 32;
    static constexpr size_t moneyRoom = 400;
    static char* putIsoDate(char* at, const Date& date);
    static char* putAmount(char* at, double value);
    static char* putMoney(char* at, double value);
    static char* putPadded(char* at, long value, int width);
    // Year, month and day zero-padded to 4, 2 and 2 characters with `separator` between them
    // (isoDateRoom characters at most for the fields of a Date).
    static char* putDate(char* at, int year, int month, int day, char separator);
    // `text` right-aligned in `width` (longer texts stay whole).
    static std::string rightAligned(const std::string& text, size_t width);

    // Accepts 2003-12-05 and 5.12.2003 (day 1..31, month 1..12, year 1970..9999). On failure
    // returns false and says why in `why`.
    static bool parseDate(std::string_view text, Date& date, std::string& why);
    // A decimal number with a decimal point ("-12.50", "3", "1e3"); no thousands separators.
    static bool parseAmount(std::string_view text, double& value, std::string& why);
    // A plain decimal as statements write amounts: a sign or none, digits, and at most one
    // decimal mark (one of `marks`) with digits on at least one side of it ("-12.50", "+3",
    // ".5"). No exponent, hexadecimal, infinity or NaN. Digits beyond what a double holds give
    // an infinity of the sign, so that the amount is refused as too large.
    static bool parseDecimal(std::string_view text, std::string_view marks, double& value);
    // A whole number within [low, high].
    static bool parseInteger(std::string_view text, long low, long high, long& value,
                             std::string& why);
    static std::string_view trim(std::string_view text);
    // Whether `text` ends with `suffix`, capitals aside (`suffix` in small letters: ".vcd").
    static bool endsWithNoCase(std::string_view text, std::string_view suffix);
};
