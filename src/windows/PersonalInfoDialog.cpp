#include "windows/PersonalInfoDialog.h"

#include "platform/KeyCodes.h"
#include "services/Configuration.h"
#include "services/DataFiles.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"
#include "windows/ButtonAction.h"
#include "windows/DialogParts.h"
#include "windows/TipsBox.h"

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
    {
        Configuration configuration;
        configuration.read();
        for (int16_t k = 0; k < fieldCount; ++k) {
            fields[k]->addText(configuration.getPersonal(settingKeys[k]));
        }
    }

    okButton = std::make_unique<Button>();
    okButton->setLabel(languageText(TextSlot::kOk));
    okButton->setActionCommand(languageText(TextSlot::kOk));
    okButton->setShortcut(static_cast<uint16_t>(languageKey(TextSlot::kOk)));
    okButton->setPosition(185, 270);
    okButton->setSize(60, 18);
    okButton->setActionListener(new ButtonAction([this] {
        if (keep()) closeWith(okButton.get());
    }));

    cancelButton = std::make_unique<Button>();
    cancelButton->setLabel(languageText(TextSlot::kCancel));
    cancelButton->setActionCommand(languageText(TextSlot::kCancel));
    cancelButton->setShortcut(static_cast<uint16_t>(languageKey(TextSlot::kCancel)));
    // Escape cancels, as in the file dialogs; the text area and fields leave it alone.
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    cancelButton->setPosition(105, 270);
    cancelButton->setSize(60, 18);
    cancelButton->setActionListener(new ButtonAction([this] { closeWith(cancelButton.get()); }));

    for (auto& line : statusLines) {
        line = std::make_unique<Label>(String(""));
        line->setForeground(Color::maroon);
    }
    showStatus("");

    panel = std::make_unique<Panel>();
    for (auto& field : fields) panel->add(field.get());
    panel->add(okButton.get());
    panel->add(cancelButton.get());
    for (auto& label : labels) panel->add(label.get());
    for (auto& line : statusLines) panel->add(line.get());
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
    for (auto& line : statusLines) line.reset();
    panel.reset();
}

TextField* PersonalInfoDialog::getField(int16_t row) const {
    return row >= 0 && row < fieldCount ? fields[row].get() : nullptr;
}

Label* PersonalInfoDialog::getLabel(int16_t row) const {
    return row >= 0 && row < fieldCount ? labels[row].get() : nullptr;
}

bool PersonalInfoDialog::keep() {
    for (const auto& field : fields) {
        // A value holding a language word or a block's name would change the language or the
        // display settings read from the file; a brace would end the block early.
        if (Configuration::isReservedValue(field->getText())) {
            showStatus(languageText(TextSlot::kReservedText));
            // The cursor goes to the field to mend.
            for (const auto& other : fields) {
                if (other->getFocus() != (other == field ? 1 : 0)) {
                    other->setFocus(other == field ? 1 : 0);
                }
            }
            for (Button* button : {okButton.get(), cancelButton.get()}) {
                if (button->getFocus()) button->setFocus(0);
            }
            if (redraw) redraw();
            return false;
        }
    }
    Configuration configuration;
    configuration.read();
    // A file too large to edit is left as it is, as Data and settings leaves it.
    if (configuration.isHeldWhole() != 1) return true;
    if (!configuration.isFileFound()) {
        bool typed = false;
        for (const auto& field : fields) typed = typed || field->getText().length() > 0;
        if (!typed) return true;  // no settings file made for an empty form
        // The first settings: the commented example, filled in, so that the other settings
        // are there to be found and changed.
        Configuration example(findDataFile("Vellic.cfg.example").c_str());
        example.read();
        configuration.setContent(example.getContent());
    }
    Kept change;
    change.beforeText = configuration.getContent();
    for (int16_t k = 0; k < fieldCount; ++k) {
        change.before[k] = configuration.getPersonal(settingKeys[k]);
        configuration.setPersonal(settingKeys[k], fields[k]->getText());
        change.after[k] = configuration.getPersonal(settingKeys[k]);
    }
    // OK on what was there already does not touch the file.
    if (configuration.getContent().equals(change.beforeText)) return true;
    // A file that cannot be written keeps the form open with what was typed, and says why.
    if (configuration.write() != 0) {
        showStatus(languageText(DialogParts::settingsNotWritten(configuration)));
        if (redraw) redraw();
        return false;
    }
    if (kept) {
        change.afterText = configuration.getContent();
        kept(change);
    }
    return true;
}

bool PersonalInfoDialog::restore(const String& now, const String& text, const Values& values) {
    Configuration configuration;
    configuration.read();
    if (!configuration.isFileFound() || configuration.isHeldWhole() != 1) return false;
    const String before = configuration.getContent();
    if (before.equals(now)) {
        configuration.setContent(text);
    } else {
        // Only the values that differ: a line the block lacks stays missing for an empty one.
        for (int16_t k = 0; k < fieldCount; ++k) {
            if (!configuration.getPersonal(settingKeys[k]).equals(values[k])) {
                configuration.setPersonal(settingKeys[k], values[k]);
            }
        }
    }
    if (configuration.getContent().equals(before)) return false;
    return configuration.write() == 0;
}

void PersonalInfoDialog::showStatus(const char* text) {
    // One line of the form's width stands in the middle of the room under the fields; a longer
    // text takes two lines there.
    constexpr int16_t kWidth = 300;
    const std::vector<std::string> lines = TipsBox::wrap(text, kWidth / 8);
    if (lines.size() < 2) {
        statusLines[0]->setPosition(20, 240);
        statusLines[0]->setSize(kWidth, 20);
        // The empty second line is painted after the first: it keeps below it, or its box
        // would cover the lower half of the letters.
        statusLines[1]->setPosition(20, 261);
        statusLines[1]->setSize(kWidth, 8);
    } else {
        statusLines[0]->setPosition(20, 234);
        statusLines[0]->setSize(kWidth, 12);
        statusLines[1]->setPosition(20, 248);
        statusLines[1]->setSize(kWidth, 12);
    }
    for (size_t i = 0; i < statusLines.size(); ++i) {
        statusLines[i]->setLabel(String(i < lines.size() ? lines[i].c_str() : ""));
    }
}

void PersonalInfoDialog::closeWith(Button* button) {
    close();
    name = button->getActionCommand();
}
