#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;

// A question with three answers: save (text 151), do not save (150) and cancel (8). Pressing
// an answer records its command and closes the box; the owner reads the answer through
// getActionCommand in its close listener. Enter gives the first answer, the default; Escape
// cancels.
class QuestionBox : public Frame {
public:
    explicit QuestionBox(String question);
    // The same box with other texts (language slots) for the first two answers.
    QuestionBox(String question, int16_t yesSlot, int16_t noSlot);
    ~QuestionBox() override;

    // The frame's size, then the three answers centred in a row 60 pixels above the bottom.
    void setSize(int16_t newWidth, int16_t newHeight);

    String getActionCommand() override { return answer; }
    String getName() override { return answer; }

    Button* getYesButton() const { return yesButton.get(); }
    Button* getNoButton() const { return noButton.get(); }
    Button* getCancelButton() const { return cancelButton.get(); }
    Label* getQuestionLabel() const { return questionLabel.get(); }

private:
    void answerWith(Button* button);

    String answer;
    std::unique_ptr<Button> yesButton;
    std::unique_ptr<Button> noButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<Label> questionLabel;
    std::unique_ptr<Panel> panel;
};
