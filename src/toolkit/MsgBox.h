#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "toolkit/Button.h"
#include "toolkit/Frame.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"

// A small window with one centred line of text above a row of buttons chosen by flags: OK,
// Cancel, Apply and Retry. Any of its buttons closes the box through the frame's close, which
// tells the owner's close listener; the command of the button that closed it is kept for the
// owner to read.
class MsgBox : public Frame {
public:
    enum Flags : uint8_t { APPLY = 1, CANCEL = 2, OK = 4, RETRY = 8 };

    MsgBox(const String& message, uint8_t flags);
    ~MsgBox() override;

    uint8_t getFlags() const { return flags; }
    Button* getOkButton() const { return okButton.get(); }
    Button* getCancelButton() const { return cancelButton.get(); }
    Button* getApplyButton() const { return applyButton.get(); }
    Button* getRetryButton() const { return retryButton.get(); }
    Label& getMessage() { return message; }
    Panel* getButtonPanel() const { return buttonPanel.get(); }
    // The command of the button that closed the box; empty while it is open or when its owner
    // closed it.
    const String& getClosingCommand() const { return closingCommand; }

private:
    class ButtonListener;
    // Gives the button its listener and puts it in the panel.
    void attach(Button* button);
    // The buttons stand in one row, OK first at x 150; a row too wide for the box is moved
    // left as far as needed.
    void placeButtons();

    uint8_t flags;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::unique_ptr<Button> applyButton;
    std::unique_ptr<Button> retryButton;
    Label message;
    std::unique_ptr<Panel> buttonPanel;
    String closingCommand;
};
