#pragma once

#include <functional>
#include <memory>

#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Panel;
class ScrollPan;
class TextArea;

// The whole text of the settings file "Vellic.cfg" (personal information, display settings,
// language word) in an editable text area. OK writes the edited text back as the file's
// exact contents; Cancel leaves the file alone. Both close the window, but for an OK whose write
// failed. A file too large for the text area is shown as far as it fits and never written.
class PersonalInfoWindow : public Frame {
public:
    PersonalInfoWindow();
    ~PersonalInfoWindow() override;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

    Button* getOkButton() const { return okButton.get(); }
    Button* getCancelButton() const { return cancelButton.get(); }
    TextArea* getTextArea() const { return textArea.get(); }
    // The file is larger than the text area holds: it is shown, not edited, and OK leaves it
    // as it is.
    bool isReadOnly() const { return readOnly; }
    // Told, with the language text that says why, when OK could not write the file; the
    // window then stays open with the text.
    void setNotWrittenListener(std::function<void(int16_t)> listener) {
        notWritten = std::move(listener);
    }

private:
    void accept();

    String name;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<ScrollPan> scrollPane;
    std::unique_ptr<TextArea> textArea;
    std::unique_ptr<Panel> panel;
    bool readOnly = false;
    std::function<void(int16_t)> notWritten;
};
