#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/String.h"
#include "platform/KeyCodes.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;

// A notice with an OK button: one line, or several parted by line breaks. Without an argument
// it tells that the chosen function is not available yet; the open and save steps also show their
// failure texts in it. The mouse, Alt+O (the OK shortcut), Enter and Escape close it.
class NoticeBox : public Frame {
public:
    NoticeBox();
    // The same box around another text.
    explicit NoticeBox(const String& text);
    // A notice of two lines: `text` over `second`.
    NoticeBox(const String& text, const String& second);
    ~NoticeBox() override;

    String getActionCommand() override { return reply; }
    // Escape closes the notice as OK does.
    int16_t keyTyped(uint16_t key) override {
        return Frame::keyTyped(key == KeyCode::kEscape ? KeyCode::kEnter : key);
    }
    String getName() override { return reply; }

    Button* getOkButton() const { return okButton.get(); }
    // The first line; the others follow in getMoreLines.
    Label* getTextLabel() const { return textLabel.get(); }
    const std::vector<std::unique_ptr<Label>>& getMoreLines() const { return moreLines; }
    Panel* getPanel() const { return panel.get(); }

    // The notice of the functions that are not there yet: texts 144 and 145.
    static String notAvailableText();
    // The lines of a text parted by line breaks (one line when it has none).
    static std::vector<String> linesOf(const String& text);

private:
    static constexpr int16_t lineHeight = 16;
    void build(const String& text);

    String reply;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Label> textLabel;
    std::vector<std::unique_ptr<Label>> moreLines;
    std::unique_ptr<Panel> panel;
};
