/*
 * Checks the number formatting and directory creation of SystemServices. Each number is formatted
 * through the overload that returns the text and the one that fills a caller's buffer, and both
 * must agree. Besides fixed tables, floatToText() is compared with the C library's "%.2f" for
 * chosen and random values, with printfAmount() as the model and expectAsPrintf() as the
 * comparison. The directory tests run in a temporary directory and read the messages through a
 * StreamCapture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "TempDirectory.h"
#include "services/SystemServices.h"
#include "support/StreamCapture.h"

TEST(FloatToText, TwoDecimalsRightAligned) {
    struct Case {
        double value;
        int16_t width;
        const char* text;
    };
    // The width is a minimum and never cuts: 1234.567 gives the 7 characters "1234.57", so width 8
    // adds one blank and width 3 adds none. Zero and negative widths mean no padding.
    for (const Case& c : std::vector<Case>{
             {1234.567, 8, " 1234.57"},
             {1234.567, 3, "1234.57"},
             {3.14159, 10, "      3.14"},
             {0.5, 10, "      0.50"},
             {-12.5, 10, "    -12.50"},
             {0, 6, "  0.00"},
             {0, 0, "0.00"},
             {-0.07, 6, " -0.07"},
             {0.05, 4, "0.05"},
             {0.004, 5, " 0.00"},
             // Rounds to zero: never a negative zero.
             {-0.004, 5, " 0.00"},
             {-0.0, 0, "0.00"},
             {-0.006, 0, "-0.01"},
             {999.995001, 0, "1000.00"},
             // Kept in double precision: a float would lose the cents here.
             {12345678.91, 12, " 12345678.91"},
             {-98765432.1, 0, "-98765432.10"},
             {2.5, -3, "2.50"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(floatToText(c.value, c.width).data(), c.text);
        char buffer[40];
        floatToText(c.value, buffer, c.width);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(FloatToText, SmallBufferIsCutAndTerminated) {
    // Room for 5 characters and the NUL. Padded to 10 the text is "   1234.57", of which "   12"
    // remains; the padding counts against the buffer too.
    char buffer[6];
    floatToText(1234.567, buffer, 10);
    EXPECT_STREQ(buffer, "   12");
    // This form takes the buffer size as an argument; "1234.57" is cut after five characters.
    floatToText(1234.567, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "1234.");
    // With a single byte there is room for the terminator only, so the 'x' must be overwritten.
    char one[1] = {'x'};
    floatToText(1.0, one, 4);
    EXPECT_EQ(one[0], '\0');
}

// The text printf("%.2f") gives, with the rules of floatToText on top: no "-0.00", blanks in
// front up to the width.
std::string printfAmount(double value, int16_t width) {
    // Large enough for the longest finite double: 309 digits before the point, the point, two
    // decimals, a sign and the NUL make 314 bytes.
    char digits[512];
    std::snprintf(digits, sizeof digits, "%.2f", value);
    std::string text = digits;
    // Must come before the padding, since a text with blanks in front would no longer equal
    // "-0.00". A value such as -0.006 rounds to "-0.01" and keeps its sign.
    if (text == "-0.00") text = "0.00";
    // The test for a positive width comes first because a negative one cast to size_t would become
    // huge.
    if (width > 0 && text.size() < static_cast<size_t>(width)) {
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    }
    return text;
}

void expectAsPrintf(double value) {
    // No padding, then two widths that pad short amounts and leave long ones alone: "1234.57" gets
    // 0, 2 and 4 blanks.
    for (int16_t width : {int16_t(0), int16_t(9), int16_t(11)}) {
        const std::string expected = printfAmount(value, width);
        char buffer[512];
        floatToText(value, buffer, width);
        // ASSERT_EQ leaves only this helper, so the caller's loop goes on to its next value. The
        // hexfloat output shows the exact bits of the failing value, which a rounded decimal would
        // hide.
        ASSERT_EQ(std::string(buffer), expected) << std::hexfloat << value << " width " << width;
        ASSERT_EQ(std::string(floatToText(value, width).data()), expected)
            << std::hexfloat << value << " width " << width;
    }
}

TEST(FloatToText, SameDigitsAsPrintfForChosenValues) {
    // 0.125 is an exact tie in binary and rounds to the even digit, "0.12", while 2.675 is stored
    // slightly below its decimal value and gives "2.67". Scaling by 100 and rounding could get
    // such cases wrong.
    const double chosen[] = {
        // Halfway cases in decimal, most of them not halfway in binary.
        0.125, 0.375, 0.625, 0.875, 2.675, 1.005, 1.015, 1.025, 0.615, 8.345, 1.115, 2.5e-3, -0.125,
        -2.675, -1.005, 0.005, 0.015, 0.045, 10.235, 123456.785, 4503599627370495.5,
        // Negatives rounding to zero, and the zeros.
        -0.004, -0.005, -0.0049999999, -0.0050000001, -1e-300, -0.0, 0.0,
        // Large and extreme values.
        1e15, 1e15 + 0.125, 1e16, 9007199254740993.0, 1e22, 1e23, 1e100, 1e300, -1e308,
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        // Amounts as the sheets hold them, also through 32-bit floats.
        1234.567, -98765432.1, 999.995, 0.1 + 0.2, static_cast<float>(0.125),
        static_cast<float>(2.675), static_cast<float>(1e15), static_cast<float>(-0.004),
        static_cast<float>(16777217.0), static_cast<float>(3.4e38), static_cast<float>(-12.345)};
    for (double value : chosen) expectAsPrintf(value);
}

TEST(FloatToText, SameDigitsAsPrintfForRandomValues) {
    // The fixed seed makes the sequence the same on each run, so a failure can be repeated.
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 50000; ++i) {
        // Any bit pattern (every exponent, NaNs and infinities included) ...
        const uint64_t bits = random();
        // Copying the bytes is the well-defined way to view an integer's bits as a double.
        double any;
        std::memcpy(&any, &bits, sizeof any);
        expectAsPrintf(any);
        // ... amounts in cents and thousandths of the everyday range ...
        const int64_t units = static_cast<int64_t>(random() % 2000000001) - 1000000000;
        // units lies between -1000000000 and 1000000000, so this covers amounts up to 10000000.00
        // either way; the thousandths below reach 1000000.000 and need real rounding.
        expectAsPrintf(static_cast<double>(units) / 100.0);
        expectAsPrintf(static_cast<double>(units) / 1000.0);
        // ... and the same through a 32-bit float, as the balance history shows them.
        expectAsPrintf(static_cast<float>(static_cast<double>(units) / 1000.0));
        float anyFloat;
        // Uses the upper half of the same random word, so float bit patterns are covered as well;
        // widening to double keeps a finite value exact.
        const uint32_t floatBits = static_cast<uint32_t>(bits >> 32);
        std::memcpy(&anyFloat, &floatBits, sizeof anyFloat);
        expectAsPrintf(anyFloat);
    }
}

TEST(FloatToText, WideFieldIsPaddedInFull) {
    // "-1.50" takes 5 of the 600 characters, leaving 595 blanks. The returned text must not be
    // limited by a small fixed buffer.
    const std::string text(floatToText(-1.5, 600).data());
    EXPECT_EQ(text, std::string(595, ' ') + "-1.50");
}

TEST(IntToText, RightAlignedWithBlanks) {
    struct Case {
        int16_t value, width;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{-5, 4, "  -5"},
                                           {42, 2, "42"},
                                           {12345, 3, "12345"},
                                           {0, 1, "0"},
                                           {-32768, 8, "  -32768"},
                                           {7, 0, "7"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(intToText(c.value, c.width).data(), c.text);
        char buffer[16];
        intToText(c.value, buffer, c.width);
        EXPECT_STREQ(buffer, c.text);
    }
    // Two characters and the NUL fit, so "-32768" is cut to "-3".
    char tiny[3];
    intToText(-32768, tiny, 0);
    EXPECT_STREQ(tiny, "-3");
}

TEST(CreateDirectory, MakesOneLevelAndReportsTheRest) {
    TempDirectory temp;
    StreamCapture capture;
    // Returns 0 on success, and the command-like line "mkdir made" goes to the error stream
    // whether or not the directory can be made.
    EXPECT_EQ(createDirectory(String("made")), 0);
    EXPECT_TRUE(std::filesystem::is_directory("made"));
    EXPECT_EQ(capture.errors(), "mkdir made\n");

    // An existing directory: nonzero, without a message of its own.
    capture.clear();
    EXPECT_NE(createDirectory(String("made")), 0);
    EXPECT_EQ(capture.errors(), "mkdir made\n");
    EXPECT_EQ(capture.logged(), "");

    // A missing parent cannot be made in one step.
    capture.clear();
    EXPECT_NE(createDirectory(String("absent/child")), 0);
    EXPECT_FALSE(std::filesystem::exists("absent"));
    // The failure text goes to both streams, but the "mkdir" line only to the error stream.
    // Comparing the position with 0 checks that nothing precedes it; the error number that follows
    // is left open.
    const std::string message =
        "createDirectory(...) : error creating directory absent/child\n\t\treturn error number = ";
    EXPECT_EQ(capture.errors().find("mkdir absent/child\n" + message), 0u);
    EXPECT_EQ(capture.logged().find(message), 0u);
}

TEST(CreateDirectory, PathIsNeverInterpreted) {
    TempDirectory temp;
    StreamCapture capture;
    // Names a shell or a mkdir command would take apart or read as an option. Each must become one
    // directory with exactly that name.
    const char* names[] = {
        "a; touch pwned", "$(touch pwned)", "`touch pwned`", "x && touch pwned", "-p",
        "with space",     "quote'\""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(createDirectory(String(name)), 0);
        EXPECT_TRUE(std::filesystem::is_directory(name));
    }
    // These are what would appear if a name were run as a command: "a; touch pwned" would make the
    // directory a and the file pwned.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists("a"));
    EXPECT_FALSE(std::filesystem::exists("x"));
}
