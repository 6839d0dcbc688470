#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// An exact decimal number for the calculator: a count of units of 10^-12, so 0.1 + 0.2 is
// exactly 0.3, unlike binary floating point. The value stays below 10^24 in size; the
// operations report what they cannot do (a result past that bound, a division by zero)
// instead of giving a wrong figure. Multiplication and division round their result to the 12th
// decimal, half away from zero; addition and subtraction are exact.
class Decimal {
public:
    static constexpr int kScale = 12;          // decimals kept
    static constexpr int kIntegerDigits = 24;  // digits before the point at most

    enum class Status { Ok, DivisionByZero, Overflow };

    Decimal() = default;
    explicit Decimal(int64_t whole);

    // Reads digits with an optional point ("12", "12.5", ".5", "12."; no sign, no blanks).
    // More than 12 decimals are rounded to 12. False for anything else, or a number too large.
    static bool parse(std::string_view text, Decimal& out);

    static Status add(const Decimal& a, const Decimal& b, Decimal& out);
    static Status subtract(const Decimal& a, const Decimal& b, Decimal& out);
    static Status multiply(const Decimal& a, const Decimal& b, Decimal& out);
    static Status divide(const Decimal& a, const Decimal& b, Decimal& out);

    Decimal negated() const;
    // Rounded to `places` decimals (0 to 12), half away from zero.
    Decimal rounded(int places) const;
    bool isZero() const { return magnitude == 0; }
    bool isNegative() const { return negative && magnitude != 0; }

    // The value with at least `minDecimals` decimals and as many more as it needs (up to 12):
    // "0.30", "-1234.50", "0.333333333333". No blanks and no thousands separators.
    std::string toText(int minDecimals = 2) const;

    bool operator==(const Decimal& other) const {
        return magnitude == other.magnitude && isNegative() == other.isNegative();
    }

private:
    __extension__ typedef unsigned __int128 Units;

    Decimal(bool negative, Units magnitude) : negative(negative), magnitude(magnitude) {}
    static Status make(bool negative, Units magnitude, Decimal& out);
    static Status addSigned(const Decimal& a, bool negateB, const Decimal& b, Decimal& out);

    bool negative = false;
    Units magnitude = 0;  // in units of 10^-12
};
