// Completing a description typed into the new row: the latest earlier entry of the sheet whose
// description starts with the typed text is offered (shown in grey after it), Tab or Right
// takes it with the entry's code and amount where those cells are still empty, and typing on
// or erasing leaves the row as typed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SheetTestSupport.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"
#include "toolkit/SpreadSheetRow.h"
#include "toolkit/TextField.h"

namespace {

using K = NavigateSheet::Key;

// The three grid sheets with their columns and a sheet of three entries, oldest first:
// Rent (450 out, code 3), Salary (1000 in, code 1), Rent garage (80 out, no code).
struct Kind {
    const char* name;
    std::function<std::unique_ptr<NavigateSheet>()> make;
    int16_t text;                  // the description column
    std::vector<int16_t> amounts;  // the amount columns (cash: income, expense)
    int16_t code;                  // -1 without one
    std::function<std::unique_ptr<Entry>(int day, double amount, const char*, uint8_t code)> entry;
};

const Kind kKinds[] = {
    {"cashbook",
     [] { return std::make_unique<Cashbook>(); },
     5,
     {2, 3},
     1,
     [](int day, double amount, const char* text, uint8_t code) {
         return cashEntry(makeDate(day, 1, 2003), amount, text, code);
     }},
    {"credit card",
     [] { return std::make_unique<CreditCard>(); },
     5,
     {2, 3},
     1,
     [](int day, double amount, const char* text, uint8_t code) {
         return cashEntry(makeDate(day, 1, 2003), amount, text, code);
     }},
    {"due dates",
     [] { return std::make_unique<DueDate>(); },
     4,
     {2},
     -1,
     [](int day, double amount, const char* text, uint8_t) {
         return dueEntry(makeDate(day, 1, 2003), makeDate(day, 1, 2003), amount, text);
     }},
};

std::unique_ptr<NavigateSheet> loaded(const Kind& k) {
    std::unique_ptr<NavigateSheet> sheet = k.make();
    std::vector<std::unique_ptr<Entry>> list;
    list.push_back(k.entry(1, -450, "Rent", 3));
    list.push_back(k.entry(2, 1000, "Salary", 1));
    list.push_back(k.entry(3, -80, "Rent garage", 0));
    EXPECT_EQ(load(*sheet, list), 0);
    return sheet;
}

// Goes from the date cell of the new row to its description cell, typing `amount` into the
// first amount column on the way when it is not empty.
void toDescription(NavigateSheet& sheet, const Kind& k, const std::string& amount = "") {
    typeText(sheet, "5.1.2003");
    for (int16_t column = 0; sheet.getGrid()->getCurrentColumn() != k.text; ++column) {
        if (column > 8) break;
        if (!amount.empty() && sheet.getGrid()->getCurrentColumn() == k.amounts.back())
            typeText(sheet, amount);
        press(sheet, K::keyTab);
    }
}

std::string suggestion(NavigateSheet& sheet, int16_t column) {
    const int16_t row = sheet.getGrid()->getCurrentRow();
    return sheet.getGrid()->rowAt(row)->cellAt(column)->getSuggestion().data();
}

}  // namespace

TEST(Completion, TheLatestMatchingEntryIsOfferedAndFollowsTheTyping) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        auto sheet = loaded(k);
        toDescription(*sheet, k);
        struct Step {
            const char* typed;
            int32_t offered;
            const char* rest;
        };
        const Step steps[] = {
            {"r", 2, "ent garage"},  // the latest, whatever the case
            {"e", 2, "nt garage"},  {"n", 2, "t garage"}, {"t", 2, " garage"},
            {" ", 2, "garage"},     {"x", -1, ""},  // typed on: nothing fits any more
        };
        for (const Step& s : steps) {
            typeText(*sheet, s.typed);
            EXPECT_EQ(sheet->getOffered(), s.offered) << s.typed;
            EXPECT_EQ(suggestion(*sheet, k.text), s.rest) << s.typed;
        }
        // Backspace does not offer again; typing does.
        press(*sheet, 8, 2);
        EXPECT_EQ(sheet->getOffered(), -1);
        EXPECT_EQ(suggestion(*sheet, k.text), "");
        typeText(*sheet, "S");
        EXPECT_EQ(sheet->getOffered(), -1);  // "Rents" fits nothing
        press(*sheet, 8, 5);
        typeText(*sheet, "sa");
        EXPECT_EQ(sheet->getOffered(), 1);
        EXPECT_EQ(suggestion(*sheet, k.text), "lary");
        EXPECT_EQ(cell(*sheet, sheet->getGrid()->getCurrentRow(), k.text), "sa");
    }
}

TEST(Completion, TabOrRightTakesTheEntrysTextCodeAndAmountWhereTheyAreEmpty) {
    struct Case {
        const char* name;
        uint16_t key;
        std::string amount;  // typed into the last amount column before the description
        const char* typed;
        const char* description;  // booked
        double booked;
        int code;
    };
    const Case cases[] = {
        {"Tab", K::keyTab, "", "sa", "Salary", 1000, 1},
        {"Right", K::keyRight, "", "SAL", "Salary", 1000, 1},
        {"an amount typed stays", K::keyTab, "12", "Sa", "Salary", -12, 1},
        {"the latest of two", K::keyTab, "", "Rent", "Rent garage", -80, 0},
    };
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            auto sheet = loaded(k);
            toDescription(*sheet, k, c.amount);
            typeText(*sheet, c.typed);
            ASSERT_GE(sheet->getOffered(), 0);
            press(*sheet, c.key);
            // Taken: the cursor stays in the cell, nothing is booked yet and nothing is
            // offered any more.
            const int16_t row = sheet->getGrid()->getCurrentRow();
            EXPECT_EQ(sheet->getGrid()->getCurrentColumn(), k.text);
            EXPECT_EQ(sheet->entryCount(), 3);
            EXPECT_EQ(cell(*sheet, row, k.text), c.description);
            EXPECT_EQ(cell(*sheet, row, 0), "5.1.2003");
            EXPECT_EQ(sheet->getOffered(), -1);
            EXPECT_EQ(suggestion(*sheet, k.text), "");
            // The next Tab leaves the row and books it.
            press(*sheet, K::keyTab);
            ASSERT_EQ(sheet->entryCount(), 4);
            const Entry* e = sheet->entryAt(3);
            EXPECT_STREQ(e->getDescription().data(), c.description);
            // Due dates keep amounts as typed, signed; the cash sheets by their column.
            const double expected = k.code < 0 && !c.amount.empty() ? 12 : c.booked;
            EXPECT_DOUBLE_EQ(e->getAmount(), expected);
            if (k.code >= 0) {
                EXPECT_EQ(static_cast<const CashEntry*>(e)->getCode(), c.code);
            }
        }
    }
}

TEST(Completion, NothingIsTakenWhenTheUserTypesOnOrLeavesTheRow) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        struct Case {
            const char* name;
            const char* typed;
            std::vector<uint16_t> keys;
            const char* description;
        };
        const Case cases[] = {
            // Typed out in full: the text as typed.
            {"typed on", "Salz", {K::keyTab}, "Salz"},
            {"typed out", "Salary", {K::keyTab}, "Salary"},
            // Enter leaves the row as typed; so does Shift+Tab back and Tab on again.
            {"Enter", "Sa", {K::keyEnter}, "Sa"},
            {"Shift+Tab", "Sa", {K::keyShiftTab, K::keyTab, K::keyTab}, "Sa"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto sheet = loaded(k);
            toDescription(*sheet, k);
            typeText(*sheet, c.typed);
            for (uint16_t key : c.keys) press(*sheet, key);
            if (sheet->isEditing()) press(*sheet, K::keyTab);
            ASSERT_EQ(sheet->entryCount(), 4);
            const Entry* e = sheet->entryAt(3);
            EXPECT_STREQ(e->getDescription().data(), c.description);
            EXPECT_DOUBLE_EQ(e->getAmount(), 0.0);
            if (k.code >= 0) {
                EXPECT_EQ(static_cast<const CashEntry*>(e)->getCode(), 0);
            }
        }
    }
}

TEST(Completion, OnlyANewRowIsCompletedAndABookedRowIsOfferedNext) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        auto sheet = loaded(k);
        // An existing entry's description: no offer.
        sheet->selectIndex(0);
        sheet->showFrom(sheet->getTopIndex());
        while (sheet->getGrid()->getCurrentColumn() != k.text) press(*sheet, K::keyTab);
        typeText(*sheet, "S");
        EXPECT_EQ(sheet->getOffered(), -1);
        press(*sheet, K::keyEscape);
        sheet->selectIndex(sheet->entryCount());
        sheet->showFrom(sheet->getTopIndex());
        // A new entry booked is offered for the next row.
        toDescription(*sheet, k);
        typeText(*sheet, "Zoo tickets");
        press(*sheet, K::keyTab);
        ASSERT_EQ(sheet->entryCount(), 4);
        toDescription(*sheet, k);
        typeText(*sheet, "zoo");
        EXPECT_EQ(sheet->getOffered(), 3);
        EXPECT_EQ(suggestion(*sheet, k.text), " tickets");
    }
}
