// vellicor-tool balance --until: the cashbook's and the bank account's balances on a day to
// come with the payments of the due dates, against a sum worked out from the entries.

#include <cstdio>

#include "ToolTestSupport.h"
#include "format/RepeatRule.h"

namespace {

using Unit = RepeatRule::Unit;
using PayInto = RepeatRule::PayInto;

template <class E>
std::unique_ptr<Entry> entry(E e, const char* date, double amount, const char* text) {
    e.setDate(dateOf(date));
    e.setAmount(amount);
    e.setDescription(text);
    return e.clone();
}

// A file with bookings in both sheets and four due entries kept with their rules.
std::string writeFile(const std::string& path) {
    DataFile file;
    file.sheet(DataFile::Kind::Cash).entries.push_back(entry(CashEntry(), "1.1.2004", 300, "In"));
    file.sheet(DataFile::Kind::Cash)
        .entries.push_back(entry(CashEntry(), "20.3.2004", -1.25, "Late"));
    file.sheet(DataFile::Kind::Bank)
        .entries.push_back(entry(BankEntry(), "2.1.2004", 2000, "Salary"));
    struct Due {
        const char* date;
        double amount;
        Unit unit;
        PayInto into;
    };
    const Due dues[] = {{"31.1.2004", -450, Unit::month, PayInto::bank},
                        {"7.1.2004", -9.99, Unit::week, PayInto::notChosen},
                        {"15.2.2004", -100, Unit::none, PayInto::cash},
                        {"1.2.2004", -30, Unit::month, PayInto::card}};
    ExtensionRecord::EntryData rules;
    for (const Due& d : dues) {
        DueDateEntry e;
        e.setDueDate(dateOf(d.date));
        auto& list = file.sheet(DataFile::Kind::Due).entries;
        RepeatRule rule;
        if (d.unit != Unit::none) rule = RepeatRule::repeating(dateOf(d.date), 1, d.unit);
        rule.payInto = d.into;
        if (!rule.empty()) rules[{106, static_cast<int16_t>(list.size())}] = rule.pack();
        list.push_back(entry(e, "1.1.2004", d.amount, "due"));
    }
    file.extensions().setEntryData(ExtensionRecord::repeatRules, rules);
    EXPECT_EQ(file.save(path), 0);
    return path;
}

std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

TEST_F(ToolTest, BalanceUntilAddsEveryDuePaymentUpToTheDay) {
    const std::string file = writeFile(path("p.vcd"));
    struct Case {
        const char* until;
        const char* day;  // as the report names it
        double cash, bank;
        int payments;
    };
    // Worked out by hand: the rent on 31.1., 29.2., 31.3.; the weekly 9.99 from 7.1. on
    // (in the cashbook, as no sheet is chosen); the one-time 100 on 15.2.; the card's in neither.
    const Case cases[] = {
        {"2003-12-31", "2003-12-31", 0, 0, 0},
        {"2004-01-31", "2004-01-31", 300 - 4 * 9.99, 2000 - 450, 4 + 1},
        {"2004-02-29", "2004-02-29", 300 - 8 * 9.99 - 100, 2000 - 900, 8 + 2 + 1 + 1},
        {"31.3.2004", "2004-03-31", 300 - 1.25 - 13 * 9.99 - 100, 2000 - 1350, 13 + 3 + 1 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.until);
        ToolRun r = runTool({"balance", file, "--until", c.until});
        ASSERT_EQ(r.status, 0) << r.err;
        char head[80];
        std::snprintf(head, sizeof head, "Balance on %s with %d due payment%s\n", c.day, c.payments,
                      c.payments == 1 ? "" : "s");
        EXPECT_EQ(r.out, std::string(head) + "cash  " + twoDecimals(c.cash) + "\nbank  " +
                             twoDecimals(c.bank) + "\n");
    }
    ToolRun bankOnly = runTool({"balance", file, "--until", "2004-02-29", "--sheet", "bank"});
    EXPECT_EQ(bankOnly.status, 0);
    EXPECT_EQ(bankOnly.out.substr(bankOnly.out.find('\n') + 1),
              "bank  " + twoDecimals(1100) + "\n");
}

TEST_F(ToolTest, BalanceUntilRefusesWhatItCannotAnswer) {
    const std::string file = writeFile(path("p.vcd"));
    const std::vector<std::vector<std::string>> bad = {
        {"balance", file, "--until", "2004-02-30"},
        {"balance", file, "--until", "tomorrow"},
        {"balance", file, "--until", "2004-02-01", "--period", "month"},
        {"balance", file, "--until", "2004-02-01", "--sheet", "card"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[3] + " " + args.back());
        ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("balance"), std::string::npos) << r.err;
    }
    // Without --until the report is the balance history as before.
    ToolRun history = runTool({"balance", file});
    EXPECT_EQ(history.status, 0);
    EXPECT_NE(history.out.find("Change [100%]"), std::string::npos);
}
