/*
 * Collects the format, the sheets and the file name for an export; the writing is left to whoever
 * reads the answers. A step of either choice button ends in showChoices(), which relabels both and
 * suggests a new name. The choices are linked, because CSV takes a single sheet: nextFormat() and
 * nextSheet() both move sheetIndex off -1 for it. OK stores the name and sets accepted, while
 * Cancel just closes, so isAccepted() is to be asked before the name is used.
 */
#include "windows/ExportDialog.h"

#include "platform/KeyCodes.h"
#include "platform/KeyMap.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"
#include "windows/ButtonAction.h"
#include "windows/DialogParts.h"

using DialogParts::altOfFirstLetter;
using DialogParts::makeButton;

namespace {

// The longest name the field takes.
constexpr int16_t kNameCells = 60;

const char* formatLabel(SheetExport::Format format) {
    switch (format) {
        case SheetExport::Format::Csv:
            return "CSV";
        case SheetExport::Format::Ledger:
            return "Ledger";
        default:
            return "JSON";
    }
}

}  // namespace

ExportDialog::ExportDialog(std::vector<Sheet> choices, int firstSheet, std::string base,
                           std::function<void()> repaint)
    : sheets(std::move(choices)),
      sheetIndex(-1),
      baseName(std::move(base)),
      repaintRequest(std::move(repaint)) {
    // An index outside the list leaves -1, all sheets. This must come before the button label and
    // the suggested name, which are both made from sheetIndex.
    if (firstSheet >= 0 && static_cast<size_t>(firstSheet) < sheets.size()) sheetIndex = firstSheet;
    formatButton = makeButton(formatLabel(format), KeyMap::altCode('F'), 10, 10, 120);
    formatButton->setActionListener(new ButtonAction([this] { nextFormat(); }));
    sheetButton = makeButton(sheetLabel(), altOfFirstLetter(languageText(TextSlot::kSheetColumn)),
                             140, 10, 250);
    sheetButton->setActionListener(new ButtonAction([this] { nextSheet(); }));

    nameLabel = std::make_unique<Label>(languageText(TextSlot::kFileNameLabel));
    nameLabel->setPosition(10, 45);
    nameLabel->setSize(100, 20);
    nameLabel->setForeground(Color::black);
    nameField = std::make_unique<TextField>();
    nameField->setPosition(110, 45);
    nameField->setSize(280, 19);
    nameField->setFocus(1);
    nameField->addText(String(suggestedName().c_str()));

    okButton = makeButton(languageText(TextSlot::kOk),
                          static_cast<uint16_t>(languageKey(TextSlot::kOk)), 210, 85, 60);
    okButton->setAlternateShortcut(KeyCode::kEnter);
    okButton->setActionListener(new ButtonAction([this] {
        // Without a name there is nothing to write to; the dialog stays for one.
        if (nameField->getText().length() == 0) return;
        // Copied from the field only now, so getFileName() stays empty until OK succeeds.
        fileName = nameField->getText().data();
        accepted = true;
        close();
    }));
    cancelButton = makeButton(languageText(TextSlot::kCancel),
                              static_cast<uint16_t>(languageKey(TextSlot::kCancel)), 130, 85, 60);
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    cancelButton->setActionListener(new ButtonAction([this] { close(); }));

    panel = std::make_unique<Panel>();
    for (Component* child :
         std::initializer_list<Component*>{formatButton.get(), sheetButton.get(), okButton.get(),
                                           cancelButton.get(), nameField.get(), nameLabel.get()}) {
        panel->add(child);
    }
    add(panel.get());
    setPosition(110, 150);
    Frame::setSize(410, 135);
    panel->setPosition(5, 0);
}

// The panel goes before the children it was given pointers to.
ExportDialog::~ExportDialog() {
    panel.reset();
}

std::string ExportDialog::sheetLabel() const {
    if (sheetIndex < 0) return languageText(TextSlot::kAllSheets);
    return sheets[static_cast<size_t>(sheetIndex)].name;
}

// For all sheets the kinds come from DataFile's own table rather than the dialog's list, which
// gives the file's order however the list was arranged.
std::vector<DataFile::Kind> ExportDialog::chosenKinds() const {
    if (sheetIndex >= 0) return {sheets[static_cast<size_t>(sheetIndex)].kind};
    std::vector<DataFile::Kind> all;
    for (const auto& info : DataFile::sheetInfos) all.push_back(info.kind);
    return all;
}

// Joins the base name, a hyphen and the sheet's DataFile name when one sheet is chosen, then a dot
// and the format's name. The sheet's part is not the label shown on the button.
std::string ExportDialog::suggestedName() const {
    std::string name = baseName;
    if (sheetIndex >= 0) {
        name += "-";
        name += DataFile::info(sheets[static_cast<size_t>(sheetIndex)].kind).name;
    }
    return name + "." + SheetExport::name(format);
}

void ExportDialog::showChoices() {
    formatButton->setLabel(formatLabel(format));
    sheetButton->setLabel(sheetLabel().c_str());
    // Replaces the field's whole text, a name typed by hand included, so the ending follows the
    // format.
    nameField->addText(String(suggestedName().c_str()));
    if (repaintRequest) repaintRequest();
}

void ExportDialog::nextFormat() {
    format = format == SheetExport::Format::Json  ? SheetExport::Format::Csv
             : format == SheetExport::Format::Csv ? SheetExport::Format::Ledger
                                                  : SheetExport::Format::Json;
    // CSV writes one sheet's columns: all four become the first sheet, and again all four
    // once the next format is chosen.
    if (format == SheetExport::Format::Csv && sheetIndex < 0 && !sheets.empty()) {
        sheetIndex = 0;
        allForCsv = true;
    } else if (format != SheetExport::Format::Csv && allForCsv) {
        // Only a choice that CSV narrowed goes back: -1 became 0 for CSV and is -1 again for
        // Ledger. A sheet picked with the button has no flag set and stays through all formats.
        sheetIndex = -1;
        allForCsv = false;
    }
    showChoices();
}

void ExportDialog::nextSheet() {
    const int count = static_cast<int>(sheets.size());
    // Stepping by hand makes the sheet the user's own choice, so leaving CSV no longer restores
    // all four.
    allForCsv = false;
    // With four sheets the round is -1, 0, 1, 2, 3 and back to -1.
    sheetIndex = sheetIndex + 1 >= count ? -1 : sheetIndex + 1;
    // CSV passes over -1, so 3 is followed by 0. An empty list stays at -1, as it has no sheet 0.
    if (format == SheetExport::Format::Csv && sheetIndex < 0 && count > 0) sheetIndex = 0;
    showChoices();
}

// The limit concerns typed characters only: other keys still reach the frame when the field is
// full, and a suggested name is not measured.
int16_t ExportDialog::keyTyped(uint16_t key) {
    if (!checkValid("ExportDialog::keyTyped(): The instance is already destroyed")) return 0;
    // A full field takes no more characters: the box shows no more.
    if (key >= 32 && key < 256 && nameField->getText().length() >= kNameCells) return 1;
    return Frame::keyTyped(key);
}
