#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "graphics/MouseState.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "windows/CalculatorWindow.h"

namespace {

class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(loadLanguage()) << "language.dat not found"; }

    // A key as the input manager hands it to a modal window: the key, then the actions.
    void key(uint16_t code) {
        calculator.keyTyped(code);
        calculator.actionPerformed();
    }
    void type(const std::string& text) {
        for (char c : text) key(static_cast<uint8_t>(c));
    }
    // A click on a button by its label, in screen coordinates.
    void click(const char* label) {
        Button* button = calculator.findButton(label);
        ASSERT_NE(button, nullptr) << label;
        const Point at = button->getPosition();
        // Frame client corner (x + 5, y + 20), panel 5 further in.
        MouseState state{};
        state.x = static_cast<int16_t>(calculator.getX() + 5 + 5 + at.x + 5);
        state.y = static_cast<int16_t>(calculator.getY() + 20 + at.y + 5);
        state.buttons = 1;
        calculator.mousePressed(&state);
        calculator.actionPerformed();
        state.buttons = 0;
        calculator.mouseReleased(&state);
        calculator.actionPerformed();
    }
    std::string shown() const { return calculator.getExpression(); }

    CalculatorWindow calculator;
};

TEST_F(CalculatorTest, KeysAndButtonsWorkOutTheSameCalculation) {
    type("0.1+0.2\n");
    EXPECT_EQ(shown(), "0.30");
    EXPECT_EQ(calculator.getMessage(), "0.1+0.2 =");

    key(0x5300);  // Del starts afresh
    EXPECT_EQ(shown(), "");
    for (const char* label : {"1", "2", ".", "5", "*", "4", "="}) click(label);
    EXPECT_EQ(shown(), "50.00");
    EXPECT_FALSE(calculator.hasError());
}

TEST_F(CalculatorTest, AResultIsGoneOnWithOrReplacedByTheNextNumber) {
    type("7*3=");
    EXPECT_EQ(shown(), "21.00");
    type("+1\n");
    EXPECT_EQ(shown(), "22.00");
    type("5");
    EXPECT_EQ(shown(), "5");
    // A comma is the decimal point as well; Backspace takes the last character back.
    type("0,25");
    EXPECT_EQ(shown(), "50.25");
    key(8);
    key(8);
    EXPECT_EQ(shown(), "50.");
}

TEST_F(CalculatorTest, ErrorsAreShownAndTheExpressionCanBeMended) {
    struct Case {
        const char* typed;
        int16_t slot;         // the message shown
        const char* mending;  // keys that mend it
        const char* result;
    } cases[] = {
        {"10/0\n", 88, "\b4\n", "2.50"},
        {"2*(3+\n", 89, "1)\n", "8.00"},
        {"999999999999999999999999*9\n", 90, "\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        key(0x5300);
        const std::string typed = std::string(c.typed).substr(0, std::string(c.typed).size() - 1);
        type(c.typed);
        EXPECT_TRUE(calculator.hasError());
        EXPECT_EQ(calculator.getMessage(), languageText(c.slot));
        // The expression stays for mending.
        EXPECT_EQ(shown(), typed);
        type(c.mending);
        EXPECT_FALSE(calculator.hasError());
        EXPECT_EQ(calculator.getMessage().find(languageText(c.slot)), std::string::npos);
        if (c.result) {
            EXPECT_EQ(shown(), c.result);
        }
    }
    // An error goes with Escape too; the calculator stays open for the next try.
    type("1/0\n");
    ASSERT_TRUE(calculator.hasError());
    key(27);
    EXPECT_FALSE(calculator.hasError());
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(calculator.isClosed(), 0);
}

TEST_F(CalculatorTest, MemoryAddsTakesAwayRecallsAndClears) {
    type("12.5");
    key(0x1900);  // Alt+P: M+
    EXPECT_EQ(calculator.getMemory().toText(2), "12.50");
    type("2*3");
    click("M+");
    EXPECT_EQ(calculator.getMemory().toText(2), "18.50");
    EXPECT_EQ(shown(), "6.00");
    type("0.5");
    key(0x3200);  // Alt+M: M-
    EXPECT_EQ(calculator.getMemory().toText(2), "18.00");
    // After an operator the memory is the next operand; otherwise it replaces what is shown.
    type("100-");
    key(0x1300);  // Alt+R: MR
    EXPECT_EQ(shown(), "100-18.00");
    type("\n");
    EXPECT_EQ(shown(), "82.00");
    click("MR");
    EXPECT_EQ(shown(), "18.00");
    // A failed calculation leaves the memory alone.
    type("+1/0");
    click("M+");
    EXPECT_TRUE(calculator.hasError());
    EXPECT_EQ(calculator.getMemory().toText(2), "18.00");
    key(0x2600);  // Alt+L: MC
    EXPECT_TRUE(calculator.getMemory().isZero());
}

TEST_F(CalculatorTest, EnterHandsTheResultToTheCellRoundedToTheCent) {
    std::vector<std::string> delivered;
    int changes = 0;
    calculator.setChangeListener([&changes] { ++changes; });
    calculator.setDelivery(
        [&delivered](const std::string& amount) { delivered.push_back(amount); });
    type("10/0\n");
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(calculator.isClosed(), 0);
    key(27);
    type("10/3");
    EXPECT_GT(changes, 0);
    key(10);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], "3.33");
    EXPECT_EQ(calculator.isClosed(), 1);
}

TEST_F(CalculatorTest, EscapeClosesOnlyAnEmptyCalculatorAndKeysOutsideAreNotTaken) {
    type("12");
    key(27);
    EXPECT_EQ(calculator.isClosed(), 0);
    EXPECT_EQ(shown(), "");
    // Letters and Tab change nothing: Tab would hand the focus to the display.
    type("ab\t9");
    EXPECT_EQ(shown(), "9");
    key(27);
    key(27);
    EXPECT_EQ(calculator.isClosed(), 1);
}

TEST_F(CalculatorTest, TheCloseBoxClosesAlsoWithAnExpressionTyped) {
    type("12+");
    MouseState at{};
    at.x = static_cast<int16_t>(calculator.getX() + calculator.getWidth() - 12);
    at.y = static_cast<int16_t>(calculator.getY() + 10);
    ASSERT_TRUE(calculator.onCloseBox(at.x, at.y));
    calculator.mouseClicked(&at);
    calculator.actionPerformed();
    EXPECT_EQ(calculator.isClosed(), 1);
}

TEST_F(CalculatorTest, AButtonPressedByItsKeyComesUpAgain) {
    Button* seven = calculator.findButton("7");
    ASSERT_NE(seven, nullptr);
    key('7');
    EXPECT_EQ(seven->isUp(), 1);
    EXPECT_EQ(shown(), "7");
}

TEST_F(CalculatorTest, TheExpressionKeepsItsLength) {
    type(std::string(CalculatorWindow::maxLength + 10, '1'));
    EXPECT_EQ(shown().size(), CalculatorWindow::maxLength);
}

}  // namespace
