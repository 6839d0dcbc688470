#include <gtest/gtest.h>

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
}

}  // namespace
