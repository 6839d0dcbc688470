/*
 * Checks the balances projected for a day, from booked entries and repeating due entries, against
 * a slow sum that walks each payment date. Fixture holds the three lists and calls
 * ProjectedBalance::on with them; directSum works out one sheet's figure from the same lists. Both
 * sides step by RepeatRule, so a wrong rule would not show here, only a wrong use of it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FormatTestSupport.h"
#include "format/ProjectedBalance.h"
#include "format/RepeatRule.h"

namespace {

using Unit = RepeatRule::Unit;
using PayInto = RepeatRule::PayInto;

struct Fixture {
    // The lists own the entries; on() lends out raw pointers for the length of the call.
    std::vector<std::unique_ptr<Entry>> cash, bank, due;

    void addDue(const char* date, double amount, Unit unit, int16_t every, PayInto into,
                const char* until = "") {
        DueDateEntry e = dueEntry(date, date, amount, "due");
        RepeatRule rule;
        if (unit != Unit::none) {
            rule = RepeatRule::repeating(makeDate(date), every, unit,
                                         *until ? makeDate(until) : Date());
        }
        // Set after the rule is built, because the assignment from repeating() replaces the whole
        // rule. With Unit::none the arguments every and until have no effect.
        rule.payInto = into;
        e.setRepeat(rule);
        due.push_back(e.clone());
    }
    static std::vector<const Entry*> pointers(const std::vector<std::unique_ptr<Entry>>& list) {
        std::vector<const Entry*> out;
        for (const auto& e : list) out.push_back(e.get());
        return out;
    }
    ProjectedBalance::Balances on(const char* until) const {
        return ProjectedBalance::on(makeDate(until), pointers(cash), pointers(bank), pointers(due));
    }
};

// The direct sum: each entry dated up to the day, and each payment date walked one by one
// with the rule.
double directSum(const std::vector<std::unique_ptr<Entry>>& booked,
                 const std::vector<std::unique_ptr<Entry>>& due, PayInto sheet, const Date& until,
                 int64_t& payments) {
    double sum = 0.0;
    for (const auto& e : booked) {
        if (e->getDate().dayNumber() <= until.dayNumber()) sum += e->getAmount();
    }
    for (const auto& e : due) {
        const auto& d = dynamic_cast<const DueDateEntry&>(*e);
        PayInto into = d.getRepeat().payInto;
        // A payment with no sheet chosen counts as cash.
        if (into == PayInto::notChosen) into = PayInto::cash;
        Date at = d.getDueDate();
        // The due date itself is the first payment, so an entry without repeat counts once, and
        // one due on the day is included.
        while (at.dayNumber() <= until.dayNumber()) {
            if (into == sheet) sum += d.getAmount();
            // Counted for every sheet, not just the one asked for, so one call yields the full
            // number of payments.
            ++payments;
            Date next;
            if (!d.getRepeat().next(at, next)) break;
            at = next;
        }
    }
    return sum;
}

TEST(ProjectedBalance, MatchesTheDirectSumOfBookingsAndEveryRepeat) {
    Fixture f;
    f.cash.push_back(cashEntry("1.1.2004", 1000, "Start").clone());
    f.cash.push_back(cashEntry("20.1.2004", -12.35, "Bread").clone());
    f.cash.push_back(cashEntry("15.3.2004", -99.10, "Later").clone());
    f.bank.push_back(bankEntry("2.1.2004", 2500.55, "Salary", 1).clone());
    f.bank.push_back(bankEntry("1.6.2004", -0.01, "Fee", 2).clone());
    f.addDue("31.1.2004", -450, Unit::month, 1, PayInto::bank);
    f.addDue("5.1.2004", -7.99, Unit::week, 1, PayInto::notChosen);
    // Steps of 3 days reach 29.2.2004 with the 20th payment; the next, 3.3., lies past the rule's
    // end.
    f.addDue("3.1.2004", -0.1, Unit::day, 3, PayInto::cash, "1.3.2004");
    f.addDue("29.2.2004", -120, Unit::year, 1, PayInto::cash);
    f.addDue("10.2.2004", 55.5, Unit::none, 1, PayInto::bank);
    // Shows in neither the cash nor the bank figure, only in the number of payments.
    f.addDue("12.2.2004", -30, Unit::month, 2, PayInto::card);
    // Overdue (before the bookings) still counts; beyond the day does not.
    f.addDue("1.12.2003", -5, Unit::none, 1, PayInto::cash);
    f.addDue("1.1.2010", -1e6, Unit::none, 1, PayInto::cash);

    // On 30.12.2003 only the overdue -5 counts; 1.1.2010 is the very day the -1e6 falls due.
    for (const char* until : {"30.12.2003", "31.1.2004", "29.2.2004", "1.3.2004", "31.12.2004",
                              "28.2.2005", "1.1.2010"}) {
        SCOPED_TRACE(until);
        const ProjectedBalance::Balances got = f.on(until);
        int64_t payments = 0, ignored = 0;
        // The sums run in another order: equal to far below a cent.
        EXPECT_NEAR(got.cash, directSum(f.cash, f.due, PayInto::cash, makeDate(until), payments),
                    1e-8);
        EXPECT_NEAR(got.bank, directSum(f.bank, f.due, PayInto::bank, makeDate(until), ignored),
                    1e-8);
        EXPECT_EQ(got.payments, payments);
    }
    // One figure worked by hand: up to 29.2.2004 the bank has the salary, two rents of -450
    // (31.1. and 29.2.) and the one-time 55.50.
    EXPECT_NEAR(f.on("29.2.2004").bank, 2500.55 - 900 + 55.5, 1e-9);
}

TEST(ProjectedBalance, LongDailyRulesAreCountedToTheLastDate) {
    Fixture f;
    f.addDue("1.1.1970", -1, Unit::day, 1, PayInto::cash);
    const ProjectedBalance::Balances got = f.on("31.12.9999");
    // Both end days have a payment, hence the + 1: from the 1st to the 3rd is 2 days apart but 3
    // payments.
    const int64_t days = Date(31, 12, 9999).dayNumber() - Date(1, 1, 1970).dayNumber() + 1;
    EXPECT_EQ(got.payments, days);
    EXPECT_DOUBLE_EQ(got.cash, -static_cast<double>(days));
}

}  // namespace
