#include "app/VellicorApp.h"

#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "app/PersonalSettingsChange.h"
#include "services/LanguageTable.h"
#include "toolkit/CanvasMenu.h"
#include "toolkit/CanvasMenuItem.h"
#include "windows/HelpViewer.h"
#include "windows/MakeWindow.h"
#include "windows/PersonalInfoDialog.h"
#include "windows/WindowAction.h"

VellicorApp::VellicorApp() {
    if (constructionFailed == -1) return;
    try {
        personalInfoItem.reset(new (std::nothrow) CanvasMenuItem(
            String(languageText(TextSlot::kPersonalFormItem)),
            static_cast<uint16_t>(languageKey(TextSlot::kPersonalFormItem)), 0));
    } catch (const std::bad_alloc&) {
        // The item's label parts come from the standard library, which throws.
        personalInfoItem.reset();
    }
    // An item whose label ran out of memory would show blank and never be recognised.
    if (personalInfoItem &&
        static_cast<std::size_t>(personalInfoItem->getLabel().length()) !=
            std::char_traits<char>::length(languageText(TextSlot::kPersonalFormItem))) {
        personalInfoItem.reset();
    }
    if (!personalInfoItem) {
        if (!hasMemory(1000)) {
            lowMemoryExit("Error! Not enough memory to run the application.\n", false);
        }
        errDialog(nullptr);
        constructionFailed = -1;
        return;
    }
    CanvasMenu* personal = menu(TextSlot::kBankAccountItem);
    const int16_t before = personal ? personal->getItemCount() : 0;
    if (personal) personal->addItem(personalInfoItem.get());
    if (personal && personal->getItemCount() == before) {
        // The menu's list could not grow: the form could not be reached.
        personalInfoItem.reset();
        errDialog(nullptr);
        constructionFailed = -1;
        return;
    }
    showStartTip();
}

VellicorApp::~VellicorApp() {
    // The menu lists the item; the menus go in the Vellicor part, after the item, so the item
    // is taken out of sight first by destroying every window and then the item itself.
    personalInfoItem.reset();
}

int16_t VellicorApp::actionPerformed(const String& command) {
    if (command.equals(languageText(TextSlot::kPersonalFormItem))) {
        openPersonalInfoDialog();
        return 1;
    }
    String helpLabel(languageText(TextSlot::kHelpMenu));
    helpLabel.concat(helpSuffix);
    if (command.equals(helpLabel)) {
        openHelpViewer();
        return 1;
    }
    return processMenu(command);
}

void VellicorApp::openPersonalInfoDialog() {
    if (personalInfoDialog) return;  // the form is open already
    auto* dialog = makeWindow<PersonalInfoDialog>();
    if (!dialog) return outOfMemory();
    personalInfoDialog = dialog;
    dialog->setRepaintListener([this] { requestRepaint(); });
    // What OK changed is a step of the undo history, as a change of the entries is.
    dialog->setKeptListener([this](const PersonalInfoDialog::Kept& change) {
        getBook().history().add(std::make_unique<PersonalSettingsChange>(change));
    });
    dialog->paint(graphics);
    dialog->setWindowListener(new (std::nothrow) WindowAction([this] {
        personalInfoDialog = nullptr;
        requestRepaint();
    }));
    // Modal, like Data and settings: the keys typed into the form must not reach the sheet or
    // the bank account window under it as well, where they made entries of their own.
    addModal(dialog);
}

void VellicorApp::openHelpViewer() {
    auto* viewer = makeWindow<HelpViewer>();
    if (!viewer) return outOfMemory();
    helpViewer = viewer;
    viewer->paint(graphics);
    viewer->setWindowListener(new (std::nothrow) WindowAction([this] {
        helpViewer = nullptr;
        requestRepaint();
    }));
    addModal(viewer);
}
