/*
 * Evaluates a calculator text in one pass from left to right, without building a tree. sum calls
 * term for its operands, term calls factor, and factor reaches primary, which reads a number or
 * goes back to sum for a parenthesis; this nesting gives the operators their precedence. The
 * methods share the reading position and the error. Once an error is set the loops end, and run
 * hands out a zero value with it.
 */
#include "foundation/DecimalExpression.h"

namespace {

using Error = DecimalExpression::Error;

// Recursive descent over the text; the first error met is kept and ends the evaluation.
class Parser {
public:
    // Only a view is kept, so the characters must outlive the parser.
    explicit Parser(std::string_view text) : text(text) {}

    DecimalExpression::Outcome run() {
        DecimalExpression::Outcome outcome;
        skipBlanks();
        if (at == text.size()) return outcome;  // Error::Empty
        outcome.value = sum();
        skipBlanks();
        // Whatever the sum could not use, as the 2 in "1 2" or the parenthesis in "2)", is a
        // syntax error, unless an earlier error already explains the stop.
        if (error == Error::None && at != text.size()) error = Error::Syntax;
        outcome.error = error;
        if (error != Error::None) outcome.value = Decimal();
        return outcome;
    }

private:
    // A term, and whether it is a lone percentage ("10%"), which a sum applies to what
    // stands before it.
    struct Term {
        Decimal value;
        bool percentage = false;
    };

    void skipBlanks() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    }
    // Passes over blanks in either case, but takes the character only when it is c.
    bool next(char c) {
        skipBlanks();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool failed() const { return error != Error::None; }
    void check(Decimal::Status status) {
        // A later status never replaces the first error.
        if (failed() || status == Decimal::Status::Ok) return;
        error = status == Decimal::Status::DivisionByZero ? Error::DivisionByZero : Error::Overflow;
    }

    Decimal sum() {
        Term first = term();
        Decimal value = first.value;
        while (!failed()) {
            bool minus;
            if (next('+')) {
                minus = false;
            } else if (next('-')) {
                minus = true;
            } else {
                break;
            }
            const Term right = term();
            if (failed()) break;
            Decimal amount = right.value;
            // The percentage is taken of the running total, not of the last operand: in "100 + 100
            // + 10%" it is 0.1 * 200 = 20, and the result is 220.
            if (right.percentage) check(Decimal::multiply(value, right.value, amount));
            check(minus ? Decimal::subtract(value, amount, value)
                        : Decimal::add(value, amount, value));
        }
        return value;
    }

    Term term() {
        Term result = factor();
        while (!failed()) {
            bool divide;
            if (next('*')) {
                divide = false;
            } else if (next('/')) {
                divide = true;
            } else {
                break;
            }
            const Term right = factor();
            if (failed()) break;
            check(divide ? Decimal::divide(result.value, right.value, result.value)
                         : Decimal::multiply(result.value, right.value, result.value));
            // After a multiplication or division the term is a plain number: "200 + 10% * 2" adds
            // 0.2 and gives 200.2.
            result.percentage = false;
        }
        return result;
    }

    // A signed primary with any number of percent signs after it.
    Term factor() {
        // Signs and parentheses nest by recursion; a text nested deeper than any calculation a
        // person types is refused rather than run out of stack.
        if (++depth > kMaxDepth) error = Error::Syntax;
        // Past the depth limit, and after any earlier error, nothing more is read, so the
        // recursion unwinds at once.
        if (failed()) return Term{};
        Term result = signedFactor();
        --depth;
        return result;
    }

    Term signedFactor() {
        if (next('-')) {
            // Going through factor lets signs repeat and keeps the percentage mark: "200 + -10%"
            // takes away 20 and gives 180.
            Term inner = factor();
            inner.value = inner.value.negated();
            return inner;
        }
        if (next('+')) return factor();
        Term result{primary(), false};
        // Each sign divides by 100 again, so "50%%" is 0.005.
        while (!failed() && next('%')) {
            check(Decimal::divide(result.value, Decimal(100), result.value));
            result.percentage = true;
        }
        return result;
    }

    Decimal primary() {
        if (failed()) return Decimal();
        if (next('(')) {
            // sum returns a bare value, so a percentage mark inside the parentheses is lost: "200
            // + (10%)" is 200.1.
            const Decimal inner = sum();
            if (!failed() && !next(')')) error = Error::Syntax;
            return inner;
        }
        skipBlanks();
        // Digits and points are taken as one run, so "1.2.3" reaches Decimal::parse whole and is
        // refused there, not read as two numbers.
        const size_t start = at;
        while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) ++at;
        const std::string_view digits = text.substr(start, at - start);
        Decimal number;
        // No digit where an operand must stand: a text ending in an operator, as "2+", or a
        // foreign character.
        if (digits.empty()) {
            error = Error::Syntax;
        } else if (!Decimal::parse(digits, number)) {
            // Digits and at most one point that still do not read are too many digits.
            const bool wellFormed = digits.find_first_of("0123456789") != std::string_view::npos &&
                                    digits.find('.') == digits.rfind('.');
            error = wellFormed ? Error::Overflow : Error::Syntax;
        }
        return number;
    }

    // Each sign and each parenthesis takes one level and the number itself one more, so at most
    // 199 of them can enclose a number.
    static constexpr int kMaxDepth = 200;

    std::string_view text;
    size_t at = 0;
    int depth = 0;
    Error error = Error::None;
};

}  // namespace

// Each call has its own parser, so nothing carries over between evaluations.
DecimalExpression::Outcome DecimalExpression::evaluate(std::string_view text) {
    return Parser(text).run();
}
