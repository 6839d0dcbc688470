#include "windows/QuestionBox.h"

#include <algorithm>

#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "windows/ButtonAction.h"
#include "windows/NoticeBox.h"

QuestionBox::QuestionBox(String question)
    : QuestionBox(question, TextSlot::kYesAnswer, TextSlot::kNoAnswer) {}

QuestionBox::QuestionBox(String question, int16_t yesSlot, int16_t noSlot) {
    yesButton = std::make_unique<Button>();
    noButton = std::make_unique<Button>();
    cancelButton = std::make_unique<Button>();

    const struct {
        Button* button;
        int slot;
    } answers[] = {{yesButton.get(), yesSlot},
                   {noButton.get(), noSlot},
                   {cancelButton.get(), TextSlot::kCancel}};
    for (const auto& a : answers) {
        a.button->setLabel(languageText(a.slot));
        a.button->setShortcut(static_cast<uint16_t>(languageKey(a.slot)));
        a.button->setSize(60, 18);
        a.button->setActionCommand(languageText(a.slot));
    }

    // A question of several lines (parted by line breaks) stands line under line.
    const std::vector<String> lines = NoticeBox::linesOf(question);
    questionLabel = std::make_unique<Label>();
    questionLabel->setLabel(lines[0]);
    questionLabel->setPosition(60, 50);
    questionLabel->setForeground(Color::black);
    int16_t widest = lines[0].length();
    for (size_t i = 1; i < lines.size(); ++i) {
        auto& line = moreLines.emplace_back(std::make_unique<Label>(lines[i]));
        line->setPosition(60, static_cast<int16_t>(50 + lineHeight * i));
        line->setForeground(Color::black);
        widest = std::max(widest, lines[i].length());
    }

    panel = std::make_unique<Panel>();
    panel->setPosition(5, 0);
    panel->add(yesButton.get());
    panel->add(noButton.get());
    panel->add(cancelButton.get());
    panel->add(questionLabel.get());
    for (auto& line : moreLines) panel->add(line.get());
    add(panel.get());

    // A single line keeps the box of old; more lines make it taller, and wider where a line
    // needs it (its 60-pixel indent kept free on the right as well).
    const int16_t extra = static_cast<int16_t>(lineHeight * moreLines.size());
    const int16_t width =
        moreLines.empty() ? 400
                          : static_cast<int16_t>(std::min(std::max(400, 8 * widest + 130), 636));
    setSize(width, static_cast<int16_t>(150 + extra));
    setPosition(static_cast<int16_t>(moreLines.empty() ? 120 : (640 - width) / 2),
                static_cast<int16_t>(100 - extra / 2));

    yesButton->setAlternateShortcut(KeyCode::kEnter);
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    // Made last: nothing above can then fail and leave them without an owner.
    yesButton->setActionListener(new ButtonAction([this] { answerWith(yesButton.get()); }));
    noButton->setActionListener(new ButtonAction([this] { answerWith(noButton.get()); }));
    cancelButton->setActionListener(new ButtonAction([this] { answerWith(cancelButton.get()); }));
}

void QuestionBox::setNoAnswer(const String& label, uint16_t shortcut) {
    noButton->setLabel(label);
    noButton->setActionCommand(label.data());
    noButton->setShortcut(shortcut);
    const int16_t width = static_cast<int16_t>(std::max(60, 8 * label.length() + 8));
    noButton->setSize(width, 18);
    setSize(getWidth(), getHeight());
}

void QuestionBox::setEnterToNo() {
    yesButton->setAlternateShortcut(0);
    noButton->setAlternateShortcut(KeyCode::kEnter);
}

QuestionBox::~QuestionBox() {
    yesButton.reset();
    noButton.reset();
    cancelButton.reset();
    questionLabel.reset();
    moreLines.clear();
    panel.reset();
}

void QuestionBox::addLine(const String& text) {
    auto line = std::make_unique<Label>(text);
    const auto lines = static_cast<int16_t>(moreLines.size() + 1);
    line->setPosition(60, static_cast<int16_t>(50 + 16 * lines));
    line->setForeground(Color::black);
    panel->add(line.get());
    moreLines.push_back(std::move(line));
    // The text starts 65 pixels in (panel and label); as much is kept free on the right.
    int16_t longest = questionLabel->getLabel().length();
    for (const auto& l : moreLines) longest = std::max(longest, l->getLabel().length());
    const auto width = static_cast<int16_t>(std::clamp(8 * longest + 130, 400, 636));
    setSize(width, static_cast<int16_t>(150 + 16 * lines));
    setPosition(static_cast<int16_t>((640 - width) / 2), 100);
}

void QuestionBox::setSize(int16_t newWidth, int16_t newHeight) {
    Frame::setSize(newWidth, newHeight);
    // Three buttons of 60 with gaps and margins of 20 make a row of 260 (a wider middle
    // answer widens the row).
    const int16_t middle = noButton ? noButton->getWidth() : 60;
    const int16_t row = static_cast<int16_t>(newHeight - 60);
    const int16_t x0 = static_cast<int16_t>((newWidth - (200 + middle)) / 2 + 20);
    if (yesButton) yesButton->setPosition(x0, row);
    if (noButton) noButton->setPosition(static_cast<int16_t>(x0 + 80), row);
    if (cancelButton) {
        cancelButton->setPosition(static_cast<int16_t>(x0 + 100 + middle), row);
    }
}

void QuestionBox::answerWith(Button* button) {
    // The button has just been used, so its command is set.
    answer = button->getActionCommand();
    close();
}
