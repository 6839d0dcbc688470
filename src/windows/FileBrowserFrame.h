#pragma once

#include <memory>

#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class FileChooser;
class Panel;

// The file browser of the tools menu: the listing of every file of the current folder with
// OK and Cancel, both of which only close it.
class FileBrowserFrame : public Frame {
public:
    FileBrowserFrame();
    ~FileBrowserFrame() override;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

    Button* getOkButton() const { return okButton.get(); }
    Button* getCancelButton() const { return cancelButton.get(); }
    FileChooser* getFileChooser() const { return fileChooser.get(); }

private:
    String name;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<FileChooser> fileChooser;
    std::unique_ptr<Panel> panel;
};
