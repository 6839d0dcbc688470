#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SheetTestSupport.h"
#include "format/PeriodTotal.h"
#include "foundation/ObjLinkList.h"
#include "services/SystemServices.h"
#include "sheets/Cashbook.h"

namespace {

using K = NavigateSheet::Key;

// A model of the sheet's order: for each position the key and the name ("e<id>") of the entry.
struct Item {
    int32_t key;
    int id;
};

// The order the sheets have always produced: for each position take the first entry of the
// smallest key among the rest and move it there, shifting the others up. Returns where the
// entry that stood at `tracked` ends up.
int selectionSort(std::vector<Item>& items, int tracked) {
    const int trackedId = items[static_cast<size_t>(tracked)].id;
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        int m = i;
        for (int j = i + 1; j < n; ++j) {
            if (items[static_cast<size_t>(j)].key < items[static_cast<size_t>(m)].key) m = j;
        }
        if (m > i) {
            const Item moved = items[static_cast<size_t>(m)];
            items.erase(items.begin() + m);
            items.insert(items.begin() + i, moved);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (items[static_cast<size_t>(i)].id == trackedId) return i;
    }
    return -1;
}

// Few distinct days, so that many entries share a key.
Date dayOf(int k) {
    return makeDate(1 + k % 28, 1 + k / 28, 2003);
}

int32_t keyOf(int k) {
    return 20030000 + (1 + k / 28) * 100 + (1 + k % 28);
}

double amountOf(int id) {
    return (id % 7) * 1.25 - 3.0;
}

// Replaces the date of entry `index` as the user does and leaves the row upwards (downwards
// from the first row).
void retypeDate(Cashbook& sheet, int index, const Date& date) {
    sheet.selectIndex(static_cast<int16_t>(index));
    sheet.showFrom(sheet.getTopIndex());
    press(sheet, 8, 12);
    typeText(sheet, date.toShortText().data());
    press(sheet, sheet.getCurrentRow() > 0 ? K::keyUp : K::keyDown);
}

void expectOrder(const Cashbook& sheet, const std::vector<Item>& items) {
    ASSERT_EQ(sheet.entryCount(), static_cast<int16_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(sheet.entryAt(static_cast<int16_t>(i))->getDescription().data(),
                  "e" + std::to_string(items[i].id))
            << "position " << i;
    }
}

// The page shows the entries in their present order, each with the sum of the amounts from
// the first entry on as its balance.
void expectPageShowsTheEntries(Cashbook& sheet) {
    double sum = 0.0;
    const int top = sheet.getTopIndex();
    for (int i = 0; i < sheet.entryCount() && i < top + NavigateSheet::gridRows; ++i) {
        const Entry& e = *sheet.entryAt(static_cast<int16_t>(i));
        sum += e.getAmount();
        if (i >= top) {
            ASSERT_EQ(cell(sheet, i - top, 5), e.getDescription().data()) << "entry " << i;
            ASSERT_EQ(cell(sheet, i - top, 4), floatToText(sum, 11).data()) << "entry " << i;
        }
    }
}

std::vector<std::unique_ptr<Entry>> entriesOf(const std::vector<Item>& items,
                                              const std::vector<int>& days) {
    std::vector<std::unique_ptr<Entry>> list;
    for (const Item& item : items) {
        list.push_back(cashEntry(dayOf(days[static_cast<size_t>(item.id)]), amountOf(item.id),
                                 ("e" + std::to_string(item.id)).c_str()));
    }
    return list;
}

}  // namespace

// Commits of one edited row, again and again, on sheets in date order: the entry lands where
// the selection sort puts it, equal dates keep their order, and the balances follow.
TEST(CommitOrder, EditedRowsLandWhereTheSelectionSortPutsThem) {
    std::mt19937 random(20031205);
    for (int distinct : {1, 3, 12, 90}) {
        for (int size : {1, 2, 5, 23, 64}) {
            SCOPED_TRACE("distinct " + std::to_string(distinct) + ", size " + std::to_string(size));
            std::vector<int> days;
            for (int i = 0; i < size; ++i) {
                days.push_back(static_cast<int>(random() % static_cast<unsigned>(distinct)));
            }
            std::vector<Item> items;
            for (int i = 0; i < size; ++i)
                items.push_back({keyOf(days[static_cast<size_t>(i)]), i});
            std::stable_sort(items.begin(), items.end(),
                             [](const Item& a, const Item& b) { return a.key < b.key; });
            Cashbook sheet;
            ASSERT_EQ(load(sheet, entriesOf(items, days)), 0);
            ErrorCapture quiet;
            for (int round = 0; round < 15; ++round) {
                const int index = static_cast<int>(random() % static_cast<unsigned>(size));
                const int day = static_cast<int>(random() % static_cast<unsigned>(distinct));
                retypeDate(sheet, index, dayOf(day));
                items[static_cast<size_t>(index)].key = keyOf(day);
                selectionSort(items, index);
                expectOrder(sheet, items);
                expectPageShowsTheEntries(sheet);
                EXPECT_EQ(sheet.isEditing(), 0);
            }
        }
    }
}

// A file holds its entries in any order; the first commit then sorts all of them, also those
// that were not edited, and the page shows the new order even when the edited entry itself
// kept its place.
TEST(CommitOrder, FirstCommitAfterLoadingAnUnsortedFileSortsEverything) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const int size = 2 + static_cast<int>(random() % 40);
        std::vector<int> days;
        std::vector<Item> items;
        for (int i = 0; i < size; ++i) {
            days.push_back(static_cast<int>(random() % 6));
            items.push_back({keyOf(days.back()), i});
        }
        Cashbook sheet;
        ASSERT_EQ(load(sheet, entriesOf(items, days)), 0);
        const int index = static_cast<int>(random() % static_cast<unsigned>(size));
        const int day = static_cast<int>(random() % 6);
        ErrorCapture quiet;
        retypeDate(sheet, index, dayOf(day));
        items[static_cast<size_t>(index)].key = keyOf(day);
        selectionSort(items, index);
        expectOrder(sheet, items);
        expectPageShowsTheEntries(sheet);
    }
}

// A file whose entries stand out of date order: the edited entry keeps its place while the
// others are sorted around it. The rows shown afterwards are the sorted entries, so editing
// one of them changes that entry and no other is overwritten or lost.
TEST(CommitOrder, NoEntryIsLostWhenOthersMovedAroundTheEditedOne) {
    std::vector<std::unique_ptr<Entry>> list;
    list.push_back(cashEntry(makeDate(3, 1, 2003), 1.0, "c"));
    list.push_back(cashEntry(makeDate(2, 1, 2003), 2.0, "b"));
    list.push_back(cashEntry(makeDate(1, 1, 2003), 4.0, "a"));
    Cashbook sheet;
    ASSERT_EQ(load(sheet, list), 0);
    ErrorCapture quiet;
    auto retypeText = [&sheet](int index, const char* text, uint16_t leave) {
        sheet.selectIndex(static_cast<int16_t>(index));
        sheet.showFrom(sheet.getTopIndex());
        press(sheet, K::keyTab, 4);
        press(sheet, 8, 12);
        typeText(sheet, text);
        press(sheet, leave);
    };
    retypeText(1, "b2", K::keyUp);
    ASSERT_EQ(sheet.entryCount(), 3);
    EXPECT_EQ(cell(sheet, 0, 5), "a");
    EXPECT_EQ(cell(sheet, 1, 5), "b2");
    EXPECT_EQ(cell(sheet, 2, 5), "c");
    expectPageShowsTheEntries(sheet);

    retypeText(0, "a2", K::keyDown);
    const char* texts[] = {"a2", "b2", "c"};
    const double amounts[] = {4.0, 2.0, 1.0};
    for (int16_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(sheet.entryAt(i)->getDescription().data(), texts[i]);
        EXPECT_EQ(sheet.entryAt(i)->getAmount(), amounts[i]);
        EXPECT_EQ(sheet.entryAt(i)->getDate(), makeDate(1 + i, 1, 2003));
    }
}

namespace {

// The sheet's period totals, made from the amounts and date fields it keeps beside the
// entries, are those of its entries as they now stand, for every period length.
void expectTotalsOfTheEntries(Cashbook& sheet) {
    std::vector<const Entry*> view;
    for (int16_t i = 0; i < sheet.entryCount(); ++i) view.push_back(sheet.entryAt(i));
    for (int16_t days : {int16_t(1), int16_t(7), int16_t(30), int16_t(365), int16_t(0)}) {
        ObjLinkList totals;
        sheet.periodTotals(totals, days);
        std::vector<std::pair<Date, double>> expected;
        for (const PeriodTotal& t : PeriodTotal::periodTotals(view, days)) {
            expected.emplace_back(t.getDate(), t.getTotal());
        }
        ASSERT_EQ(drained(totals), expected) << "period " << days;
    }
}

}  // namespace

TEST(CommitOrder, PeriodTotalsFollowTheEntriesThroughEdits) {
    std::mt19937 random(1122);
    const int distinct = 60;  // two months: weeks and months end inside the sheet
    std::vector<int> days;
    for (int i = 0; i < 150; ++i) days.push_back(static_cast<int>(random() % distinct));
    std::sort(days.begin(), days.end());
    std::vector<Item> items;
    for (int i = 0; i < 150; ++i) items.push_back({keyOf(days[static_cast<size_t>(i)]), i});
    std::vector<std::unique_ptr<Entry>> list = entriesOf(items, days);
    // Now and then a stored weekday that does not belong to the date, as a damaged file has
    // it: a run by day ends there although the day, month and year are the same.
    for (size_t i = 5; i < list.size(); i += 17) {
        std::ostringstream out(std::ios::binary);
        list[i]->getDate().write(out);
        std::string bytes = out.str();
        bytes[0] = static_cast<char>((bytes[0] + 3) % 7);
        std::istringstream in(bytes, std::ios::binary);
        Date odd;
        odd.read(in);
        list[i]->setDate(odd);
    }
    Cashbook sheet;
    ASSERT_EQ(load(sheet, list), 0);
    expectTotalsOfTheEntries(sheet);
    ErrorCapture quiet;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const int index = static_cast<int>(random() % 150);
        retypeDate(sheet, index, dayOf(static_cast<int>(random() % distinct)));
        expectTotalsOfTheEntries(sheet);
    }
}
