/*
 * Projects the cashbook and bank balances to a given day, that day included. It first sums the
 * entries already booked, then adds the payments of each due entry to the balance its rule names.
 * Day and week rules are counted by arithmetic on day numbers, while other rules are walked date
 * by date.
 */
#include "format/ProjectedBalance.h"

#include "format/DueDateEntry.h"

namespace {

// Null pointers are skipped, and an entry dated exactly untilDay is counted.
double bookedUpTo(std::span<const Entry* const> entries, int64_t untilDay) {
    double sum = 0.0;
    for (const Entry* entry : entries) {
        if (entry && entry->getDate().dayNumber() <= untilDay) sum += entry->getAmount();
    }
    return sum;
}

}  // namespace

double ProjectedBalance::paymentsUpTo(const DueDateEntry& entry, int64_t untilDay, int64_t& count) {
    double sum = 0.0;
    count = 0;
    const RepeatRule& rule = entry.getRepeat();
    Date due = entry.getDueDate();
    // Past this point the due date itself is a payment, so both branches below count at least one.
    if (due.dayNumber() > untilDay) return 0.0;
    if (rule.repeats() &&
        (rule.unit == RepeatRule::Unit::day || rule.unit == RepeatRule::Unit::week)) {
        // A fixed number of days apart: counted, not walked, so that a daily rule over
        // decades costs nothing.
        int64_t last = untilDay;
        if (rule.hasUntil() && rule.until.dayNumber() < last) last = rule.until.dayNumber();
        const int64_t step = (rule.unit == RepeatRule::Unit::week ? 7 : 1) * int64_t{rule.every};
        const int64_t first = due.dayNumber();
        // Weekly from day 100 up to day 121 gives 1 + 21 / 7 = 4 payments: 100, 107, 114 and 121.
        // If the rule ends before the due date, the one payment on the due date remains.
        count = 1 + (last >= first && step > 0 && rule.every <= RepeatRule::maxEvery
                         ? (last - first) / step
                         : 0);
        // The dates the rule may reach end with the last year a date can have.
        const int64_t lastDate = Date(31, 12, 9999).dayNumber();
        if (first + (count - 1) * step > lastDate) count = (lastDate - first) / step + 1;
        // Repeated addition rounds just as the walk below does; a product could differ in the last
        // digits.
        for (int64_t k = 0; k < count; ++k) sum += entry.getAmount();
        return sum;
    }
    while (true) {
        sum += entry.getAmount();
        ++count;
        Date next;
        // Each date is derived from the one before it, and the walk ends when the rule yields no
        // further date or one past the day.
        if (!rule.next(due, next) || next.dayNumber() > untilDay) break;
        due = next;
    }
    return sum;
}

ProjectedBalance::Balances ProjectedBalance::on(const Date& until,
                                                std::span<const Entry* const> cash,
                                                std::span<const Entry* const> bank,
                                                std::span<const Entry* const> due) {
    const int64_t untilDay = until.dayNumber();
    Balances result;
    result.cash = bookedUpTo(cash, untilDay);
    result.bank = bookedUpTo(bank, untilDay);
    for (const Entry* entry : due) {
        // The cast yields null for a null pointer as well as for an entry of another type, and
        // both are passed over.
        const auto* payment = dynamic_cast<const DueDateEntry*>(entry);
        if (!payment) continue;
        int64_t count = 0;
        const double sum = paymentsUpTo(*payment, untilDay, count);
        result.payments += count;
        switch (payment->getRepeat().payInto) {
            case RepeatRule::PayInto::bank:
                result.bank += sum;
                break;
            // Card payments still raise the payments count, though they change neither balance.
            case RepeatRule::PayInto::card:
                break;
            default:
                result.cash += sum;
                break;
        }
    }
    return result;
}
