/*
 * Sums entries into one row per period, with income, expense, total and a running balance, and
 * lays the rows out as a fixed-width text table. Two entry lists can first be joined in date
 * order. The sign of an amount decides its column, and expenses stay negative throughout. Entries
 * are only pointed to, so they must outlive the merged list.
 */
#include "format/PeriodFlows.h"

#include <algorithm>
#include <cstdio>

#include "format/CodeSummary.h"
#include "format/Entry.h"
#include "format/PeriodTotal.h"

std::vector<PeriodFlows::Flow> PeriodFlows::compute(std::span<const Entry* const> entries,
                                                    int16_t days) {
    const auto dateAt = [&entries](size_t i) -> const Date& { return entries[i]->getDate(); };
    const auto fieldsAt = [&entries](size_t i) {
        return PeriodTotal::fieldsOf(entries[i]->getDate());
    };
    const auto totals = PeriodTotal::runs(
        entries.size(), dateAt, [&entries](size_t i) { return entries[i]->getAmount(); }, fieldsAt,
        days);
    // An amount of the other sign counts as 0.0 instead of being left out, so all three passes see
    // the same entries and dates. The loop below relies on this when it reads their results by one
    // index.
    const auto incomes = PeriodTotal::runs(
        entries.size(), dateAt,
        [&entries](size_t i) {
            return entries[i]->getAmount() > 0.0 ? entries[i]->getAmount() : 0.0;
        },
        fieldsAt, days);
    const auto expenses = PeriodTotal::runs(
        entries.size(), dateAt,
        [&entries](size_t i) {
            return entries[i]->getAmount() < 0.0 ? entries[i]->getAmount() : 0.0;
        },
        fieldsAt, days);
    std::vector<Flow> flows;
    flows.reserve(totals.size());
    // Starts from zero, with no opening balance: totals of 100 and -30 give balances of 100 and
    // 70.
    double balance = 0.0;
    for (size_t i = 0; i < totals.size(); ++i) {
        balance += totals[i].getTotal();
        flows.push_back(Flow{totals[i].getDate(), incomes[i].getTotal(), expenses[i].getTotal(),
                             totals[i].getTotal(), balance});
    }
    return flows;
}

std::vector<const Entry*> PeriodFlows::merged(std::span<const Entry* const> first,
                                              std::span<const Entry* const> second) {
    const auto key = [](const Entry* e) {
        const Date& d = e->getDate();
        // Puts the year before the month and the month before the day: 5.12.2003 becomes 20031205.
        return long{d.getYear()} * 10000 + long{d.getMonth()} * 100 + long{d.getDay()};
    };
    std::vector<const Entry*> all(first.begin(), first.end());
    all.insert(all.end(), second.begin(), second.end());
    // Being stable, the sort keeps entries of the same date in their given order, those of `first`
    // ahead of those of `second`.
    std::stable_sort(all.begin(), all.end(),
                     [&key](const Entry* a, const Entry* b) { return key(a) < key(b); });
    return all;
}

std::string PeriodFlows::label(const Date& date, int16_t days) {
    char buffer[32];
    // For 5.12.2003 this gives "2003" with 365 days, "12.2003" with 29 to 31, and "5.12" with any
    // other length.
    if (days == 365) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(date.getYear()));
    } else if (days >= 29 && days <= 31) {
        std::snprintf(buffer, sizeof buffer, "%d.%d", static_cast<int>(date.getMonth()),
                      static_cast<int>(date.getYear()));
    } else {
        std::snprintf(buffer, sizeof buffer, "%d.%d", static_cast<int>(date.getDay()),
                      static_cast<int>(date.getMonth()));
    }
    return buffer;
}

const PeriodFlows::Headers PeriodFlows::english{"Date", "Income", "Expense", "Total", "Balance"};

namespace {

void appendRight(std::string& out, const std::string& text, std::size_t width) {
    // Text wider than its column is not cut; it pushes the rest of the row to the right.
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

}  // namespace

std::string PeriodFlows::text(std::span<const Flow> flows, const Headers& headers) {
    std::string out;
    auto row = [&out](const std::string& date, const std::string& income,
                      const std::string& expense, const std::string& total,
                      const std::string& balance) {
        out += date;
        if (date.size() < 12) out.append(12 - date.size(), ' ');
        appendRight(out, income, 13);
        appendRight(out, expense, 13);
        appendRight(out, total, 13);
        appendRight(out, balance, 14);
        out += '\n';
    };
    row(headers.date, headers.income, headers.expense, headers.total, headers.balance);
    // 65 is the sum of the column widths, 12 + 3 * 13 + 14, and must change with them.
    out += std::string(65, '-') + "\n";
    for (const Flow& f : flows) {
        row(f.date.toShortText().data(), CodeSummary::money(f.income),
            CodeSummary::money(f.expense), CodeSummary::money(f.total),
            CodeSummary::money(f.balance));
    }
    return out;
}
