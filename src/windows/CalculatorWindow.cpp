/*
 * Runs a pocket calculator whose buttons build up an expression as text, which DecimalExpression
 * evaluates when a result is needed. Clicks and shortcut keys both end in a button's action, which
 * changes the expression, message or memory and then calls refresh() to update the display and
 * tell the owner. The flag fresh marks a finished result, which decides whether the next input
 * replaces or extends it, and errorShown marks the message as an error. With a delivery set,
 * equals closes the window and hands the result over instead of showing it.
 */
#include "windows/CalculatorWindow.h"

#include <cstring>

#include "foundation/DecimalExpression.h"
#include "graphics/MouseState.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"
#include "windows/ButtonAction.h"

namespace {

// The characters the display shows at most; a longer expression shows its end.
constexpr std::size_t kShownLength = 27;

// Input covers each key that adds a character to the expression; the others each have an operation
// of their own.
enum class Action {
    Input,
    Backspace,
    Clear,
    Equals,
    MemoryClear,
    MemoryRecall,
    MemoryMinus,
    MemoryPlus
};

// For Input keys the first character of label is also what gets typed, so changing such a label
// changes the input. An alternate of 0 means the table names no second key.
struct Key {
    const char* label;
    uint16_t shortcut;
    uint16_t alternate;
    Action action;
};

// Row by row, five buttons a row.
constexpr Key kKeys[CalculatorWindow::buttonCount] = {
    {"MC", KeyCode::altKey('l'), 0, Action::MemoryClear},
    {"MR", KeyCode::altKey('r'), 0, Action::MemoryRecall},
    {"M-", KeyCode::altKey('m'), 0, Action::MemoryMinus},
    {"M+", KeyCode::altKey('p'), 0, Action::MemoryPlus},
    {"C", KeyCode::kDel, 0, Action::Clear},
    {"7", '7', 0, Action::Input},
    {"8", '8', 0, Action::Input},
    {"9", '9', 0, Action::Input},
    {"/", '/', 0, Action::Input},
    {"(", '(', 0, Action::Input},
    {"4", '4', 0, Action::Input},
    {"5", '5', 0, Action::Input},
    {"6", '6', 0, Action::Input},
    {"*", '*', 0, Action::Input},
    {")", ')', 0, Action::Input},
    {"1", '1', 0, Action::Input},
    {"2", '2', 0, Action::Input},
    {"3", '3', 0, Action::Input},
    {"-", '-', 0, Action::Input},
    {"%", '%', 0, Action::Input},
    {"0", '0', 0, Action::Input},
    {".", '.', ',', Action::Input},
    {"<-", KeyCode::kBackspace, 0, Action::Backspace},
    {"+", '+', 0, Action::Input},
    {"=", KeyCode::kEnter, '=', Action::Equals},
};

// Tells memoryRecall() whether the expression ends in a complete operand: true for "12" or "(3)",
// false for "12+" or "(".
bool endsAnOperand(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ')' || c == '%';
}

}  // namespace

CalculatorWindow::CalculatorWindow() {
    messageLabel = std::make_unique<Label>("");
    messageLabel->setPosition(10, 4);
    messageLabel->setSize(232, 14);
    messageLabel->setForeground(Color::black);

    display = std::make_unique<TextField>();
    display->setPosition(10, 20);
    display->setSize(232, 22);

    memoryLabel = std::make_unique<Label>("");
    memoryLabel->setPosition(10, 46);
    memoryLabel->setSize(20, 14);
    memoryLabel->setForeground(Color::black);

    hintLabel = std::make_unique<Label>("");
    hintLabel->setPosition(10, 208);
    hintLabel->setSize(232, 14);
    hintLabel->setForeground(Color::navy);

    panel = std::make_unique<Panel>();
    for (int16_t k = 0; k < buttonCount; ++k) {
        const Key& key = kKeys[k];
        auto button = std::make_unique<Button>();
        button->setLabel(key.label);
        button->setActionCommand(key.label);
        button->setShortcut(key.shortcut);
        button->setAlternateShortcut(key.alternate);
        // Column is k % 5 and row is k / 5: key 7, the "9", stands at x = 10 + 47 * 2 = 104 and y
        // = 66 + 28 = 94.
        button->setPosition(static_cast<int16_t>(10 + 47 * (k % 5)),
                            static_cast<int16_t>(66 + 28 * (k / 5)));
        button->setSize(42, 22);
        // Taken from the label, not from the key pressed, so the comma that is the alternate of
        // "." types a point.
        const char c = key.label[0];
        button->setActionListener(new ButtonAction([this, action = key.action, c] {
            switch (action) {
                case Action::Input:
                    input(c);
                    break;
                case Action::Backspace:
                    backspace();
                    break;
                case Action::Clear:
                    clear();
                    break;
                case Action::Equals:
                    equals();
                    break;
                case Action::MemoryClear:
                    memoryClear();
                    break;
                case Action::MemoryRecall:
                    memoryRecall();
                    break;
                case Action::MemoryMinus:
                    memoryAdd(true);
                    break;
                case Action::MemoryPlus:
                    memoryAdd(false);
                    break;
            }
        }));
        panel->add(button.get());
        buttons[static_cast<std::size_t>(k)] = std::move(button);
    }
    panel->add(messageLabel.get());
    panel->add(display.get());
    panel->add(memoryLabel.get());
    panel->add(hintLabel.get());
    add(panel.get());

    setPosition(190, 90);
    Frame::setSize(262, 255);
    panel->setPosition(5, 0);
    // Needs the display and all three labels, so it comes after they are made.
    refresh();
}

// The panel was given raw pointers to these parts, so it is destroyed after them.
CalculatorWindow::~CalculatorWindow() {
    for (auto& button : buttons) button.reset();
    messageLabel.reset();
    display.reset();
    memoryLabel.reset();
    hintLabel.reset();
    panel.reset();
}

// An empty target switches delivery off again and removes the hint.
void CalculatorWindow::setDelivery(Delivery target) {
    delivery = std::move(target);
    hintLabel->setLabel(String(delivery ? languageText(TextSlot::kResultIntoCell) : ""));
}

Button* CalculatorWindow::getButton(int16_t index) const {
    return index >= 0 && index < buttonCount ? buttons[static_cast<std::size_t>(index)].get()
                                             : nullptr;
}

// Compares the whole label, so "M" finds neither "M-" nor "M+"; null when there is no match.
Button* CalculatorWindow::findButton(const char* label) const {
    for (const auto& button : buttons) {
        if (std::strcmp(button->getLabel().data(), label) == 0) return button.get();
    }
    return nullptr;
}

int16_t CalculatorWindow::keyTyped(uint16_t key) {
    if (key == KeyCode::kEscape) {
        // Done in actionPerformed, where closing lets the owner's listener ask for a repaint.
        escapePending = true;
        return 1;
    }
    // Tab would hand the focus to the display, which would then take the typed characters
    // itself instead of the buttons.
    if (key == KeyCode::kTab) return 1;
    const int16_t taken = Frame::keyTyped(key);
    // Remembered for actionPerformed, which lifts the button the key pressed.
    if (taken == 1) pressedByKey = true;
    return taken;
}

void CalculatorWindow::closeBoxClicked() {
    // The close box closes at once, whatever is typed (Escape would only clear it first).
    closePending = true;
}

void CalculatorWindow::actionPerformed() {
    Frame::actionPerformed();
    if (escapePending) {
        escapePending = false;
        escape();
    }
    if (closePending) {
        closePending = false;
        close();
    }
    // A click into the display gives it the focus; it only shows what the buttons typed.
    display->setFocus(0);
    // A button pressed by its key would stay drawn down until the pointer moves; a calculator
    // is typed on quickly, so it comes up again at once.
    if (!pressedByKey) return;
    pressedByKey = false;
    // A move with all its fields zero is sent only to buttons still drawn down.
    MouseState still{};
    for (auto& button : buttons) {
        if (button->isUp() == 0) button->mouseMoved(&still);
    }
}

void CalculatorWindow::input(char c) {
    if (c == ',') c = '.';
    // strchr also finds the terminating zero of the string, so '\0' has to be refused separately.
    if (std::strchr(inputCharacters, c) == nullptr || c == '\0') return;
    const bool operand = (c >= '0' && c <= '9') || c == '.' || c == '(';
    // A number typed after a result starts the next calculation; an operator goes on with it.
    if (fresh && operand) expression.clear();
    fresh = false;
    if (errorShown) {
        errorShown = false;
        message.clear();
    }
    // At maxLength further characters are dropped without a message.
    if (expression.size() < maxLength) expression += c;
    refresh();
}

// Clearing fresh turns a result into ordinary text: "12.50" becomes "12.5", and a digit typed next
// is appended to it.
void CalculatorWindow::backspace() {
    fresh = false;
    if (errorShown) {
        errorShown = false;
        message.clear();
    }
    if (!expression.empty()) expression.pop_back();
    refresh();
}

// The memory is kept; only memoryClear() empties it.
void CalculatorWindow::clear() {
    expression.clear();
    message.clear();
    errorShown = false;
    fresh = false;
    refresh();
}

// Works in two steps: with something typed or an error shown, the first Escape clears and the next
// one closes.
void CalculatorWindow::escape() {
    if (expression.empty() && !errorShown) {
        close();
        return;
    }
    clear();
}

// Writes value only when it returns true. An empty expression fails silently, while the other
// errors show their message; the expression is kept, so it can be corrected.
bool CalculatorWindow::evaluate(Decimal& value) {
    const DecimalExpression::Outcome outcome = DecimalExpression::evaluate(expression);
    switch (outcome.error) {
        case DecimalExpression::Error::None:
            value = outcome.value;
            return true;
        case DecimalExpression::Error::Empty:
            return false;
        case DecimalExpression::Error::DivisionByZero:
            showError(TextSlot::kDivisionByZero);
            return false;
        case DecimalExpression::Error::Overflow:
            showError(TextSlot::kNumberTooLarge);
            return false;
        case DecimalExpression::Error::Syntax:
            showError(TextSlot::kNotACalculation);
            return false;
    }
    return false;
}

void CalculatorWindow::showError(int16_t slot) {
    message = languageText(slot);
    errorShown = true;
    fresh = false;
    refresh();
}

void CalculatorWindow::showResult(const Decimal& value) {
    // Built before expression is overwritten by the result. An expression of 25 characters still
    // fits with " =" in 27; a longer one is shown as "... =".
    message = expression + " =";
    if (message.size() > kShownLength) message = "... =";
    expression = value.toText(2);
    errorShown = false;
    fresh = true;
    refresh();
}

// A failed evaluation returns before the window closes, so the error can be seen and nothing is
// delivered.
void CalculatorWindow::equals() {
    Decimal value;
    if (!evaluate(value)) return;
    if (delivery) {
        // Amounts are kept to the cent.
        const Delivery target = delivery;
        close();
        target(value.rounded(2).toText(2));
        return;
    }
    showResult(value);
}

void CalculatorWindow::memoryAdd(bool subtract) {
    Decimal value;
    if (!evaluate(value)) return;
    // The sum goes into a separate variable, so a failed addition leaves the memory as it was.
    Decimal sum;
    const Decimal::Status status =
        subtract ? Decimal::subtract(memory, value, sum) : Decimal::add(memory, value, sum);
    if (status != Decimal::Status::Ok) {
        showError(TextSlot::kNumberTooLarge);
        return;
    }
    memory = sum;
    // Shows the value just added or subtracted, not the new memory: with 4 in memory, "2*3" and M+
    // show 6 and leave 10 in memory.
    showResult(value);
}

void CalculatorWindow::memoryRecall() {
    const std::string recalled = memory.toText(2);
    // Recalled after an operator or a parenthesis, the memory is the next operand; otherwise
    // it takes the place of what is shown.
    if (fresh || expression.empty() || endsAnOperand(expression.back())) {
        expression.clear();
        message.clear();
    }
    // The recalled number goes in whole or not at all, since a cut one would be a different value.
    if (expression.size() + recalled.size() <= maxLength) expression += recalled;
    errorShown = false;
    fresh = false;
    refresh();
}

// The expression and fresh stay as they are, so a calculation in progress can go on.
void CalculatorWindow::memoryClear() {
    memory = Decimal();
    refresh();
}

void CalculatorWindow::refresh() {
    std::string shown = expression;
    // Keeps the end, where typing happens: of 30 characters the first 3 are hidden. The cut also
    // keeps the subtraction in the padding below from wrapping around.
    if (shown.size() > kShownLength) shown = shown.substr(shown.size() - kShownLength);
    // Figures stand at the right edge, as on a calculator.
    shown.insert(0, kShownLength - shown.size(), ' ');
    display->addText(String(shown.c_str()));
    messageLabel->setLabel(String(message.c_str()));
    messageLabel->setForeground(errorShown ? Color::maroon : Color::black);
    memoryLabel->setLabel(String(memory.isZero() ? "" : "M"));
    // The owner is told on each refresh, even when a key has changed nothing.
    if (changed) changed();
}
