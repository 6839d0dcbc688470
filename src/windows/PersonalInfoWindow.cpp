#include "windows/PersonalInfoWindow.h"

#include "platform/KeyCodes.h"
#include "services/Configuration.h"
#include "services/DataFiles.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollPan.h"
#include "toolkit/TextArea.h"
#include "windows/ButtonAction.h"
#include "windows/DialogParts.h"

PersonalInfoWindow::PersonalInfoWindow() {
    okButton = std::make_unique<Button>();
    okButton->setLabel(languageText(TextSlot::kOk));
    okButton->setActionCommand(languageText(TextSlot::kOk));
    okButton->setShortcut(KeyCode::altKey('o'));
    okButton->setPosition(300, 375);
    okButton->setSize(60, 18);
    okButton->setActionListener(new ButtonAction([this] { accept(); }));

    cancelButton = std::make_unique<Button>();
    cancelButton->setLabel(languageText(TextSlot::kCancel));
    cancelButton->setActionCommand(languageText(TextSlot::kCancel));
    cancelButton->setShortcut(KeyCode::altKey('c'));
    // Escape cancels, as in the file dialogs; the text area and fields leave it alone.
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    cancelButton->setPosition(220, 375);
    cancelButton->setActionListener(new ButtonAction([this] { close(); }));

    textArea = std::make_unique<TextArea>();
    {
        Configuration configuration;
        configuration.read();
        if (configuration.isFileFound()) {
            textArea->addText(configuration.getContent());
        } else {
            // No settings yet: the commented example to fill in, which OK writes as the file.
            Configuration example(findDataFile("Vellic.cfg.example").c_str());
            example.read();
            textArea->addText(example.getContent());
        }
        // A file larger than the text area holds is shown as far as it goes and kept as it
        // is: an edit written back would cut it short.
        if (configuration.isHeldWhole() != 1) {
            readOnly = true;
            textArea->setEditable(0);
        }
    }
    textArea->setSize(535, 355);

    scrollPane = std::make_unique<ScrollPan>(1);
    scrollPane->setContent(textArea.get());
    scrollPane->setSize(550, 370);

    panel = std::make_unique<Panel>();
    panel->add(okButton.get());
    panel->add(cancelButton.get());
    panel->add(scrollPane.get());
    add(panel.get());

    setPosition(40, 50);
    Frame::setSize(560, 420);
}

PersonalInfoWindow::~PersonalInfoWindow() {
    okButton.reset();
    cancelButton.reset();
    scrollPane.reset();
    textArea.reset();
    panel.reset();
}

void PersonalInfoWindow::accept() {
    if (!readOnly) {
        // A file that cannot be written keeps the window open with the text, and the owner
        // is told why.
        Configuration configuration;
        configuration.setContent(String(textArea->getText().c_str()));
        if (configuration.write() != 0) {
            if (notWritten) notWritten(DialogParts::settingsNotWritten(configuration));
            return;
        }
    }
    close();
}
