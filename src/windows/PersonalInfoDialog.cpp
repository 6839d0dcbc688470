#include "windows/PersonalInfoDialog.h"

#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"
#include "windows/ButtonAction.h"

PersonalInfoDialog::PersonalInfoDialog() {
    for (int16_t k = 0; k < fieldCount; ++k) {
        const auto top = static_cast<int16_t>(30 + 30 * k);
        fields[k] = std::make_unique<TextField>();
        fields[k]->setPosition(120, top);
        fields[k]->setSize(200, 20);
        labels[k] = std::make_unique<Label>(languageText(labelSlots[k]));
        labels[k]->setPosition(20, top);
        labels[k]->setSize(100, 20);
        labels[k]->setForeground(Color::black);
    }
    fields[0]->setFocus(1);

    okButton = std::make_unique<Button>();
    okButton->setLabel(languageText(43));
    okButton->setActionCommand(languageText(43));
    okButton->setShortcut(static_cast<uint16_t>(languageKey(43)));
    okButton->setPosition(185, 270);
    okButton->setSize(60, 18);
    okButton->setActionListener(new ButtonAction([this] { closeWith(okButton.get()); }));

    cancelButton = std::make_unique<Button>();
    cancelButton->setLabel(languageText(8));
    cancelButton->setActionCommand(languageText(8));
    cancelButton->setShortcut(static_cast<uint16_t>(languageKey(8)));
    // Escape cancels, as in the file dialogs; the text area and fields leave it alone.
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    cancelButton->setPosition(105, 270);
    cancelButton->setSize(60, 18);
    cancelButton->setActionListener(new ButtonAction([this] { closeWith(cancelButton.get()); }));

    panel = std::make_unique<Panel>();
    for (auto& field : fields) panel->add(field.get());
    panel->add(okButton.get());
    panel->add(cancelButton.get());
    for (auto& label : labels) panel->add(label.get());
    add(panel.get());

    setPosition(150, 80);
    Frame::setSize(340, 330);
    // The frame's layout put the panel at the client corner; the form sits 5 pixels in.
    panel->setPosition(5, 0);
}

PersonalInfoDialog::~PersonalInfoDialog() {
    for (auto& field : fields) field.reset();
    okButton.reset();
    cancelButton.reset();
    for (auto& label : labels) label.reset();
    panel.reset();
}

TextField* PersonalInfoDialog::getField(int16_t row) const {
    return row >= 0 && row < fieldCount ? fields[row].get() : nullptr;
}

Label* PersonalInfoDialog::getLabel(int16_t row) const {
    return row >= 0 && row < fieldCount ? labels[row].get() : nullptr;
}

void PersonalInfoDialog::closeWith(Button* button) {
    close();
    name = button->getActionCommand();
}
