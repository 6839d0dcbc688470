/*
 * Holds one grid row's text cells and optional button, and keeps track of which cell is current.
 * Selecting a cell moves the focus and the current column together, and typed keys then go to that
 * cell alone. Selecting a cell or rebuilding the row marks it dirty until it is next painted.
 * Every access by column is checked against the cell count, so a row left without cells by a
 * failed allocation ignores keys and returns empty texts.
 */
#include "toolkit/SpreadSheetRow.h"

#include <iostream>
#include <new>

#include "toolkit/Button.h"
#include "toolkit/TextField.h"

namespace {

constexpr int16_t kCellWidth = 71;
constexpr int16_t kCellHeight = 21;

// A fresh grid cell: no focus, a narrow left margin, no inset for the border; the sheet
// chooses what part of a long text it shows.
void prepareCell(TextField& cell, int16_t cx, int16_t cy) {
    cell.setFocus(0);
    cell.setScrolling(false);
    cell.setLeftMargin(5);
    cell.setBorderInset(0);
    cell.setSize(kCellWidth, kCellHeight);
    cell.setPosition(cx, cy);
}

}  // namespace

SpreadSheet::SpreadSheetRow::SpreadSheetRow(int16_t withButton) : hasButton(withButton) {
    cells.reset(new (std::nothrow) TextField[1]);
    if (cells) {
        cellCount = 1;
        prepareCell(cells[0], 0, 0);
    } else {
        std::cerr << "SpreadSheet::SpreadSheetRow::SpreadSheetRow(): Error! Out of memory!"
                  << std::endl;
    }
    if (hasButton == 1) {
        rowButton.reset(new (std::nothrow) Button());
        if (!rowButton) {
            std::cerr << "SpreadSheet::SpreadSheetRow::SpreadSheetRow(): Error! Out of memory"
                      << std::endl;
            // Cleared so that hasRowButton() does not report a button that could not be allocated.
            hasButton = 0;
        }
    }
}

SpreadSheet::SpreadSheetRow::~SpreadSheetRow() = default;

// The old cells are released before the new ones are requested, so their texts are lost even when
// the allocation fails. The count stays 0 until the new array exists, which keeps validColumn from
// admitting an index into a missing array. A negative n is treated as 0.
int16_t SpreadSheet::SpreadSheetRow::setCapacity(int16_t n) {
    cells.reset();
    cellCount = 0;
    currentColumn = 0;
    previousColumn = 0;
    highestEditedColumn = 0;
    rowDirty = 1;
    if (n < 0) n = 0;
    cells.reset(new (std::nothrow) TextField[static_cast<size_t>(n)]);
    if (!cells) {
        std::cerr << "SpreadSheet::SpreadSheetRow::setCapacity(): Error! Out of memory."
                  << std::endl;
        return 0;
    }
    cellCount = n;
    // With posX 10, cell 2 starts at 10 + 71 * 2 = 152.
    for (int16_t k = 0; k < n; ++k)
        prepareCell(cells[k], static_cast<int16_t>(posX + kCellWidth * k), posY);
    return 1;
}

void SpreadSheet::SpreadSheetRow::setPosition(int16_t newX, int16_t newY) {
    const int16_t dx = static_cast<int16_t>(newX - posX);
    const int16_t dy = static_cast<int16_t>(newY - posY);
    posX = newX;
    posY = newY;
    if (rowButton) rowButton->setPosition(newX, newY);
    // Cells are shifted by the distance moved rather than laid out again, so any individual
    // spacing survives: a row going from x 10 to 30 takes a cell at 152 to 172.
    for (int16_t k = 0; k < cellCount; ++k) {
        TextField& cell = cells[k];
        cell.setPosition(static_cast<int16_t>(cell.getX() + dx),
                         static_cast<int16_t>(cell.getY() + dy));
    }
}

void SpreadSheet::SpreadSheetRow::selectCell(int16_t k) {
    if (!validColumn(k)) return;
    previousColumn = currentColumn;
    // The old cell loses the focus before the new one gains it; in the reverse order, selecting
    // the current cell again would leave it unfocused.
    if (validColumn(currentColumn)) cells[currentColumn].setFocus(0);
    currentColumn = k;
    cells[k].setFocus(1);
    rowDirty = 1;
}

// Leaves the current column and the dirty flag alone, so focus can be taken away and given back
// without losing the place in the row.
void SpreadSheet::SpreadSheetRow::setCellFocus(int16_t column, int16_t flag) {
    if (validColumn(column)) cells[column].setFocus(flag);
}

int16_t SpreadSheet::SpreadSheetRow::keyTyped(uint16_t key) {
    if (!validColumn(currentColumn)) return 0;
    const int16_t answer = cells[currentColumn].keyTyped(key);
    // Only a key the cell accepted counts as an edit, and the mark only rises until setCapacity
    // resets it.
    if (answer && currentColumn > highestEditedColumn) highestEditedColumn = currentColumn;
    return answer;
}

void SpreadSheet::SpreadSheetRow::paint(Graphics& g) {
    if (rowButton) rowButton->paint(g);
    for (int16_t k = 0; k < cellCount; ++k) cells[k].paint(g);
    rowDirty = 0;
}

void SpreadSheet::SpreadSheetRow::repaint(Graphics& g) {
    if (rowButton) rowButton->repaint(g);
    for (int16_t k = 0; k < cellCount; ++k) cells[k].repaint(g);
    rowDirty = 0;
}

TextField* SpreadSheet::SpreadSheetRow::cellAt(int16_t column) const {
    return validColumn(column) ? &cells[column] : nullptr;
}

String SpreadSheet::SpreadSheetRow::getCellText(int16_t column) const {
    return validColumn(column) ? cells[column].getText() : String();
}

void SpreadSheet::SpreadSheetRow::setCellText(int16_t column, const String& text) {
    if (validColumn(column)) cells[column].addText(text);
}

void SpreadSheet::SpreadSheetRow::getTexts(String* texts, int16_t count) const {
    // Columns past the last cell yield empty Strings, so `texts` must have room for `count`
    // entries even when the row is shorter.
    for (int16_t k = 0; k < count; ++k) texts[k] = getCellText(k);
}

void SpreadSheet::SpreadSheetRow::setTexts(const String* texts, int16_t count) {
    for (int16_t k = 0; k < count; ++k) setCellText(k, texts[k]);
}
