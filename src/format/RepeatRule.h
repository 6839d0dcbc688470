#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Date.h"

// How a due entry comes back after it was paid, and where it is paid into.
//
// A rule repeats every `every` days, weeks, months or years, optionally up to and including
// `until`. Months and years keep the day of the month the rule was set on (`day`); a day the
// month does not have becomes the month's last day, and a rule set on a month's last day
// keeps the month ends (day 31), so 31.1. gives 28.2. (29.2. in a leap year), then 31.3.
//
// The same item keeps the sheet a Pay books the entry into, once the user chose it, and
// whether it is booked on the due date rather than today.
//
// Kept in the data file as one item of entry data, 10 bytes, little-endian:
//   0  2  every          2  1  unit (0 none, 1 day, 2 week, 3 month, 4 year)
//   3  1  day            4  1  until day, 5 1 until month, 6 2 until year (all 0: none)
//   8  1  pay into (0 not chosen yet, 1 cashbook, 2 bank account, 3 credit card)
//   9  1  flags: bit 0 booked on the due date
class RepeatRule {
public:
    enum class Unit : uint8_t { none = 0, day = 1, week = 2, month = 3, year = 4 };
    enum class PayInto : uint8_t { notChosen = 0, cash = 1, bank = 2, card = 3 };

    static constexpr std::size_t packedSize = 10;
    // Longest step a rule may take, so that every step of a rule stays within the dates the
    // program accepts.
    static constexpr int16_t maxEvery = 999;

    int16_t every = 1;
    Unit unit = Unit::none;
    uint8_t day = 0;  // 1..31; 0: the day of the date stepped from
    Date until;       // day 0: no end
    PayInto payInto = PayInto::notChosen;
    bool onDueDate = false;

    // A rule that repeats from `dueDate`: the day it keeps is taken from the date.
    static RepeatRule repeating(const Date& dueDate, int16_t every, Unit unit,
                                const Date& until = Date());

    bool repeats() const { return unit != Unit::none && every > 0; }
    bool hasUntil() const { return until.getDay() != 0; }
    // Nothing to keep: no repeat and no choice of the Pay.
    bool empty() const { return !repeats() && payInto == PayInto::notChosen && !onDueDate; }

    // The date after `from` on which the entry falls due again. False when the rule does not
    // repeat, when that date is past `until` or past the last year a date may have.
    bool next(const Date& from, Date& result) const;

    // The bytes of the item and back. unpack answers false, leaving `rule` alone, for bytes
    // that are too short or hold values no rule has.
    std::string pack() const;
    static bool unpack(std::string_view bytes, RepeatRule& rule);

    // "day", "week", "month", "year" (null for none), and back (Unit::none for any other text).
    static const char* unitName(Unit unit);
    static Unit unitOf(std::string_view name);

    bool operator==(const RepeatRule& other) const;
};
