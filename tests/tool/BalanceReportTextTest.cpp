// The balance report of the tool writes its dates without a String per line; its text stays
// byte for byte what Date::toShortText and floatToText make of the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "BalanceReport.h"
#include "format/BalanceHistory.h"
#include "format/CashEntry.h"
#include "format/PeriodTotal.h"
#include "import/FieldText.h"
#include "services/SystemServices.h"

namespace {

// The report as it is made from its parts, line by line: the figures in 9 characters, or in
// the width of the widest figure of their column, which widens its header and rule as well.
std::string referenceText(const DataFile& file, DataFile::Kind kind, int days) {
    const std::vector<const Entry*> entries = file.entryPointers(kind);
    const std::vector<PeriodTotal> totals =
        PeriodTotal::periodTotals(entries, static_cast<int16_t>(days));
    const std::vector<BalanceHistory::Row> rows = BalanceHistory::rows(totals);
    int totalWidth = 9, changeWidth = 9;
    for (const BalanceHistory::Row& row : rows) {
        totalWidth = std::max(totalWidth, static_cast<int>(floatToText(row.total, 9).length()));
        changeWidth = std::max(changeWidth, static_cast<int>(floatToText(row.change, 9).length()));
    }
    const std::string totalTitle = "Total";
    const size_t totalColumn = static_cast<size_t>(13 + totalWidth);
    const size_t left = (totalColumn - totalTitle.size()) / 2;
    std::string out = "       Date        |" + std::string(left, ' ') + totalTitle +
                      std::string(totalColumn - left - totalTitle.size(), ' ') +
                      "|     Change [100%]\n";
    out += std::string(19, '-') + "+" + std::string(totalColumn, '-') + "+" +
           std::string(static_cast<size_t>(12 + changeWidth), '-') + "\n";
    for (const BalanceHistory::Row& row : rows) {
        std::string date = row.date.toShortText().data();
        if (date.size() < 10) date.resize(10, ' ');
        out += "    " + date + "     |       " +
               floatToText(row.total, static_cast<int16_t>(totalWidth)).data() + "      |     " +
               floatToText(row.change, static_cast<int16_t>(changeWidth)).data() + "\n";
    }
    return out;
}

double amountOf(std::mt19937_64& random) {
    switch (random() % 6) {
        case 0: {
            // Any bit pattern: every magnitude, infinities and NaNs.
            const uint64_t bits = random();
            double any;
            std::memcpy(&any, &bits, sizeof any);
            return any;
        }
        case 1:
            return static_cast<double>(static_cast<int64_t>(random() % 2001) - 1000) / 1000.0;
        case 2:
            return std::ldexp(static_cast<double>(random() % 1000),
                              static_cast<int>(random() % 200));
        default:
            return static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000) / 100.0;
    }
}

}  // namespace

TEST(BalanceReportText, SameBytesAsTheReportMadeFromItsParts) {
    std::mt19937_64 random(1987);
    for (int round = 0; round < 20; ++round) {
        DataFile file;
        auto& entries = file.sheet(DataFile::Kind::Cash).entries;
        int day = 1, month = 1, year = 1990 + round;
        for (int i = 0; i < 400; ++i) {
            if (random() % 3 == 0) day += static_cast<int>(random() % 9);
            if (day > 28) day -= 28, ++month;
            if (month > 12) month = 1, ++year;
            auto e = std::make_unique<CashEntry>();
            e->setDate(Date(static_cast<uint8_t>(day), static_cast<int16_t>(month),
                            static_cast<int16_t>(year)));
            e->setAmount(amountOf(random));
            entries.push_back(std::move(e));
        }
        for (int days : {1, 7, 30, 365}) {
            SCOPED_TRACE(std::to_string(round) + " by " + std::to_string(days));
            EXPECT_EQ(BalanceReport::text(file, DataFile::Kind::Cash, days),
                      referenceText(file, DataFile::Kind::Cash, days));
        }
    }
}
