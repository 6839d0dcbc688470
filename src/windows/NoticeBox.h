#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;

// A one-line notice with an OK button. Without an argument it tells that the chosen function
// is not available yet; the open and save steps also show their failure texts in it. The
// mouse, Alt+O (the OK shortcut), Enter and Escape close it.
class NoticeBox : public Frame {
public:
    static constexpr uint16_t kEnter = 10, kEscape = 27;
    NoticeBox();
    // The same box around another text.
    explicit NoticeBox(const String& text);
    ~NoticeBox() override;

    String getActionCommand() override { return reply; }
    // Escape closes the notice as OK does.
    int16_t keyTyped(uint16_t key) override {
        return Frame::keyTyped(key == kEscape ? kEnter : key);
    }
    String getName() override { return reply; }

    Button* getOkButton() const { return okButton.get(); }
    Label* getTextLabel() const { return textLabel.get(); }
    Panel* getPanel() const { return panel.get(); }

    // The notice of the functions that are not there yet: texts 144 and 145.
    static String notAvailableText();

private:
    void build(const String& text);

    String reply;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Label> textLabel;
    std::unique_ptr<Panel> panel;
};
