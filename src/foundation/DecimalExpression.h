#pragma once

#include <string_view>

#include "foundation/Decimal.h"

// Evaluates a calculator expression in exact decimals: numbers with a point ("12.50", ".5"),
// + - * /, parentheses, a sign before a number or a parenthesis, and percent. Blanks are
// passed over. Percent works as on a desk calculator: "50%" is 0.5, "200 * 10%" is 20, and a
// percentage added or taken away refers to what stands before it: "200 + 10%" is 220,
// "200 - 10%" is 180; in parentheses a percentage is a plain number. Multiplication and division
// bind before addition and subtraction.
class DecimalExpression {
public:
    enum class Error { None, Empty, Syntax, DivisionByZero, Overflow };

    struct Outcome {
        Error error = Error::Empty;
        Decimal value;
        bool ok() const { return error == Error::None; }
    };

    static Outcome evaluate(std::string_view text);
};
