/*
 * Tests an editable grid of text cells under a row of header buttons: its layout, focus movement,
 * typing, clicks, index checks, painting and behaviour when memory runs out. Keys and clicks go in
 * at the grid, which moves a single focus or passes characters to the focused cell. Results are
 * read back as focused cells, texts, log output, pixels and flags. The row-changed and wrapped
 * flags are cleared by reading them, so setup has to drain them before the key under test. Several
 * tests run a table of cases with a fresh grid for each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "platform/KeyCodes.h"
#include "services/HeapBudget.h"
#include "support/StreamCapture.h"
#include "toolkit/ActionListener.h"
#include "toolkit/Button.h"
#include "toolkit/SpreadSheet.h"
#include "toolkit/SpreadSheetRow.h"
#include "toolkit/TextField.h"

namespace {

constexpr uint16_t kTab = 9, kEnter = 10, kEsc = 27;
// The extended keys all have a zero low byte, which keeps them apart from the character codes
// above.
constexpr uint16_t kShiftTab = 0x0F00, kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00,
                   kRight = 0x4D00, kPgUp = 0x4900, kPgDn = 0x5100, kF1 = 0x3B00;

// Compared with the whole log text, so the newline counts. The first is logged when moving off the
// bottom of the grid, the second when moving off the top.
const char kMax[] = "SpreadSheet::keyTyped(): exceeded the maximum lines\n";
const char kMin[] = "SpreadSheet::keyTyped(): exceeded the minimum lines\n";

// Every focused cell of the grid, as (row, column) pairs.
std::vector<std::pair<int, int>> focusedCells(const SpreadSheet& grid) {
    // Asks each cell instead of trusting the grid's current row and column, so a cell that wrongly
    // kept its focus shows up as an additional pair.
    std::vector<std::pair<int, int>> found;
    for (int16_t r = 0; r < grid.getRowCount(); ++r)
        for (int16_t c = 0; c < grid.getColumnCount(); ++c)
            if (grid.rowAt(r)->cellAt(c)->getFocus()) found.emplace_back(r, c);
    return found;
}

// Puts the focus on (row, column) the way an owner does.
void placeFocus(SpreadSheet& grid, int16_t row, int16_t column) {
    grid.selectRow(row);
    grid.selectColumn(column);
    // The two flags are read and thrown away, so that what a test reads later comes from its own
    // key or click.
    grid.takeRowChanged();
    grid.takeWrapped();
}

class PageRecorder : public ActionListener {
public:
    int16_t scrollBy(int16_t amount) override {
        steps.push_back(amount);
        // Answering 1 is what lets the grid report the page key as taken.
        return 1;
    }
    std::vector<int16_t> steps;
};

TEST(SpreadSheetTest, NewGridLayout) {
    SpreadSheet grid(22, 6, 0);
    ASSERT_EQ(grid.isValid(), 1);
    // Rows are packed in the upper 16 bits and columns in the lower.
    EXPECT_EQ(grid.getRowColSize(), (22u << 16) | 6u);
    EXPECT_EQ(grid.getName().equals("SpreadSheet"), 1);
    EXPECT_EQ(grid.getActionCommand().equals(""), 1);
    EXPECT_EQ(grid.getBackground(), Color::white);
    EXPECT_EQ(grid.getBorder().type, 4);
    EXPECT_EQ(grid.getBorder().sunken, 1);
    EXPECT_EQ(grid.getBorder().thickness, 1);
    for (int16_t c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        const Button* header = grid.headerAt(c);
        // Headers are 70 wide and one pixel apart, which gives a column pitch of 71.
        EXPECT_EQ(header->getX(), 71 * c);
        EXPECT_EQ(header->getY(), 0);
        EXPECT_EQ(header->getWidth(), 70);
        EXPECT_EQ(header->getHeight(), 14);
        EXPECT_EQ(grid.isColumnEnterable(c), 1);
    }
    // First, second and last row stand for all: row 21 sits at 16 + 19 * 21 = 415.
    for (int16_t r : {0, 1, 21}) {
        const SpreadSheet::SpreadSheetRow* row = grid.rowAt(r);
        EXPECT_EQ(row->getCellCount(), 6);
        EXPECT_EQ(row->getY(), 16 + 19 * r);
        for (int16_t c = 0; c < 6; ++c) {
            const TextField* cell = row->cellAt(c);
            EXPECT_EQ(cell->getPosition(), Point(static_cast<int16_t>(71 * c), row->getY()));
            // At 21 pixels high with rows 19 apart, neighbouring cells overlap by two pixels.
            EXPECT_EQ(cell->getSize(), Point(71, 21));
            EXPECT_EQ(cell->getLeftMargin(), 5);
            EXPECT_EQ(cell->getBorderInset(), 0);
        }
    }
    EXPECT_EQ(focusedCells(grid), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(grid.getCurrentRow(), 0);
    EXPECT_EQ(grid.getCurrentColumn(), 0);
    EXPECT_EQ(grid.isModified(), 0);
    // An index one past the end gives a null pointer, not the last element.
    EXPECT_EQ(grid.headerAt(6), nullptr);
    EXPECT_EQ(grid.rowAt(22), nullptr);
}

TEST(SpreadSheetTest, ColumnWidthsSetLeftToRight) {
    SpreadSheet grid(22, 6, 0);
    const int16_t widths[6] = {60, 85, 215, 85, 85, 100};
    // Each left edge is the previous one plus that column's width plus 1: 0 + 60 + 1 = 61, 61 + 85
    // + 1 = 147, 147 + 215 + 1 = 363.
    const int16_t lefts[6] = {0, 61, 147, 363, 449, 535};
    for (int16_t c = 0; c < 6; ++c) grid.setColumnWidth(c, widths[c]);
    for (int16_t c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid.headerAt(c)->getX(), lefts[c]);
        EXPECT_EQ(grid.headerAt(c)->getWidth(), widths[c]);
        EXPECT_EQ(grid.headerAt(c)->getHeight(), 14);
        for (int16_t r : {0, 13, 21}) {
            const TextField* cell = grid.rowAt(r)->cellAt(c);
            EXPECT_EQ(cell->getPosition(), Point(lefts[c], static_cast<int16_t>(16 + 19 * r)));
            // After setColumnWidth a cell is two pixels wider than its header, while in the
            // default layout it is one pixel wider (71 against 70).
            EXPECT_EQ(cell->getSize(), Point(static_cast<int16_t>(widths[c] + 2), 21));
        }
    }
    // A later change of one column moves only the columns to its right.
    grid.setColumnWidth(1, 95);
    EXPECT_EQ(grid.headerAt(0)->getX(), 0);
    // Column 1 grew from 85 to 95, so column 2 moves from 147 to 61 + 95 + 1 = 157, and column 5
    // by the same 10 pixels.
    EXPECT_EQ(grid.headerAt(2)->getX(), 61 + 96);
    EXPECT_EQ(grid.rowAt(4)->cellAt(5)->getX(), 535 + 10);
    EXPECT_EQ(grid.rowAt(4)->cellAt(4)->getWidth(), 87);
}

TEST(SpreadSheetTest, MovementRules) {
    // Each case puts the focus on one cell, sends one key and lists all that may change. Moves
    // made with Tab, Enter, Left or Right raise the row-changed flag when they run off a row, and
    // the wrapped flag when they run off the grid. Up and Down raise neither, even when they wrap.
    // Shift+Tab on the first cell stays where it is but still raises both.
    struct Case {
        const char* what;
        int16_t blocked;  // the column that cannot be entered, -1 none
        int16_t row, column;
        uint16_t key;
        int16_t toRow, toColumn;
        int16_t rowChanged, wrapped;
        const char* log;
        int16_t repaint;
    } cases[] = {
        {"tab within the row", 5, 3, 3, kTab, 3, 4, 0, 0, "", 1},
        {"tab skips the last column into the next row", 5, 3, 4, kTab, 4, 0, 1, 0, "", 1},
        {"enter moves like tab", 5, 3, 4, kEnter, 4, 0, 1, 0, "", 1},
        {"right moves like tab", 5, 3, 3, kRight, 3, 4, 0, 0, "", 1},
        {"tab from a blocked column", 5, 6, 5, kTab, 7, 0, 1, 0, "", 1},
        {"tab skips a middle column", 2, 0, 1, kTab, 0, 3, 0, 0, "", 1},
        {"tab off the last row wraps to row 0, last column", 5, 21, 4, kTab, 0, 5, 1, 1, kMax, 1},
        {"tab off the last cell of the grid", -1, 21, 5, kTab, 0, 5, 1, 1, kMax, 1},
        {"shift+tab within the row", 5, 4, 3, kShiftTab, 4, 2, 0, 0, "", 1},
        {"left skips a middle column", 2, 4, 3, kLeft, 4, 1, 0, 0, "", 1},
        {"shift+tab from column 0 to the previous row's last column", 5, 2, 0, kShiftTab, 1, 5, 1,
         0, "", 1},
        {"shift+tab from the first cell", 5, 0, 0, kShiftTab, 0, 0, 1, 1, kMin, 1},
        {"left past a blocked first column goes up a row", 0, 4, 1, kLeft, 3, 5, 1, 0, "", 1},
        {"up keeps the column", 5, 5, 2, kUp, 4, 2, 0, 0, "", 0},
        {"up from row 0 lands in the last row", 5, 0, 3, kUp, 21, 3, 0, 0, kMin, 0},
        {"down keeps the column", 5, 7, 1, kDown, 8, 1, 0, 0, "", 1},
        {"down from the last row lands in row 0", 5, 21, 2, kDown, 0, 2, 0, 0, kMax, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpreadSheet grid(22, 6, 0);
        if (c.blocked >= 0) grid.setColumnEnterable(c.blocked, 0);
        placeFocus(grid, c.row, c.column);
        // selectColumn may put the focus into a blocked column, which the case starting at (6, 5)
        // needs. If the focus were not where the case says, the rest would test a different move.
        ASSERT_EQ(grid.getCurrentColumn(), c.column);
        // Opened after the focus is placed, so it holds just what the key logs.
        LogCapture log;
        EXPECT_EQ(grid.keyTyped(c.key), 1);
        EXPECT_EQ(grid.getCurrentRow(), c.toRow);
        EXPECT_EQ(grid.getCurrentColumn(), c.toColumn);
        EXPECT_EQ(focusedCells(grid), (std::vector<std::pair<int, int>>{{c.toRow, c.toColumn}}));
        EXPECT_EQ(grid.needsRepaint(), c.repaint);
        EXPECT_EQ(grid.takeRowChanged(), c.rowChanged);
        // The second read gives 0 because the first one cleared the flag; the same goes for the
        // wrapped flag below.
        EXPECT_EQ(grid.takeRowChanged(), 0);
        EXPECT_EQ(grid.takeWrapped(), c.wrapped);
        EXPECT_EQ(grid.takeWrapped(), 0);
        EXPECT_EQ(log.text(), c.log);
        EXPECT_EQ(grid.isModified(), 0);
        if (c.rowChanged) {
            EXPECT_EQ(grid.getPreviousRow(), c.row);
        }
        // The row the focus left is left at column 0.
        if (c.toRow != c.row) {
            EXPECT_EQ(grid.rowAt(c.row)->getCurrentColumn(), 0);
        }
    }
}

TEST(SpreadSheetTest, TabWalksEveryEnterableCellOnce) {
    SpreadSheet grid(3, 4, 0);
    grid.setColumnEnterable(2, 0);
    std::vector<std::pair<int, int>> visited;
    // Three rows with three enterable columns make nine cells. The position is noted before each
    // Tab, so the ninth Tab is the one that leaves the last cell and wraps.
    for (int i = 0; i < 9; ++i) {
        visited.emplace_back(grid.getCurrentRow(), grid.getCurrentColumn());
        // Swallows the message logged by the wrapping Tab.
        LogCapture quiet;
        grid.keyTyped(kTab);
    }
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 3}, {1, 0}, {1, 1},
                                                       {1, 3}, {2, 0}, {2, 1}, {2, 3}};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(grid.takeWrapped(), 1);
    EXPECT_EQ(grid.getCurrentRow(), 0);
    // Wrapping leads to the last column of row 0, not to the first cell.
    EXPECT_EQ(grid.getCurrentColumn(), 3);
}

TEST(SpreadSheetTest, UpWrapsToTheLastRowOfASmallGrid) {
    SpreadSheet grid(5, 3, 0);
    placeFocus(grid, 0, 2);
    LogCapture log;
    EXPECT_EQ(grid.keyTyped(kUp), 1);
    // The target follows the grid's own row count, here 5 - 1 = 4.
    EXPECT_EQ(grid.getCurrentRow(), 4);
    EXPECT_EQ(grid.getCurrentColumn(), 2);
    EXPECT_EQ(log.text(), kMin);
}

TEST(SpreadSheetTest, PageKeysGoToTheListener) {
    SpreadSheet grid(22, 6, 0);
    // With no listener set, the page keys are refused and no repaint is asked for.
    EXPECT_EQ(grid.keyTyped(kPgDn), 0);
    EXPECT_EQ(grid.keyTyped(kPgUp), 0);
    EXPECT_EQ(grid.needsRepaint(), 0);
    PageRecorder pages;
    grid.setPageListener(&pages);
    EXPECT_EQ(grid.keyTyped(kPgDn), 1);
    EXPECT_EQ(grid.keyTyped(kPgUp), 1);
    // The amount is the grid's row count, positive for down and negative for up. The focus stays
    // in its row, since the listener is the one expected to change what the rows show.
    EXPECT_EQ(pages.steps, (std::vector<int16_t>{22, -22}));
    EXPECT_EQ(grid.needsRepaint(), 1);
    EXPECT_EQ(grid.getCurrentRow(), 0);
    EXPECT_EQ(grid.isModified(), 0);
}

TEST(SpreadSheetTest, CharactersReachTheFocusedCell) {
    SpreadSheet grid(22, 6, 0);
    placeFocus(grid, 7, 2);
    EXPECT_EQ(grid.keyTyped('4'), 1);
    EXPECT_EQ(grid.keyTyped('2'), 1);
    EXPECT_EQ(grid.getCellText(7, 2).equals("42"), 1);
    EXPECT_EQ(grid.isModified(), 1);
    EXPECT_GE(grid.getHighestEditedRow(), 7);
    EXPECT_EQ(grid.rowAt(7)->getHighestEditedColumn(), 2);
    // Reset so that the next check can tell whether Escape alone sets the flag.
    grid.clearModified();
    // Escape is passed on, refused by the cell, and still counts as an edit.
    EXPECT_EQ(grid.keyTyped(kEsc), 0);
    EXPECT_EQ(grid.isModified(), 1);
    EXPECT_EQ(grid.getCellText(7, 2).equals("42"), 1);
    grid.clearModified();
    // Other extended keys are not the grid's.
    EXPECT_EQ(grid.keyTyped(kF1), 0);
    EXPECT_EQ(grid.isModified(), 0);
    // Removes the last character: "42" becomes "4".
    EXPECT_EQ(grid.keyTyped(KeyCode::kBackspace), 1);
    EXPECT_EQ(grid.getCellText(7, 2).equals("4"), 1);
    // An edit in a lower row does not lower the mark.
    placeFocus(grid, 3, 0);
    grid.keyTyped('x');
    // Row 3 was edited last, but the mark keeps the highest row edited so far.
    EXPECT_EQ(grid.getHighestEditedRow(), 7);
    for (int16_t c = 0; c < 6; ++c)
        if (c != 2) {
            EXPECT_EQ(grid.getCellText(7, c).equals(""), 1);
        }
}

TEST(SpreadSheetTest, ClickMovesTheFocusToTheCellUnderThePointer) {
    // Rows start 16 pixels below the grid's top and follow every 19; cells are 71 wide.
    struct Case {
        const char* name;
        int16_t x, y;
        bool taken;
        std::pair<int, int> focus;  // after the click
        int16_t rowChanged;
    };
    // With the grid at y 38, a row's top is 38 + 16 + 19 * row. The last cell is 21 high and
    // covers offsets 0 to 20, so offset 21 is the first point below it. Six columns of 71 end at
    // 426, and x 431 lies to the right of them. Refused clicks must leave the focus at its start,
    // (2, 1).
    const Case cases[] = {
        {"another row and column", 150, 38 + 16 + 19 * 4 + 5, true, {4, 2}, 1},
        {"the same row", 10, 38 + 16 + 19 * 2 + 5, true, {2, 0}, 0},
        {"the last cell", 71 * 5 + 69, 38 + 16 + 19 * 21 + 10, true, {21, 5}, 1},
        {"the header buttons", 150, 38 + 5, false, {2, 1}, 0},
        {"below the last row", 150, 38 + 16 + 19 * 21 + 21, false, {2, 1}, 0},
        {"right of the last column", 71 * 6 + 5, 38 + 16 + 5, false, {2, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadSheet grid(22, 6, 0);
        grid.setPosition(0, 38);
        grid.setSize(640, 437);
        placeFocus(grid, 2, 1);
        MouseState m = mouseAt(c.x, c.y);
        // Only the click moves the focus.
        EXPECT_EQ(grid.mousePressed(&m), 0);
        EXPECT_EQ(grid.mouseReleased(&m), 0);
        EXPECT_EQ(grid.mouseEntered(&m), 0);
        EXPECT_EQ(grid.mouseExited(&m), 0);
        EXPECT_EQ(focusedCells(grid), (std::vector<std::pair<int, int>>{{2, 1}}));
        EXPECT_EQ(grid.mouseClicked(&m), c.taken ? 1 : 0);
        EXPECT_EQ(focusedCells(grid), (std::vector<std::pair<int, int>>{c.focus}));
        EXPECT_EQ(grid.getCurrentRow(), c.focus.first);
        EXPECT_EQ(grid.getCurrentColumn(), c.focus.second);
        EXPECT_EQ(grid.takeRowChanged(), c.rowChanged);
    }
}

TEST(SpreadSheetTest, AClickOnAColumnTheKeysStepOverGoesToTheOneBefore) {
    SpreadSheet grid(22, 6, 0);
    grid.setPosition(0, 38);
    grid.setSize(640, 437);
    grid.setColumnEnterable(5, 0);
    // x 365 is in column 5, which starts at 355, and y is 5 pixels into row 3. As column 5 is
    // blocked, the focus goes to column 4 of the same row.
    MouseState m = mouseAt(71 * 5 + 10, 38 + 16 + 19 * 3 + 5);
    EXPECT_EQ(grid.mouseClicked(&m), 1);
    EXPECT_EQ(focusedCells(grid), (std::vector<std::pair<int, int>>{{3, 4}}));
}

TEST(SpreadSheetTest, TypingReplacesACellReachedUntilItIsEditedInPlace) {
    constexpr uint16_t kBackspace = 8, kHome = 0x4700;
    const int16_t cellY = 38 + 16 + 19 * 1 + 5;  // row 1
    // Ten pixels inside columns 0, 1 and 2, which start at 0, 71 and 142.
    const int16_t cellX[] = {10, 81, 152};
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;  // from (1, 0), before "xy" is typed
        std::vector<int> clicks;     // then clicks on these columns of row 1
        int column;                  // the cell typed into
        const char* text;            // its text afterwards
    };
    // Arriving at a cell makes the next character replace its text. Shift+F2, Backspace or a click
    // on the cell that already has the focus switch to editing, and characters are then added:
    // "bbb" with Backspace becomes "bb", then "bbxy". Moving on ends that state, so the last case
    // replaces the text of column 2 again.
    const Case cases[] = {
        {"reached by Tab", {kTab}, {}, 1, "xy"},
        {"reached by Enter", {kEnter}, {}, 1, "xy"},
        {"reached by Right then Left", {kRight, kLeft}, {}, 0, "xy"},
        {"reached by Home", {kTab, kTab, kHome}, {}, 0, "xy"},
        {"the cell the grid starts in", {}, {}, 0, "xy"},
        {"Shift+F2 keeps the text", {kTab, SpreadSheet::editInPlaceKey}, {}, 1, "bbbxy"},
        {"Backspace edits the text in place", {kTab, kBackspace}, {}, 1, "bbxy"},
        {"reached by a click", {}, {2}, 2, "xy"},
        {"a second click keeps the text", {}, {2, 2}, 2, "cccxy"},
        {"a click on the focused cell keeps it", {kTab}, {1}, 1, "bbbxy"},
        {"a key that moves on replaces again",
         {kTab, SpreadSheet::editInPlaceKey, kTab},
         {},
         2,
         "xy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadSheet grid(22, 6, 0);
        grid.setPosition(0, 38);
        grid.setSize(640, 437);
        const String texts[6] = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};
        // Each cell of the row gets a different text, so the result shows which cell was typed
        // into and whether its old text survived.
        grid.setRowTexts(1, texts);
        placeFocus(grid, 1, 0);
        for (uint16_t key : c.keys) grid.keyTyped(key);
        for (int column : c.clicks) {
            MouseState m = mouseAt(cellX[column], cellY);
            ASSERT_EQ(grid.mouseClicked(&m), 1);
        }
        // Two characters are needed: the first may replace the text, but the second has to be
        // added to it. If each key replaced the text, "y" alone would remain.
        grid.keyTyped('x');
        grid.keyTyped('y');
        EXPECT_EQ(grid.getCurrentColumn(), c.column);
        EXPECT_EQ(std::string(grid.getCellText(1, static_cast<int16_t>(c.column)).data()), c.text);
        // The other cells keep their texts.
        for (int16_t k = 0; k < 6; ++k) {
            if (k != c.column) {
                EXPECT_EQ(grid.getCellText(1, k).equals(texts[k].data()), 1) << k;
            }
        }
    }
}

TEST(SpreadSheetTest, HomeAndEndGoToTheFirstAndLastCellOfTheRow) {
    constexpr uint16_t kHome = 0x4700, kEnd = 0x4F00;
    struct Case {
        int16_t notEnterable;  // -1: every column can be entered
        uint16_t key;
        int16_t column;
    };
    // Where the outermost column is blocked, the keys stop at the nearest one that can be entered:
    // End at 4 instead of 5, Home at 1 instead of 0.
    const Case cases[] = {
        {-1, kHome, 0},
        {-1, kEnd, 5},
        {5, kEnd, 4},
        {0, kHome, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notEnterable << " " << c.key);
        SpreadSheet grid(22, 6, 0);
        if (c.notEnterable >= 0) grid.setColumnEnterable(c.notEnterable, 0);
        placeFocus(grid, 3, 2);
        EXPECT_EQ(grid.keyTyped(c.key), 1);
        EXPECT_EQ(focusedCells(grid), (std::vector<std::pair<int, int>>{{3, c.column}}));
        // The move stays within the row, so it raises no row change, and it does not count as an
        // edit.
        EXPECT_EQ(grid.takeRowChanged(), 0);
        EXPECT_EQ(grid.isModified(), 0);
    }
}

TEST(SpreadSheetTest, CellAccessAndBadIndexes) {
    SpreadSheet grid(22, 6, 0);
    const String six[6] = {"1.2.2003", "7", "100.00", "", "900.00", "Rent"};
    grid.setRowTexts(4, six);
    String back[6];
    grid.getRowTexts(4, back);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(back[c].equals(six[c]), 1) << c;

    const String five[5] = {"a", "b", "c", "d", "e"};
    // Writes columns 0 to 4 and leaves column 5 alone, so "Rent" from the earlier call is still
    // there.
    grid.setFirstFive(4, five);
    EXPECT_EQ(grid.getCellText(4, 4).equals("e"), 1);
    EXPECT_EQ(grid.getCellText(4, 5).equals("Rent"), 1);
    String firstFive[5];
    grid.getFirstFive(4, firstFive);
    EXPECT_EQ(firstFive[2].equals("c"), 1);

    grid.clearRow(4);
    for (int16_t c = 0; c < 6; ++c) EXPECT_EQ(grid.getCellText(4, c).equals(""), 1);

    struct Bad {
        int16_t row, column;
        const char* message;
    } bad[] = {
        {22, 0, "SpreadSheet::setValueAt(): Error, invalid row specified!\n"},
        {-1, 0, "SpreadSheet::setValueAt(): Error, invalid row specified!\n"},
        {0, 6, "SpreadSheet::setValueAt(): Error, invalid column specified!\n"},
        {0, -1, "SpreadSheet::setValueAt(): Error, invalid column specified!\n"},
    };
    for (const Bad& b : bad) {
        ErrorCapture errors;
        grid.setValueAt(b.row, b.column, String("x"));
        EXPECT_EQ(errors.text(), b.message);
    }
    // Row 4 was cleared above, so the whole grid should be empty. Any text found here would come
    // from a rejected write that landed in some cell after all.
    for (int16_t r = 0; r < 22; ++r)
        for (int16_t c = 0; c < 6; ++c) ASSERT_EQ(grid.getCellText(r, c).equals(""), 1);
    // The highest valid pair, next to the limits rejected above.
    grid.setValueAt(21, 5, String("last"));
    EXPECT_EQ(grid.getCellText(21, 5).equals("last"), 1);

    ErrorCapture errors;
    grid.setHeaderLabel(6, String("x"));
    // The message expected for this call carries the name setValueAt, and the text is compared
    // exactly, so a change of wording in the grid has to be matched here.
    grid.selectColumn(6);
    EXPECT_EQ(errors.text(),
              "SpreadSheet::setHeaderLabel(): Error, invalid column specified!\n"
              "SpreadSheet::setValueAt(): Error, invalid column specified!\n");
    grid.setHeaderLabel(2, String("Amount"));
    EXPECT_EQ(grid.headerAt(2)->getLabel().equals("Amount"), 1);
}

TEST(SpreadSheetTest, PackedSizesAndPositions) {
    SpreadSheet grid(22, 5, 0);
    grid.setPosition(3, 38);
    grid.setSize(640, 437);
    // The negative width voids the whole call, so the height stays 437 too.
    grid.setSize(-1, 100);
    // Height and y go in the upper 16 bits, width and x in the lower.
    EXPECT_EQ(grid.getSize(), (437u << 16) | 640u);
    EXPECT_EQ(grid.getPosition(), (38u << 16) | 3u);
    EXPECT_EQ(grid.getRowColSize(), (22u << 16) | 5u);
    SpreadSheet withRowHeader(4, 5, 1);
    // The row header counts as a column of its own: 5 + 1 = 6.
    EXPECT_EQ(withRowHeader.getColumnCount(), 6);
}

TEST(SpreadSheetTest, OutOfMemoryLeavesADestroyedGrid) {
    ErrorCapture errors;
    LogCapture log;
    {
        heapFailAllocation(1, true);
        SpreadSheet grid(22, 6, 0);
        // Failures end right after the construction, so the checks below run with memory available
        // on a grid that could not be built.
        heapClearFailure();
        EXPECT_EQ(grid.isValid(), 0);
        EXPECT_NE(errors.text().find("SpreadSheet::SpreadSheet(): Error! Out of memory!"),
                  std::string::npos);
        // A destroyed grid still accepts calls: it reports the error, refuses the key and gives
        // its size as 0.
        EXPECT_EQ(grid.keyTyped('a'), 0);
        EXPECT_EQ(grid.getRowColSize(), 0u);
        EXPECT_NE(errors.text().find(
                      "SpreadSheet::keyTyped(): Error! The instance is already destroyed!"),
                  std::string::npos);
    }
    // Checked after the inner block has closed, so messages from the grid's destruction are
    // included.
    EXPECT_NE(errors.text().find("SpreadSheet::SpreadSheet(): The instance is already destroyed!"),
              std::string::npos);
}

TEST(SpreadSheetTest, EveryAllocationFailureIsSurvived) {
    // Fail each allocation of the construction in turn: the grid is either destroyed or usable,
    // and in both cases moving and typing are safe.
    std::size_t failingSteps = 0;
    for (std::size_t k = 1; k < 400; ++k) {
        ErrorCapture errors;
        LogCapture log;
        heapFailAllocation(k, false);
        // Declared after the two captures and therefore destroyed before them, so what its
        // destructor writes is still captured.
        SpreadSheet grid(22, 6, 0);
        const bool failed = heapInjectedFailures() > 0;
        heapClearFailure();
        // No failure was injected, so the construction needs fewer than k allocations and each of
        // them has had its turn.
        if (!failed) break;
        failingSteps = k;
        SCOPED_TRACE(k);
        EXPECT_FALSE(errors.text().empty());
        for (uint16_t key : {kTab, kDown, kUp, kShiftTab, static_cast<uint16_t>('z'), kEnter})
            grid.keyTyped(key);
        grid.setValueAt(5, 5, String("x"));
        String texts[6];
        grid.getRowTexts(5, texts);
    }
    // 22 rows of 6 cells take far more than a few dozen allocations.
    EXPECT_GT(failingSteps, 100u);
}

TEST(SpreadSheetTest, PaintStaysInsideTheGrid) {
    Graphics& g = widgetScreen();
    g.setColor(Color::navy);
    // The screen is filled with navy, read back as 1, so that drawing outside the grid is noticed,
    // including drawing in black.
    g.fillRect(0, 0, 640, 480);
    SpreadSheet grid(22, 6, 0);
    grid.setPosition(10, 20);
    // Too small on purpose: six columns need 6 * 71 = 426 pixels and 22 rows more than 400, so the
    // clip has to cut off both.
    grid.setSize(300, 200);
    grid.setValueAt(0, 0, String("Cash"));
    grid.paint(g);
    // Six default columns are wider than the grid: everything right of and below the clip
    // keeps the screen as it was.
    EXPECT_EQ(pixelsNot(10 + 300, 0, 640 - 310, 480, 1), 0);
    // (the flat frame draws its bottom line on y + height)
    EXPECT_EQ(pixelsNot(0, 20 + 201, 640, 480 - 221, 1), 0);
    // The strip to the left of the grid has to stay untouched as well.
    EXPECT_EQ(pixelsNot(0, 0, 10, 480, 1), 0);
    // The frame is drawn in the dark colour.
    EXPECT_EQ(pixelAt(10, 100), 0);
    // The header face is light grey, the cells white with black text.
    EXPECT_EQ(pixelAt(10 + 1 + 30, 20 + 1 + 2), 7);
    // The grid's top, one pixel of border and the 16 pixels down to the first row.
    const int cellTop = 20 + 1 + 16;
    EXPECT_GT(pixelsOf(10 + 1, cellTop + 1, 60, 19, 15), 0);
    EXPECT_GT(pixelsOf(10 + 5, cellTop + 10, 32, 8, 0), 0);
    // After painting the clip is the whole screen again.
    const Rectangle clip = g.getClip();
    EXPECT_EQ(clip.point, Point(0, 0));
    EXPECT_EQ(clip.width, 640);
    EXPECT_EQ(clip.height, 480);
}

TEST(SpreadSheetTest, RepaintDrawsAnEditAndClearsTheFlag) {
    Graphics& g = widgetScreen();
    SpreadSheet grid(22, 6, 0);
    grid.setPosition(0, 38);
    grid.setSize(640, 437);
    grid.paint(g);
    // Cell (2, 1): the left edge is one column pitch in, and the top is 38 + 1 + 16 + 38 = 93.
    const int cellLeft = 71 * 1, cellTop = 38 + 1 + 16 + 19 * 2;
    placeFocus(grid, 2, 1);
    grid.keyTyped('W');
    EXPECT_EQ(grid.needsRepaint(), 1);
    // Black pixels are counted before the repaint because the first paint may have left some in
    // this box; the typed character has to add to them.
    const int before = pixelsOf(cellLeft + 5, cellTop + 10, 8, 8, 0);
    grid.repaint(g);
    EXPECT_EQ(grid.needsRepaint(), 0);
    EXPECT_GT(pixelsOf(cellLeft + 5, cellTop + 10, 8, 8, 0), before);
}

}  // namespace
