#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "sheets/BankAccount.h"
#include "toolkit/ActionListener.h"
#include "toolkit/Frame.h"

class BankAccount;
class Panel;
class ScrollPan;
class SpreadSheet;

// The window in which the bank account is viewed and edited. It owns a 22-row grid and moves
// the sheet's entries page by page between the sheet and the grid: pages step by 21 entries,
// so consecutive pages share one row. An edited row is handed back to the sheet as soon as the
// user leaves it, whichever way (Tab, Enter and Shift+Tab past the row's ends, Up or Down, or
// a page key); the sheet sorts it in and the page is refilled when it moved.
class AccountFrame : public Frame {
public:
    static constexpr int16_t rows = 22;
    static constexpr int16_t step = rows - 1;
    static constexpr int16_t columns = 6;
    // Language texts of the column headers and the column widths.
    static constexpr const int16_t* headerSlots = BankAccount::headerSlots;
    static constexpr int16_t columnWidths[columns] = {60, 85, 215, 85, 85, 100};

    explicit AccountFrame(BankAccount* sheet);
    ~AccountFrame() override;

    // After every event the frame took: commits a row that was left, keeps the focus within
    // the entries and the empty row after them, and carries out a page request.
    void actionPerformed() override;
    // Shows the page that holds entry n and puts the focus on its row.
    void positionAt(int16_t n);
    // Shows the page of entry n with the cursor on its row.
    void showEntry(int16_t n);
    // Entries from index e into grid rows r1 to r2; rows left over are emptied.
    void fillRows(int16_t r1, int16_t r2, int16_t e);
    // Books the row the user has typed in but not left yet, exactly as leaving it by Tab past
    // its last cell would: the same entry, place, cursor and balances. Answers 1 when a row
    // was booked, 0 when there was none (an empty new row books nothing), -1 when the sheet
    // refused it.
    int16_t bookTypedRow();
    // Switches the cleared mark of the booking under the cursor (a row typed in is booked
    // first; the empty row has none). The number cell shows the mark: green for cleared, cyan
    // for reconciled. False when nothing was switched.
    bool toggleCleared();
    // Fills the page again from the sheet, after a command changed its entries; a cursor on
    // the empty row goes to the empty row after the entries as they are now.
    void refresh();
    // The background of the number cell of an entry with this mark.
    static Color markColor(BankEntry::Cleared mark);

    // Escape while a row is typed gives it back its texts from before (or empties the new
    // row); every other key goes to the grid.
    int16_t keyTyped(uint16_t key) override;
    // A click on a cell moves the cursor there (the row left is booked as a key leaving it
    // would); the wheel over the grid pages it. The grid stands where the window's screen
    // coordinates put it, so it is handed the pointer as the screen has it.
    int16_t mouseClicked(MouseState* state) override;
    int16_t mouseWheel(MouseState* state) override;
    // The close box closes the window; a row typed in it is booked first, as leaving it would
    // (one that cannot be booked keeps the window open).
    void closeBoxClicked() override;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

    SpreadSheet* getGrid() const { return grid.get(); }
    ScrollPan* getScrollPane() const { return scrollPane.get(); }
    int16_t getCurrentRow() const { return currentRow; }
    int16_t getTopIndex() const { return topIndex; }
    int16_t getLastRow() const { return lastRow; }

private:
    // Told by the grid about PgUp and PgDn; the request is carried out in actionPerformed.
    class PageListener : public ActionListener {
    public:
        explicit PageListener(AccountFrame* frame) : frame(frame) {}
        int16_t scrollBy(int16_t delta) override;

    private:
        AccountFrame* frame;
    };

    // Hands grid row currentRow to the sheet, which the user left for the row of entry index
    // `target` (the entry count or more: the empty row), and puts the cursor there in
    // `column`: on that entry wherever the sort moved it, else on the first empty row.
    // 1 when a row was booked, 0 when the row was an empty new one, -1 when the sheet refused
    // it: the row stays as typed with the cursor in the cell at fault.
    int16_t commitRow(int32_t target, int16_t column);
    void page();
    int16_t entryCount() const;

    int16_t editIndex = 0;
    int16_t pageStep = 0;
    int16_t currentRow = 0;
    int16_t topIndex = 0;
    int16_t pagePending = 0;
    BankAccount* sheet;
    String name;
    std::unique_ptr<ScrollPan> scrollPane;
    std::unique_ptr<SpreadSheet> grid;
    std::unique_ptr<Panel> panel;
    int16_t lastRow = 0;
    int16_t rowModified = 0;
    std::unique_ptr<PageListener> pageListener;
};
