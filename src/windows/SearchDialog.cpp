/*
 * Builds a modal-style search form and turns its typed fields into a list of matching entries. A
 * run copies the fields, lets EntrySearch parse them, collects hits from the sheets in scope and
 * gives the list box a callback that formats a row from its hit. The hits vector ties it together:
 * row numbers index it, and choosing a row copies the hit out before the frame closes, so the
 * opener can read it afterwards. Focus is handled as a position 0 to 4 over the four fields and
 * the list, and key, mouse and error handling share that numbering.
 */
#include "windows/SearchDialog.h"

#include <algorithm>

#include "format/Entry.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "sheets/NavigateSheet.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"
#include "windows/ButtonAction.h"
#include "windows/DialogParts.h"

using DialogParts::altOfFirstLetter;
using DialogParts::makeButton;
using DialogParts::makeField;
using DialogParts::makeLabel;
using DialogParts::padded;

namespace {

// Columns of a result line, in characters.
constexpr size_t kSheetCells = 13;
constexpr size_t kDateCells = 10;
constexpr int16_t kAmountCells = 11;

// Builds the title row over the results. The amount title is filled with blanks on the left so
// that it ends at the right edge of its column: a title of 6 characters gets 5 blanks.
std::string headerLine() {
    std::string line = padded(languageText(TextSlot::kSheetColumn), kSheetCells) + " ";
    line += padded(languageText(TextSlot::kDateColumn), kDateCells) + " ";
    std::string amount = languageText(TextSlot::kAmountColumn);
    // The test also guards the subtraction below it, which is unsigned and would wrap to a huge
    // count for a title longer than the column.
    if (amount.size() < static_cast<size_t>(kAmountCells))
        amount.insert(0, static_cast<size_t>(kAmountCells) - amount.size(), ' ');
    line += amount + "  ";
    line += languageText(TextSlot::kTextColumn);
    return line;
}

}  // namespace

// Cuts at the first pair of blanks and then trims single blanks at both ends. Blanks inside a name
// survive as long as they stand alone; a null text gives an empty label.
std::string SearchDialog::plainLabel(const char* menuText) {
    std::string label = menuText ? menuText : "";
    // A menu item's text ends with its key after a run of blanks ("Cashbook       F5").
    if (const size_t keyGap = label.find("  "); keyGap != std::string::npos) label.resize(keyGap);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    while (!label.empty() && label.front() == ' ') label.erase(0, 1);
    return label;
}

SearchDialog::SearchDialog(std::vector<Sheet> searched, const Fields& start, int page,
                           std::function<void()> repaint)
    : sheets(std::move(searched)),
      codePage(page),
      repaintRequest(std::move(repaint)),
      fields(start) {
    // A remembered scope may not fit the sheets given this time, so an index past the end falls
    // back to all sheets. With no sheets, 0 becomes -1 as well, which keeps scopeName() inside the
    // vector.
    if (fields.scope >= static_cast<int16_t>(sheets.size())) fields.scope = -1;

    textLabel = makeLabel(languageText(TextSlot::kSearchTextLabel), 10, 8, 110);
    amountLabel = makeLabel(languageText(TextSlot::kSearchAmountLabel), 10, 33, 110);
    datesLabel = makeLabel(languageText(TextSlot::kSearchDatesLabel), 10, 58, 110);
    dashLabel = makeLabel("-", 244, 58, 20);
    statusLabel = makeLabel("", 10, 83, 560);

    textField = makeField(fields.text, 130, 8, 270);
    amountField = makeField(fields.amount, 130, 33, 150);
    fromField = makeField(fields.dateFrom, 130, 58, 105);
    toField = makeField(fields.dateTo, 260, 58, 105);
    textField->setFocus(1);

    // The label comes from the menu item, whose text carries its key at the end; that part must
    // not show on the button.
    const std::string searchLabel = plainLabel(languageText(TextSlot::kSearchItem));
    searchButton = makeButton(searchLabel, altOfFirstLetter(searchLabel), 410, 8, 170);
    searchButton->setAlternateShortcut(KeyCode::kEnter);
    searchButton->setActionListener(new ButtonAction([this] { runSearch(); }));

    // The shortcut is taken from the text for all sheets and not from the name shown at the
    // moment, so the key stays the same while the label changes.
    scopeButton =
        makeButton(scopeName(), altOfFirstLetter(languageText(TextSlot::kAllSheets)), 410, 33, 170);
    // Steps through the sheets and back to all of them: with four sheets -1, 0, 1, 2, 3, -1. The
    // hits already listed stay as they are; the new scope counts from the next runSearch().
    scopeButton->setActionListener(new ButtonAction([this] {
        fields.scope = static_cast<int16_t>(fields.scope + 1);
        if (fields.scope >= static_cast<int16_t>(sheets.size())) fields.scope = -1;
        showScope();
    }));

    okButton = makeButton(languageText(TextSlot::kOk),
                          static_cast<uint16_t>(languageKey(TextSlot::kOk)), 330, 365, 60);
    // OK has two meanings: with a line selected it takes that result, without one it searches, so
    // it never closes the dialog empty-handed.
    okButton->setActionListener(new ButtonAction([this] {
        if (list->getSelected() >= 0) {
            choose();
        } else {
            runSearch();
        }
    }));
    cancelButton = makeButton(languageText(TextSlot::kCancel),
                              static_cast<uint16_t>(languageKey(TextSlot::kCancel)), 250, 365, 60);
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    cancelButton->setActionListener(new ButtonAction([this] { close(); }));

    list = std::make_unique<ListBox>();
    list->setPosition(10, 105);
    list->setSize(570, 250);
    list->setHeader(headerLine());
    list->setChosenAction([this] { choose(); });

    panel = std::make_unique<Panel>();
    // Buttons first: a click is offered to the children in this order and the first that
    // takes it ends the offer, so the fields and the list only see clicks the buttons left.
    for (Component* child : std::initializer_list<Component*>{
             searchButton.get(), scopeButton.get(), okButton.get(), cancelButton.get(), list.get(),
             textField.get(), amountField.get(), fromField.get(), toField.get(), textLabel.get(),
             amountLabel.get(), datesLabel.get(), dashLabel.get(), statusLabel.get()}) {
        // The panel gets bare pointers; the unique_ptr members stay the owners.
        panel->add(child);
    }
    add(panel.get());
    setPosition(20, 40);
    Frame::setSize(600, 415);
    panel->setPosition(5, 0);
}

// Lets the list go before the panel. Left to the members' reverse order, the panel would go first.
// The labels, fields and buttons follow after both.
SearchDialog::~SearchDialog() {
    list.reset();
    panel.reset();
}

std::string SearchDialog::scopeName() const {
    if (fields.scope < 0) return languageText(TextSlot::kAllSheets);
    return sheets[static_cast<size_t>(fields.scope)].name;
}

void SearchDialog::showScope() {
    scopeButton->setLabel(scopeName().c_str());
    if (repaintRequest) repaintRequest();
}

// The positions in this array are used as plain numbers elsewhere: runSearch() focuses 1, 2, 3 or
// 4, and focusedField() takes 0 to 3 to be text fields. A change of order has to be carried over
// to both.
std::array<Component*, 5> SearchDialog::focusOrder() const {
    return {textField.get(), amountField.get(), fromField.get(), toField.get(), list.get()};
}

int16_t SearchDialog::focusedIndex() const {
    const auto order = focusOrder();
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k]->getFocus() == 1) return static_cast<int16_t>(k);
    }
    return -1;
}

// Gives the focus to one position and takes it from the others. An index outside the array, such
// as -1, clears them all. Components whose flag already fits are not called.
void SearchDialog::focusOn(int16_t index) {
    const auto order = focusOrder();
    for (size_t k = 0; k < order.size(); ++k) {
        const int16_t flag = static_cast<int16_t>(k) == index ? 1 : 0;
        if (order[k]->getFocus() != flag) order[k]->setFocus(flag);
    }
}

// When the list or nothing has the focus, the answer is null and `cells` is left untouched. The
// cast relies on the first four entries of focusOrder() being text fields, with `limits` in the
// same order.
TextField* SearchDialog::focusedField(int16_t& cells) const {
    const int16_t limits[] = {kTextCells, kAmountCells, kDateCells, kDateCells};
    const int16_t index = focusedIndex();
    if (index < 0 || index > 3) return nullptr;
    cells = limits[index];
    return static_cast<TextField*>(focusOrder()[static_cast<size_t>(index)]);
}

// Copies the four texts as typed, before any parsing. The scope is not read here, since its button
// keeps it up to date in `fields`.
void SearchDialog::readFields() {
    fields.text = textField->getText().data();
    fields.amount = amountField->getText().data();
    fields.dateFrom = fromField->getText().data();
    fields.dateTo = toField->getText().data();
}

// A null sheet is skipped but still counts as a position, so a hit's sheet number can index
// `sheets` directly. A negative scope lets every sheet through; scope 2 lets just the third one
// through.
std::vector<EntrySearch::Hit> SearchDialog::findIn(const EntrySearch& search,
                                                   const std::vector<Sheet>& sheets,
                                                   int16_t scope) {
    std::vector<EntrySearch::Hit> found;
    for (size_t s = 0; s < sheets.size(); ++s) {
        const NavigateSheet* sheet = sheets[s].sheet;
        if (!sheet || (scope >= 0 && static_cast<size_t>(scope) != s)) continue;
        search.collect(
            static_cast<int16_t>(s), sheet->entryCount(),
            [sheet](int32_t i) -> const Entry& { return *sheet->entryAt(static_cast<int16_t>(i)); },
            found);
    }
    return found;
}

// Gives an empty line when the sheet is null or has no entry at that index.
std::string SearchDialog::resultLine(const Sheet& sheet, int32_t index) {
    const Entry* entry = sheet.sheet ? sheet.sheet->entryAt(static_cast<int16_t>(index)) : nullptr;
    if (!entry) return std::string();
    std::string line = padded(sheet.name, kSheetCells) + " ";
    line += padded(EntrySearch::keyDate(*entry).format("dd.mm.yyyy").data(), kDateCells) + " ";
    char amount[kAmountTextSize];
    floatToText(entry->getAmount(), amount, kAmountCells);
    line += amount;
    line += "  ";
    line += sheet.sheet->shownText(entry->getDescription()).data();
    return line;
}

// Parses first and searches second: with an unreadable field the earlier hits and list lines are
// left alone, and just the status and the focus change.
bool SearchDialog::runSearch() {
    readFields();
    // One text page serves the whole search, taken from the first sheet, or 0 when there is none.
    const EntrySearch::Problem problem =
        search.set(fields.text, fields.amount, fields.dateFrom, fields.dateTo, codePage,
                   sheets.empty() || !sheets[0].sheet ? 0 : sheets[0].sheet->getTextPage());
    if (problem != EntrySearch::Problem::None) {
        statusLabel->setLabel(String(languageText(TextSlot::kSearchFieldProblem)));
        // Puts the cursor where the problem is, by focusOrder() position. Any problem other than
        // the amount or the first date lands on the second date field.
        focusOn(problem == EntrySearch::Problem::Amount     ? 1
                : problem == EntrySearch::Problem::DateFrom ? 2
                                                            : 3);
        if (repaintRequest) repaintRequest();
        return false;
    }
    searched = true;
    hits = findIn(search, sheets, fields.scope);
    // The callback looks its row up in `hits`, so `hits` is replaced before the list is told the
    // new count.
    list->setLines(static_cast<int32_t>(hits.size()), [this](int32_t line) {
        const EntrySearch::Hit& hit = hits[static_cast<size_t>(line)];
        return resultLine(sheets[static_cast<size_t>(hit.sheet)], hit.index);
    });
    if (hits.empty()) {
        statusLabel->setLabel(String(languageText(TextSlot::kNothingFound)));
    } else {
        std::string status = languageText(TextSlot::kEntriesFound);
        status += " " + std::to_string(hits.size());
        statusLabel->setLabel(String(status.c_str()));
        // The results are what the keys go to now: Enter shows the first one.
        focusOn(4);
    }
    if (repaintRequest) repaintRequest();
    return true;
}

// Does nothing without a valid selection. The hit is copied before close(), so that isChosen() and
// getChosen() already hold the answer when the dialog is gone.
void SearchDialog::choose() {
    const int32_t line = list->getSelected();
    if (line < 0 || static_cast<size_t>(line) >= hits.size()) return;
    chosen = true;
    chosenHit = hits[static_cast<size_t>(line)];
    close();
}

// Handles Tab and full fields itself and leaves the rest to Frame. An answer of 1 means the key
// was used up.
int16_t SearchDialog::keyTyped(uint16_t key) {
    if (!checkValid("SearchDialog::keyTyped(): The instance is already destroyed")) return 0;
    if (key == KeyCode::kTab || key == KeyCode::kShiftTab) {
        const auto count = static_cast<int16_t>(focusOrder().size());
        const int16_t at = focusedIndex();
        // Going back is done as four steps forward, which keeps the remainder from turning
        // negative: from 0, (0 + 4) % 5 gives 4, the list. Without any focus, both keys start at
        // the first field.
        const int16_t step = key == KeyCode::kTab ? 1 : count - 1;
        focusOn(static_cast<int16_t>(at < 0 ? 0 : (at + step) % count));
        return 1;
    }
    int16_t cells = 0;
    if (TextField* field = focusedField(cells)) {
        // A full field takes no more characters; its cursor stays where it is.
        if (key >= 32 && key < 256 && field->getText().length() >= cells) return 1;
    }
    return Frame::keyTyped(key);
}

int16_t SearchDialog::mouseClicked(MouseState* state) {
    if (!checkValid("SearchDialog::mouseClicked(): The instance is already destroyed")) return 0;
    // Has to be read before Frame passes the click on, because that changes the focus flags.
    const int16_t before = focusedIndex();
    const int16_t taken = Frame::mouseClicked(state);
    // Each field takes or drops the focus by whether the click was its own; only the one that
    // was clicked keeps it, and a click beside them all leaves it where it was.
    int16_t clicked = -1;
    const auto order = focusOrder();
    // A component that has the focus now and did not before is the one clicked. With the focus on
    // 0 and a click into field 2, `clicked` becomes 2 and focusOn() clears the rest. If all of
    // them dropped the focus, it stays -1 and `before` is restored.
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k]->getFocus() == 1 && static_cast<int16_t>(k) != before) {
            clicked = static_cast<int16_t>(k);
        }
    }
    if (clicked < 0 && before >= 0 && order[static_cast<size_t>(before)]->getFocus() == 1) {
        clicked = before;
    }
    focusOn(clicked >= 0 ? clicked : before);
    return taken;
}
