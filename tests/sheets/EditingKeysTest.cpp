// The editing keys every grid sheet shares: Left over the balance column while a row is typed,
// and Escape, which gives the typed row back its cells from before without booking anything.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SheetTestSupport.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"

namespace editing_keys_test {

using K = NavigateSheet::Key;

struct Kind {
    const char* name;
    std::function<std::unique_ptr<NavigateSheet>()> make;
    int16_t balance;  // the balance column
    std::function<std::unique_ptr<Entry>(int day)> entry;
};

const Kind kKinds[] = {
    {"cashbook", [] { return std::make_unique<Cashbook>(); }, 4,
     [](int day) { return cashEntry(makeDate(day, 1, 2003), day, "old"); }},
    {"credit card", [] { return std::make_unique<CreditCard>(); }, 4,
     [](int day) { return cashEntry(makeDate(day, 1, 2003), day, "old"); }},
    {"due dates", [] { return std::make_unique<DueDate>(); }, 3,
     [](int day) { return dueEntry(makeDate(day, 1, 2003), makeDate(day, 1, 2003), day, "old"); }},
};

std::unique_ptr<NavigateSheet> loaded(const Kind& k, int count) {
    std::unique_ptr<NavigateSheet> sheet = k.make();
    std::vector<std::unique_ptr<Entry>> list;
    for (int day = 1; day <= count; ++day) list.push_back(k.entry(day));
    EXPECT_EQ(load(*sheet, list), 0);
    return sheet;
}

TEST(EditingKeys, LeftStepsBackOverTheBalanceWhileARowIsTyped) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        auto sheet = loaded(k, 1);
        SpreadSheet& grid = *sheet->getGrid();
        typeText(*sheet, "5.1.2003");
        // On to the text column after the balance, then back with Left and Shift+Tab.
        press(*sheet, K::keyTab, k.balance);
        ASSERT_EQ(grid.getCurrentColumn(), k.balance + 1);
        press(*sheet, K::keyLeft);
        EXPECT_EQ(grid.getCurrentColumn(), k.balance - 1);
        press(*sheet, K::keyRight);
        EXPECT_EQ(grid.getCurrentColumn(), k.balance + 1);
        press(*sheet, K::keyShiftTab);
        EXPECT_EQ(grid.getCurrentColumn(), k.balance - 1);
        EXPECT_EQ(sheet->entryCount(), 1);
    }
}

TEST(EditingKeys, EscapeGivesTheRowBackAndBooksNothing) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        auto sheet = loaded(k, 3);
        const std::string before = saved(*sheet);
        sheet->setModified(0);
        SpreadSheet& grid = *sheet->getGrid();
        // The new row: typed cells are emptied.
        typeText(*sheet, "9.1.2003");
        press(*sheet, K::keyTab);
        typeText(*sheet, "12");
        EXPECT_EQ(sheet->keyTyped(K::keyEscape), 1);
        EXPECT_EQ(sheet->isEditing(), 0);
        for (int16_t c = 0; c < sheet->getColumnCount(); ++c) EXPECT_EQ(cell(*sheet, 3, c), "");
        // Leaving the row afterwards books nothing.
        press(*sheet, K::keyUp);
        EXPECT_EQ(sheet->entryCount(), 3);

        // An existing entry: its cells come back as they were, balance included.
        const std::string shown[] = {cell(*sheet, 2, 0), cell(*sheet, 2, 1), cell(*sheet, 2, 2),
                                     cell(*sheet, 2, k.balance)};
        ASSERT_EQ(grid.getCurrentRow(), 2);
        press(*sheet, 8, 4);
        typeText(*sheet, "1999");
        press(*sheet, K::keyTab);
        typeText(*sheet, "77");
        press(*sheet, K::keyEscape);
        EXPECT_EQ(cell(*sheet, 2, 0), shown[0]);
        EXPECT_EQ(cell(*sheet, 2, 1), shown[1]);
        EXPECT_EQ(cell(*sheet, 2, 2), shown[2]);
        EXPECT_EQ(cell(*sheet, 2, k.balance), shown[3]);
        press(*sheet, K::keyDown);
        press(*sheet, K::keyUp);
        EXPECT_EQ(saved(*sheet), before);
        EXPECT_EQ(sheet->isModified(), 0);

        // Paged away first: the page key booked the row, so Escape has nothing to take back.
        auto paged = loaded(k, 30);
        typeText(*paged, "1.2.2003");
        if (k.balance == 3) {
            // A due date needs the date it was entered as well.
            press(*paged, K::keyTab);
            typeText(*paged, "1.2.2003");
        }
        press(*paged, K::keyPgUp);
        EXPECT_EQ(paged->isPaging(), 0);
        EXPECT_EQ(paged->entryCount(), 31);
        const std::string booked = saved(*paged);
        press(*paged, K::keyEscape);
        EXPECT_EQ(paged->getTopIndex(), 0);
        EXPECT_EQ(paged->commitPendingRow(), 0);
        EXPECT_EQ(saved(*paged), booked);
    }
}

}  // namespace editing_keys_test
