// vellicor-tool balance shows the periods, totals and changes of the balance history window:
// the same figures on every line, exact to the cent also where totals reach millions.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BalanceReport.h"
#include "format/CashEntry.h"
#include "format/PeriodTotal.h"
#include "foundation/ObjLinkList.h"
#include "windows/BalanceHistoryFrame.h"

namespace {

// The three columns of each report line after the header and the rule, without padding.
std::vector<std::vector<std::string>> columns(const std::string& text, char bar) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(in, line); ++skip) {
    }
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::string field;
        std::istringstream cells(line);
        while (std::getline(cells, field, bar)) {
            const size_t first = field.find_first_not_of(' ');
            const size_t last = field.find_last_not_of(' ');
            fields.push_back(first == std::string::npos ? ""
                                                        : field.substr(first, last - first + 1));
        }
        rows.push_back(fields);
    }
    return rows;
}

TEST(BalanceMatchesWindow, EveryLineShowsTheWindowsFigures) {
    std::mt19937 random(2026);
    DataFile file;
    auto& entries = file.sheet(DataFile::Kind::Cash).entries;
    int day = 1, month = 1, year = 2001;
    for (int i = 0; i < 600; ++i) {
        if (random() % 2 == 0) ++day;
        if (day > 28) day = 1, ++month;
        if (month > 12) month = 1, ++year;
        auto e = std::make_unique<CashEntry>();
        e->setDate(Date(static_cast<uint8_t>(day), static_cast<int16_t>(month),
                        static_cast<int16_t>(year)));
        // Amounts up to millions, in cents: sums past 2^24 cents show the float's rounding.
        const double cents = static_cast<double>(random() % 400000000) - 100000000.0;
        e->setAmount(i == 0 ? 1234567.89 : cents / 100.0);
        entries.push_back(std::move(e));
    }
    const std::vector<const Entry*> pointers = file.entryPointers(DataFile::Kind::Cash);
    for (int days : {1, 7, 30, 365}) {
        SCOPED_TRACE("by " + std::to_string(days));
        ObjLinkList list;
        for (const PeriodTotal& t : PeriodTotal::periodTotals(pointers, static_cast<int16_t>(days)))
            list.addNode(new PeriodTotal(t));
        const auto window = columns(BalanceHistoryFrame::reportText(list), '\xB3');
        const auto tool = columns(BalanceReport::text(file, DataFile::Kind::Cash, days), '|');
        ASSERT_EQ(window.size(), tool.size());
        ASSERT_FALSE(tool.empty());
        for (size_t i = 0; i < tool.size(); ++i) {
            EXPECT_EQ(tool[i], window[i]) << "line " << i + 3;
        }
    }
    // The first day alone: 1234567.89 is shown as it is (as a 32-bit float it would read
    // 1234567.88).
    const auto tool = columns(BalanceReport::text(file, DataFile::Kind::Cash, 1), '|');
    ASSERT_FALSE(tool.empty());
    ASSERT_EQ(tool[0].size(), 3u);
    EXPECT_EQ(tool[0][1], "1234567.89");
}

}  // namespace
