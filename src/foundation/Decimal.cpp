/*
 * Does exact decimal arithmetic on a sign and a 128-bit count of units of 10^-12. The operations
 * work on the magnitudes alone, settle the sign separately and pass their result through make,
 * which enforces the size limit. An output is written only at the very end, so it may be the same
 * object as an operand, and it keeps its old value on failure.
 */
#include "foundation/Decimal.h"

#include <algorithm>

namespace {

// The 128-bit integer is an extension of GCC and Clang; __extension__ keeps pedantic builds from
// warning about it.
__extension__ typedef unsigned __int128 Units;

// n may go up to 38, the largest power of ten that 128 bits hold.
constexpr Units pow10(int n) {
    Units value = 1;
    for (int k = 0; k < n; ++k) value *= 10;
    return value;
}

constexpr Units kOne = pow10(Decimal::kScale);
// Every magnitude stays below this many units, which leaves the products and remainders of
// the operations below room within 128 bits.
constexpr Units kLimit = pow10(Decimal::kScale + Decimal::kIntegerDigits);
constexpr Units kWholeLimit = pow10(Decimal::kIntegerDigits);

}  // namespace

// The conversion to unsigned comes before the negation, because the smallest int64_t has no
// positive counterpart in its own type. The largest magnitude, 2^63 * 10^12, is below kLimit, so
// no check is needed.
Decimal::Decimal(int64_t whole)
    : negative(whole < 0),
      magnitude(static_cast<Units>(whole < 0 ? -static_cast<Units>(whole) : whole) * kOne) {}

// Drops the sign of a zero, so that no "-0" arises from a result.
Decimal::Status Decimal::make(bool negative, Units magnitude, Decimal& out) {
    if (magnitude >= kLimit) return Status::Overflow;
    out = Decimal(negative && magnitude != 0, magnitude);
    return Status::Ok;
}

bool Decimal::parse(std::string_view text, Decimal& out) {
    Units whole = 0;
    Units fraction = 0;
    int decimals = 0;
    bool point = false;
    bool digits = false;
    bool roundUp = false;
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        digits = true;
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (!point) {
            whole = whole * 10 + digit;
            // Tested after each digit, so the next multiplication by ten cannot overflow. Leading
            // zeros do not count toward the 24 digits.
            if (whole >= kWholeLimit) return false;
        } else if (decimals < kScale) {
            fraction = fraction * 10 + digit;
            ++decimals;
        } else if (decimals == kScale) {
            // The first digit past the kept ones decides the rounding.
            roundUp = digit >= 5;
            // Moves the count to 13, so later digits are still checked for being digits but no
            // longer change the rounding.
            ++decimals;
        }
    }
    // Refuses the empty text and a lone point.
    if (!digits) return false;
    // Fills the fraction up to 12 places: for "12.5" it is 5 times 10^11. The count may stand at
    // 13, hence the min.
    Units units = whole * kOne + fraction * pow10(kScale - std::min(decimals, kScale));
    if (roundUp) ++units;
    // Rounding up can carry a number just below 10^24 onto the limit, which make then refuses.
    return make(false, units, out) == Status::Ok;
}

// Subtraction is addition with the sign of b turned. With unlike signs the smaller magnitude is
// taken from the larger, since an unsigned difference must not go below zero: 3 - 5 gives 5 - 3 =
// 2 with the sign of the turned b, so -2.
Decimal::Status Decimal::addSigned(const Decimal& a, bool negateB, const Decimal& b, Decimal& out) {
    const bool bNegative = b.isNegative() != negateB;
    if (a.isNegative() == bNegative) return make(bNegative, a.magnitude + b.magnitude, out);
    if (a.magnitude >= b.magnitude) return make(a.isNegative(), a.magnitude - b.magnitude, out);
    return make(bNegative, b.magnitude - a.magnitude, out);
}

Decimal::Status Decimal::add(const Decimal& a, const Decimal& b, Decimal& out) {
    return addSigned(a, false, b, out);
}

Decimal::Status Decimal::subtract(const Decimal& a, const Decimal& b, Decimal& out) {
    return addSigned(a, true, b, out);
}

Decimal::Status Decimal::multiply(const Decimal& a, const Decimal& b, Decimal& out) {
    // (ai + af/S)(bi + bf/S) in units of 1/S: ai*bi*S + ai*bf + af*bi + af*bf/S. Each part fits
    // in 128 bits once ai*bi is known to stay below the whole-number limit.
    const Units ai = a.magnitude / kOne, af = a.magnitude % kOne;
    const Units bi = b.magnitude / kOne, bf = b.magnitude % kOne;
    // Compares by division first, because a product such as 10^23 * 10^23 would wrap around in 128
    // bits and could pass the next test.
    if (ai != 0 && bi >= kWholeLimit / ai + 1) return Status::Overflow;
    if (ai * bi >= kWholeLimit) return Status::Overflow;
    const Units small = af * bf;
    Units units = ai * bi * kOne + ai * bf + af * bi + small / kOne;
    // Only af * bf leaves a part below one unit. 0.000001 * 0.0000005 gives small = 5 * 10^11,
    // exactly half a unit, and is rounded up to one unit.
    if (small % kOne * 2 >= kOne) ++units;
    return make(a.isNegative() != b.isNegative(), units, out);
}

Decimal::Status Decimal::divide(const Decimal& a, const Decimal& b, Decimal& out) {
    if (b.magnitude == 0) return Status::DivisionByZero;
    // The scale cancels out in the quotient of two magnitudes, so this is the whole-number part.
    const Units whole = a.magnitude / b.magnitude;
    if (whole >= kWholeLimit) return Status::Overflow;
    // Long division for the decimals: the remainder stays below b, below 10^36, so ten times
    // it still fits.
    Units rest = a.magnitude % b.magnitude;
    Units fraction = 0;
    for (int k = 0; k < kScale; ++k) {
        rest *= 10;
        fraction = fraction * 10 + rest / b.magnitude;
        rest %= b.magnitude;
    }
    Units units = whole * kOne + fraction;
    // The last remainder decides the rounding: 2 / 3 leaves twelve sixes and a rest of two thirds,
    // giving 0.666666666667.
    if (rest * 2 >= b.magnitude) ++units;
    return make(a.isNegative() != b.isNegative(), units, out);
}

Decimal Decimal::negated() const {
    return Decimal(!negative && magnitude != 0, magnitude);
}

// For 2.345 and two places the step is 10^10 units: 234 steps and a rest of exactly half a step,
// so 235 steps, 2.35.
Decimal Decimal::rounded(int places) const {
    places = std::clamp(places, 0, kScale);
    const Units step = pow10(kScale - places);
    Units units = magnitude / step;
    if (magnitude % step * 2 >= step) ++units;
    return Decimal(negative && units != 0, units * step);
}

std::string Decimal::toText(int minDecimals) const {
    minDecimals = std::clamp(minDecimals, 0, kScale);
    std::string whole;
    Units rest = magnitude / kOne;
    // Runs at least once, so a value below one gets its "0" before the point.
    do {
        whole.insert(whole.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
        rest /= 10;
    } while (rest != 0);
    std::string decimals(kScale, '0');
    Units fraction = magnitude % kOne;
    for (int k = kScale - 1; k >= 0; --k) {
        decimals[static_cast<size_t>(k)] = static_cast<char>('0' + static_cast<int>(fraction % 10));
        fraction /= 10;
    }
    // Trailing zeros go, but not below minDecimals: 0.3 keeps "0.30" with 2 and becomes "0.3" with
    // 0.
    size_t kept = decimals.size();
    while (kept > static_cast<size_t>(minDecimals) && decimals[kept - 1] == '0') --kept;
    decimals.resize(kept);
    std::string text = isNegative() ? "-" : "";
    text += whole;
    if (!decimals.empty()) text += "." + decimals;
    return text;
}
