#pragma once

#include <memory>
#include <string>

#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class FileChooser;
class Label;
class Panel;
class TextField;

// The open and save dialog: a field for the data file's name beside the listing of the ".vcd"
// files of the current folder (or of all its files). OK (Alt+O, Enter) takes the typed name and
// closes the dialog (with the field empty it does nothing); Cancel (Alt+C, Escape) closes it
// without a name. Which of them closed it is told by getName: text 43 after OK.
class FileDialog : public Frame {
public:
    // `filter` is the extension of the files listed ("vcd"); empty lists every file.
    explicit FileDialog(const char* filter = "vcd");
    ~FileDialog() override;

    // The name typed when OK closed the dialog, in the screen's code page as the field holds
    // it; "" otherwise.
    const String& getFileName() const { return name; }
    // The same name as the file system knows it: while the field holds what a click on a
    // listed name put there, that file's own name (whatever of it the screen could not show,
    // such as letters the code page lacks, shows as '?' in the field), else the typed text in
    // UTF-8. "" unless OK closed the dialog.
    const std::string& getPath() const { return path; }
    // 1 when OK closed the dialog.
    int16_t isAccepted() const { return accepted; }

    Button* getOkButton() const { return okButton.get(); }
    Button* getCancelButton() const { return cancelButton.get(); }
    FileChooser* getFileChooser() const { return fileChooser.get(); }
    Label* getLabel() const { return label.get(); }
    TextField* getNameField() const { return nameField.get(); }

    // A click on a listed name puts it into the name field; a double click opens it (as OK).
    int16_t mouseClicked(MouseState* state) override;

private:
    // The name the last click chose: a double click opens only when both clicks were on it.
    int16_t lastClicked = -1;
    // The listed name the last click put into the field, and the field's text it gave.
    std::string clickedName;
    std::string clickedText;
    String name;
    std::string path;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<FileChooser> fileChooser;
    std::unique_ptr<Label> label;
    std::unique_ptr<TextField> nameField;
    std::unique_ptr<Panel> panel;
    int16_t accepted = 0;
};
