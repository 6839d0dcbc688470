#include "BalanceReport.h"

#include <cstdio>
#include <limits>

#include "format/BalanceHistory.h"
#include "format/PeriodTotal.h"
#include "format/ProjectedBalance.h"
#include "services/SystemServices.h"

static_assert(BalanceHistory::amountTextSize >= kAmountTextSize);

std::string BalanceReport::text(const DataFile& file, DataFile::Kind kind, int days) {
    const std::vector<const Entry*> entries = file.entryPointers(kind);
    const std::vector<PeriodTotal> totals =
        PeriodTotal::periodTotals(entries, static_cast<int16_t>(days));
    // The figures and layout of the balance history window, in plain characters, with the
    // dates padded so that the columns stay in line.
    return BalanceHistory::reportText(BalanceHistory::rows(totals), BalanceHistory::plain,
                                      floatToText);
}

std::string BalanceReport::projected(const DataFile& file, const Date& until,
                                     const DataFile::Kind* only) {
    const std::vector<const Entry*> cash = file.entryPointers(DataFile::Kind::Cash);
    const std::vector<const Entry*> bank = file.entryPointers(DataFile::Kind::Bank);
    const std::vector<const Entry*> due = file.entryPointers(DataFile::Kind::Due);
    const ProjectedBalance::Balances balances = ProjectedBalance::on(until, cash, bank, due);
    // Room for the longest figure %.2f writes of a double (309 digits of the largest) after
    // the sheet's name.
    char line[96 + std::numeric_limits<double>::max_exponent10];
    std::snprintf(line, sizeof line, "Balance on %04d-%02d-%02d with %lld due payment%s\n",
                  until.getYear(), until.getMonth(), until.getDay(),
                  static_cast<long long>(balances.payments), balances.payments == 1 ? "" : "s");
    std::string out = line;
    auto add = [&](DataFile::Kind kind, double amount) {
        if (only && *only != kind) return;
        std::snprintf(line, sizeof line, "%s  %.2f\n", DataFile::info(kind).name, amount);
        out += line;
    };
    add(DataFile::Kind::Cash, balances.cash);
    add(DataFile::Kind::Bank, balances.bank);
    return out;
}
