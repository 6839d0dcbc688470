#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "foundation/Validated.h"
#include "toolkit/SpreadSheet.h"

class Button;
class Graphics;
class TextField;

// One row of the grid: its cells (text fields) and, optionally, a row button. At any time the
// row has one current column; the cell of that column holds the focus while the row is the
// grid's current row. Column indexes outside the row's cells are ignored.
class SpreadSheet::SpreadSheetRow : public Validated {
public:
    // One cell, and a row button when `withButton` is 1.
    explicit SpreadSheetRow(int16_t withButton = 0);
    ~SpreadSheetRow();
    SpreadSheetRow(const SpreadSheetRow&) = delete;
    SpreadSheetRow& operator=(const SpreadSheetRow&) = delete;

    // Replaces the cells by `n` new empty ones, 71 x 21 each, side by side from the row's
    // position. 1, or 0 (no cells left, message written) when memory is short.
    int16_t setCapacity(int16_t n);
    // Moves the row; its cells keep their places relative to it.
    void setPosition(int16_t newX, int16_t newY);
    // Moves the focus to cell k.
    void selectCell(int16_t k);
    void setCellFocus(int16_t column, int16_t flag);
    // Passes the key to the current cell; its answer.
    int16_t keyTyped(uint16_t key);
    void paint(Graphics& g);
    void repaint(Graphics& g);

    String getCellText(int16_t column) const;
    void setCellText(int16_t column, const String& text);
    // Cells 0 .. count-1 out to / in from consecutive Strings.
    void getTexts(String* texts, int16_t count) const;
    void setTexts(const String* texts, int16_t count);

    TextField* cellAt(int16_t column) const;
    int16_t getCellCount() const { return cellCount; }
    int16_t getCurrentColumn() const { return currentColumn; }
    int16_t getPreviousColumn() const { return previousColumn; }
    int16_t getHighestEditedColumn() const { return highestEditedColumn; }
    int16_t isDirty() const { return rowDirty; }
    int16_t getX() const { return posX; }
    int16_t getY() const { return posY; }
    int16_t hasRowButton() const { return hasButton; }

private:
    bool validColumn(int16_t column) const { return column >= 0 && column < cellCount; }

    std::unique_ptr<Button> rowButton;
    std::unique_ptr<TextField[]> cells;
    int16_t cellCount = 0;
    int16_t highestEditedColumn = 0;
    int16_t posX = 0;
    int16_t posY = 0;
    int16_t currentColumn = 0;
    int16_t previousColumn = 0;
    int16_t rowDirty = 1;
    int16_t hasButton;
};
