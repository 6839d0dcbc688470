#include "windows/AccountFrame.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <vector>

#include "services/LanguageTable.h"
#include "sheets/BankAccount.h"
#include "toolkit/Border.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollPan.h"
#include "toolkit/SpreadSheet.h"
#include "toolkit/SpreadSheetRow.h"
#include "toolkit/TextField.h"

namespace {

const char kAssertion[] = "AccountFrame::actionPerformed(): Error, failed in assertion!";

}  // namespace

int16_t AccountFrame::PageListener::scrollBy(int16_t delta) {
    frame->pageStep = delta;
    frame->pagePending = 1;
    return 1;
}

AccountFrame::AccountFrame(BankAccount* sheet) : sheet(sheet) {
    if (sheet == nullptr) return;
    grid.reset(new (std::nothrow) SpreadSheet(rows, sheet->getColumnCount(), 0));
    if (!grid || grid->isValid() != 1) {
        // Without a grid the window stays empty.
        grid.reset();
        return;
    }
    grid->setSize(639, 438);
    grid->setPosition(1, 39);
    const int16_t shown = std::min<int16_t>(columns, grid->getColumnCount());
    for (int16_t c = 0; c < shown; ++c) {
        grid->setHeaderLabel(c, String(languageText(headerSlots[c])));
        grid->setColumnWidth(c, columnWidths[c]);
    }
    // The balance is worked out by the sheet, never typed.
    if (shown == columns) grid->setColumnEnterable(5, 0);
    pageListener = std::make_unique<PageListener>(this);
    grid->setPageListener(pageListener.get());

    // Open on the empty row after the last entry, ready for the next booking.
    positionAt(entryCount());
    fillRows(0, rows - 1, topIndex);
    lastRow = static_cast<int16_t>(entryCount() - topIndex - 1);

    scrollPane = std::make_unique<ScrollPan>(2);
    scrollPane->setContent(grid.get());
    scrollPane->setSize(610, 380);
    panel = std::make_unique<Panel>();
    panel->add(scrollPane.get());
    add(panel.get());
    Frame::setSize(640, 438);
    setPosition(0, 38);
    setBorder(Border(4, 1, 1));
}

AccountFrame::~AccountFrame() {
    grid.reset();
    scrollPane.reset();
    panel.reset();
}

int16_t AccountFrame::entryCount() const {
    return sheet != nullptr ? sheet->entryCount() : int16_t(0);
}

void AccountFrame::positionAt(int16_t n) {
    topIndex = static_cast<int16_t>(step * (n / step));
    currentRow = static_cast<int16_t>(n - topIndex);
    // An entry at a page boundary is shown as the last row of the previous page.
    if (currentRow == 0 && topIndex != 0) {
        topIndex = static_cast<int16_t>(topIndex - step);
        currentRow = step;
    }
    editIndex = currentRow > 0 ? static_cast<int16_t>(currentRow - 1) : int16_t(0);
    if (grid) {
        grid->selectRow(currentRow);
        grid->selectColumn(0);
    }
}

void AccountFrame::showEntry(int16_t n) {
    positionAt(n);
    fillRows(0, rows - 1, topIndex);
    lastRow = static_cast<int16_t>(entryCount() - topIndex - 1);
}

void AccountFrame::fillRows(int16_t r1, int16_t r2, int16_t e) {
    if (!grid || sheet == nullptr) return;
    std::vector<String> texts(static_cast<size_t>(grid->getColumnCount()));
    const int16_t count = entryCount();
    int16_t i = r1;
    auto markCell = [this](int16_t row, BankEntry::Cleared mark) {
        SpreadSheet::SpreadSheetRow* gridRow = grid->rowAt(row);
        TextField* cell = gridRow ? gridRow->cellAt(0) : nullptr;
        if (cell && !(cell->getBackground() == markColor(mark))) {
            cell->setBackground(markColor(mark));
            // The text may be the same: the cell is drawn again all the same.
            cell->addText(cell->getText());
        }
    };
    for (int16_t j = e; i <= r2 && j < count; ++i, ++j) {
        sheet->getEntryAt(j, texts.data());
        grid->setRowTexts(i, texts.data());
        const auto* bank = dynamic_cast<const BankEntry*>(sheet->entryAt(j));
        markCell(i, bank ? bank->getCleared() : BankEntry::Cleared::no);
    }
    for (; i <= r2; ++i) {
        grid->clearRow(i);
        markCell(i, BankEntry::Cleared::no);
    }
}

Color AccountFrame::markColor(BankEntry::Cleared mark) {
    switch (mark) {
        case BankEntry::Cleared::cleared:
            return Color::green;
        case BankEntry::Cleared::reconciled:
            return Color::cyan;
        default:
            return Color::white;
    }
}

bool AccountFrame::toggleCleared() {
    if (!grid || sheet == nullptr) return false;
    if (bookTypedRow() < 0) return false;
    const int16_t index = static_cast<int16_t>(topIndex + currentRow);
    if (index >= entryCount() || !sheet->toggleCleared(index)) return false;
    fillRows(currentRow, currentRow, index);
    return true;
}

void AccountFrame::refresh() {
    // On the empty row after the entries the cursor stays on the empty row, wherever it is
    // now: typing there books one more entry, never one over an entry that came meanwhile.
    if (currentRow > lastRow) positionAt(entryCount());
    fillRows(0, rows - 1, topIndex);
    lastRow = static_cast<int16_t>(entryCount() - topIndex - 1);
}

int16_t AccountFrame::commitRow(int32_t target, int16_t column) {
    std::vector<String> texts(static_cast<size_t>(grid->getColumnCount()));
    grid->getRowTexts(currentRow, texts.data());
    editIndex = static_cast<int16_t>(topIndex + currentRow);
    const int16_t countBefore = entryCount();
    if (editIndex >= countBefore && grid->isRowBlank(currentRow)) {
        // Keys that left the new row empty (Escape, a text typed and erased) hold nothing.
        rowModified = 0;
        grid->clearModified();
        return 0;
    }
    // The entry the cursor was going to; the empty row after the entries when none. A page key
    // leaves the cursor on the entry it was editing.
    const bool followEdited = target == editIndex && editIndex < countBefore;
    const Entry* following = target < countBefore && target != editIndex
                                 ? sheet->entryAt(static_cast<int16_t>(target))
                                 : nullptr;
    const int16_t oldTop = topIndex;
    sheet->setEntryAt(editIndex, texts.data());
    if (sheet->lastRefusal().refused()) {
        // The row stays as typed, with the cursor in the cell to correct.
        grid->selectRow(currentRow);
        grid->selectColumn(std::max<int16_t>(sheet->lastRefusal().column, 0));
        editIndex = currentRow;
        return -1;
    }
    const int16_t newIndex = sheet->getLastEditedIndex();
    // Typing goes on in the row the user moved to: the entry that was there, wherever the sort
    // put it, or else the first empty row, so that it never runs into another entry.
    const int16_t count = entryCount();
    int16_t cursor = followEdited ? newIndex : count;
    for (int16_t i = 0; following != nullptr && i < count; ++i) {
        if (sheet->entryAt(i) == following) cursor = i;
    }
    // A new row starts at its first cell.
    if (cursor >= count) column = 0;
    if (cursor >= topIndex && cursor < topIndex + rows) {
        currentRow = static_cast<int16_t>(cursor - topIndex);
        grid->selectRow(currentRow);
    } else {
        positionAt(cursor);
    }
    grid->selectColumn(column);
    if (newIndex == editIndex && topIndex == oldTop) {
        // The sheet may have normalised the texts, and the balances of the rows below follow
        // from the new amount.
        const int16_t from = static_cast<int16_t>(editIndex - topIndex);
        fillRows(from, rows - 1, editIndex);
    } else {
        fillRows(0, rows - 1, topIndex);
    }
    editIndex = currentRow;
    rowModified = 0;
    grid->clearModified();
    lastRow = static_cast<int16_t>(entryCount() - topIndex - 1);
    return 1;
}

int16_t AccountFrame::bookTypedRow() {
    if (!grid || sheet == nullptr || grid->isModified() != 1) return 0;
    // As Tab past the row's last cell would: the cursor goes on to the row after it, where
    // typing replaces the cell it lands on.
    const int16_t booked = commitRow(topIndex + currentRow + 1, 0);
    if (booked > 0) grid->setReplaceOnType(1);
    return booked;
}

int16_t AccountFrame::keyTyped(uint16_t key) {
    if (key == BankAccount::keyEscape && grid && sheet != nullptr && grid->isModified() == 1) {
        // Escape gives the row typed in back its entry's texts, or empties the new row.
        const int16_t index = static_cast<int16_t>(topIndex + currentRow);
        if (index < entryCount()) {
            fillRows(currentRow, currentRow, index);
        } else {
            // The new row starts afresh at its first cell.
            grid->clearRow(currentRow);
            grid->selectColumn(0);
        }
        grid->clearModified();
        grid->setReplaceOnType(1);
        return 1;
    }
    // With nothing typed Escape changes nothing: given to the grid, it would count as typing
    // and book the entry under the cursor again as an empty change.
    if (key == BankAccount::keyEscape) return 0;
    // A letter the page of the entries' texts lacks is not typed.
    if (sheet != nullptr && !sheet->takesKey(key)) return 1;
    return Frame::keyTyped(key);
}

int16_t AccountFrame::mouseClicked(MouseState* state) {
    if (grid && state != nullptr && grid->mouseClicked(state)) return 1;
    return Frame::mouseClicked(state);
}

int16_t AccountFrame::mouseWheel(MouseState* state) {
    if (grid && state != nullptr && grid->mouseWheel(state)) return 1;
    return Frame::mouseWheel(state);
}

void AccountFrame::page() {
    const int16_t count = entryCount();
    if (pageStep > 0) {
        if (topIndex + rows > count) return;
        topIndex = static_cast<int16_t>(topIndex + step);
        fillRows(0, rows - 1, topIndex);
        if (count < topIndex + currentRow) {
            currentRow = static_cast<int16_t>(count - topIndex);
            grid->selectRow(currentRow);
        }
        lastRow = static_cast<int16_t>(count - topIndex - 1);
    } else {
        if (topIndex < step) return;
        topIndex = static_cast<int16_t>(topIndex - step);
        fillRows(0, rows - 1, topIndex);
        // Every row of an earlier page holds an entry.
        lastRow = rows;
    }
}

void AccountFrame::actionPerformed() {
    Frame::actionPerformed();
    if (!grid || sheet == nullptr) return;

    const int16_t changed = grid->takeRowChanged();
    rowModified = grid->isModified();
    if (changed != 0 && changed != 1) std::cerr << kAssertion << std::endl;
    const int16_t wrapped = grid->takeWrapped();
    if (wrapped != 0 && wrapped != 1) std::cerr << kAssertion << std::endl;

    // An edited row is committed however it is left: past its first or last column, up or
    // down into another row, or by a page key before the page changes. Otherwise the typed
    // texts would stay in the grid only and be lost with the next refill.
    const int16_t gridRow = grid->getCurrentRow();
    const bool leftRow = changed == 1 || gridRow != currentRow || pagePending == 1;
    if (rowModified == 1 && leftRow) {
        // Where the key was taking the cursor: Tab past the end of the last grid row wraps the
        // grid round to row 0, meaning the row after it; a page key keeps the row.
        const bool wrapCase = wrapped == 1 && currentRow == rows - 1;
        int32_t target = topIndex + gridRow;
        if (wrapCase) target = topIndex + rows;
        if (pagePending == 1 && gridRow == currentRow) target = topIndex + currentRow;
        // A refused row keeps its page.
        if (commitRow(target, grid->getCurrentColumn()) < 0) pagePending = 0;
    }

    currentRow = grid->getCurrentRow();
    // The focus never goes past the empty row that follows the last entry.
    if (currentRow > lastRow + 1) {
        currentRow = static_cast<int16_t>(lastRow + 1);
        grid->selectRow(currentRow);
    }

    if (pagePending == 1) {
        pagePending = 0;
        page();
    }
}

void AccountFrame::closeBoxClicked() {
    // A row that cannot be booked keeps the window, with its notice, for the correction.
    if (bookTypedRow() < 0) return;
    close();
}
