// The keys and the mouse as users of today's desktop programs expect them, in scripted
// sessions: the keyboard's way through a dropped-down menu, Home and End in a row, typing that
// replaces a cell's text unless it is edited in place, and clicks on cells that move the cursor
// and book the row being left (or refuse it, as a key leaving it would).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Session.h"

namespace keys_and_mouse_test {

using steps::fileName;
using Rows = std::vector<std::string>;

// Grid geometry of the cashbook: the grid's top at 38, rows 16 pixels below it and every 19
// after; the cells' left edges by column.
constexpr int kCashCellX[] = {0, 86, 142, 228, 314, 415};
int cellX(int column) {
    return kCashCellX[column] + 10;
}
int cellY(int row) {
    return 38 + 16 + 19 * row + 8;
}
std::string click(int row, int column) {
    return "click " + std::to_string(cellX(column)) + " " + std::to_string(cellY(row)) + "\n";
}

// Two cashbook entries of December 2003.
const char kTwoEntries[] = "2003-12-01,,100,,Wages\n2003-12-02,,,20,Food\n";

// Opens home.vcd (with the two entries) in the cashbook, runs `keys`, saves and quits; the
// cashbook rows of the saved file.
Rows cashAfter(const std::string& keys, Session::Result* result = nullptr) {
    Session s;
    s.importCash("home.vcd", kTwoEntries);
    const auto r =
        s.run("key Ctrl+O\n" + fileName("home") + "key F5\n" + keys + "key Ctrl+S\nkey Ctrl+Q\n");
    if (result) *result = r;
    EXPECT_EQ(r.status, 0);
    return s.exportRows("home.vcd", "cash");
}

TEST(MenuKeys, UpDownEnterLettersAndLeftRightChooseTheItem) {
    // The row typed into whichever sheet the menu showed, and where the saved file has it.
    const std::vector<std::string> cashCells = {"1.2.2020", "", "", "5", "T"};
    const std::vector<std::string> dueCells = {"1.2.2020", "1.1.2020", "-5", "T"};
    struct Case {
        const char* name;
        std::string keys;  // from the cashbook of a new document
        bool due;          // the due dates (else the credit card) are shown afterwards
    };
    // The Sheets menu holds Cashbook, Bank account, Due dates and Credit card (marked r).
    const Case cases[] = {
        {"Down three times, Enter", "key Alt+S\nkey Down 3\nkey Enter\n", true},
        {"Up from no item goes to the last", "key Alt+S\nkey Up\nkey Enter\n", false},
        {"Down past the last goes round to the first",
         "key Alt+S\nkey Down 5\nkey Up\n"
         "key Enter\n",
         false},
        {"the marked letter", "key Alt+S\ntype d\n", true},
        {"the marked letter in capitals", "key Alt+S\ntype R\n", false},
        {"Right from the Edit menu", "key Alt+E\nkey Right\ntype d\n", true},
        {"Left from the Reports menu", "key Alt+R\nkey Left\nkey Up\nkey Enter\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const auto r = s.run(c.keys + steps::row(c.due ? dueCells : cashCells) + "key F12\n" +
                             fileName("books") + "key Ctrl+Q\n");
        EXPECT_EQ(r.status, 0);
        const Rows due = s.exportRows("books.vcd", "due");
        const Rows card = s.exportRows("books.vcd", "card");
        EXPECT_TRUE(s.exportRows("books.vcd", "cash").empty());
        if (c.due) {
            EXPECT_EQ(due, Rows{"2020-02-01,2020-01-01,-5,T"});
            EXPECT_TRUE(card.empty());
        } else {
            EXPECT_EQ(card, Rows{"2020-02-01,0,,5,T"});
            EXPECT_TRUE(due.empty());
        }
    }
}

TEST(MenuKeys, EnterWithoutAMarkedItemChoosesNothing) {
    // Enter on a freshly dropped box, then Escape: the menu goes up and the row typed after it
    // lands in the cashbook that was shown before.
    Session s;
    const auto r = s.run("key F5\nkey Alt+S\nkey Enter\nkey Esc\n" +
                         steps::row({"1.2.2020", "", "", "5", "T"}) + "key F12\n" +
                         fileName("books") + "key Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.exportRows("books.vcd", "cash"), Rows{"2020-02-01,0,,5,T"});
}

TEST(CellKeys, TypingReplacesACellReachedAndShiftF2EditsItInPlace) {
    // The cursor starts on the empty row after the two entries: Up goes to the second entry
    // (2.12.2003, expense 20, Food), in its date cell.
    struct Case {
        const char* name;
        std::string keys;
        const char* second;  // the second entry as saved
    };
    const Case cases[] = {
        {"a cell reached by Up is typed over", "key Up\ntype 03.12.2003\nkey Enter\n",
         "2003-12-03,0,,20,Food"},
        {"reached by Tab", "key Up\nkey Tab 3\ntype 25\nkey Enter\n", "2003-12-02,0,,25,Food"},
        {"Shift+F2 keeps the text to add to",
         "key Up\nkey Tab 3\nkey 0x5500\nkey Backspace 3\ntype .5\nkey Enter\n",
         "2003-12-02,0,,20.5,Food"},
        {"End goes to the description", "key Up\nkey End\ntype Rent\nkey Enter\n",
         "2003-12-02,0,,20,Rent"},
        {"End, Shift+F2", "key Up\nkey End\nkey 0x5500\ntype s\nkey Enter\n",
         "2003-12-02,0,,20,Foods"},
        {"Home goes back to the date", "key Up\nkey End\nkey Home\ntype 4.12.2003\nkey Enter\n",
         "2003-12-04,0,,20,Food"},
        {"Backspace edits in place", "key Up\nkey End\nkey Backspace\ntype l\nkey Enter\n",
         "2003-12-02,0,,20,Fool"},
        {"only the first character replaces", "key Up\nkey End\ntype Tea\nkey Enter\n",
         "2003-12-02,0,,20,Tea"},
        {"Escape gives the text back", "key Up\nkey End\ntype Tea\nkey Esc\nkey Down\n",
         "2003-12-02,0,,20,Food"},
        {"after Escape typing replaces again",
         "key Up\nkey End\nkey 0x5500\ntype X\nkey Esc\ntype Tea\nkey Enter\n",
         "2003-12-02,0,,20,Tea"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows rows = cashAfter(c.keys);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], "2003-12-01,0,100,,Wages");
        EXPECT_EQ(rows[1], c.second);
    }
}

TEST(CellMouse, AClickMovesTheCursorAndASecondClickEditsInPlace) {
    struct Case {
        const char* name;
        std::string keys;
        Rows saved;
    };
    const Case cases[] = {
        {"a click on a description types it anew",
         click(0, 5) + "type Salary\nkey Enter\n",
         {"2003-12-01,0,100,,Salary", "2003-12-02,0,,20,Food"}},
        {"a second click keeps the text",
         click(1, 5) + click(1, 5) + "type s\nkey Enter\n",
         {"2003-12-01,0,100,,Wages", "2003-12-02,0,,20,Foods"}},
        {"a click on the balance goes to the expense beside it",
         click(1, 4) + "type 30\nkey Enter\n",
         {"2003-12-01,0,100,,Wages", "2003-12-02,0,,30,Food"}},
        // Below the entries there is only the empty row: the cursor goes there.
        {"a click far below the entries",
         click(10, 0) + "type 3.12.2003\nkey Tab 2\ntype 1\n"
                        "key Enter\n",
         {"2003-12-01,0,100,,Wages", "2003-12-02,0,,20,Food", "2003-12-03,0,1,,"}},
        {"a click on the header changes nothing",
         "click 450 45\ntype 3.12.2003\nkey Tab 2\n"
         "type 1\nkey Enter\n",
         {"2003-12-01,0,100,,Wages", "2003-12-02,0,,20,Food", "2003-12-03,0,1,,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cashAfter(c.keys), c.saved);
    }
}

TEST(CellMouse, AClickBooksTheRowItLeavesOrRefusesIt) {
    // A new row typed on the empty row after the entries and left by a click on the first
    // entry's description: it is booked, sorted in, and the click's cell takes the typing.
    EXPECT_EQ(cashAfter("type 05.12.2003\nkey Tab 2\ntype 55\n" + click(0, 5) +
                        "type Salary\nkey Enter\n"),
              (Rows{"2003-12-01,0,100,,Salary", "2003-12-02,0,,20,Food", "2003-12-05,0,55,,"}));
    // A changed entry left by a click on another row is changed in the file; the entry it
    // moved to by its new date keeps its place in the sort.
    EXPECT_EQ(cashAfter("key Up\nkey End\ntype Tea\n" + click(0, 2) + "type 7\nkey Enter\n"),
              (Rows{"2003-12-01,0,7,,Wages", "2003-12-02,0,,20,Tea"}));

    // A date that is no date: the click is refused with the notice, nothing is booked, and
    // the cursor stays in the date cell, where the corrected date replaces the wrong one (and
    // not in the description the click was on). Saving books the corrected row.
    Session s;
    s.importCash("home.vcd", kTwoEntries);
    const auto r = s.run("key Ctrl+O\n" + fileName("home") +
                         "key F5\ntype 35.12.2003\nkey Tab 2\ntype 55\n" + click(0, 5) +
                         "screenshot refused.png\nkey Enter\nscreenshot closed.png\n"
                         "type 05.12.2003\nkey Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0);
    const Picture refused = s.picture("refused.png"), closed = s.picture("closed.png");
    ASSERT_TRUE(refused.loaded() && closed.loaded());
    // The notice's grey stands over the grid, and goes with Enter.
    EXPECT_GT(refused.count(0xAAAAAA, 60, 100, 580, 250), 5000);
    EXPECT_EQ(closed.count(0xAAAAAA, 60, 100, 580, 250), 0);
    EXPECT_EQ(s.exportRows("home.vcd", "cash"),
              (Rows{"2003-12-01,0,100,,Wages", "2003-12-02,0,,20,Food", "2003-12-05,0,55,,"}));
}

TEST(CellMouse, ACorrectedRefusedRowIsBookedByTheNextClick) {
    EXPECT_EQ(cashAfter("type 35.12.2003\nkey Tab 2\ntype 55\n" + click(0, 5) +
                        "key Enter\ntype 05.12.2003\n" + click(0, 5) + "type X\nkey Enter\n"),
              (Rows{"2003-12-01,0,100,,X", "2003-12-02,0,,20,Food", "2003-12-05,0,55,,"}));
}

}  // namespace keys_and_mouse_test

namespace keys_and_mouse_test {

// 30 cashbook entries, one a day from 1 January 2003, E1 to E30.
std::string thirtyEntries() {
    std::string rows;
    for (int i = 1; i <= 30; ++i) {
        const int month = (i - 1) / 28 + 1, day = (i - 1) % 28 + 1;
        rows += "2003-0" + std::to_string(month) + "-" + (day < 10 ? "0" : "") +
                std::to_string(day) + ",," + std::to_string(i) + ",,E" + std::to_string(i) + "\n";
    }
    return rows;
}

TEST(Wheel, TheWheelPagesTheSheetAsThePageKeysDo) {
    // The cashbook opens on the last page (entries 22 to 30, the cursor on the empty row 9);
    // the page before it shows entries 1 to 22, where row 9 less three is entry 7.
    struct Case {
        const char* name;
        std::string scrolling;
        const char* changed;  // the entry whose text became X
    };
    const Case cases[] = {
        {"no wheel", "", "E28"},
        {"a notch away from the user", "wheel 300 200 -1\n", "E7"},
        {"and back", "wheel 300 200 -1\nwheel 300 200 1\n", "E28"},
        {"no page before the first", "wheel 300 200 -3\n", "E7"},
        {"no page after the last", "wheel 300 200 2\n", "E28"},
        {"over the menu bar nothing scrolls", "wheel 300 10 -1\n", "E28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.importCash("home.vcd", thirtyEntries());
        const auto r = s.run("key Ctrl+O\n" + fileName("home") + "key F5\n" + c.scrolling +
                             "key Up 3\nkey End\ntype X\nkey Enter\nkey Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0);
        const Rows rows = s.exportRows("home.vcd", "cash");
        ASSERT_EQ(rows.size(), 30u);
        int changed = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool x = rows[i].size() > 2 && rows[i].substr(rows[i].size() - 2) == ",X";
            if (x) {
                ++changed;
                EXPECT_EQ("E" + std::to_string(i + 1), c.changed) << rows[i];
            }
        }
        EXPECT_EQ(changed, 1);
    }
}

TEST(Wheel, TheWheelScrollsTheHelpTextAndTheFileListAsTheirKeysDo) {
    // A notch of the help text goes three lines, as three Down keys do; one of the open
    // dialog's list moves the highlight one name, as Down does.
    struct Case {
        const char* name;
        std::string open, wheel, keys;
    };
    const Case cases[] = {
        {"help text", "key F1\n", "wheel 300 200 2\n", "key Down 6\n"},
        {"help text, back up", "key F1\nkey Down 9\n", "wheel 300 200 -2\n", "key Up 6\n"},
        {"open dialog", "key Ctrl+O\n", "wheel 200 150 2\n", "key Down 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        for (const char* name : {"a.vcd", "b.vcd", "c.vcd", "d.vcd"}) s.write(name, "");
        const auto r =
            s.run(c.open + "screenshot before.png\n" + c.wheel + "screenshot wheel.png\nkey Esc\n" +
                  c.open + c.keys + "screenshot keys.png\n");
        EXPECT_EQ(r.status, 0);
        const Picture before = s.picture("before.png"), wheel = s.picture("wheel.png"),
                      keys = s.picture("keys.png");
        ASSERT_TRUE(before.loaded() && wheel.loaded() && keys.loaded());
        EXPECT_GT(wheel.differences(before), 100);
        // Left of the scroll bar, whose arrow button the keys show pressed.
        EXPECT_EQ(wheel.differences(keys, 0, 0, 605, 480), 0);
    }
}

}  // namespace keys_and_mouse_test

namespace keys_and_mouse_test {

TEST(ScrollBar, TheHelpThumbShowsThePlaceAndDragsTheText) {
    // The help viewer's vertical thumb starts at the top of its track (screen x 620); dragged
    // down by 150 pixels it stands lower and the text shows a later part of the manual; paging
    // down by keys moves it too.
    Session s;
    const auto r = s.run(
        "key F1\nscreenshot start.png\npress 620 105\nmove 620 200\nmove 620 255\n"
        "release 620 255\nscreenshot dragged.png\nkey PgDn 5\nscreenshot paged.png\n");
    EXPECT_EQ(r.status, 0);
    const Picture start = s.picture("start.png"), dragged = s.picture("dragged.png"),
                  paged = s.picture("paged.png");
    ASSERT_TRUE(start.loaded() && dragged.loaded() && paged.loaded());
    // The thumb's light grey in the track, by where it stands.
    const auto thumbAt = [](const Picture& p, int y0, int y1) {
        return p.count(0xAAAAAA, 615, y0, 625, y1);
    };
    EXPECT_GT(thumbAt(start, 100, 112), 50);
    EXPECT_EQ(thumbAt(start, 240, 270), 0);
    EXPECT_EQ(thumbAt(dragged, 100, 112), 0);
    EXPECT_GT(thumbAt(dragged, 245, 260), 50);
    EXPECT_GT(dragged.differences(start, 20, 70, 600, 420), 2000);
    // Five pages further the thumb stands lower still.
    EXPECT_EQ(thumbAt(paged, 245, 260), 0);
    EXPECT_GT(thumbAt(paged, 262, 398), 50);
}

}  // namespace keys_and_mouse_test

namespace keys_and_mouse_test {

TEST(CellMouse, ClicksInTheBankAccountWindowMoveTheCursorAndBookTheRowLeft) {
    // The window's grid: rows every 19 pixels from y 57, the description from x 149.
    const char kBank[] =
        "date,number,text,withdrawal,deposit\n2003-12-01,1,Rent,450,\n2003-12-02,2,Pay,,1000\n";
    struct Case {
        const char* name;
        std::string keys;
        Rows saved;
    };
    const Case cases[] = {
        {"a new row booked by a click on another entry, whose text is typed over, and a second "
         "click that keeps the text",
         "type 3\nkey Tab\ntype 3.12.2003\nkey Tab\ntype Food\nkey Tab\ntype 20\n"
         "click 200 69\ntype Flat\nclick 240 88\nclick 240 88\ntype day\nkey Enter\n",
         {"2003-12-01,1,Flat,450,", "2003-12-02,2,Payday,,1000", "2003-12-03,3,Food,20,"}},
        // The date is refused: the cursor stays in it, and the corrected date replaces it.
        {"a refused row keeps the cursor",
         "type 3\nkey Tab\ntype 35.12.2003\nkey Tab\ntype Food\nclick 200 69\nkey Enter\n"
         "type 3.12.2003\nkey Enter\nkey Tab\ntype 5\nkey Down\n",
         {"2003-12-01,1,Rent,450,", "2003-12-02,2,Pay,,1000", "2003-12-03,3,Food,5,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.importCsv("home.vcd", "bank", kBank);
        const auto r = s.run("key Ctrl+O\n" + fileName("home") + "key F6\n" + c.keys +
                             "key Ctrl+S\nkey Ctrl+Q\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(s.exportRows("home.vcd", "bank"), c.saved);
    }
}

}  // namespace keys_and_mouse_test

namespace keys_and_mouse_test {

TEST(Wheel, TheWheelPagesTheBankAccountWindow) {
    // 30 entries: the window opens on the last page (entries 22 to 30, the cursor on the empty
    // row 9); a notch away from the user shows entries 1 to 22, as PgUp does.
    struct Case {
        const char* name;
        std::string scrolling;
        const char* changed;
    };
    const Case cases[] = {
        {"no wheel", "", "E28X"},
        {"a notch away from the user", "wheel 300 200 -1\n", "E7X"},
        {"and back", "wheel 300 200 -1\nwheel 300 200 1\n", "E28X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        EXPECT_EQ(bankTextsMarkedAfter(s, c.scrolling), std::vector<std::string>{c.changed});
    }
}

}  // namespace keys_and_mouse_test
