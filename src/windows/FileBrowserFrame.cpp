/*
 * Builds a window around a file chooser with an OK and a Cancel button, all of it in the
 * constructor. Both buttons do nothing but close the window.
 */
#include "windows/FileBrowserFrame.h"

#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/FileChooser.h"
#include "toolkit/Panel.h"
#include "windows/ButtonAction.h"

FileBrowserFrame::FileBrowserFrame() {
    okButton = std::make_unique<Button>();
    // The buttons speak the shown language, as the dialogs' do.
    okButton->setLabel(languageText(TextSlot::kOk));
    okButton->setActionCommand(languageText(TextSlot::kOk));
    okButton->setShortcut(static_cast<uint16_t>(languageKey(TextSlot::kOk)));
    // Enter and Escape work as second keys beside the shortcuts that come from the language table.
    okButton->setAlternateShortcut(KeyCode::kEnter);
    okButton->setPosition(330, 370);
    okButton->setSize(60, 18);
    // The listener keeps this, which holds because the frame owns the button and so outlives it.
    okButton->setActionListener(new ButtonAction([this] { close(); }));

    cancelButton = std::make_unique<Button>();
    cancelButton->setLabel(languageText(TextSlot::kCancel));
    cancelButton->setActionCommand(languageText(TextSlot::kCancel));
    cancelButton->setShortcut(static_cast<uint16_t>(languageKey(TextSlot::kCancel)));
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    cancelButton->setPosition(250, 370);
    cancelButton->setSize(60, 18);
    cancelButton->setActionListener(new ButtonAction([this] { close(); }));

    fileChooser = std::make_unique<FileChooser>();
    // The same size as the frame set below; change the two together.
    fileChooser->setSize(560, 420);
    fileChooser->setPosition(40, 50);
    fileChooser->setFileFilter(String(""));

    panel = std::make_unique<Panel>();
    // The panel gets plain pointers, while the unique_ptr members stay the owners.
    panel->add(okButton.get());
    panel->add(cancelButton.get());
    panel->add(fileChooser.get());
    add(panel.get());

    setPosition(40, 50);
    Frame::setSize(560, 420);
    panel->setPosition(5, 0);
}

FileBrowserFrame::~FileBrowserFrame() {
    okButton.reset();
    cancelButton.reset();
    fileChooser.reset();
    panel.reset();
}
