#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "SheetTestSupport.h"
#include "sheets/BankAccount.h"

namespace {

// The sort the sheets have always used: for each position take the first entry of the smallest
// key among the rest, move it there and shift the others up. Returns where the entry that
// stood at `tracked` ends up.
int referenceSelectionSort(std::vector<std::pair<int32_t, int>>& items, int tracked) {
    const int trackedId = items[static_cast<size_t>(tracked)].second;
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        int m = i;
        for (int j = i + 1; j < n; ++j) {
            if (items[static_cast<size_t>(j)].first < items[static_cast<size_t>(m)].first) m = j;
        }
        if (m > i) {
            auto moved = items[static_cast<size_t>(m)];
            items.erase(items.begin() + m);
            items.insert(items.begin() + i, moved);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (items[static_cast<size_t>(i)].second == trackedId) return i;
    }
    return -1;
}

int32_t keyOf(const Date& d) {
    return d.getYear() * 10000 + d.getMonth() * 100 + d.getDay();
}

// Loads entries dated as given (text "e<i>" in file order) into a fresh register.
void loadDates(BankAccount& sheet, const std::vector<Date>& dates) {
    std::vector<std::unique_ptr<Entry>> list;
    for (size_t i = 0; i < dates.size(); ++i) {
        list.push_back(bankEntry(dates[i], 1.0, ("e" + std::to_string(i)).c_str()));
    }
    ASSERT_EQ(load(sheet, list), 0);
}

int16_t sortTracking(NavigateSheet& sheet, int16_t tracked) {
    NavigateSheet::CrossRefEntry* refs = sheet.buildCrossRefEntries();
    EXPECT_NE(refs, nullptr);
    const int16_t d = sheet.sortEntries(refs, sheet.entryCount(), tracked);
    sheet.freeCrossRefEntries();
    return d;
}

Date dateOfKey(int k) {
    return makeDate(1 + k % 28, 1 + (k / 28) % 12, 1990 + k / 336);
}

}  // namespace

TEST(SheetSort, EqualDatesKeepTheirOrder) {
    const Date march3 = makeDate(3, 1, 2003), jan1 = makeDate(1, 1, 2003);
    struct Case {
        int16_t tracked;
        int16_t expected;
    };
    for (const Case c : {Case{2, 2}, Case{0, 1}, Case{1, 0}}) {
        BankAccount sheet;
        loadDates(sheet, {march3, jan1, march3});
        EXPECT_EQ(sortTracking(sheet, c.tracked), c.expected) << "tracked " << c.tracked;
        ASSERT_EQ(sheet.entryCount(), 3);
        EXPECT_STREQ(sheet.entryAt(0)->getDescription().data(), "e1");
        EXPECT_STREQ(sheet.entryAt(1)->getDescription().data(), "e0");
        EXPECT_STREQ(sheet.entryAt(2)->getDescription().data(), "e2");
    }
}

TEST(SheetSort, MatchesTheSelectionSortOnRandomData) {
    std::mt19937 random(20031205);
    // Few distinct dates make many equal keys; many distinct dates make few. Shuffled data
    // and data in order except for one edited entry (the usual commit) both occur.
    for (bool oneEdited : {false, true}) {
        for (int distinct : {2, 5, 40, 400}) {
            for (int round = 0; round < 12; ++round) {
                const int n = 1 + static_cast<int>(random() % 120);
                std::vector<int> keys;
                for (int i = 0; i < n; ++i) {
                    keys.push_back(static_cast<int>(random() % static_cast<unsigned>(distinct)));
                }
                const int tracked = static_cast<int>(random() % static_cast<unsigned>(n));
                if (oneEdited) {
                    std::sort(keys.begin(), keys.end());
                    keys[static_cast<size_t>(tracked)] =
                        static_cast<int>(random() % static_cast<unsigned>(distinct));
                }
                std::vector<Date> dates;
                std::vector<std::pair<int32_t, int>> items;
                for (int i = 0; i < n; ++i) {
                    const Date d = dateOfKey(keys[static_cast<size_t>(i)]);
                    dates.push_back(d);
                    items.emplace_back(keyOf(d), i);
                }
                BankAccount sheet;
                loadDates(sheet, dates);
                const int expected = referenceSelectionSort(items, tracked);
                EXPECT_EQ(sortTracking(sheet, static_cast<int16_t>(tracked)), expected);
                for (int i = 0; i < n; ++i) {
                    const std::string name =
                        "e" + std::to_string(items[static_cast<size_t>(i)].second);
                    ASSERT_EQ(sheet.entryAt(static_cast<int16_t>(i))->getDescription().data(), name)
                        << "distinct " << distinct << " round " << round << " position " << i;
                }
            }
        }
    }
}

TEST(SheetSort, BalancesFollowTheNewOrder) {
    // The running balances are kept between pages; a sort must not leave stale ones behind.
    BankAccount sheet;
    std::vector<std::unique_ptr<Entry>> list;
    list.push_back(bankEntry(makeDate(9, 1, 2003), 5.0, "late"));
    list.push_back(bankEntry(makeDate(1, 1, 2003), 100.0, "early"));
    ASSERT_EQ(load(sheet, list), 0);
    String texts[6];
    sheet.getEntryAt(0, texts);
    EXPECT_EQ(trimmed(texts[5].data()), "5.00");
    EXPECT_EQ(sortTracking(sheet, 0), 1);
    sheet.getEntryAt(0, texts);
    EXPECT_EQ(trimmed(texts[5].data()), "100.00");
    sheet.getEntryAt(1, texts);
    EXPECT_EQ(trimmed(texts[5].data()), "105.00");
}
