#include "windows/FileBrowserFrame.h"

#include "toolkit/Button.h"
#include "toolkit/FileChooser.h"
#include "toolkit/Panel.h"
#include "windows/ButtonAction.h"

FileBrowserFrame::FileBrowserFrame() {
    okButton = std::make_unique<Button>();
    okButton->setLabel("OK");
    okButton->setActionCommand("OK");
    okButton->setShortcut(0x1800);
    okButton->setAlternateShortcut(10);
    okButton->setPosition(330, 370);
    okButton->setSize(60, 18);
    okButton->setActionListener(new ButtonAction([this] { close(); }));

    cancelButton = std::make_unique<Button>();
    cancelButton->setLabel("Cancel");
    cancelButton->setActionCommand("Cancel");
    cancelButton->setShortcut(0x2E00);
    cancelButton->setAlternateShortcut(27);
    cancelButton->setPosition(250, 370);
    cancelButton->setSize(60, 18);
    cancelButton->setActionListener(new ButtonAction([this] { close(); }));

    fileChooser = std::make_unique<FileChooser>();
    fileChooser->setSize(560, 420);
    fileChooser->setPosition(40, 50);
    fileChooser->setFileFilter(String(""));

    panel = std::make_unique<Panel>();
    panel->add(okButton.get());
    panel->add(cancelButton.get());
    panel->add(fileChooser.get());
    add(panel.get());

    setPosition(40, 50);
    Frame::setSize(560, 420);
    panel->setPosition(5, 0);
}

FileBrowserFrame::~FileBrowserFrame() {
    okButton.reset();
    cancelButton.reset();
    fileChooser.reset();
    panel.reset();
}
