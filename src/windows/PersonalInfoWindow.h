#pragma once

#include <memory>

#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Panel;
class ScrollPan;
class TextArea;

// The whole text of the settings file "Vellic.cfg" (personal information, display settings,
// language word) in an editable text area. OK writes the edited text back as the file's
// exact contents; Cancel leaves the file alone. Both close the window.
class PersonalInfoWindow : public Frame {
public:
    PersonalInfoWindow();
    ~PersonalInfoWindow() override;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

    Button* getOkButton() const { return okButton.get(); }
    Button* getCancelButton() const { return cancelButton.get(); }
    TextArea* getTextArea() const { return textArea.get(); }

private:
    void accept();

    String name;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<ScrollPan> scrollPane;
    std::unique_ptr<TextArea> textArea;
    std::unique_ptr<Panel> panel;
};
