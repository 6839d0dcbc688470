/*
 * Runs a search through the dialog and repeats it without one. Both ways first book typed rows,
 * and stop if that fails. The closing dialog leaves its fields and, once a search was made, the
 * search itself here, which again() then runs afresh from the cursor. Hits name a sheet by its
 * place in sheets(), so that order has to be the same wherever a hit is made or looked up.
 */
#include "app/SearchCommand.h"

#include <new>

#include "app/Vellicor.h"
#include "foundation/CodePage.h"
#include "services/LanguageTable.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"
#include "toolkit/SpreadSheet.h"
#include "windows/AccountFrame.h"
#include "windows/NoticeBox.h"
#include "windows/WindowAction.h"

std::vector<SearchDialog::Sheet> SearchCommand::sheets() const {
    return {
        {SearchDialog::plainLabel(languageText(TextSlot::kCashbookItem)), app.getCashbook()},
        {SearchDialog::plainLabel(languageText(TextSlot::kBankAccountItem)), app.getBankAccount()},
        {SearchDialog::plainLabel(languageText(TextSlot::kDueDatesItem)), app.getDueDate()},
        {SearchDialog::plainLabel(languageText(TextSlot::kCreditCardItem)), app.getCreditCard()},
    };
}

EntrySearch::Hit SearchCommand::cursor() const {
    const std::vector<SearchDialog::Sheet> list = sheets();
    auto placeOf = [&list](const NavigateSheet* sheet) {
        for (size_t s = 0; s < list.size(); ++s) {
            if (list[s].sheet == sheet) return static_cast<int16_t>(s);
        }
        return int16_t(-1);
    };
    // An open account window is asked before the current sheet. Its place is the first visible
    // entry plus the row: top index 40 and row 3 give entry 43.
    if (const AccountFrame* frame = app.getAccountFrame()) {
        return {placeOf(app.getBankAccount()), frame->getTopIndex() + frame->getCurrentRow()};
    }
    if (NavigateSheet* sheet = app.getCurrentSheet()) {
        const SpreadSheet* grid = sheet->getGrid();
        // A sheet with a grid takes the row from it, one without from itself.
        const int32_t row = grid ? grid->getCurrentRow() : sheet->getCurrentRow();
        return {placeOf(sheet), sheet->getTopIndex() + row};
    }
    return {-1, -1};
}

void SearchCommand::open() {
    // A typed row that cannot be booked shows its notice; the search waits for it.
    if (!app.bookTypedRows()) return;
    auto* dialog = new (std::nothrow)
        SearchDialog(sheets(), fields, CodePage::current(), [this] { app.requestRepaint(); });
    if (!dialog) return;
    dialog->setWindowListener(new (std::nothrow)
                                  WindowAction([this, dialog] { dialogClosed(*dialog); }));
    app.showModal(dialog);
}

void SearchCommand::dialogClosed(SearchDialog& dialog) {
    // What was typed stays for the next search, found or not.
    fields = dialog.getFields();
    // Closing the dialog without searching keeps the earlier search for again().
    if (dialog.hasSearched()) {
        search = dialog.getSearch();
        searched = true;
    }
    if (dialog.isChosen()) {
        const EntrySearch::Hit hit = dialog.getChosen();
        const std::vector<SearchDialog::Sheet> list = sheets();
        // The range check keeps a place of -1 from being used as an index.
        if (hit.sheet >= 0 && static_cast<size_t>(hit.sheet) < list.size())
            app.showEntry(list[static_cast<size_t>(hit.sheet)].sheet, hit.index);
    }
    app.requestRepaint();
}

void SearchCommand::again() {
    if (!searched) {
        open();
        return;
    }
    if (!app.bookTypedRows()) return;
    // The entries are searched again rather than old hits reused, as indexes may have shifted
    // since, by the booking above too.
    const std::vector<EntrySearch::Hit> hits = SearchDialog::findIn(search, sheets(), fields.scope);
    const EntrySearch::Hit next = EntrySearch::nextAfter(hits, cursor());
    // A negative index means nothing matched; past this test next.sheet is used as an index
    // unchecked.
    if (next.index < 0) {
        auto* box = new (std::nothrow) NoticeBox(String(languageText(TextSlot::kNothingFound)));
        if (!box) return;
        box->setWindowListener(new (std::nothrow) WindowAction([this] { app.requestRepaint(); }));
        app.showModal(box);
        return;
    }
    app.showEntry(sheets()[static_cast<size_t>(next.sheet)].sheet, next.index);
}
