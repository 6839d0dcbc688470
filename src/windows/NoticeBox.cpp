#include "windows/NoticeBox.h"

#include <algorithm>

#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "windows/ButtonAction.h"

String NoticeBox::notAvailableText() {
    String text(languageText(144));
    text.concat(", ");
    text.concat(languageText(145));
    text.concat(" :-(");
    return text;
}

NoticeBox::NoticeBox() {
    build(notAvailableText());
}

NoticeBox::NoticeBox(const String& text) {
    build(text);
}

void NoticeBox::build(const String& text) {
    okButton = std::make_unique<Button>();
    auto* listener = new ButtonAction([this] { close(); });
    okButton->setLabel(languageText(43));
    okButton->setShortcut(0x1800);
    okButton->setAlternateShortcut(kEnter);
    okButton->setSize(60, 18);
    okButton->setActionCommand(languageText(43));

    textLabel = std::make_unique<Label>(text);
    textLabel->setPosition(9, 50);
    textLabel->setForeground(Color::black);

    panel = std::make_unique<Panel>();
    panel->setPosition(5, 0);
    panel->add(okButton.get());
    panel->add(textLabel.get());
    add(panel.get());

    // The box is as wide as its text with the text's 14-pixel indent (panel and label) kept
    // free on both sides, so that the last letter does not run into the right edge; a short
    // text still leaves room for the OK button. The screen is taken as 640 wide in every mode.
    const int16_t n = text.length();
    const int16_t width = static_cast<int16_t>(std::max(8 * n + 28, 100));
    Frame::setSize(width, 150);
    setPosition(static_cast<int16_t>((640 - width) / 2), 100);
    okButton->setPosition(static_cast<int16_t>(width / 2 - 30), 90);
    okButton->setActionListener(listener);
}

NoticeBox::~NoticeBox() {
    okButton.reset();
    textLabel.reset();
    panel.reset();
}
