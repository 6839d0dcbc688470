/*
 * Builds the About box once, in the constructor: the button is wired first, then the text rows,
 * then the panel that carries the button. Pressing OK runs a callback that closes this frame. The
 * members own every widget, while the frame and panel are handed plain pointers.
 */
#include "windows/AboutBox.h"

#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Alignment.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "windows/ButtonAction.h"

String AboutBox::versionText() {
    String text(languageText(TextSlot::kVersion));
    text.concat(" ");
    text.concat(versionNumber);
    text.concat(" release build ");
    text.concat(buildNumber);
    return text;
}

AboutBox::AboutBox() {
    okButton = std::make_unique<Button>();
    okButton->setActionListener(new ButtonAction([this] { close(); }));
    okButton->setLabel(languageText(TextSlot::kOk));
    okButton->setShortcut(KeyCode::altKey('o'));
    // Escape depends on this shortcut too, since keyTyped turns it into Enter.
    okButton->setAlternateShortcut(KeyCode::kEnter);
    okButton->setPosition(190, 10);
    okButton->setSize(60, 18);
    // The command is the translated label, so it changes with the language.
    okButton->setActionCommand(languageText(TextSlot::kOk));

    auto centred = [](const String& text) {
        auto label = std::make_unique<Label>(text);
        label->getAlignment().setHorizontal(Alignment::CENTER);
        // Black reads better than the default white on the grey face.
        label->setForeground(Color::black);
        return label;
    };
    bannerLabel = centred(String(bannerText));
    versionLabel = centred(versionText());
    thirdLabel = centred(String(thirdLine));
    fourthLabel = centred(String(fourthLine));

    panel = std::make_unique<Panel>();
    panel->setPosition(5, 0);
    panel->add(okButton.get());

    add(bannerLabel.get());
    add(versionLabel.get());
    add(thirdLabel.get());
    add(fourthLabel.get());
    add(panel.get());

    setPosition(80, 100);
    // Five rows of 45 pixels: four lines of text and the row of the OK button.
    Frame::setSize(480, 250);
}

// Releases the button before the panel it was added to; implicit member destruction would run in
// reverse declaration order, panel first.
AboutBox::~AboutBox() {
    okButton.reset();
    bannerLabel.reset();
    versionLabel.reset();
    thirdLabel.reset();
    fourthLabel.reset();
    panel.reset();
}
