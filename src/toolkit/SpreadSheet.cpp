/*
 * Runs a grid of editable text cells under a line of header buttons, all held in arrays that the
 * constructor allocates; if that fails, the counts drop to 0 and the object is marked invalid. One
 * row is current, and that row keeps its own current column. A key goes to moveKey first, and only
 * a key it does not claim reaches the current cell as typing. Moves, clicks and the wheel share
 * replaceOnType, which decides whether the next character replaces the cell's text or edits it.
 * The owner learns of row changes and wraps through flags that are cleared when taken.
 */
#include "toolkit/SpreadSheet.h"

#include <algorithm>
#include <iostream>
#include <new>

#include "graphics/Graphics.h"
#include "platform/KeyCodes.h"
#include "toolkit/ActionListener.h"
#include "toolkit/Button.h"
#include "toolkit/SpreadSheetRow.h"
#include "toolkit/TextField.h"

namespace {

constexpr int16_t kDefaultHeaderWidth = 70;
constexpr int16_t kHeaderHeight = 14;
constexpr int16_t kFirstRowY = 16;
// Smaller than the cell height of 21, so a row covers the last 2 pixels of the one before it. Row
// 2 starts at 16 + 2 * 19 = 54.
constexpr int16_t kRowStep = 19;
constexpr int16_t kCellHeight = 21;
// Equals the default column step in layoutColumns, 70 + 1, so cells of default width meet with
// neither a gap nor an overlap.
constexpr int16_t kDefaultCellWidth = 71;
constexpr int16_t kPageStep = 22;

const char kOutOfMemory[] = "SpreadSheet::SpreadSheet(): Error! Out of memory!";
const char kInvalidRow[] = "SpreadSheet::setValueAt(): Error, invalid row specified!";
const char kInvalidColumn[] = "SpreadSheet::setValueAt(): Error, invalid column specified!";
const char kMaximumLines[] = "SpreadSheet::keyTyped(): exceeded the maximum lines\n";
const char kMinimumLines[] = "SpreadSheet::keyTyped(): exceeded the minimum lines\n";

// Default header texts a, b, ..., z, then aa, bb, ...: every owner sets its own labels.
String defaultLabel(int16_t column) {
    // The same letter is repeated, not counted on: column 25 gives "z", 26 gives "aa" and 27 gives
    // "bb".
    const int16_t repeat = static_cast<int16_t>(column / 26 + 1);
    String label;
    for (int16_t i = 0; i < repeat; ++i) label += static_cast<char>('a' + column % 26);
    return label;
}

// Each half passes through uint16_t first, because a negative low value would otherwise spread its
// sign bits over the high half. A low of -1 with a high of 2 gives 0x0002FFFF.
uint32_t packPair(int16_t low, int16_t high) {
    return static_cast<uint32_t>(static_cast<uint16_t>(low)) |
           (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
}

}  // namespace

SpreadSheet::SpreadSheet(int16_t rowTotal, int16_t dataColumns, int16_t rowHeader)
    : rowCount(rowTotal < 0 ? 0 : rowTotal), rowHeaderFlag(rowHeader) {
    // A row header takes column 0 and moves the data columns up by one: 4 data columns with
    // rowHeader 1 make 5 columns. Column numbers passed to the other methods count it too.
    const int16_t columns = static_cast<int16_t>(dataColumns + (rowHeader == 1 ? 1 : 0));
    columnCount = columns < 0 ? 0 : columns;
    const size_t n = static_cast<size_t>(columnCount);

    enterFlags.reset(new (std::nothrow) int16_t[n]);
    columnWidths.reset(new (std::nothrow) int16_t[n]);
    widthSet.reset(new (std::nothrow) int16_t[n]);
    headers.reset(new (std::nothrow) Button[n]);
    // The nothrow allocations give null instead of throwing, so all four are tested together here.
    // Setting columnCount to 0 keeps later column loops away from missing arrays.
    if (!enterFlags || !columnWidths || !widthSet || !headers) {
        columnCount = 0;
        std::cerr << kOutOfMemory << std::endl;
        setValid(0);
        return;
    }
    for (int16_t c = 0; c < columnCount; ++c) {
        enterFlags[c] = 1;
        columnWidths[c] = kDefaultHeaderWidth;
        widthSet[c] = 0;
        headers[c].setSize(kDefaultHeaderWidth, kHeaderHeight);
        headers[c].setLabel(defaultLabel(c));
    }

    rows.reset(new (std::nothrow) SpreadSheetRow[static_cast<size_t>(rowCount)]);
    if (!rows) {
        rowCount = 0;
        std::cerr << kOutOfMemory << std::endl;
        setValid(0);
        return;
    }
    for (int16_t j = 0; j < rowCount; ++j) {
        if (!rows[j].setCapacity(columnCount)) break;
        rows[j].setPosition(0, static_cast<int16_t>(kFirstRowY + kRowStep * j));
    }
    layoutColumns();

    if (rowCount > 0) rows[0].setCellFocus(0, 1);
    border = Border(4, 1, 1);
    background = Color::white;
}

SpreadSheet::~SpreadSheet() {
    // Only a grid that could not be built is destroyed before its destructor runs.
    if (isValid() != 1)
        reportDestroyed("SpreadSheet::SpreadSheet(): The instance is already destroyed!");
}

// Works out the place and width of every header and cell from columnWidths, moving left by width +
// 1 per column, so default columns start at 0, 71 and 142. A column whose width was set gets cells
// 2 wider than its header, which lie 1 pixel over the next column. Must run again after any width
// change, since all columns to the right shift.
void SpreadSheet::layoutColumns() {
    int16_t left = 0;
    for (int16_t c = 0; c < columnCount; ++c) {
        const int16_t w = columnWidths[c];
        headers[c].setPosition(left, headers[c].getY());
        headers[c].setSize(w, headers[c].getHeight());
        const int16_t cellWidth = widthSet[c] ? static_cast<int16_t>(w + 2) : kDefaultCellWidth;
        for (int16_t j = 0; j < rowCount; ++j) {
            TextField* cell = rows[j].cellAt(c);
            if (cell == nullptr) continue;
            cell->setPosition(static_cast<int16_t>(rows[j].getX() + left), cell->getY());
            cell->setSize(cellWidth, kCellHeight);
        }
        left = static_cast<int16_t>(left + w + 1);
    }
}

// Text written this way leaves modified and highestEditedRow alone; those follow typing in
// keyTyped.
void SpreadSheet::setValueAt(int16_t row, int16_t column, const String& text) {
    if (!validRow(row)) {
        std::cerr << kInvalidRow << std::endl;
        return;
    }
    if (!validColumn(column)) {
        std::cerr << kInvalidColumn << std::endl;
        return;
    }
    rows[row].setCellText(column, text);
}

void SpreadSheet::setHeaderLabel(int16_t column, const String& label) {
    if (!validColumn(column)) {
        std::cerr << "SpreadSheet::setHeaderLabel(): Error, invalid column specified!" << std::endl;
        return;
    }
    headers[column].setLabel(label);
}

// A width of 0 is accepted, a negative one ignored. Setting 70 is not the same as leaving the
// default: widthSet then makes the cells 72 wide instead of 71.
void SpreadSheet::setColumnWidth(int16_t column, int16_t w) {
    if (!validColumn(column) || w < 0) return;
    columnWidths[column] = w;
    widthSet[column] = 1;
    layoutColumns();
}

void SpreadSheet::setColumnEnterable(int16_t column, int16_t flag) {
    if (validColumn(column)) enterFlags[column] = flag;
}

int16_t SpreadSheet::isColumnEnterable(int16_t column) const {
    return validColumn(column) ? enterFlags[column] : 0;
}

void SpreadSheet::selectColumn(int16_t column) {
    if (!validColumn(column)) {
        std::cerr << kInvalidColumn << std::endl;
        return;
    }
    if (validRow(currentRow)) rows[currentRow].selectCell(column);
}

// Brings the row back to column 0 and then takes the focus from that column. Callers that still
// need the old column must read it first, and the row must be valid, as it is not checked here.
void SpreadSheet::leaveRow(int16_t row) {
    rows[row].selectCell(0);
    rows[row].setCellFocus(0, 0);
}

void SpreadSheet::selectRow(int16_t row) {
    if (!validRow(row)) {
        std::cerr << "SpreadSheet::selectRow(): Error, invalid row specified!" << std::endl;
        return;
    }
    // The old row is left before the new one gets the focus, so selecting the row that is already
    // current ends with the focus on it and column 0 selected.
    if (validRow(currentRow)) leaveRow(currentRow);
    currentRow = row;
    rows[row].setCellFocus(0, 1);
    rows[row].selectCell(0);
}

// Finds the cell under a point given in the same coordinates as x and y. The outputs are written
// only on a hit, so a caller must not read them after false.
bool SpreadSheet::cellAt(int16_t px, int16_t py, int16_t& row, int16_t& column) const {
    if (isValid() != 1 || rowCount <= 0 || columnCount <= 0) return false;
    const int32_t top = y + kFirstRowY;
    // Neighbouring rows overlap by their borders; a point there belongs to the upper row.
    if (py < top || py >= top + kRowStep * (rowCount - 1) + kCellHeight) return false;
    // With 3 rows, offsets 0 to 58 from the top are accepted; 57 and 58 divide to 3 and are held
    // at row 2. Offset 19, which rows 0 and 1 share, divides to 1.
    const int16_t r = static_cast<int16_t>(std::min<int32_t>((py - top) / kRowStep, rowCount - 1));
    // Scanning from the right settles the pixel shared by a widened column and its neighbour: with
    // a set width of 50 the cell covers 0 to 51, the next starts at 51, and that pixel goes to the
    // right-hand one.
    for (int16_t c = columnCount - 1; c >= 0; --c) {
        const TextField* cell = rows[r].cellAt(c);
        if (cell == nullptr) continue;
        const int32_t left = x + cell->getPosition().x;
        if (px >= left && px < left + cell->getSize().x && px < x + width - 2) {
            row = r;
            column = c;
            return true;
        }
    }
    return false;
}

void SpreadSheet::clickCell(int16_t row, int16_t column) {
    if (!validRow(row) || !validColumn(column)) return;
    // Must be worked out before the row changes below, since afterwards currentRow already equals
    // row and a first click could pass for a second one.
    const bool sameCell = row == currentRow && column == getCurrentColumn();
    if (row != currentRow) {
        if (validRow(currentRow)) leaveRow(currentRow);
        rowChanged = 1;
        previousRow = currentRow;
        currentRow = row;
        rows[row].setCellFocus(0, 1);
    }
    rows[row].selectCell(column);
    // A second click on the cell edits its text where it stands.
    replaceOnType = sameCell ? 0 : 1;
    repaintNeeded = 1;
}

int16_t SpreadSheet::getCurrentColumn() const {
    return validRow(currentRow) ? rows[currentRow].getCurrentColumn() : 0;
}

String SpreadSheet::getCellText(int16_t row, int16_t column) const {
    if (!validRow(row) || !validColumn(column)) return String();
    return rows[row].getCellText(column);
}

// An invalid row counts as blank. A cell holding just a space does not, as only the length is
// tested, and a row header column is looked at like the others.
bool SpreadSheet::isRowBlank(int16_t row) const {
    if (!validRow(row)) return true;
    for (int16_t column = 0; column < columnCount; ++column) {
        if (rows[row].getCellText(column).length() > 0) return false;
    }
    return true;
}

// Hands the row columnCount as the number of texts, so the caller's array needs that many
// elements, the row header column included.
void SpreadSheet::getRowTexts(int16_t row, String* texts) const {
    if (validRow(row) && texts != nullptr) rows[row].getTexts(texts, columnCount);
}

void SpreadSheet::setRowTexts(int16_t row, const String* texts) {
    if (validRow(row) && texts != nullptr) rows[row].setTexts(texts, columnCount);
}

// The count is 5 whatever columnCount is, so the array must have five elements even for a narrower
// grid.
void SpreadSheet::getFirstFive(int16_t row, String* texts) const {
    if (validRow(row) && texts != nullptr) rows[row].getTexts(texts, 5);
}

void SpreadSheet::setFirstFive(int16_t row, const String* texts) {
    if (validRow(row) && texts != nullptr) rows[row].setTexts(texts, 5);
}

void SpreadSheet::clearRow(int16_t row) {
    if (!validRow(row)) return;
    const String empty;
    for (int16_t c = 0; c < columnCount; ++c) rows[row].setCellText(c, empty);
}

// Columns are in the low half and rows in the high half: 5 columns and 20 rows give 0x00140005.
uint32_t SpreadSheet::getRowColSize() const {
    if (!checkValid("SpreadSheet::getRowColSize(): The instance is already destroyed")) return 0;
    return packPair(columnCount, rowCount);
}

uint32_t SpreadSheet::getSize() const {
    if (!checkValid("SpreadSheet::getSize(): The instance is already destroyed")) return 0;
    return packPair(width, height);
}

uint32_t SpreadSheet::getPosition() const {
    if (isValid() != 1) {
        std::cerr << "SpreadSheet::getPosition(): The instance is already destroyed" << std::endl;
        return 0;
    }
    return packPair(x, y);
}

void SpreadSheet::setSize(int16_t newWidth, int16_t newHeight) {
    if (!checkValid("SpreadSheet::setSize(): The instance is already destroyed")) return;
    if (newWidth < 0 || newHeight < 0) return;
    width = newWidth;
    height = newHeight;
}

void SpreadSheet::setPosition(int16_t newX, int16_t newY) {
    if (!checkValid("SpreadSheet::setPosition(): The instance is already destroyed")) return;
    x = newX;
    y = newY;
}

// Reading clears the flag, so a change is reported once. Clicks into another row and sideways
// moves over a row's end raise it; moveUp, moveDown and selectRow do not.
int16_t SpreadSheet::takeRowChanged() {
    const int16_t flag = rowChanged;
    rowChanged = 0;
    return flag;
}

int16_t SpreadSheet::takeWrapped() {
    const int16_t flag = wrapped;
    wrapped = 0;
    return flag;
}

// The pointer leads into the grid's own array: the caller must not delete it or keep it longer
// than the grid. An invalid column gives null.
Button* SpreadSheet::headerAt(int16_t column) const {
    return validColumn(column) ? &headers[column] : nullptr;
}

SpreadSheet::SpreadSheetRow* SpreadSheet::rowAt(int16_t row) const {
    return validRow(row) ? &rows[row] : nullptr;
}

// Steps one column on, passing over a column that cannot be entered, and goes to column 0 of the
// next row after the last column. With flags 1, 1, 0, 1 it goes from column 1 to 3, then to the
// next row.
int16_t SpreadSheet::moveRight() {
    const int16_t n = columnCount;
    int16_t c = static_cast<int16_t>(rows[currentRow].getCurrentColumn() + 1);
    if (c < n && !enterFlags[c]) ++c;
    if (c >= n) {
        leaveRow(currentRow);
        rowChanged = 1;
        previousRow = currentRow;
        ++currentRow;
        c = 0;
    }
    if (currentRow < rowCount) {
        rows[currentRow].selectCell(c);
    } else {
        std::clog << kMaximumLines;
        // currentRow equals rowCount up to here and must be put back before rows is indexed with
        // it. The focus lands in the last column of row 0, and wrapped tells the owner that the
        // grid's end was passed.
        currentRow = 0;
        rows[0].setCellFocus(0, 1);
        rows[0].selectCell(static_cast<int16_t>(n - 1));
        wrapped = 1;
    }
    repaintNeeded = 1;
    return 1;
}

int16_t SpreadSheet::moveLeft() {
    const int16_t k = rows[currentRow].getCurrentColumn();
    int16_t c = static_cast<int16_t>(k - 1);
    if (c >= 0 && !enterFlags[c]) --c;
    // Also when the only column to the left cannot be entered: on to the row above.
    if (c < 0) {
        leaveRow(currentRow);
        rowChanged = 1;
        previousRow = currentRow;
        --currentRow;
        c = static_cast<int16_t>(columnCount - 1);
    }
    if (currentRow >= 0) {
        rows[currentRow].selectCell(c);
    } else {
        std::clog << kMinimumLines;
        // Row 0 was the row just left, and leaveRow put it back at column 0, so giving back the
        // focus is enough and no column is selected.
        currentRow = 0;
        rows[0].setCellFocus(0, 1);
        wrapped = 1;
    }
    repaintNeeded = 1;
    return 1;
}

int16_t SpreadSheet::moveUp() {
    // Read before leaveRow, which sends the row back to column 0; otherwise the column would be
    // lost on the way up.
    const int16_t k = rows[currentRow].getCurrentColumn();
    leaveRow(currentRow);
    --currentRow;
    if (currentRow >= 0) {
        rows[currentRow].selectCell(k);
    } else {
        std::clog << kMinimumLines;
        currentRow = static_cast<int16_t>(rowCount - 1);
        rows[currentRow].setCellFocus(0, 1);
        rows[currentRow].selectCell(k);
    }
    return 1;
}

// Keeps the column and goes round from the last row to row 0. Unlike moveRight, it does not raise
// wrapped when that happens.
int16_t SpreadSheet::moveDown() {
    const int16_t k = rows[currentRow].getCurrentColumn();
    leaveRow(currentRow);
    ++currentRow;
    if (currentRow < rowCount) {
        rows[currentRow].selectCell(k);
    } else {
        std::clog << kMaximumLines;
        currentRow = 0;
        rows[0].setCellFocus(0, 1);
        rows[0].selectCell(k);
    }
    repaintNeeded = 1;
    return 1;
}

// Starts at the outer column and walks inwards to the first one that can be entered: with flags 1,
// 1, 0, End selects column 1. If none can be entered it answers 0 and leaves the selection as it
// was.
int16_t SpreadSheet::moveToRowEnd(bool last) {
    int16_t c = last ? static_cast<int16_t>(columnCount - 1) : 0;
    while (validColumn(c) && !enterFlags[c]) c = static_cast<int16_t>(last ? c - 1 : c + 1);
    if (!validColumn(c)) return 0;
    rows[currentRow].selectCell(c);
    repaintNeeded = 1;
    return 1;
}

int16_t SpreadSheet::keyTyped(uint16_t key) {
    if (!checkValid("SpreadSheet::keyTyped(): Error! The instance is already destroyed!")) return 0;
    if (rowCount <= 0 || columnCount <= 0 || !validRow(currentRow)) return 0;
    // An answer of -1 means that the key is no command. Both 0 and 1 end the handling here, so a
    // command key that had no effect is not typed into the cell.
    const int16_t answer = moveKey(key);
    if (answer != -1) {
        // Whatever the key did, a cell the focus moved to is filled afresh by typing.
        if (answer == 1 && key != editInPlaceKey) replaceOnType = 1;
        return answer;
    }
    // Keys with an empty low byte carry no character, so they are turned away before they could
    // mark the grid as modified.
    if ((key & 0xFF) == 0) return 0;
    const uint8_t low = static_cast<uint8_t>(key & 0xFF);
    const int16_t column = rows[currentRow].getCurrentColumn();
    // Only the first character after a move clears the old text. Backspace is below 32 and does
    // not, yet it lowers the flag in the next step, so it edits the old text and later characters
    // add to it.
    if (replaceOnType && low >= 32 && key <= 0xFF) {
        rows[currentRow].setCellText(column, emptyString);
    }
    if (low == KeyCode::kBackspace || low >= 32) replaceOnType = 0;
    const int16_t typed = rows[currentRow].keyTyped(key);
    // Only rises here: after typing in row 7, typing in row 2 leaves it unchanged.
    if (currentRow > highestEditedRow) highestEditedRow = currentRow;
    repaintNeeded = 1;
    modified = 1;
    return typed;
}

int16_t SpreadSheet::moveKey(uint16_t key) {
    switch (key) {
        case KeyCode::kTab:
        case KeyCode::kEnter:
        case KeyCode::kRight:
            return moveRight();
        case KeyCode::kShiftTab:
        case KeyCode::kLeft:
            return moveLeft();
        case KeyCode::kUp:
            return moveUp();
        case KeyCode::kDown:
            return moveDown();
        case KeyCode::kPgUp:
        case KeyCode::kPgDn:
            // Paging moves the listener's data, not currentRow. Without a listener the key is
            // still claimed with 0, so it does not reach the cell.
            if (pageListener == nullptr) return 0;
            pageListener->scrollBy(key == KeyCode::kPgUp ? -kPageStep : kPageStep);
            repaintNeeded = 1;
            return 1;
        case KeyCode::kHome:
        case KeyCode::kEnd:
            return moveToRowEnd(key == KeyCode::kEnd);
        // Keeps the present text for editing. keyTyped leaves this key out when it raises
        // replaceOnType again, or the effect would be undone at once.
        case editInPlaceKey:
            replaceOnType = 0;
            return 1;
        default:
            return -1;
    }
}

// From a column that cannot be entered, the click moves left until one can be, stopping at column
// 0 whatever its flag. With flags 1, 0, 0 a click on column 2 enters column 0.
int16_t SpreadSheet::mouseClicked(MouseState* state) {
    if (!checkValid("SpreadSheet::mouseClicked(): Error! The instance is already destroyed!"))
        return 0;
    int16_t row, column;
    if (state == nullptr || !cellAt(state->x, state->y, row, column)) return 0;
    // A column the keys step over is not entered by the mouse either: the one before it is.
    while (column > 0 && !enterFlags[column]) --column;
    clickCell(row, column);
    return 1;
}

int16_t SpreadSheet::mouseWheel(MouseState* state) {
    if (!checkValid("SpreadSheet::mouseWheel(): Error! The instance is already destroyed!"))
        return 0;
    if (state == nullptr || pageListener == nullptr || state->wheel == 0) return 0;
    // The right and bottom edges are outside: with x 10 and width 100, positions 10 to 109 count.
    if (state->x < x || state->x >= x + width || state->y < y || state->y >= y + height) return 0;
    pageListener->scrollBy(state->wheel < 0 ? -kPageStep : kPageStep);
    // Matches the page keys, after which keyTyped raises the same flag.
    replaceOnType = 1;
    repaintNeeded = 1;
    return 1;
}

int16_t SpreadSheet::mousePressed(MouseState*) {
    checkValid("SpreadSheet::mousePressed(): Error! The instance is already destroyed!");
    return 0;
}

int16_t SpreadSheet::mouseReleased(MouseState*) {
    checkValid("SpreadSheet::mouseReleased(): Error! The instance is already destroyed!");
    return 0;
}

// The base class paints first, before the clip is narrowed. The clip takes right and bottom edges
// rather than a width and height, hence the sums with x and y. With a row header, the header
// button of column 0 is left out.
void SpreadSheet::paint(Graphics& g) {
    if (!checkValid("SpreadSheet::paint(): The instance is already destroyed")) return;
    Component::paint(g);
    g.setClip(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1),
              static_cast<int16_t>(x + width - 3), static_cast<int16_t>(y + height - 2));
    g.setColor(Color::black);
    for (int16_t c = rowHeaderFlag == 1 ? 1 : 0; c < columnCount; ++c) headers[c].paint(g);
    g.setClip(x, static_cast<int16_t>(y + 1), static_cast<int16_t>(x + width - 2),
              static_cast<int16_t>(y + height - 2));
    for (int16_t j = 0; j < rowCount; ++j) rows[j].paint(g);
    g.resetClip();
}

void SpreadSheet::repaint(Graphics& g) {
    if (!checkValid("SpreadSheet::repaint(): The instance is already destroyed")) return;
    // Lowered before drawing, so a request raised while the headers and rows repaint is kept for
    // the next round.
    repaintNeeded = 0;
    g.setClip(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1),
              static_cast<int16_t>(x + width - 2), static_cast<int16_t>(y + height - 2));
    for (int16_t c = rowHeaderFlag == 1 ? 1 : 0; c < columnCount; ++c) headers[c].repaint(g);
    g.setClip(x, static_cast<int16_t>(y + 1), static_cast<int16_t>(x + width - 2),
              static_cast<int16_t>(y + height - 2));
    for (int16_t j = 0; j < rowCount; ++j) rows[j].repaint(g);
    // Lifts the clip again so that whatever is drawn next with the same Graphics is not cut to the
    // grid.
    g.resetClip();
}
