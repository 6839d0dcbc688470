// The due-date and credit card sheets and the bank account window in scripted sessions: typing
// entries, what the saved file holds, the order a date gives, and paging.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Session.h"

namespace sheets_test {

using steps::fileName;
using steps::row;
using Rows = std::vector<std::string>;

// Due date, booking date, amount, (running total stepped over), text. The first row falls
// due after the second, so the sheet puts it second.
const std::string kDueRows = "key F7\n" + row({"10.5.2003", "2.5.2003", "-45.5", "Phone"}) +
                             row({"1.5.2003", "3.5.2003", "100", "Rent"});
const std::string kDueCsv =
    "due,date,amount,text\n2003-05-01,2003-05-03,100,Rent\n2003-05-10,2003-05-02,-45.5,Phone\n";
// Date, code, income, expense, (balance stepped over), text.
const std::string kCardRows = "key F8\n" + row({"04.01.2004", "7", "", "19.99", "Book"}) +
                              row({"02.01.2004", "", "250", "", "Refund"});
const std::string kCardCsv =
    "date,code,income,expense,text\n2004-01-02,0,250,,Refund\n2004-01-04,7,,19.99,Book\n";

TEST(Sheets, DueDatesAndCreditCardAreSavedInTheirOrder) {
    Session s;
    const auto r = s.run(kDueRows + kCardRows + "key F12\n" + fileName("sheets") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.exportRows("sheets.vcd", "due"),
              (Rows{"2003-05-01,2003-05-03,100,Rent", "2003-05-10,2003-05-02,-45.5,Phone"}));
    EXPECT_EQ(s.exportRows("sheets.vcd", "card"),
              (Rows{"2004-01-02,0,250,,Refund", "2004-01-04,7,,19.99,Book"}));
    EXPECT_EQ(s.exportRows("sheets.vcd", "cash"), Rows{});
    // Byte for byte the file that the tool makes of the same entries.
    s.importCsv("reference.vcd", "due", kDueCsv);
    s.importCsv("reference.vcd", "card", kCardCsv);
    EXPECT_EQ(s.read("sheets.vcd"), s.read("reference.vcd"));
}

TEST(Sheets, TypedEntryOnEverySheetIsAChangeTheExitQuestionAsksAbout) {
    struct Case {
        const char* name;
        std::string typing;
    };
    const Case cases[] = {
        {"due dates", kDueRows},
        {"credit card", kCardRows},
        {"cashbook", "key F5\n" + row({"01.01.2004", "", "5", "", "Tip"})},
        {"bank account", "key F6\n" + row({"3", "01.01.2004", "Fee", "2", ""}, "key Tab\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const auto r =
            s.run(c.typing + "key Ctrl+Q\nscreenshot asked.png\nkey Alt+N\nscreenshot gone.png\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(s.exists("asked.png"));
        // Do not save: the program ended at once, and nothing was written.
        EXPECT_FALSE(s.exists("gone.png"));
        EXPECT_EQ(s.dataFileCount(), 0);
    }
}

TEST(Sheets, DueDateRowsShowTheRunningTotalInDueOrder) {
    // The typed rows and the same entries read from a file look the same on the screen.
    Session typed;
    auto r = typed.run(kDueRows + "key Up\nscreenshot typed.png\n");
    EXPECT_EQ(r.status, 0);
    Session opened;
    opened.importCsv("due.vcd", "due", kDueCsv);
    r = opened.run("key Ctrl+O\n" + fileName("due") + "key F7\nkey Up\nscreenshot opened.png\n");
    EXPECT_EQ(r.status, 0);
    const Picture a = typed.picture("typed.png"), b = opened.picture("opened.png");
    ASSERT_TRUE(a.loaded() && b.loaded());
    EXPECT_EQ(a.differences(b), 0);
    Session empty;
    r = empty.run("key F7\nscreenshot empty.png\n");
    const Picture none = empty.picture("empty.png");
    ASSERT_TRUE(none.loaded());
    EXPECT_GT(a.differences(none, 0, 58, 640, 96), 300);
}

// Number, date, description, withdrawal, deposit; Tab past the deposit commits the row.
const std::string kBankRows = "key F6\n" +
                              row({"12", "05.12.2003", "Rent", "450", ""}, "key Tab\n") +
                              row({"13", "01.12.2003", "Pay", "", "1000"}, "key Tab\n");

TEST(BankAccount, TypedRowsAreSortedByDateOnScreenAndInTheFile) {
    Session s;
    auto r =
        s.run(kBankRows + "screenshot typed.png\nkey F12\n" + fileName("bank") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    // The later typed row has the earlier date and comes first.
    EXPECT_EQ(s.exportRows("bank.vcd", "bank"),
              (Rows{"2003-12-01,13,Pay,,1000", "2003-12-05,12,Rent,450,"}));
    // The window shows the rows as it shows them read from the file, with the balance after
    // each (the number column, where the cursor stands, left out).
    r = s.run("key Ctrl+O\n" + fileName("bank") + "key F6\nkey Up\nscreenshot opened.png\n");
    EXPECT_EQ(r.status, 0);
    const Picture typed = s.picture("typed.png"), opened = s.picture("opened.png");
    ASSERT_TRUE(typed.loaded() && opened.loaded());
    // (Typing a description leaves a white dot on the line left of its cell, at x 148.)
    EXPECT_EQ(typed.differences(opened, 64, 40, 147, 480), 0);
    EXPECT_EQ(typed.differences(opened, 150, 40, 640, 480), 0);
    EXPECT_GT(typed.count(0x000000, 64, 60, 640, 96), 200);  // text of the two rows
}

TEST(BankAccount, PagesMoveTheRowsThatTypingChanges) {
    // 30 entries: the window opens on the last page (entries 22 to 30 on grid rows 0 to 8,
    // the cursor on the empty row 9); PgUp shows entries 1 to 22 with the cursor still on
    // row 9. Three rows up and an X appended to the description (Shift+F2 keeps the cell's
    // text) changes the entry shown there.
    struct Case {
        const char* name;
        std::string paging;
        const char* changed;  // the entry whose text became "...X"
    };
    const Case cases[] = {
        {"last page", "", "E28X"},
        {"first page", "key PgUp\n", "E7X"},
        {"back on the last page", "key PgUp\nkey PgDn\n", "E28X"},
        // There is no page before the first: the second PgUp changes nothing.
        {"first page twice", "key PgUp\nkey PgUp\n", "E7X"},
        // Nor one after the last.
        {"past the last page", "key PgDn\n", "E28X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        EXPECT_EQ(bankTextsMarkedAfter(s, c.paging), std::vector<std::string>{c.changed});
    }
}

}  // namespace sheets_test
