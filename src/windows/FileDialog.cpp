/*
 * Lays out the dialog at fixed pixel positions and turns a click or typing into a result. A click
 * on the listing leaves the file's own name in clickedName and the field's form of it in
 * clickedText. OK compares the field with the latter to choose the path, and sets name, path and
 * accepted before it closes. A double click takes the same road through the Enter key.
 */
#include "windows/FileDialog.h"

#include "foundation/CodePage.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/FileChooser.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"
#include "windows/ButtonAction.h"

FileDialog::FileDialog(const char* filter) {
    okButton = std::make_unique<Button>();
    okButton->setLabel(languageText(TextSlot::kOk));
    okButton->setActionCommand(languageText(TextSlot::kOk));
    okButton->setShortcut(static_cast<uint16_t>(languageKey(TextSlot::kOk)));
    okButton->setAlternateShortcut(KeyCode::kEnter);
    okButton->setPosition(330, 370);
    okButton->setSize(60, 18);
    okButton->setActionListener(new ButtonAction([this] {
        // Without a name there is no file to open or to save: an empty name would stand for
        // the hidden ".vcd". The dialog stays open for a name to be typed.
        if (nameField->getText().length() == 0) return;
        name = nameField->getText();
        const std::string typed = name.data();
        // A listed name may show '?' for letters the code page lacks, and converting that back
        // would miss the file. So the listed name is used while the field reads exactly as the
        // click left it; after any change the typed text is converted.
        path = !clickedName.empty() && typed == clickedText
                   ? clickedName
                   : CodePage::toUtf8(CodePage::current(), typed);
        accepted = 1;
        close();
    }));

    cancelButton = std::make_unique<Button>();
    cancelButton->setLabel(languageText(TextSlot::kCancel));
    cancelButton->setActionCommand(languageText(TextSlot::kCancel));
    cancelButton->setShortcut(static_cast<uint16_t>(languageKey(TextSlot::kCancel)));
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    cancelButton->setPosition(250, 370);
    cancelButton->setSize(60, 18);
    cancelButton->setActionListener(new ButtonAction([this] { close(); }));

    fileChooser = std::make_unique<FileChooser>();
    fileChooser->setSize(560, 420);
    fileChooser->setPosition(40, 50);
    fileChooser->setFileFilter(String(filter ? filter : ""));

    label = std::make_unique<Label>(languageText(TextSlot::kFileNameLabel));
    label->setPosition(145, 345);
    label->setForeground(Color::black);

    nameField = std::make_unique<TextField>();
    nameField->setFocus(1);
    nameField->setPosition(230, 335);
    nameField->setSize(250, 19);

    panel = std::make_unique<Panel>();
    panel->add(okButton.get());
    panel->add(cancelButton.get());
    panel->add(fileChooser.get());
    panel->add(label.get());
    panel->add(nameField.get());
    add(panel.get());

    setPosition(7, 30);
    Frame::setSize(625, 420);
    // Must follow Frame::setSize, whose layout puts the panel at the client corner.
    panel->setPosition(5, 0);
}

FileDialog::~FileDialog() {
    // Left to themselves the members would go in reverse order, panel first; the resets release
    // the children while the panel they were added to still exists.
    okButton.reset();
    cancelButton.reset();
    fileChooser.reset();
    label.reset();
    nameField.reset();
    panel.reset();
}

int16_t FileDialog::mouseClicked(MouseState* state) {
    const int16_t index = state ? fileChooser->indexAt(state->x, state->y) : -1;
    if (index < 0) return Frame::mouseClicked(state);
    fileChooser->select(index);
    clickedName = fileChooser->nameAt(index);
    clickedText = String(fileChooser->typedNameAt(index).c_str()).data();
    nameField->addText(String(clickedText.c_str()));
    // Two quick clicks on two names only choose the second.
    const bool sameName = index == lastClicked;
    // Compared above before it is overwritten: clicks on rows 3 and 5 give sameName false even
    // with a clickCount of 2.
    lastClicked = index;
    if (state->clickCount >= 2 && sameName) keyTyped(KeyCode::kEnter);
    return 1;
}
