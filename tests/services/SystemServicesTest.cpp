#include <gtest/gtest.h>

#include <filesystem>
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
    char buffer[6];
    floatToText(1234.567, buffer, 10);
    EXPECT_STREQ(buffer, "   12");
    floatToText(1234.567, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "1234.");
    char one[1] = {'x'};
    floatToText(1.0, one, 4);
    EXPECT_EQ(one[0], '\0');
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
    char tiny[3];
    intToText(-32768, tiny, 0);
    EXPECT_STREQ(tiny, "-3");
}

TEST(CreateDirectory, MakesOneLevelAndReportsTheRest) {
    TempDirectory temp;
    StreamCapture capture;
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
    const std::string message =
        "createDirectory(...) : error creating directory absent/child\n\t\treturn error number = ";
    EXPECT_EQ(capture.errors().find("mkdir absent/child\n" + message), 0u);
    EXPECT_EQ(capture.logged().find(message), 0u);
}

TEST(CreateDirectory, PathIsNeverInterpreted) {
    TempDirectory temp;
    StreamCapture capture;
    const char* names[] = {
        "a; touch pwned", "$(touch pwned)", "`touch pwned`", "x && touch pwned", "-p",
        "with space",     "quote'\""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(createDirectory(String(name)), 0);
        EXPECT_TRUE(std::filesystem::is_directory(name));
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists("a"));
    EXPECT_FALSE(std::filesystem::exists("x"));
}
