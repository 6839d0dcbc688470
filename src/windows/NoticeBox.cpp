#include "windows/NoticeBox.h"

#include <algorithm>
#include <string>

#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "windows/ButtonAction.h"

String NoticeBox::notAvailableText() {
    String text(languageText(TextSlot::kNotAvailable));
    text.concat(", ");
    text.concat(languageText(TextSlot::kSorry));
    text.concat(" :-(");
    return text;
}

NoticeBox::NoticeBox() {
    build(notAvailableText());
}

NoticeBox::NoticeBox(const String& text) {
    build(text);
}

NoticeBox::NoticeBox(const String& text, const String& second) {
    String both(text);
    both.concat("\n");
    both.concat(second);
    build(both);
}

std::vector<String> NoticeBox::linesOf(const String& text) {
    std::vector<String> lines;
    const std::string all = text.data();
    size_t from = 0;
    for (;;) {
        const size_t end = all.find('\n', from);
        lines.emplace_back(all.substr(from, end == std::string::npos ? end : end - from).c_str());
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return lines;
}

void NoticeBox::build(const String& text) {
    okButton = std::make_unique<Button>();
    okButton->setLabel(languageText(TextSlot::kOk));
    okButton->setShortcut(KeyCode::altKey('o'));
    okButton->setAlternateShortcut(KeyCode::kEnter);
    okButton->setSize(60, 18);
    okButton->setActionCommand(languageText(TextSlot::kOk));

    // A text of several lines (parted by line breaks) stands line under line.
    const std::vector<String> lines = linesOf(text);
    textLabel = std::make_unique<Label>(lines[0]);
    textLabel->setPosition(9, 50);
    textLabel->setForeground(Color::black);
    int16_t n = lines[0].length();
    for (size_t i = 1; i < lines.size(); ++i) {
        auto& line = moreLines.emplace_back(std::make_unique<Label>(lines[i]));
        line->setPosition(9, static_cast<int16_t>(50 + lineHeight * i));
        line->setForeground(Color::black);
        n = std::max(n, lines[i].length());
    }

    panel = std::make_unique<Panel>();
    panel->setPosition(5, 0);
    panel->add(okButton.get());
    panel->add(textLabel.get());
    for (auto& line : moreLines) panel->add(line.get());
    add(panel.get());

    // The box is as wide as its text with the text's 14-pixel indent (panel and label) kept
    // free on both sides, so that the last letter does not run into the right edge; a short
    // text still leaves room for the OK button. The screen is taken as 640 wide in every mode.
    const int16_t width = static_cast<int16_t>(std::min(std::max(8 * n + 28, 100), 640));
    const int16_t extra = static_cast<int16_t>(lineHeight * moreLines.size());
    Frame::setSize(width, static_cast<int16_t>(150 + extra));
    setPosition(static_cast<int16_t>((640 - width) / 2),
                static_cast<int16_t>(std::max(100 - extra / 2, 30)));
    okButton->setPosition(static_cast<int16_t>(width / 2 - 30), static_cast<int16_t>(90 + extra));
    // Made last: nothing above can then fail and leave it without an owner.
    okButton->setActionListener(new ButtonAction([this] { close(); }));
}

NoticeBox::~NoticeBox() {
    okButton.reset();
    textLabel.reset();
    moreLines.clear();
    panel.reset();
}
