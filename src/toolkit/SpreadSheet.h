#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "platform/KeyCodes.h"
#include "toolkit/Component.h"

class ActionListener;
class Button;
class Graphics;

// The editable grid every account sheet is shown in: a fixed number of rows of text field
// cells under a row of header buttons. The grid knows nothing about records: its owner fills
// the cells, reads them back and reacts to the flags the grid raises while the user moves
// through it with Tab, Enter, Shift+Tab, the arrow keys, Home and End (first and last cell of
// the row) or the mouse. PgUp and PgDn go to a page listener; every other character goes to the
// focused cell. A character typed into a cell just reached replaces its text, as in other
// spreadsheets; Shift+F2 or a second click on the cell keeps the text to add to it (Backspace
// does too, taking off its last character).
//
// Children are drawn with the clip origin at the grid's corner, so header and cell positions
// are relative to the grid.
class SpreadSheet : public Component {
public:
    class SpreadSheetRow;

    // `dataColumns` cells per row, plus one when `rowHeader` is 1 (a row-header column without
    // a header button). On allocation failure the grid reports it and is left destroyed.
    SpreadSheet(int16_t rowCount, int16_t dataColumns, int16_t rowHeader);

    // Shift+F2: the focused cell's text stays, and typing adds to it.
    static constexpr uint16_t editInPlaceKey = KeyCode::shiftFunctionKey(2);
    ~SpreadSheet() override;

    void setValueAt(int16_t row, int16_t column, const String& text);
    void setHeaderLabel(int16_t column, const String& label);
    // Header width w, cell width w + 2 (neighbouring cells share one pixel column); the columns
    // to the right follow at one pixel past the new header's right edge.
    void setColumnWidth(int16_t column, int16_t w);
    // 0: horizontal movement steps over the column (once).
    void setColumnEnterable(int16_t column, int16_t flag);
    // Moves the focus within the current row.
    void selectColumn(int16_t column);
    // Makes `row` the current row, with the focus on its first cell.
    void selectRow(int16_t row);
    // The cell under the point (in the coordinates the grid is placed in): true with its row
    // and column, false when the point is on no cell.
    bool cellAt(int16_t px, int16_t py, int16_t& row, int16_t& column) const;
    // Moves the focus to a cell as a click does: another row is left as a key leaving it
    // would (row changed flag raised); a click on the focused cell keeps its text for editing.
    void clickCell(int16_t row, int16_t column);
    // Whether the next character typed replaces the focused cell's text (1) or is added to it.
    int16_t replacesOnType() const { return replaceOnType; }
    void setReplaceOnType(int16_t flag) { replaceOnType = flag; }
    String getCellText(int16_t row, int16_t column) const;
    // True when every cell of `row` is empty (also for a row that does not exist).
    bool isRowBlank(int16_t row) const;
    // All cells of a row out to, or in from, `texts` (column count Strings).
    void getRowTexts(int16_t row, String* texts) const;
    void setRowTexts(int16_t row, const String* texts);
    // The same for cells 0 to 4.
    void getFirstFive(int16_t row, String* texts) const;
    void setFirstFive(int16_t row, const String* texts);
    void clearRow(int16_t row);

    // Column count in the low 16 bits, row count in the high 16 bits.
    uint32_t getRowColSize() const;
    // Width low, height high.
    uint32_t getSize() const;
    // x low, y high.
    uint32_t getPosition() const;
    // Ignored unless both are 0 or more.
    void setSize(int16_t newWidth, int16_t newHeight);

    int16_t getCurrentRow() const { return currentRow; }
    int16_t getCurrentColumn() const;
    int16_t getPreviousRow() const { return previousRow; }
    int16_t getHighestEditedRow() const { return highestEditedRow; }
    int16_t getRowCount() const { return rowCount; }
    int16_t getColumnCount() const { return columnCount; }
    int16_t isColumnEnterable(int16_t column) const;
    int16_t isModified() const { return modified; }
    void clearModified() { modified = 0; }
    int16_t needsRepaint() const { return repaintNeeded; }
    // Read-and-clear: horizontal movement wrapped into another row / past the first or last row.
    int16_t takeRowChanged();
    int16_t takeWrapped();
    // Told through scrollBy about PgUp (-22) and PgDn (+22); not owned.
    void setPageListener(ActionListener* listener) { pageListener = listener; }

    // For the owners and tests that need to look closer; null for an invalid index.
    Button* headerAt(int16_t column) const;
    SpreadSheetRow* rowAt(int16_t row) const;

    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState* state) override;
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    int16_t mousePressed(MouseState* state) override;
    int16_t mouseReleased(MouseState* state) override;
    // Over the grid the wheel pages as PgUp and PgDn do, a page a notch.
    int16_t mouseWheel(MouseState* state) override;
    String getActionCommand() override { return emptyString; }
    String getName() override { return name; }
    using Component::paint;
    void paint(Graphics& g) override;
    void repaint(Graphics& g) override;
    // Moves only the grid itself: its children are placed relative to it.
    using Component::setPosition;
    void setPosition(int16_t newX, int16_t newY) override;

private:
    int16_t moveRight();
    int16_t moveLeft();
    int16_t moveUp();
    int16_t moveDown();
    // The keys that move the focus (and the in-place key): 1 or 0 as keyTyped answers, -1 for
    // any other key.
    int16_t moveKey(uint16_t key);
    // Home and End: the first or last column of the current row that can be entered.
    int16_t moveToRowEnd(bool last);
    // Leaves the current row: column 0 selected, no focused cell.
    void leaveRow(int16_t row);
    bool validRow(int16_t row) const { return row >= 0 && row < rowCount; }
    bool validColumn(int16_t column) const { return column >= 0 && column < columnCount; }
    // Places every header and cell from the column widths.
    void layoutColumns();

    int16_t rowCount;
    int16_t columnCount;
    std::unique_ptr<Button[]> headers;
    std::unique_ptr<SpreadSheetRow[]> rows;
    int16_t highestEditedRow = 0;
    int16_t currentRow = 0;
    int16_t previousRow = 0;
    int16_t rowHeaderFlag;
    int16_t repaintNeeded = 0;
    int16_t modified = 0;
    int16_t rowChanged = 0;
    int16_t wrapped = 0;
    int16_t replaceOnType = 1;
    std::unique_ptr<int16_t[]> enterFlags;
    // Header widths, and whether the owner has set them (cells of a column left at the default
    // keep their initial width of 71).
    std::unique_ptr<int16_t[]> columnWidths;
    std::unique_ptr<int16_t[]> widthSet;
    String emptyString;
    String name{"SpreadSheet"};
    ActionListener* pageListener = nullptr;
};
