/*
 * Checks decimal arithmetic from two sides: whole expressions go as text through
 * DecimalExpression::evaluate, and Decimal is driven directly through parsing, rounding and its
 * static operations. Results are compared as text, so a wrong digit, sign or number of decimals
 * shows up as a plain difference. Both sides work within the same limits, 24 digits before the
 * point and twelve after it. Failures are told apart by error value in the expressions and by
 * status in the operations.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/Decimal.h"
#include "foundation/DecimalExpression.h"

namespace {

using Error = DecimalExpression::Error;

// Turns any failure into the word "error", so a table row that fails unexpectedly shows up as a
// text mismatch. The 2 given to toText is a minimum: 3 is written "3.00", while 0.125 keeps its
// third decimal.
std::string result(const char* expression) {
    const DecimalExpression::Outcome outcome = DecimalExpression::evaluate(expression);
    return outcome.ok() ? outcome.value.toText(2) : std::string("error");
}

TEST(DecimalExpression, GivesExactDecimalResults) {
    struct Case {
        const char* expression;
        const char* result;
    } cases[] = {
        // Sums that binary floating point gets wrong.
        {"0.1+0.2", "0.30"},
        {"0.1+0.2-0.3", "0.00"},
        {"1.1*1.1", "1.21"},
        {"0.7+0.1", "0.80"},
        {"100*1.15", "115.00"},
        {"19.99*3", "59.97"},
        {"4.35*100", "435.00"},
        {"1.005*1000", "1005.00"},
        {"0.3/0.1", "3.00"},
        {"10-9.99", "0.01"},
        {"1000000.01-1000000", "0.01"},
        {"12345678901234567890.12+0.01", "12345678901234567890.13"},
        // Order of operations, signs and parentheses.
        {"2+3*4", "14.00"},
        {"(2+3)*4", "20.00"},
        {"2*(3+4)*5", "70.00"},
        {"10-4-3", "3.00"},
        {"100/4/5", "5.00"},
        {"-5+2", "-3.00"},
        {"3*-2", "-6.00"},
        {"-(2+3)", "-5.00"},
        {"--4", "4.00"},
        {"+7", "7.00"},
        {" 1 + 2 ", "3.00"},
        {".5+5.", "5.50"},
        {"((((1))))", "1.00"},
        // Division keeps twelve decimals, rounded half away from zero.
        {"1/3", "0.333333333333"},
        {"2/3", "0.666666666667"},
        {"-2/3", "-0.666666666667"},
        {"1/8", "0.125"},
        {"10/4", "2.50"},
        {"0.000000000001/2", "0.000000000001"},
        // Percent.
        {"50%", "0.50"},
        {"200*10%", "20.00"},
        {"200+10%", "220.00"},
        {"200-10%", "180.00"},
        // In parentheses a percentage is a plain number again.
        {"80+(50%)", "80.50"},
        {"200+10%*2", "200.20"},
        {"200/10%", "2000.00"},
        {"10%%", "0.001"},
        {"-10%", "-0.10"},
        // A zero result has no sign.
        {"-0", "0.00"},
        {"0*-5", "0.00"},
    };
    // The percent rows depend on what surrounds the sign. After + or - a bare percentage is taken
    // of the left side, so 200+10% is 200+20. Once it is multiplied, divided or put in parentheses
    // it is a plain fraction, so 200+10%*2 is 200+0.1*2 = 200.20.
    for (const Case& c : cases) {
        EXPECT_EQ(result(c.expression), c.result) << c.expression;
    }
}

// The overflow rows sit right at the limit of 24 whole digits: a one followed by 24 zeros is
// already too long. In the last of them 1/0.000000000001 gives 10^12, which fits, and the second
// division gives 10^24, which does not.
TEST(DecimalExpression, NamesWhatWentWrong) {
    struct Case {
        std::string expression;
        Error error;
    } cases[] = {
        {"", Error::Empty},
        {"   ", Error::Empty},
        {"1/0", Error::DivisionByZero},
        {"5/(2-2)", Error::DivisionByZero},
        {"1/0.0", Error::DivisionByZero},
        {"1+", Error::Syntax},
        {"*3", Error::Syntax},
        {"(1+2", Error::Syntax},
        {"1+2)", Error::Syntax},
        {"()", Error::Syntax},
        {"1..2", Error::Syntax},
        {"1.2.3", Error::Syntax},
        {".", Error::Syntax},
        {"2(3)", Error::Syntax},
        {"%", Error::Syntax},
        {"1 2", Error::Syntax},
        {"abc", Error::Syntax},
        {"1e5", Error::Syntax},
        {std::string(300, '('), Error::Syntax},
        {"1000000000000000000000000", Error::Overflow},
        {"999999999999999999999999*10", Error::Overflow},
        {"1000000000000*1000000000000", Error::Overflow},
        {"999999999999999999999999+1", Error::Overflow},
        {"1/0.000000000001/0.000000000001", Error::Overflow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalExpression::evaluate(c.expression).error, c.error) << c.expression;
    }
    // A wrong part after a division by zero does not hide it, nor the other way round: the
    // first one met counts.
    EXPECT_EQ(DecimalExpression::evaluate("1/0+").error, Error::DivisionByZero);
    // The misplaced * is met before the division by zero is reached, so the answer is Syntax.
    EXPECT_EQ(DecimalExpression::evaluate("1+*2/0").error, Error::Syntax);
}

// The full column is the parsed value before rounded() is called. Parsing itself rounds to twelve
// decimals, so 0.0000000000015 already reads as 0.000000000002.
TEST(Decimal, ReadsRoundsAndWritesFigures) {
    struct Case {
        const char* text;
        int places;
        const char* rounded;
        const char* full;
    } cases[] = {
        {"0.125", 2, "0.13", "0.125"},
        {"0.124999", 2, "0.12", "0.124999"},
        {"2.5", 0, "3.00", "2.50"},
        {"1234.5", 2, "1234.50", "1234.50"},
        {"0.0000000000015", 12, "0.000000000002", "0.000000000002"},
        {"0.0000000000014", 12, "0.000000000001", "0.000000000001"},
        {"007", 2, "7.00", "7.00"},
        {"999999999999999999999999.999999999999", 12, "999999999999999999999999.999999999999",
         "999999999999999999999999.999999999999"},
    };
    for (const Case& c : cases) {
        Decimal value;
        ASSERT_TRUE(Decimal::parse(c.text, value)) << c.text;
        EXPECT_EQ(value.toText(2), c.full) << c.text;
        EXPECT_EQ(value.rounded(c.places).toText(2), c.rounded) << c.text;
    }
    Decimal negative;
    ASSERT_TRUE(Decimal::parse("0.125", negative));
    EXPECT_EQ(negative.negated().rounded(2).toText(2), "-0.13");
    // Rounding -0.125 to no places gives zero, which must lose its minus sign in the text and in
    // isNegative() alike.
    EXPECT_EQ(negative.negated().rounded(0).toText(0), "0");
    EXPECT_FALSE(negative.negated().rounded(0).isNegative());
    EXPECT_EQ(Decimal(-42).toText(0), "-42");
    EXPECT_EQ(Decimal(7).toText(3), "7.000");

    // parse takes digits and one point only. Signs are refused too, so negative values come from
    // negated() or from an integer.
    for (const char* bad : {"", ".", "1.2.3", "-1", "+1", "1 ", "1e3", "1,5"}) {
        Decimal value;
        EXPECT_FALSE(Decimal::parse(bad, value)) << bad;
    }
}

TEST(Decimal, OperationsAreExactOrSayWhy) {
    Decimal a, b, out;
    ASSERT_TRUE(Decimal::parse("0.000000000001", a));
    ASSERT_TRUE(Decimal::parse("0.5", b));
    // Half a unit of the last decimal rounds away from zero, for either sign.
    EXPECT_EQ(Decimal::multiply(a, b, out), Decimal::Status::Ok);
    // The exact product is 0.0000000000005, half of the smallest step, and so becomes one whole
    // step.
    EXPECT_EQ(out.toText(2), "0.000000000001");
    EXPECT_EQ(Decimal::multiply(a.negated(), b, out), Decimal::Status::Ok);
    EXPECT_EQ(out.toText(2), "-0.000000000001");
    // A default Decimal is zero, which makes it the divisor here.
    EXPECT_EQ(Decimal::divide(a, Decimal(), out), Decimal::Status::DivisionByZero);
    // A failed operation leaves its output as it was.
    out = Decimal(5);
    // This has 24 nines, so adding one would need a 25th digit; the negated value meets the same
    // limit downwards.
    ASSERT_TRUE(Decimal::parse("999999999999999999999999", a));
    EXPECT_EQ(Decimal::add(a, Decimal(1), out), Decimal::Status::Overflow);
    EXPECT_EQ(out, Decimal(5));
    EXPECT_EQ(Decimal::subtract(a.negated(), Decimal(1), out), Decimal::Status::Overflow);
    EXPECT_EQ(Decimal::subtract(a, Decimal(1), out), Decimal::Status::Ok);
    EXPECT_EQ(out.toText(0), "999999999999999999999998");
    // The largest products that still fit.
    ASSERT_TRUE(Decimal::parse("999999999999", a));
    // (10^12 - 1) squared is 10^24 - 2*10^12 + 1, which still has 24 digits.
    EXPECT_EQ(Decimal::multiply(a, a, out), Decimal::Status::Ok);
    EXPECT_EQ(out.toText(0), "999999999998000000000001");
    EXPECT_EQ(Decimal::multiply(a.negated(), a, out), Decimal::Status::Ok);
    EXPECT_EQ(out.toText(0), "-999999999998000000000001");
}

}  // namespace
