#pragma once

#include <vector>

#include "format/EntrySearch.h"
#include "windows/SearchDialog.h"

class Vellicor;

// The Search and Search again commands. Search opens the search dialog with what was typed
// into it last time; a result chosen there is shown in its sheet (the bank account in its
// window) with the cursor on the entry. Search again looks for the next entry of the last
// search after the cursor, through the rest of the sheet and on through the other sheets
// searched, round to the first, and shows it, or tells that none matches. Rows typed but not
// left yet are booked first, as Save does, so that the entries searched are those on screen.
class SearchCommand {
public:
    explicit SearchCommand(Vellicor& app) : app(app) {}

    void open();
    void again();

    // The searched sheets in the order of the Sheets menu.
    std::vector<SearchDialog::Sheet> sheets() const;
    // Where the cursor stands: the sheet's place among sheets() and the entry index of the
    // cursor's row (the entry count on the empty row after the entries); sheet -1 when no
    // sheet is shown.
    EntrySearch::Hit cursor() const;

private:
    void dialogClosed(SearchDialog& dialog);

    Vellicor& app;
    SearchDialog::Fields fields;
    EntrySearch search;
    bool searched = false;
};
