#include "windows/QuestionBox.h"

#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "windows/ButtonAction.h"

QuestionBox::QuestionBox(String question) : QuestionBox(question, 151, 150) {}

QuestionBox::QuestionBox(String question, int16_t yesSlot, int16_t noSlot) {
    yesButton = std::make_unique<Button>();
    noButton = std::make_unique<Button>();
    cancelButton = std::make_unique<Button>();
    auto* yesListener = new ButtonAction([this] { answerWith(yesButton.get()); });
    auto* noListener = new ButtonAction([this] { answerWith(noButton.get()); });
    auto* cancelListener = new ButtonAction([this] { answerWith(cancelButton.get()); });

    const struct {
        Button* button;
        int slot;
    } answers[] = {{yesButton.get(), yesSlot}, {noButton.get(), noSlot}, {cancelButton.get(), 8}};
    for (const auto& a : answers) {
        a.button->setLabel(languageText(a.slot));
        a.button->setShortcut(static_cast<uint16_t>(languageKey(a.slot)));
        a.button->setSize(60, 18);
        a.button->setActionCommand(languageText(a.slot));
    }

    questionLabel = std::make_unique<Label>();
    questionLabel->setLabel(question);
    questionLabel->setPosition(60, 50);
    questionLabel->setForeground(Color::black);

    panel = std::make_unique<Panel>();
    panel->setPosition(5, 0);
    panel->add(yesButton.get());
    panel->add(noButton.get());
    panel->add(cancelButton.get());
    panel->add(questionLabel.get());
    add(panel.get());

    setSize(400, 150);
    setPosition(120, 100);

    yesButton->setAlternateShortcut(10);
    cancelButton->setAlternateShortcut(27);
    yesButton->setActionListener(yesListener);
    noButton->setActionListener(noListener);
    cancelButton->setActionListener(cancelListener);
}

QuestionBox::~QuestionBox() {
    yesButton.reset();
    noButton.reset();
    cancelButton.reset();
    questionLabel.reset();
    panel.reset();
}

void QuestionBox::setSize(int16_t newWidth, int16_t newHeight) {
    Frame::setSize(newWidth, newHeight);
    // Three buttons of 60 with gaps and margins of 20 make a row of 260.
    const int16_t x0 = static_cast<int16_t>((newWidth - 260) / 2 + 20);
    const int16_t row = static_cast<int16_t>(newHeight - 60);
    if (yesButton) yesButton->setPosition(x0, row);
    if (noButton) noButton->setPosition(static_cast<int16_t>(x0 + 80), row);
    if (cancelButton) cancelButton->setPosition(static_cast<int16_t>(x0 + 160), row);
}

void QuestionBox::answerWith(Button* button) {
    // The button has just been used, so its command is set.
    answer = button->getActionCommand();
    close();
}
