#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Decimal.h"
#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;
class TextField;

// The calculator: an expression typed by keys or by its buttons, worked out in exact decimals
// (DecimalExpression) with a memory. The keys are the digits, the point (or a comma), + - * /,
// %, the parentheses, Enter or = for the result, Backspace for the last character, Del for a
// fresh start and Escape, which clears what is typed and closes an empty calculator. The
// memory buttons answer to Alt+L (MC), Alt+R (MR), Alt+M (M-) and Alt+P (M+).
//
// Opened for a cell, Enter hands the result, rounded to the cent, to the owner's delivery and
// closes the calculator; otherwise the result stays shown and the next operator goes on with it.
// A calculation that fails (a division by zero, an expression that is not one) shows what went
// wrong and keeps the expression for mending.
class CalculatorWindow : public Frame {
public:
    using Delivery = std::function<void(const std::string& amount)>;

    // Characters an expression may hold, and how many of them.
    static constexpr const char* inputCharacters = "0123456789.()+-*/%";
    static constexpr std::size_t maxLength = 60;
    static constexpr int16_t buttonCount = 25;

    CalculatorWindow();
    ~CalculatorWindow() override;

    // Where Enter puts the result; without one the calculator only shows it.
    void setDelivery(Delivery delivery);
    // Told after every change of what the calculator shows, so that the owner redraws it.
    void setChangeListener(std::function<void()> listener) { changed = std::move(listener); }

    // Escape is the frame's own key; every other key belongs to a button.
    int16_t keyTyped(uint16_t key) override;
    // After a button was used: a button pressed by its key pops up again at once.
    void actionPerformed() override;
    void closeBoxClicked() override;

    // The calculator's operations, as the buttons do them.
    void input(char c);
    void backspace();
    void clear();
    void equals();
    void memoryAdd(bool subtract);
    void memoryRecall();
    void memoryClear();
    void escape();

    const std::string& getExpression() const { return expression; }
    // The line over the expression: the calculation just worked out, or what went wrong.
    const std::string& getMessage() const { return message; }
    bool hasError() const { return errorShown; }
    const Decimal& getMemory() const { return memory; }
    bool hasDelivery() const { return static_cast<bool>(delivery); }
    TextField* getDisplay() const { return display.get(); }
    Label* getMessageLabel() const { return messageLabel.get(); }
    Button* getButton(int16_t index) const;
    // The button whose label is `label`, or null.
    Button* findButton(const char* label) const;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

private:
    // Works the expression out; false (with the error shown) when it does not give a number.
    bool evaluate(Decimal& value);
    void showResult(const Decimal& value);
    void showError(int16_t slot);
    // Puts the state into the display widgets and tells the owner.
    void refresh();

    String name;
    std::string expression;
    std::string message;
    bool errorShown = false;
    // The expression is a result just worked out: a digit starts a new calculation.
    bool fresh = false;
    // A button went down by its key and is to come up after its action.
    bool pressedByKey = false;
    bool escapePending = false;
    bool closePending = false;
    Decimal memory;
    Delivery delivery;
    std::function<void()> changed;

    std::unique_ptr<Label> messageLabel;
    std::unique_ptr<TextField> display;
    std::unique_ptr<Label> memoryLabel;
    std::unique_ptr<Label> hintLabel;
    std::array<std::unique_ptr<Button>, buttonCount> buttons;
    std::unique_ptr<Panel> panel;
};
