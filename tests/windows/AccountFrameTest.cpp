/*
 * Drives an AccountFrame over a BankAccount with simulated keys and checks both the grid's texts
 * and the sheet's entries. loadBank has to fill the sheet before the frame is built, because the
 * frame picks its page and focused row from the entries on opening. Typed text stays in the grid
 * until the focus leaves the row or the page; then it becomes an entry and the grid is refilled
 * with the sheet's own texts. A page shows 22 rows but steps by 21, so neighbouring pages share
 * one entry.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "format/BankEntry.h"
#include "format/SheetRecord.h"
#include "foundation/Date.h"
#include "sheets/BankAccount.h"
#include "toolkit/Button.h"
#include "toolkit/SpreadSheet.h"
#include "windows/AccountFrame.h"

namespace {

constexpr uint16_t kTab = 9;
constexpr uint16_t kBackspace = 8;
// Keys without a character carry their scan code in the high byte and zero in the low one, so they
// never equal a character code.
constexpr uint16_t kUp = 0x4800;
constexpr uint16_t kDown = 0x5000;
constexpr uint16_t kPgUp = 0x4900;
constexpr uint16_t kPgDn = 0x5100;

// Columns of a bank account row.
enum { kNumber, kDate, kText, kWithdrawal, kDeposit, kBalance };

struct Booking {
    int day, month, year;
    double amount;
    std::string text;
};

// Loads the bookings into the sheet through its record, in the given order.
void loadBank(BankAccount& bank, const std::vector<Booking>& bookings) {
    // The record is written from plain pointers, so this vector keeps the entries alive until
    // write has returned.
    std::vector<std::unique_ptr<Entry>> owned;
    std::vector<const Entry*> view;
    for (size_t k = 0; k < bookings.size(); ++k) {
        const Booking& b = bookings[k];
        auto e = std::make_unique<BankEntry>();
        Date d;
        d.setDate(
            (std::to_string(b.day) + "." + std::to_string(b.month) + "." + std::to_string(b.year))
                .c_str());
        e->setDate(d);
        e->setAmount(b.amount);
        e->setDescription(b.text.c_str());
        e->setNumber(static_cast<int16_t>(k + 1));
        // The pointer is taken before the move below, which leaves e empty.
        view.push_back(e.get());
        owned.push_back(std::move(e));
    }
    std::ostringstream out(std::ios::binary);
    // The explicit count leaves out the terminating zero; the record follows directly after these
    // five bytes.
    out.write("VCRDX", 5);
    SheetRecord(bank.getSheetId(), 1).write(out, view, "");
    std::istringstream in(out.str(), std::ios::binary);
    // ASSERT_EQ returns from the function it stands in, which must therefore be void; it ends this
    // helper, not the calling test.
    ASSERT_EQ(bank.read(in), 0);
}

// n bookings on consecutive days of 2003, each of 10.
std::vector<Booking> daily(int n) {
    std::vector<Booking> list;
    for (int k = 0; k < n; ++k) {
        // Days run from 1 to 28, valid in every month: k = 27 gives 28.1.2003, k = 28 gives
        // 1.2.2003. The month stays valid up to n = 336.
        list.push_back({1 + k % 28, 1 + k / 28, 2003, 10.0, "Day " + std::to_string(k)});
    }
    return list;
}

// Removes the leading blanks only, so that right-aligned amounts compare as plain text; a cell of
// blanks gives an empty string.
std::string trimmed(const String& text) {
    std::string s = text.data();
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

class AccountFrameTest : public ::testing::Test {
protected:
    // A fatal failure here makes Google Test skip the test body, so no frame is checked without
    // its language texts.
    void SetUp() override { ASSERT_TRUE(loadLanguage()) << "language.dat not found"; }

    std::string cell(AccountFrame& frame, int row, int column) {
        return trimmed(
            frame.getGrid()->getCellText(static_cast<int16_t>(row), static_cast<int16_t>(column)));
    }
    // Types the cells of one row from the focused first cell; Tab after each, so the last
    // Tab leaves the row.
    void typeRow(AccountFrame& frame, const std::vector<std::string>& cells) {
        // Five texts fill a row, from number to deposit, since the balance cannot be entered. An
        // empty text types nothing and just tabs on.
        for (const std::string& text : cells) {
            typeText(frame, text);
            press(frame, kTab);
        }
    }

    // As a fixture member it outlives the frames, which are locals of the test bodies and are
    // given its address.
    BankAccount bank;
};

TEST_F(AccountFrameTest, WindowHoldsASixColumnGridWithTheBankHeaders) {
    AccountFrame frame(&bank);
    EXPECT_EQ(frame.getX(), 0);
    EXPECT_EQ(frame.getY(), 38);
    EXPECT_EQ(frame.getWidth(), 640);
    EXPECT_EQ(frame.getHeight(), 438);
    SpreadSheet* grid = frame.getGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getRowCount(), 22);
    EXPECT_EQ(grid->getColumnCount(), 6);
    const int slots[] = {78, 80, 82, 181, 180, 77};
    // Both arrays follow the column order of the enum. The widths add up to 630, which fits the
    // frame's 640.
    const int widths[] = {60, 85, 215, 85, 85, 100};
    for (int c = 0; c < 6; ++c) {
        EXPECT_STREQ(grid->headerAt(static_cast<int16_t>(c))->getLabel().data(),
                     languageText(slots[c]));
        EXPECT_EQ(grid->headerAt(static_cast<int16_t>(c))->getSize().x, widths[c]);
        EXPECT_EQ(grid->isColumnEnterable(static_cast<int16_t>(c)), c == kBalance ? 0 : 1);
    }
}

TEST_F(AccountFrameTest, OpensOnTheEmptyRowAfterTheLastEntry) {
    struct Case {
        int entries, top, row, last;
    };
    // The frame opens on the first page that still has an empty row. 21 entries fill rows 0 to 20
    // and leave row 21 free; with 22 that page is full, so the next one opens at 21, with entry 21
    // in row 0 and the focus in row 1.
    const Case cases[] = {{0, 0, 0, -1},  {5, 0, 5, 4},     {21, 0, 21, 20},
                          {22, 21, 1, 0}, {42, 21, 21, 20}, {43, 42, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        BankAccount sheet;
        loadBank(sheet, daily(c.entries));
        AccountFrame frame(&sheet);
        EXPECT_EQ(frame.getTopIndex(), c.top);
        EXPECT_EQ(frame.getCurrentRow(), c.row);
        EXPECT_EQ(frame.getLastRow(), c.last);
        EXPECT_EQ(frame.getGrid()->getCurrentRow(), c.row);
        // Rows show the entries from topIndex on, the rest are empty.
        for (int r = 0; r < 22; ++r) {
            const int index = c.top + r;
            EXPECT_EQ(cell(frame, r, kText),
                      index < c.entries ? "Day " + std::to_string(index) : std::string())
                << "row " << r;
        }
    }
}

TEST_F(AccountFrameTest, FocusStopsAtTheRowAfterTheLastEntry) {
    for (int entries : {0, 3}) {
        SCOPED_TRACE(entries);
        BankAccount sheet;
        loadBank(sheet, daily(entries));
        AccountFrame frame(&sheet);
        // The frame already opens on this row, so none of the four presses may move the focus.
        press(frame, kDown, 4);
        EXPECT_EQ(frame.getCurrentRow(), entries);
        EXPECT_EQ(frame.getGrid()->getCurrentRow(), entries);
        press(frame, kUp);
        EXPECT_EQ(frame.getCurrentRow(), entries > 0 ? entries - 1 : 0);
    }
}

TEST_F(AccountFrameTest, TypedRowBecomesAnEntryWhenTabLeavesIt) {
    AccountFrame frame(&bank);
    typeRow(frame, {"7", "5.12.2003", "Rent", "450", ""});
    ASSERT_EQ(bank.entryCount(), 1);
    const Entry* entry = bank.entryAt(0);
    // A withdrawal is stored as a negative amount; the grid shows it unsigned in its own column.
    EXPECT_DOUBLE_EQ(entry->getAmount(), -450.0);
    EXPECT_STREQ(entry->getDescription().data(), "Rent");
    EXPECT_EQ(entry->getDate().getDay(), 5);
    EXPECT_EQ(entry->getDate().getMonth(), 12);
    EXPECT_EQ(bank.isModified(), 1);
    // The row shows the sheet's own texts, with the balance.
    EXPECT_EQ(cell(frame, 0, kDate), "5.12.2003");
    EXPECT_EQ(cell(frame, 0, kWithdrawal), "450.00");
    EXPECT_EQ(cell(frame, 0, kBalance), "-450.00");
    EXPECT_EQ(frame.getCurrentRow(), 1);
    EXPECT_EQ(frame.getLastRow(), 0);
    // Storing the row clears the grid's mark for typed text, while the sheet's own mark stays set.
    EXPECT_EQ(frame.getGrid()->isModified(), 0);
}

TEST_F(AccountFrameTest, EarlierDateMovesTheEntryAndRefillsThePage) {
    loadBank(bank, {{1, 1, 2003, 100, "A"}, {2, 1, 2003, 50, "B"}, {3, 1, 2003, 25, "C"}});
    AccountFrame frame(&bank);
    ASSERT_EQ(frame.getCurrentRow(), 3);
    typeRow(frame, {"9", "1.12.2002", "Early", "", "5"});
    ASSERT_EQ(bank.entryCount(), 4);
    const char* expected[] = {"Early", "A", "B", "C"};
    // The moved entry comes first, so each balance below it grows by 5: 5, then 5 + 100, + 50 and
    // + 25.
    const char* balances[] = {"5.00", "105.00", "155.00", "180.00"};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(cell(frame, r, kText), expected[r]) << r;
        EXPECT_EQ(cell(frame, r, kBalance), balances[r]) << r;
    }
    // The focus goes to the first empty row, so that the next row typed is an entry of its own
    // and never runs into the entry that now stands after the moved one.
    EXPECT_EQ(frame.getCurrentRow(), 4);
    EXPECT_EQ(frame.getGrid()->getCurrentRow(), 4);
    EXPECT_EQ(frame.getLastRow(), 3);
}

TEST_F(AccountFrameTest, ChangedAmountUpdatesTheBalancesBelow) {
    loadBank(bank, {{1, 1, 2003, 100, "A"}, {2, 1, 2003, 50, "B"}, {3, 1, 2003, 25, "C"}});
    AccountFrame frame(&bank);
    press(frame, kUp, 3);
    ASSERT_EQ(frame.getCurrentRow(), 0);
    // Four Tabs lead from the number to the deposit column.
    press(frame, kTab, 4);
    // "100.00" becomes "1000".
    press(frame, kBackspace, 3);
    // The Backspaces removed ".00" and kept "100", so this character is appended. Typed first into
    // the cell, it would have replaced the text.
    typeText(frame, "0");
    // The deposit is the last column that can be entered, so this Tab leaves the row and stores
    // it.
    press(frame, kTab);
    EXPECT_DOUBLE_EQ(bank.entryAt(0)->getAmount(), 1000.0);
    EXPECT_EQ(cell(frame, 0, kBalance), "1000.00");
    EXPECT_EQ(cell(frame, 1, kBalance), "1050.00");
    EXPECT_EQ(cell(frame, 2, kBalance), "1075.00");
}

TEST_F(AccountFrameTest, LeavingAnEditedRowUpOrDownCommitsIt) {
    for (uint16_t key : {kUp, kDown}) {
        SCOPED_TRACE(key);
        BankAccount sheet;
        loadBank(sheet, {{1, 1, 2003, 100, "A"}, {2, 1, 2003, 50, "B"}});
        AccountFrame frame(&sheet);
        // A new booking typed into the empty row, left before its last column.
        typeText(frame, "3");
        press(frame, kTab);
        typeText(frame, "4.1.2003");
        press(frame, kTab);
        typeText(frame, "Typed");
        press(frame, key);
        // The date is later than both loaded ones, so the entry lands at index 2. It is stored
        // although no amount was typed.
        ASSERT_EQ(sheet.entryCount(), 3);
        EXPECT_STREQ(sheet.entryAt(2)->getDescription().data(), "Typed");
        EXPECT_EQ(cell(frame, 2, kText), "Typed");
        EXPECT_EQ(frame.getGrid()->isModified(), 0);
        // Up goes to the row above; Down stays on the (new) empty row after the entries.
        EXPECT_EQ(frame.getCurrentRow(), key == kUp ? 1 : 3);
    }
}

TEST_F(AccountFrameTest, DownFromAChangedEntryStoresTheChange) {
    loadBank(bank, {{1, 1, 2003, 100, "A"}, {2, 1, 2003, 50, "B"}, {3, 1, 2003, 25, "C"}});
    AccountFrame frame(&bank);
    press(frame, kUp, 2);
    press(frame, kTab, 2);
    // Without this key the typed character would replace "B" instead of following it.
    press(frame, SpreadSheet::editInPlaceKey);
    typeText(frame, "x");
    press(frame, kDown);
    EXPECT_STREQ(bank.entryAt(1)->getDescription().data(), "Bx");
    EXPECT_EQ(frame.getCurrentRow(), 2);
    EXPECT_EQ(bank.entryCount(), 3);
}

TEST_F(AccountFrameTest, PagesStepByTwentyOneEntries) {
    loadBank(bank, daily(22));
    AccountFrame frame(&bank);
    // Opened on the second page; back to the first.
    ASSERT_EQ(frame.getTopIndex(), 21);
    press(frame, kPgUp);
    EXPECT_EQ(frame.getTopIndex(), 0);
    // With all 22 rows filled the result is 22, one past the grid's last row, and not the row of
    // the last entry as on a page with an empty row.
    EXPECT_EQ(frame.getLastRow(), 22);
    EXPECT_EQ(cell(frame, 21, kText), "Day 21");
    // Only one step per key: a second PgUp on the first page changes nothing.
    press(frame, kPgUp);
    EXPECT_EQ(frame.getTopIndex(), 0);
    press(frame, kPgDn);
    EXPECT_EQ(frame.getTopIndex(), 21);
    // Entry 21 is the one both pages share: row 21 of the first, row 0 of the second.
    EXPECT_EQ(cell(frame, 0, kText), "Day 21");
    EXPECT_EQ(cell(frame, 1, kText), "");
    EXPECT_EQ(frame.getLastRow(), 0);
    EXPECT_LE(frame.getCurrentRow(), 1);
    // Keys that are no page keys do not page.
    press(frame, kTab);
    press(frame, kDown);
    EXPECT_EQ(frame.getTopIndex(), 21);
}

TEST_F(AccountFrameTest, NoPageAfterTheLastOrBeforeTheFirst) {
    // 21 entries leave the last grid row empty, so the first page is also the last.
    loadBank(bank, daily(21));
    AccountFrame frame(&bank);
    ASSERT_EQ(frame.getTopIndex(), 0);
    ASSERT_EQ(frame.getCurrentRow(), 21);
    press(frame, kPgDn);
    EXPECT_EQ(frame.getTopIndex(), 0);
    EXPECT_EQ(frame.getCurrentRow(), 21);
    EXPECT_EQ(cell(frame, 20, kText), "Day 20");
    press(frame, kPgUp);
    EXPECT_EQ(frame.getTopIndex(), 0);
}

TEST_F(AccountFrameTest, PageKeyCommitsTheEditedRowFirst) {
    loadBank(bank, daily(22));
    AccountFrame frame(&bank);
    ASSERT_EQ(frame.getCurrentRow(), 1);
    typeText(frame, "23");
    press(frame, kTab);
    typeText(frame, "1.6.2003");
    press(frame, kTab);
    typeText(frame, "Late");
    // The key must store the typed row before the grid is refilled with the other page, or the
    // text would be lost. The date is after all loaded ones, so the entry becomes number 22
    // counted from 0.
    press(frame, kPgUp);
    ASSERT_EQ(bank.entryCount(), 23);
    EXPECT_STREQ(bank.entryAt(22)->getDescription().data(), "Late");
    EXPECT_EQ(frame.getTopIndex(), 0);
}

TEST_F(AccountFrameTest, TabPastTheLastGridRowGoesOnToTheNextPage) {
    loadBank(bank, daily(21));
    AccountFrame frame(&bank);
    ASSERT_EQ(frame.getCurrentRow(), 21);
    // The frame stands on the grid's last row. Once this entry is stored the page is full, so the
    // view moves on by 21: the new entry shows in row 0 and the focus waits in row 1.
    typeRow(frame, {"22", "1.6.2003", "Wrap", "", "1"});
    ASSERT_EQ(bank.entryCount(), 22);
    EXPECT_EQ(frame.getTopIndex(), 21);
    EXPECT_EQ(frame.getCurrentRow(), 1);
    EXPECT_EQ(cell(frame, 0, kText), "Wrap");
    EXPECT_EQ(cell(frame, 1, kText), "");
}

TEST_F(AccountFrameTest, UnchangedRowIsNotCommitted) {
    loadBank(bank, daily(3));
    AccountFrame frame(&bank);
    press(frame, kUp, 2);
    // The fifth Tab already enters the next row, so the Tabs and the Down below leave two rows,
    // neither of them edited.
    press(frame, kTab, 6);
    press(frame, kDown);
    // This also relies on loading through read not marking the sheet as modified.
    EXPECT_EQ(bank.isModified(), 0);
    EXPECT_EQ(bank.entryCount(), 3);
}

}  // namespace
