/*
 * Builds a fixed-size message window: the constructor makes the buttons its flags ask for, gives
 * each a listener and a place in the panel, then lays them out in one row. Pressing a button runs
 * its listener, which stores that button's command and closes the frame. The size must be set
 * before the layout, which measures the row against the window's width.
 */
#include "toolkit/MsgBox.h"

#include <new>

#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"

namespace {
constexpr int16_t kRowLeft = 150;
constexpr int16_t kRowTop = 10;
constexpr int16_t kGap = 10;
constexpr int16_t kMargin = 5;
}  // namespace

// Each button's listener records which button it was and closes the box.
class MsgBox::ButtonListener : public ActionListener {
public:
    ButtonListener(MsgBox* box, const String& command)
        : ActionListener(box), box(box), command(command) {}
    void actionPerformed() override {
        // The command is stored first because closing tells the owner's close listener, which may
        // read it at once.
        box->closingCommand = command;
        box->close();
    }

private:
    MsgBox* box;
    String command;
};

MsgBox::MsgBox(const String& text, uint8_t flags) : flags(flags), message(text) {
    message.getAlignment().setHorizontal(Alignment::CENTER);
    add(&message);
    // The panel has to exist before the buttons are made, since attach puts each one into it.
    buttonPanel.reset(new (std::nothrow) Panel());
    if (flags & OK) {
        okButton.reset(new (std::nothrow) Button(String(languageText(TextSlot::kOk))));
        if (okButton) {
            okButton->setShortcut(static_cast<uint16_t>(languageKey(TextSlot::kOk)));
            okButton->setAlternateShortcut(KeyCode::kEnter);
            okButton->setPosition(kRowLeft, kRowTop);
            okButton->setSize(60, 18);
            attach(okButton.get());
        }
    }
    if (flags & CANCEL) {
        cancelButton.reset(new (std::nothrow) Button(String("Cancel")));
        attach(cancelButton.get());
    }
    if (flags & APPLY) {
        applyButton.reset(new (std::nothrow) Button(String("Apply")));
        attach(applyButton.get());
    }
    if (flags & RETRY) {
        retryButton.reset(new (std::nothrow) Button(String("Retry")));
        attach(retryButton.get());
    }
    if (buttonPanel) add(buttonPanel.get());
    setSize(350, 100);
    setPosition(150, 200);
    placeButtons();
}

MsgBox::~MsgBox() {
    if (!isValid()) reportDestroyed("MsgBox::MsgBox(): The instance is already destroyed!");
    okButton.reset();
    cancelButton.reset();
    applyButton.reset();
    retryButton.reset();
    buttonPanel.reset();
}

// A button that found no memory arrives here as null and is left out, so the box still opens
// without it.
void MsgBox::attach(Button* button) {
    if (button == nullptr) return;
    button->setActionListener(new (std::nothrow) ButtonListener(this, button->getName()));
    if (buttonPanel) buttonPanel->add(button);
}

void MsgBox::placeButtons() {
    Button* row[] = {okButton.get(), cancelButton.get(), applyButton.get(), retryButton.get()};
    int rowWidth = 0;
    for (Button* button : row) {
        if (button == nullptr) continue;
        if (rowWidth > 0) rowWidth += kGap;
        rowWidth += button->getWidth();
    }
    if (rowWidth == 0) return;
    const int clientWidth = width - 2 * borderInset - 4;
    int left = kRowLeft;
    // Moves the row left just far enough to keep the right margin: with a client width of 340, a
    // row of 270 starts at 340 - 5 - 270 = 65 instead of 150.
    if (left + rowWidth > clientWidth - kMargin) left = clientWidth - kMargin - rowWidth;
    if (left < kMargin) left = kMargin;
    for (Button* button : row) {
        if (button == nullptr) continue;
        button->setPosition(static_cast<int16_t>(left), kRowTop);
        left += button->getWidth() + kGap;
    }
}
