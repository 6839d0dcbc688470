/*
 * Steps a due date forward by a repeat rule and turns the rule into ten bytes and back. The step
 * counts days for days and weeks, and months for months and years, where the kept day is fitted to
 * the length of the month reached. Packing and unpacking share one fixed byte order, so a change
 * to either must be made in both. Unpacking checks ranges before it hands a rule over.
 */
#include "format/RepeatRule.h"

#include <algorithm>

#include "foundation/Today.h"

namespace {

constexpr int lastYear = 9999;

void put16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// The casts to uint8_t keep a byte such as 0xFF from being sign-extended over the other half. The
// caller must make sure that `at + 1` lies inside the bytes.
uint16_t get16(std::string_view bytes, std::size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

}  // namespace

RepeatRule RepeatRule::repeating(const Date& dueDate, int16_t every, Unit unit, const Date& until) {
    RepeatRule rule;
    rule.every = every;
    rule.unit = unit;
    rule.until = until;
    // On 30.4. this keeps 31, so a monthly rule goes on to 31.5. The lower clamp keeps out 0,
    // which next() reads as "take the day of `from`".
    const int day = dueDate.getDay();
    // A month's last day stands for every month's last day.
    rule.day = static_cast<uint8_t>(day >= Date::daysInMonth(dueDate.getYear(), dueDate.getMonth())
                                        ? 31
                                        : std::clamp(day, 1, 31));
    return rule;
}

bool RepeatRule::next(const Date& from, Date& result) const {
    if (!repeats() || every > maxEvery) return false;
    Date candidate;
    if (unit == Unit::day || unit == Unit::week) {
        const int64_t step = unit == Unit::week ? 7 * int64_t{every} : every;
        const int64_t days = from.dayNumber() + step;
        // Past 31.12.9999 no date can be stored.
        if (days > Date(31, 12, lastYear).dayNumber()) return false;
        candidate = Today::dateOfDay(days);
    } else {
        const int64_t months = unit == Unit::year ? 12 * int64_t{every} : every;
        // A stored month outside 1..12 is taken as the calendar takes it (13.2003 is 1.2004).
        const int64_t index = int64_t{from.getYear()} * 12 + (from.getMonth() - 1) + months;
        const int64_t year = index / 12;
        const int month = static_cast<int>(index % 12) + 1;
        if (index < 0 || year > lastYear) return false;
        int keep = day != 0 ? day : from.getDay();
        // Without a kept day, a month's end still leads to a month's end: 28.2.2003 steps to 31.3.
        if (day == 0 && from.getDay() >= Date::daysInMonth(from.getYear(), from.getMonth()))
            keep = 31;
        const int length = Date::daysInMonth(static_cast<int>(year), month);
        candidate = Date(static_cast<uint8_t>(std::clamp(keep, 1, length)),
                         static_cast<int16_t>(month), static_cast<int16_t>(year));
    }
    if (hasUntil() && candidate.dayNumber() > until.dayNumber()) return false;
    result = candidate;
    return true;
}

std::string RepeatRule::pack() const {
    std::string out;
    out.reserve(packedSize);
    put16(out, static_cast<uint16_t>(every));
    out += static_cast<char>(unit);
    out += static_cast<char>(day);
    out += static_cast<char>(until.getDay());
    out += static_cast<char>(until.getMonth());
    put16(out, static_cast<uint16_t>(until.getYear()));
    out += static_cast<char>(payInto);
    out += static_cast<char>(onDueDate ? 1 : 0);
    return out;
}

// Bytes beyond the tenth are ignored. Fields gather in a local rule, so a refusal leaves the
// caller's untouched.
bool RepeatRule::unpack(std::string_view bytes, RepeatRule& rule) {
    if (bytes.size() < packedSize) return false;
    RepeatRule read;
    read.every = static_cast<int16_t>(get16(bytes, 0));
    const auto unit = static_cast<uint8_t>(bytes[2]);
    read.day = static_cast<uint8_t>(bytes[3]);
    const auto untilDay = static_cast<uint8_t>(bytes[4]);
    const auto untilMonth = static_cast<uint8_t>(bytes[5]);
    const auto untilYear = static_cast<int16_t>(get16(bytes, 6));
    const auto payInto = static_cast<uint8_t>(bytes[8]);
    // `every` is checked only for a repeating rule, so an item that keeps just the Pay choice
    // passes with any value there.
    if (unit > static_cast<uint8_t>(Unit::year) || read.day > 31 ||
        payInto > static_cast<uint8_t>(PayInto::card) ||
        (unit != 0 && (read.every < 1 || read.every > maxEvery))) {
        return false;
    }
    if (untilDay != 0) {
        // The year is signed, so the bytes FF FF read as -1 and are refused.
        if (untilMonth < 1 || untilMonth > 12 || untilDay > 31 || untilYear < 1) return false;
        read.until = Date(untilDay, untilMonth, untilYear);
    }
    read.unit = static_cast<Unit>(unit);
    read.payInto = static_cast<PayInto>(payInto);
    read.onDueDate = (static_cast<uint8_t>(bytes[9]) & 1) != 0;
    rule = read;
    return true;
}

const char* RepeatRule::unitName(Unit unit) {
    switch (unit) {
        case Unit::day:
            return "day";
        case Unit::week:
            return "week";
        case Unit::month:
            return "month";
        case Unit::year:
            return "year";
        default:
            return nullptr;
    }
}

RepeatRule::Unit RepeatRule::unitOf(std::string_view name) {
    // Unit::none is left out because its name is null, which a string_view must not be compared
    // with.
    for (Unit unit : {Unit::day, Unit::week, Unit::month, Unit::year}) {
        if (name == unitName(unit)) return unit;
    }
    return Unit::none;
}

bool RepeatRule::operator==(const RepeatRule& other) const {
    return every == other.every && unit == other.unit && day == other.day && until == other.until &&
           payInto == other.payInto && onDueDate == other.onDueDate;
}
