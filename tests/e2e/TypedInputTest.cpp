// What a typed cell becomes, in scripted sessions of the four sheets: money typed with
// thousands separators or a decimal comma is the amount the user meant, and a text that is not
// a valid value of its column is refused when the row is left: a notice says what was wrong and
// what is accepted, nothing is booked, and the cursor stays in the cell for the correction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace typed_input_test {

using steps::fileName;
using Rows = std::vector<std::string>;

// A row of a sheet: the key that shows the sheet, the tool's name of it, the typed cells (the
// balance left out) and the column of each typed cell in the grid.
struct Sheet {
    const char* name;
    const char* key;
    const char* tool;
    std::vector<std::string> cells;
    std::vector<int> columns;
};

const Sheet kCash = {"cashbook", "F5", "cash", {"1.2.2020", "", "", "5", "T"}, {0, 1, 2, 3, 5}};
const Sheet kCard = {"credit card", "F8", "card", {"1.2.2020", "", "", "5", "T"}, {0, 1, 2, 3, 5}};
const Sheet kDue = {"due dates", "F7", "due", {"1.2.2020", "1.1.2020", "-5", "T"}, {0, 1, 2, 4}};
const Sheet kBank = {
    "bank account", "F6", "bank", {"7", "1.2.2020", "T", "5", ""}, {0, 1, 2, 3, 4}};

// The session that types the sheet's row with `text` in typed cell `cell` and leaves it
// downwards; what follows, then Save as books.vcd and Exit.
std::string typeRow(const Sheet& sheet, size_t cell, const std::string& text,
                    const std::string& after) {
    std::vector<std::string> cells = sheet.cells;
    cells[cell] = text;
    return std::string("key ") + sheet.key + "\n" + steps::row(cells, "") +
           "screenshot typed.png\nkey Down\nscreenshot left.png\n" + after + "key F12\n" +
           fileName("books") + "key Ctrl+Q\n";
}

// The grey of a notice box where it stands over the sheet; an empty grid has none there.
int noticeGrey(const Picture& p) {
    return p.count(0xAAAAAA, 60, 100, 580, 250);
}

TEST(TypedInput, MoneyIsTheAmountTheUserMeant) {
    struct Case {
        const Sheet* sheet;
        size_t cell;
        const char* typed;
        const char* saved;  // the sheet's row in the saved file
    };
    const Case cases[] = {
        {&kCash, 3, "10,000.00", "2020-02-01,0,,10000,T"},
        {&kCash, 3, "1,5", "2020-02-01,0,,1.5,T"},
        {&kCash, 3, "1.234,50", "2020-02-01,0,,1234.5,T"},
        {&kCash, 3, "1 234 567.89", "2020-02-01,0,,1234567.89,T"},
        {&kCash, 3, "1'234.5", "2020-02-01,0,,1234.5,T"},
        {&kCash, 3, "1,500", "2020-02-01,0,,1500,T"},
        {&kCard, 3, "9 999 999,99", "2020-02-01,0,,9999999.99,T"},
        {&kCash, 0, "2020-02-01", "2020-02-01,0,,5,T"},
        {&kCash, 1, "007", "2020-02-01,7,,5,T"},
        {&kDue, 2, "-1.000,5", "2020-02-01,2020-01-01,-1000.5,T"},
        {&kDue, 1, "31/1/2020", "2020-02-01,2020-01-31,-5,T"},
        {&kBank, 3, "2.500,00", "2020-02-01,7,T,2500,"},
        {&kBank, 0, "32767", "2020-02-01,32767,T,5,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet->name) + ": " + c.typed);
        Session s;
        const auto r = s.run(typeRow(*c.sheet, c.cell, c.typed, ""));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(s.exportRows("books.vcd", c.sheet->tool), Rows{c.saved});
        // No notice was shown.
        const Picture typed = s.picture("typed.png"), left = s.picture("left.png");
        ASSERT_TRUE(typed.loaded() && left.loaded());
        EXPECT_EQ(noticeGrey(left), 0);
    }
}

TEST(TypedInput, RefusedCellShowsItsNoticeBooksNothingAndKeepsTheCell) {
    struct Case {
        const Sheet* sheet;
        size_t cell;
        const char* typed;
        const char* correction;  // typed after the typed text is erased
        const char* saved;
    };
    const Case cases[] = {
        {&kCash, 3, "10,000,000.00", "1,000,000.00", "2020-02-01,0,,1e+06,T"},
        {&kCash, 3, "12abc", "12", "2020-02-01,0,,12,T"},
        {&kCash, 3, "abc", "3", "2020-02-01,0,,3,T"},
        {&kCash, 3, "nan", "4", "2020-02-01,0,,4,T"},
        {&kCash, 2, "inf", "0", "2020-02-01,0,,5,T"},
        {&kCash, 3, "1,2,3", "1.23", "2020-02-01,0,,1.23,T"},
        {&kCash, 3, "-5", "5", "2020-02-01,0,,5,T"},
        {&kCash, 1, "300", "30", "2020-02-01,30,,5,T"},
        {&kCash, 0, "32.13.2020", "3.12.2020", "2020-12-03,0,,5,T"},
        {&kCash, 0, "31.1.26", "31.1.2026", "2026-01-31,0,,5,T"},
        {&kCash, 0, "5.12", "5.12.2003", "2003-12-05,0,,5,T"},
        {&kCash, 0, "31.2.2003", "28.2.2003", "2003-02-28,0,,5,T"},
        {&kCash, 0, "1.1.1969", "1.1.1970", "1970-01-01,0,,5,T"},
        {&kCash, 0, "", "2.2.2020", "2020-02-02,0,,5,T"},
        {&kCard, 1, "256", "255", "2020-02-01,255,,5,T"},
        {&kCard, 0, "29.2.2021", "28.2.2021", "2021-02-28,0,,5,T"},
        // An income with the expense: the cursor goes to the expense, the second amount.
        {&kCash, 2, "0,25", "0", "2020-02-01,0,0.25,,T"},
        {&kCard, 2, "7", "0", "2020-02-01,0,7,,T"},
        {&kDue, 2, "inf", "-7", "2020-02-01,2020-01-01,-7,T"},
        {&kDue, 1, "", "2.1.2020", "2020-02-01,2020-01-02,-5,T"},
        {&kDue, 0, "1.1.10000", "1.1.2030", "2030-01-01,2020-01-01,-5,T"},
        {&kBank, 0, "70000", "70", "2020-02-01,70,T,5,"},
        {&kBank, 1, "31.1.26", "31.1.2026", "2026-01-31,7,T,5,"},
        {&kBank, 4, "1e5", "100", "2020-02-01,7,T,,100"},  // a deposit wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet->name) + ": " + c.typed);
        Session s;
        const std::string erase =
            std::string(c.typed).empty()
                ? ""
                : "key Backspace " + std::to_string(std::string(c.typed).size()) + "\n";
        const auto r = s.run(typeRow(*c.sheet, c.cell, c.typed,
                                     "key Alt+O\nscreenshot closed.png\n" + erase + "type " +
                                         c.correction + "\nkey Down\n"));
        EXPECT_EQ(r.status, 0);
        const Picture typed = s.picture("typed.png"), left = s.picture("left.png"),
                      closed = s.picture("closed.png");
        ASSERT_TRUE(typed.loaded() && left.loaded() && closed.loaded());
        // The notice stood over the sheet and went with Alt+O.
        EXPECT_EQ(noticeGrey(typed), 0);
        EXPECT_GT(noticeGrey(left), 10000);
        EXPECT_EQ(noticeGrey(closed), 0);
        // Only the corrected entry was booked: the cell kept the cursor for the correction.
        EXPECT_EQ(s.exportRows("books.vcd", c.sheet->tool), Rows{c.saved});
    }
}

// A typed row that cannot be booked stops Save as: the notice shows instead of the dialog,
// nothing is written; Escape then takes the row back and the save holds no entry.
TEST(TypedInput, RefusedRowStopsTheSaveUntilCorrectedOrTakenBack) {
    for (const Sheet* sheet : {&kCash, &kCard, &kDue, &kBank}) {
        SCOPED_TRACE(sheet->name);
        Session s;
        std::vector<std::string> cells = sheet->cells;
        cells[sheet == &kBank ? 1 : 0] = "31.1.26";
        const auto r = s.run(std::string("key ") + sheet->key + "\n" + steps::row(cells, "") +
                             "key F12\nscreenshot refused.png\nkey Alt+O\n"
                             "screenshot closed.png\nkey Esc\nkey F12\n" +
                             fileName("books") + "key Ctrl+Q\nscreenshot running.png\n");
        EXPECT_EQ(r.status, 0);
        ASSERT_TRUE(s.exists("books.vcd"));
        EXPECT_EQ(s.dataFileCount(), 1);
        EXPECT_EQ(s.exportRows("books.vcd", sheet->tool), Rows{});
        // Nothing left unsaved: Exit did not ask.
        EXPECT_FALSE(s.exists("running.png"));
        EXPECT_GT(s.picture("refused.png").differences(s.picture("closed.png"), 60, 100, 580, 250),
                  5000);
    }
}

// The JSON export of a file saved after refused input is valid: no nan or inf reached it.
TEST(TypedInput, ExportAfterRefusedNumbersHoldsOnlyNumbers) {
    Session s;
    const auto r = s.run(typeRow(kCash, 3, "nan",
                                 "key Alt+O\nkey Backspace 3\ntype 2\nkey Down\n" +
                                     steps::row({"2.2.2020", "", "inf"}, "key Down\n") +
                                     "key Alt+O\nkey Esc\n"));
    EXPECT_EQ(r.status, 0);
    const auto json =
        s.runProgram({Session::tool(), "export", "books.vcd", "--format", "json", "-o", "x.json"});
    EXPECT_EQ(json.status, 0) << json.out << json.err;
    const std::string text = s.read("x.json");
    EXPECT_NE(text.find("\"amount\": -2"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
}

// Going to another sheet books the row typed in the bank account window; a row that cannot be
// booked keeps the window, with its notice, until it is corrected or taken back with Escape.
TEST(TypedInput, RefusedBankRowKeepsTheWindowWhenAnotherSheetIsChosen) {
    Session s;
    const auto r = s.run("key F6\n" + steps::row({"7", "31.1.26", "T", "5", ""}, "") +
                         "screenshot typed.png\nkey F5\nscreenshot refused.png\nkey Alt+O\n"
                         "screenshot kept.png\nkey Esc\nkey F5\nscreenshot cashbook.png\n"
                         "key Ctrl+Q\nscreenshot running.png\n");
    EXPECT_EQ(r.status, 0);
    const Picture typed = s.picture("typed.png"), refused = s.picture("refused.png"),
                  kept = s.picture("kept.png"), cashbook = s.picture("cashbook.png");
    ASSERT_TRUE(typed.loaded() && refused.loaded() && kept.loaded() && cashbook.loaded());
    EXPECT_GT(noticeGrey(refused), 10000);
    // The window is still there with the typed row (only the cursor went to the date cell).
    EXPECT_LT(kept.differences(typed), 60);
    // After Escape the cashbook was shown, and nothing was booked: Exit did not ask.
    EXPECT_GT(cashbook.differences(typed), 1000);
    EXPECT_FALSE(s.exists("running.png"));
}

}  // namespace typed_input_test
