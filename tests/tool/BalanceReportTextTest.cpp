// The balance report of the tool writes its dates without a String per line; its text stays
// byte for byte what Date::toShortText and floatToText make of the same rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "BalanceReport.h"
#include "FieldText.h"
#include "format/BalanceHistory.h"
#include "format/CashEntry.h"
#include "format/PeriodTotal.h"
#include "services/SystemServices.h"

namespace {

// The report as it is made from its parts, line by line.
std::string referenceText(const DataFile& file, DataFile::Kind kind, int days) {
    const std::vector<const Entry*> entries = file.entryPointers(kind);
    const std::vector<PeriodTotal> totals =
        PeriodTotal::periodTotals(entries, static_cast<int16_t>(days));
    std::string out = "       Date        |        Total         |     Change [100%]\n";
    out += std::string(19, '-') + "+" + std::string(22, '-') + "+" + std::string(21, '-') + "\n";
    for (const BalanceHistory::Row& row : BalanceHistory::rows(totals)) {
        std::string date = row.date.toShortText().data();
        if (date.size() < 10) date.resize(10, ' ');
        char total[kAmountTextSize], change[kAmountTextSize];
        floatToText(row.total, total, 9);
        floatToText(row.change, change, 9);
        out += "    " + date + "     |       " + total + "      |     " + change + "\n";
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
