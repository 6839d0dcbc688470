#pragma once

#include <memory>
#include <string>

#include "foundation/String.h"
#include "services/LanguageTable.h"
#include "toolkit/Frame.h"

class Button;
class Panel;
class ScrollPan;
class TextArea;

// The manual of the shown language ("manual.en", "manual.cs" or "manual.es"; the English one
// where the language's own is missing) in a read-only scrollable text area, with an OK button
// that Alt+O and Escape press as well. A manual that cannot be read gives a one-line message
// instead.
class HelpViewer : public Frame {
public:
    static constexpr const char* manualName = "manual.en";
    // The manual file of a language.
    static const char* manualFor(LanguageTable::Language language);
    static constexpr const char* missingText = "Error opening help file.";

    HelpViewer();
    ~HelpViewer() override;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

    // The whole text of a manual file, however long, read in chunks of 9 characters; false
    // when the file cannot be opened.
    static bool readManual(const char* path, std::string& text);

    Button* getOkButton() const { return okButton.get(); }
    TextArea* getTextArea() const { return textArea.get(); }
    ScrollPan* getScrollPane() const { return scrollPane.get(); }

private:
    String name;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<ScrollPan> scrollPane;
    std::unique_ptr<TextArea> textArea;
    std::unique_ptr<Panel> panel;
};
