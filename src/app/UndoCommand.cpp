/*
 * Carries out one step of Undo, or of Redo when run() is told to go forward. The step changes the
 * entries, then the grid sheets and the account window are drawn from them again, and last the
 * cursor goes to the place the step names.
 */
#include "app/UndoCommand.h"

#include <algorithm>
#include <new>

#include "app/Vellicor.h"
#include "services/LanguageTable.h"
#include "sheets/NavigateSheet.h"
#include "sheets/UndoHistory.h"
#include "windows/AccountFrame.h"
#include "windows/NoticeBox.h"
#include "windows/WindowAction.h"

namespace {

// Every grid sheet shows its page again from its entries, the cursor kept within them: a step
// may have changed sheets that are not on the screen.
void showEntriesAgain(SheetBook& book) {
    for (std::size_t i = 0; i < SheetBook::count; ++i) {
        NavigateSheet* sheet = book.sheetAt(i);
        if (!sheet || !sheet->getGrid()) continue;
        // With top index 20 and row 5 the cursor is on 25; if the step leaves 22 entries, it moves
        // to 22, just after the last.
        const int32_t at =
            std::min<int32_t>(sheet->getTopIndex() + sheet->getCurrentRow(), sheet->entryCount());
        sheet->selectIndex(static_cast<int16_t>(at));
        sheet->showFrom(sheet->getTopIndex());
    }
}

}  // namespace

void UndoCommand::run(bool forward) {
    if (!app.bookTypedRows()) return;
    UndoHistory& history = app.getBook().history();
    if (forward ? !history.canRedo() : !history.canUndo()) {
        auto* box = new (std::nothrow) NoticeBox(String(languageText(TextSlot::kNothingToUndo)));
        if (!box) return;
        box->setWindowListener(new (std::nothrow) WindowAction([this] { app.requestRepaint(); }));
        app.showModal(box);
        app.requestRepaint();
        return;
    }
    const UndoHistory::Place place = forward ? history.redo() : history.undo();
    showEntriesAgain(app.getBook());
    if (AccountFrame* frame = app.getAccountFrame()) {
        const int32_t at = std::min<int32_t>(frame->getTopIndex() + frame->getCurrentRow(),
                                             app.getBankAccount()->entryCount());
        frame->showEntry(static_cast<int16_t>(at));
    }
    // Comes after the refreshes, which would otherwise put the cursor back at its old position.
    // Without a sheet in the place, the cursors stay where the refreshes left them.
    if (place.sheet) app.showEntry(place.sheet, place.index);
    app.requestRepaint();
}
