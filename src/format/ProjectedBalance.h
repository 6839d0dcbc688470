#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/Date.h"

class Entry;
class DueDateEntry;

// The balances of the cashbook and the bank account on a day to come: every entry of the
// sheet booked up to that day, and every payment the due dates still hold that falls due up
// to it, each repeat of a repeating one included. A due entry counts in the sheet it is paid
// into (the cashbook until the user chose another); one paid into the credit card counts in
// neither. Overdue payments count too: they have not been booked yet.
class ProjectedBalance {
public:
    struct Balances {
        double cash = 0.0;
        double bank = 0.0;
        // Payments of the due dates counted, repeats one each.
        int64_t payments = 0;
    };

    static Balances on(const Date& until, std::span<const Entry* const> cash,
                       std::span<const Entry* const> bank, std::span<const Entry* const> due);

    // The sum of the amounts of one due entry's payments up to `until` and their number:
    // its due date and each repeat up to the day, as its rule gives them.
    static double paymentsUpTo(const DueDateEntry& entry, int64_t untilDay, int64_t& count);
};
