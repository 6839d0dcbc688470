/*
 * Previews a bank statement against a chosen sheet and rules file, and lets OK through only when
 * the result can be booked. The constructor and both choice buttons end in runPreview, which
 * rebuilds preview and items from the kept statement bytes and fills the list and the status line.
 * The list asks lineText for its rows, which reads those same two members, so they must change
 * together. accept checks the last preview and only sets a flag: nothing is booked here, and the
 * caller finds the rows in the preview after the dialog has closed.
 */
#include "windows/ImportDialog.h"

#include <cerrno>
#include <new>

#include "foundation/CodePage.h"
#include "import/StatementReader.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "sheets/NavigateSheet.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/Panel.h"
#include "windows/ButtonAction.h"
#include "windows/DialogParts.h"

using DialogParts::altOfFirstLetter;
using DialogParts::makeButton;
using DialogParts::padded;
using DialogParts::rightAligned;

namespace {

// Columns of a line, in characters.
constexpr size_t kLineCells = 5;
// The widths are shared by headerLine and lineText, so a change moves the headings and the rows
// together. A date as "dd.mm.yyyy" fills its 10 cells exactly.
constexpr size_t kStatusCells = 10;
constexpr size_t kDateCells = 10;
constexpr int16_t kAmountCells = 11;

// "new", "duplicate" or "refused" in the language: one text holds the three, split by '/'.
std::string statusWord(ImportPreview::Status status) {
    // With "new/duplicate/refused" the slashes are at 3 and 13, so the words are substr(0, 3),
    // substr(4, 9) and substr(14). A text without slashes is given whole for each status.
    const std::string words = languageText(TextSlot::kImportStatusWords);
    const size_t first = words.find('/');
    const size_t second = first == std::string::npos ? first : words.find('/', first + 1);
    switch (status) {
        case ImportPreview::Status::New:
            return words.substr(0, first);
        case ImportPreview::Status::Duplicate:
            return first == std::string::npos ? words : words.substr(first + 1, second - first - 1);
        default:
            return second == std::string::npos ? words : words.substr(second + 1);
    }
}

std::string headerLine() {
    // The status column has a blank heading. With the gaps, the text column starts after
    // 5+1+10+1+10+1+11+2 = 41 characters, as it does in lineText.
    std::string line = rightAligned("#", kLineCells) + " " + std::string(kStatusCells, ' ') + " ";
    line += padded(languageText(TextSlot::kDateColumn), kDateCells) + " ";
    line += rightAligned(languageText(TextSlot::kAmountColumn), static_cast<size_t>(kAmountCells)) +
            "  ";
    line += languageText(TextSlot::kTextColumn);
    return line;
}

}  // namespace

// Members are set in the order of their declaration, so sheets is already filled when sheetIndex
// is checked against it; a firstSheet past the end falls back to 0. rulesIndex starts at 0, so the
// first preview runs without rules.
ImportDialog::ImportDialog(std::string statementBytes, std::vector<Sheet> choices,
                           size_t firstSheet, std::vector<Rules> rulesChoices, int page,
                           std::function<void()> repaint)
    : bytes(std::move(statementBytes)),
      sheets(std::move(choices)),
      sheetIndex(firstSheet < sheets.size() ? firstSheet : 0),
      rulesFiles(std::move(rulesChoices)),
      codePage(page),
      repaintRequest(std::move(repaint)) {
    // "No rules" is always the first choice.
    rulesFiles.insert(rulesFiles.begin(), Rules{languageText(TextSlot::kNoRules), ""});

    sheetButton = makeButton(sheets.empty() ? "" : sheets[sheetIndex].name,
                             altOfFirstLetter(languageText(TextSlot::kSheetColumn)), 10, 8, 270);
    sheetButton->setActionListener(new ButtonAction([this] { nextSheet(); }));
    // The shortcut comes from the "No rules" text and stays the same when nextRules changes the
    // label.
    rulesButton = makeButton(rulesFiles[0].name, altOfFirstLetter(languageText(TextSlot::kNoRules)),
                             300, 8, 280);
    rulesButton->setActionListener(new ButtonAction([this] { nextRules(); }));

    statusLabel = std::make_unique<Label>("");
    statusLabel->setPosition(10, 33);
    statusLabel->setSize(570, 20);
    statusLabel->setForeground(Color::black);

    okButton = makeButton(languageText(TextSlot::kOk),
                          static_cast<uint16_t>(languageKey(TextSlot::kOk)), 330, 365, 60);
    okButton->setAlternateShortcut(KeyCode::kEnter);
    okButton->setActionListener(new ButtonAction([this] { accept(); }));
    cancelButton = makeButton(languageText(TextSlot::kCancel),
                              static_cast<uint16_t>(languageKey(TextSlot::kCancel)), 250, 365, 60);
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    cancelButton->setActionListener(new ButtonAction([this] { close(); }));

    list = std::make_unique<ListBox>();
    list->setPosition(10, 58);
    list->setSize(570, 297);
    list->setHeader(headerLine());
    // The list has the keys (Up, Down, PgUp, PgDn walk the rows); Enter there is OK. A double
    // click on a row only chooses it: the statement is booked by OK alone.
    list->setFocus(1);
    list->setChosenAction([this] { accept(); });
    list->setDoubleClickChooses(false);

    panel = std::make_unique<Panel>();
    for (Component* child :
         std::initializer_list<Component*>{sheetButton.get(), rulesButton.get(), okButton.get(),
                                           cancelButton.get(), list.get(), statusLabel.get()}) {
        panel->add(child);
    }
    add(panel.get());
    setPosition(20, 40);
    Frame::setSize(600, 415);
    panel->setPosition(5, 0);
    // Comes last because it needs the list and the status label. It also calls the repaint
    // request, which therefore runs before the constructor has returned.
    runPreview();
}

ImportDialog::~ImportDialog() {
    // The list goes first, while the panel and the rows its line function reads still exist.
    list.reset();
    panel.reset();
}

void ImportDialog::nextSheet() {
    // Also keeps the remainder below from dividing by zero.
    if (sheets.empty()) return;
    sheetIndex = (sheetIndex + 1) % sheets.size();
    sheetButton->setLabel(sheets[sheetIndex].name.c_str());
    runPreview();
}

void ImportDialog::nextRules() {
    // The constructor put "No rules" into the vector, so its size is at least 1. After the last
    // file the choice wraps to it: with 3 entries, index 2 is followed by 0.
    rulesIndex = (rulesIndex + 1) % rulesFiles.size();
    rulesButton->setLabel(rulesFiles[rulesIndex].name.c_str());
    runPreview();
}

void ImportDialog::showStatus(const std::string& text) {
    statusLabel->setLabel(String(text.c_str()));
    if (repaintRequest) repaintRequest();
}

void ImportDialog::runPreview() {
    // Everything from the last run goes first, so that each early return below leaves an empty
    // list and no old preview that accept could let through. The preview is dropped before rules,
    // which it was given a pointer to, is overwritten.
    items.clear();
    preview.reset();
    rulesProblem.clear();
    list->setLines(0, {});
    if (sheets.empty() || !sheets[sheetIndex].sheet) return showStatus("");
    const Rules& chosen = rulesFiles[rulesIndex];
    rules = ImportRules();
    if (!chosen.path.empty()) {
        std::string text;
        size_t line = 0;
        std::string why;
        // errno is read straight after the failed read, before another call can change it. The
        // line stays 0 in this case, so the message has no line number: "name: reason" rather than
        // "name:12: reason".
        if (!DataFile::readFile(chosen.path, text)) {
            why = DataFile::readFailureText(errno);
        } else if (ImportRules::parse(text, rules, line, why)) {
            why.clear();
        }
        if (!why.empty()) {
            // The rules file's own fault, as the tool says it: name, line and reason.
            rulesProblem = chosen.name + (line > 0 ? ":" + std::to_string(line) : "") + ": " +
                           CodePage::fromUtf8(codePage, why);
            return showStatus(rulesProblem);
        }
    }
    const Sheet& sheet = sheets[sheetIndex];
    // The statement's texts are booked in the page of the sheet's texts.
    preview = std::make_unique<ImportPreview>(sheet.kind, sheet.sheet->getTextPage(),
                                              chosen.path.empty() ? nullptr : &rules);
    preview->run(bytes, StatementReader::guess(bytes), sheet.sheet->getEntries(),
                 sheet.sheet->references());
    // The preview is kept here, but accept asks unreadable again and refuses it.
    if (preview->unreadable()) {
        return showStatus(CodePage::fromUtf8(codePage, preview->statement.problem));
    }
    items = preview->items();
    // The function captures this and looks the row up when the list asks for it, so it sees the
    // items as they are at that moment.
    list->setLines(static_cast<int32_t>(items.size()),
                   [this](int32_t line) { return lineText(line); });
    // Gives a line such as "12 new, 3 duplicate, 0 refused", with the words in the shown language.
    const std::string status =
        std::to_string(preview->newRows()) + " " + statusWord(ImportPreview::Status::New) + ", " +
        std::to_string(preview->duplicates()) + " " + statusWord(ImportPreview::Status::Duplicate) +
        ", " + std::to_string(preview->refused()) + " " +
        statusWord(ImportPreview::Status::Refused);
    showStatus(status);
}

std::string ImportDialog::lineText(int32_t line) const {
    if (!preview || line < 0 || static_cast<size_t>(line) >= items.size()) return std::string();
    const ImportPreview::Item& item = items[static_cast<size_t>(line)];
    std::string text = rightAligned(std::to_string(item.line), kLineCells) + " " +
                       padded(statusWord(item.status), kStatusCells) + " ";
    // item.index counts within statement.refused for a refused row and within statement.rows for
    // the others, so the status must be checked before it is used.
    if (item.status == ImportPreview::Status::Refused) {
        return text + CodePage::fromUtf8(codePage, preview->statement.refused[item.index].why);
    }
    const Statement::Row& row = preview->statement.rows[item.index];
    if (!row.entry) return text;
    text += padded(row.entry->getDate().format("dd.mm.yyyy").data(), kDateCells) + " ";
    char amount[kAmountTextSize];
    floatToText(row.entry->getAmount(), amount, kAmountCells);
    text += amount;
    text += "  ";
    const NavigateSheet* sheet = sheets[sheetIndex].sheet;
    text += sheet ? sheet->shownText(row.entry->getDescription()).data()
                  : row.entry->getDescription().data();
    return text;
}

void ImportDialog::accept() {
    // OK does nothing in these cases, and the status line keeps the reason runPreview put there,
    // if any. A preview exists only when a sheet with a non-null pointer was chosen, which is why
    // sheet is used below without a check.
    if (!preview || preview->unreadable() || !rulesProblem.empty()) return;
    if (preview->refusesAll()) return showStatus(languageText(TextSlot::kMendRefusedFirst));
    const NavigateSheet* sheet = sheets[sheetIndex].sheet;
    // Only new rows take up room, not duplicates. Filling the sheet exactly is allowed: with 5
    // places left, 5 new rows pass and 6 are turned away with the dialog still open.
    if (static_cast<size_t>(sheet->entryCount()) + preview->newRows() >
        static_cast<size_t>(NavigateSheet::maxEntries)) {
        return showStatus(languageText(TextSlot::kNoRoomForRows));
    }
    // Set before close, so that isAccepted already answers true once the dialog is closed; Cancel
    // leaves it false.
    accepted = true;
    close();
}
