#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "foundation/Date.h"
#include "import/FieldText.h"

namespace {

std::string printed(const char* format, double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The export texts are written without printf: each must still be what printf writes, also
// for the fields a damaged file can hold (day 0, month 13, a negative or five-digit year).
TEST(FieldText, DatesAreWhatPrintfWrites) {
    struct Case {
        int day, month, year;
    };
    const Case cases[] = {{5, 12, 2003},  {1, 1, 1970},   {31, 2, 2003},     {0, 0, 0},
                          {99, 99, 9999}, {7, 13, -5},    {255, 300, 12345}, {3, -4, -32768},
                          {9, 9, 999},    {12, 10, 32767}};
    for (const Case& c : cases) {
        const Date date(static_cast<uint8_t>(c.day), static_cast<int16_t>(c.month),
                        static_cast<int16_t>(c.year));
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.getYear(), date.getMonth(),
                      date.getDay());
        EXPECT_EQ(FieldText::isoDate(date), buffer) << c.day << "." << c.month << "." << c.year;
        std::string appended = "x";
        FieldText::appendIsoDate(appended, date);
        EXPECT_EQ(appended, std::string("x") + buffer);
    }
}

TEST(FieldText, PaddedNumbersAreWhatPrintfWrites) {
    for (long value : {0L, 5L, -5L, 42L, -42L, 999L, 1000L, -1000L, 123456L, -32768L}) {
        for (int width : {1, 2, 4, 6}) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%0*ld", width, value);
            std::string text;
            FieldText::appendPadded(text, value, width);
            EXPECT_EQ(text, buffer) << value << " width " << width;
        }
    }
}

TEST(FieldText, MoneyIsRoundedToTheCentAsPrintfRoundsIt) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double value : {0.0, -0.0, -0.004, 0.005, 1.005, 2.675, -450.0, 1234567.891, 9999999.99,
                         1e15, -1e300, 0.125, -0.125, inf, -inf}) {
        double rounded = std::round(value * 100.0) / 100.0;
        if (rounded == 0.0) rounded = 0.0;
        std::string expected = printed("%.2f", rounded);
        if (expected == "-0.00") expected = "0.00";
        EXPECT_EQ(FieldText::money(value), expected) << value;
    }
    EXPECT_EQ(FieldText::money(-0.001), "0.00");
    EXPECT_EQ(FieldText::money(-450.0), "-450.00");
    // Where the cents pass the largest double, the value is written as it is, not as "inf".
    for (double value : {1e307, -1.5e308, std::numeric_limits<double>::max()}) {
        EXPECT_EQ(FieldText::money(value), printed("%.2f", value)) << value;
    }
}

// Amounts are written as the shortest text that reads back as the same double, the one
// std::to_chars finds; whole cents take a quicker way there, which must end at the same text,
// the exponent form of whole tens included ("1e+05").
TEST(FieldText, AmountsAreTheShortestTextsThatReadBack) {
    const auto shortest = [](double value) {
        char buffer[64];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    };
    const auto check = [&](double value) {
        const std::string text = FieldText::amount(value);
        EXPECT_EQ(text, shortest(value)) << value;
        std::string appended = "x";
        FieldText::appendAmount(appended, value);
        EXPECT_EQ(appended, "x" + text);
        // Whatever the path, the rounded money is what printf writes of the rounded value.
        double rounded = std::round(value * 100.0) / 100.0;
        if (rounded == 0.0) rounded = 0.0;
        std::string money = printed("%.2f", rounded);
        if (money == "-0.00") money = "0.00";
        EXPECT_EQ(FieldText::money(value), money) << value;
    };
    for (long cents = -300000; cents <= 300000; ++cents) check(static_cast<double>(cents) / 100.0);
    const double inf = std::numeric_limits<double>::infinity();
    for (double value : {0.0,
                         -0.0,
                         10.0,
                         100.0,
                         1000.0,
                         10000.0,
                         100000.0,
                         -100000.0,
                         1e6,
                         1.5e6,
                         12e6,
                         9999999.99,
                         -9999999.99,
                         123456789.12,
                         999999999.99,
                         -999999999.99,
                         1e9,
                         1e9 + 0.5,
                         123456789012.34,
                         0.001,
                         -0.004,
                         0.005,
                         0.125,
                         1.005,
                         0.1 + 0.2,
                         1e-300,
                         5e-324,
                         1e300,
                         9007199254740993.0,
                         inf,
                         -inf}) {
        check(value);
    }
    // Not a number has no shortest digits to compare; its text is the library's.
    EXPECT_EQ(FieldText::amount(std::numeric_limits<double>::quiet_NaN()),
              shortest(std::numeric_limits<double>::quiet_NaN()));
}

// Statement amounts are plain decimals: what C's number reading would also take (hexadecimal,
// exponents, infinities, NaN) is refused, and digits beyond a double are an infinity, so that
// the amount is refused as too large rather than read as some other number.
TEST(FieldText, DecimalsArePlain) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        const char* marks;
        bool read;
        double value;
    };
    const Case cases[] = {
        {"-12.50", ".", true, -12.5},
        {" +3 ", ".", true, 3},
        {".5", ".", true, 0.5},
        {"7.", ".", true, 7},
        {"-12,50", ".,", true, -12.5},
        {"99999999999999999999", ".", true, 1e20},
        {std::string(400, '9'), ".", true, inf},
        {"-" + std::string(400, '9'), ".", true, -inf},
        {"0." + std::string(400, '0') + "1", ".", true, 0},
        {"-12,50", ".", false, 0},
        {"1,234.50", ".,", false, 0},
        {"0x10", ".", false, 0},
        {"1e3", ".", false, 0},
        {"-1E3", ".", false, 0},
        {"inf", ".", false, 0},
        {"-infinity", ".", false, 0},
        {"nan", ".", false, 0},
        {"", ".", false, 0},
        {"-", ".", false, 0},
        {".", ".", false, 0},
        {"--1", ".", false, 0},
        {"1 000", ".", false, 0},
        {"12.5.0", ".", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 42.0;
        EXPECT_EQ(FieldText::parseDecimal(c.text, c.marks, value), c.read);
        EXPECT_EQ(value, c.read ? c.value : 42.0);
    }
}

}  // namespace
