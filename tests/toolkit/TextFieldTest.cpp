#include <gtest/gtest.h>

#include <string>

#include "WidgetTestSupport.h"
#include "platform/KeyCodes.h"
#include "toolkit/TextField.h"

namespace {

TextField* focusedField(TextField& field) {
    field.setPosition(100, 100);
    field.setSize(120, 28);
    field.setFocus(1);
    return &field;
}

TEST(TextFieldTest, NewFieldDefaults) {
    TextField field;
    EXPECT_STREQ(field.getName().data(), "TextField");
    EXPECT_STREQ(field.getActionCommand().data(), "");
    EXPECT_STREQ(field.getText().data(), "");
    EXPECT_EQ(field.getBackground(), Color::white);
    EXPECT_EQ(field.getBorder().sunken, 1);
    EXPECT_EQ(field.getTransparent(), 0);
    EXPECT_EQ(field.getCursor(), Point(10, 10));
    ASSERT_NE(field.getFirstLine(), nullptr);
    EXPECT_EQ(field.getFirstLine()->length, 0);
    field.setPosition(30, 40);
    EXPECT_EQ(field.getCursor(), Point(40, 50));
    EXPECT_EQ(field.getPosition(), Point(30, 40));
}

TEST(TextFieldTest, KeysTakenAndLeft) {
    struct Case {
        uint16_t key;
        int16_t taken;
        const char* text;
    } cases[] = {
        {'a', 1, "xa"}, {' ', 1, "x "},   {0x82, 1, "x\x82"}, {0xFF, 1, "x\xFF"},
        {8, 1, ""},     {9, 0, "x"},      {10, 0, "x"},       {27, 0, "x"},
        {3, 0, "x"},    {0x4B00, 0, "x"}, {0x0F00, 0, "x"},   {0x4800, 0, "x"},
    };
    for (const Case& c : cases) {
        TextField field;
        focusedField(field);
        field.addText(String("x"));
        SCOPED_TRACE(c.key);
        EXPECT_EQ(field.keyTyped(c.key), c.taken);
        EXPECT_EQ(field.getText().equals(c.text), 1) << field.getText().data();
        EXPECT_EQ(field.getFirstLine()->length, field.getText().length());
        EXPECT_EQ(field.getFirstLine()->endOffset, field.getText().length() + 1);
        EXPECT_EQ(field.getCharacterPending(), c.taken);
    }
}

TEST(TextFieldTest, WithoutFocusNothingIsTaken) {
    TextField field;
    EXPECT_EQ(field.keyTyped('a'), 0);
    EXPECT_EQ(field.keyTyped(KeyCode::kBackspace), 0);
    EXPECT_STREQ(field.getText().data(), "");
}

TEST(TextFieldTest, BackspaceOnEmptyAndOnTrailingLineBreak) {
    TextField field;
    focusedField(field);
    EXPECT_EQ(field.keyTyped(KeyCode::kBackspace), 1);
    EXPECT_STREQ(field.getText().data(), "");
    EXPECT_EQ(field.getFirstLine()->length, 0);
    EXPECT_EQ(field.getFirstLine()->endOffset, 0);  // untouched: nothing was removed
    // A text that ends in a line break has no earlier line record to fall back to: the line
    // break simply goes.
    field.addText(String("ab\n"));
    EXPECT_EQ(field.keyTyped(KeyCode::kBackspace), 1);
    EXPECT_STREQ(field.getText().data(), "ab");
    EXPECT_EQ(field.getFirstLine()->length, 2);
    EXPECT_EQ(field.getFirstLine()->endOffset, 3);
}

TEST(TextFieldTest, EchoMovesCursorAndDrawsCharacters) {
    Graphics& g = widgetScreen();
    TextField field;
    focusedField(field);
    field.paint(g);
    const int left = 110, top = 110;
    EXPECT_EQ(field.getCursor(), Point(left, top));
    // a, b, Backspace, c: the text ac and the cursor two cells on.
    const uint16_t keys[] = {'a', 'b', 8, 'c'};
    for (uint16_t key : keys) {
        ASSERT_EQ(field.keyTyped(key), 1);
        field.repaint(g);
    }
    EXPECT_STREQ(field.getText().data(), "ac");
    EXPECT_EQ(field.getCursor(), Point(left + 16, top));
    // Both cells hold black glyph pixels on white, the cell where b was is white with the
    // cursor's underscore somewhere in it.
    EXPECT_GT(pixelsOf(left, top, 8, 8, 0), 0);
    EXPECT_GT(pixelsOf(left + 8, top, 8, 8, 0), 0);
    EXPECT_GT(pixelsOf(left + 16, top, 8, 8, 0), 0);  // the cursor
    EXPECT_EQ(pixelsOf(left + 24, top, 8, 8, 0), 0);

    // A full repaint after the echo draws the same picture.
    std::string echoed;
    for (int y = top; y < top + 8; ++y)
        for (int x = left; x < left + 32; ++x) echoed += static_cast<char>('a' + pixelAt(x, y));
    field.addText(String("ac"));
    field.repaint(g);
    std::string redrawn;
    for (int y = top; y < top + 8; ++y)
        for (int x = left; x < left + 32; ++x) redrawn += static_cast<char>('a' + pixelAt(x, y));
    EXPECT_EQ(echoed, redrawn);
}

TEST(TextFieldTest, AddTextReplacesAndRedrawsWhole) {
    Graphics& g = widgetScreen();
    TextField field;
    field.setPosition(100, 100);
    field.setSize(120, 28);
    field.paint(g);
    field.addText(String("WWWW"));
    field.addText(String("i"));
    EXPECT_STREQ(field.getText().data(), "i");
    EXPECT_EQ(field.getFullRepaint(), 1);
    field.repaint(g);
    EXPECT_EQ(field.getFullRepaint(), 0);
    EXPECT_GT(pixelsOf(110, 110, 8, 8, 0), 0);
    EXPECT_EQ(pixelsOf(118, 110, 24, 8, 0), 0);  // nothing left of the first text
    EXPECT_EQ(field.getCursor(), Point(118, 110));
}

TEST(TextFieldTest, PaintShowsSunkenWhiteBoxAndCursorOnlyWithFocus) {
    Graphics& g = widgetScreen();
    TextField field;
    field.setPosition(100, 100);
    field.setSize(120, 28);
    field.addText(String("ab"));
    field.paint(g);
    EXPECT_EQ(pixelAt(100, 110), 0);            // dark left edge
    EXPECT_EQ(pixelAt(220, 110), 15);           // light right edge
    EXPECT_EQ(pixelAt(200, 120), 15);           // white inside
    EXPECT_EQ(pixelsOf(126, 110, 8, 8, 0), 0);  // no cursor without focus
    EXPECT_EQ(field.getCursor(), Point(126, 110));

    field.setFocus(1);
    EXPECT_EQ(field.getCursorNeedsDrawing(), 1);
    field.repaint(g);
    EXPECT_GT(pixelsOf(126, 110, 8, 8, 0), 0);  // the underscore
    field.setFocus(0);
    field.repaint(g);
    EXPECT_EQ(pixelsOf(126, 110, 8, 8, 0), 0);  // erased
    EXPECT_EQ(field.getCursorNeedsDrawing(), 0);
}

// A box of 120 pixels holds 13 cells after its margin: a longer text scrolls. With the focus
// the box shows the last 12 characters and the cursor, without it the first 13; nothing is
// drawn past the box's edge, and the echo of each key while it scrolls draws what a full
// repaint draws. A grid cell, which does not scroll, draws its text as it stands.
TEST(TextFieldTest, ALongTextScrollsWithinTheBox) {
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123";
    const int left = 110, top = 110, inside = 13 * 8;
    struct Case {
        size_t length;  // characters typed
        bool focused;
        std::string shown;
    } cases[] = {
        {12, true, typed.substr(0, 12) + "_"},  {13, true, typed.substr(1, 12) + "_"},
        {30, true, typed.substr(18, 12) + "_"}, {30, false, typed.substr(0, 13)},
        {12, false, typed.substr(0, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.focused ? " focused" : ""));
        const std::string want = textOnWhite(left, top, c.shown.c_str(), inside, 8);
        Graphics& g = widgetScreen();
        TextField field;
        focusedField(field);
        field.paint(g);
        for (size_t k = 0; k < c.length; ++k) {
            ASSERT_EQ(field.keyTyped(static_cast<uint8_t>(typed[k])), 1);
            field.repaint(g);
        }
        if (!c.focused) {
            field.setFocus(0);
            field.repaint(g);
        }
        EXPECT_EQ(field.getText().data(), typed.substr(0, c.length));
        EXPECT_EQ(pixelBlock(left, top, inside, 8), want);
        // Right of the box the screen stays as it was (black).
        EXPECT_EQ(pixelsNot(221, 100, 40, 28, 0), 0);
        EXPECT_EQ(field.firstShown(), c.focused ? c.length - c.shown.size() + 1 : 0u);
        // Backspace back to a text that fits shows it from its start again.
        if (c.focused) {
            for (size_t k = 0; k < c.length - 3; ++k) {
                field.keyTyped(KeyCode::kBackspace);
                field.repaint(g);
            }
            EXPECT_EQ(pixelBlock(left, top, inside, 8),
                      textOnWhite(left, top, (typed.substr(0, 3) + "_").c_str(), inside, 8));
        }
    }

    // The grid's cells keep the whole text on its line.
    Graphics& g = widgetScreen();
    TextField cell;
    cell.setScrolling(false);
    focusedField(cell);
    cell.addText(String(typed.c_str()));
    cell.repaint(g);
    EXPECT_EQ(cell.firstShown(), 0);
    EXPECT_EQ(cell.getCursor(), Point(static_cast<int16_t>(left + 8 * typed.size()), top));
}

TEST(TextFieldTest, ClickInsideGivesFocusOutlineDoesNot) {
    struct Case {
        int16_t x, y;
        int16_t focus;
    } cases[] = {{150, 110, 1}, {100, 110, 0}, {150, 100, 0}, {219, 127, 1}, {220, 110, 0}};
    for (const Case& c : cases) {
        TextField field;
        field.setPosition(100, 100);
        field.setSize(120, 28);
        field.setFocus(1);
        MouseState state = mouseAt(c.x, c.y);
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(field.mouseClicked(&state), c.focus);
        EXPECT_EQ(field.getFocus(), c.focus);
        EXPECT_EQ(field.getCursorNeedsDrawing(), c.focus);
        EXPECT_EQ(field.mousePressed(&state), 0);
        EXPECT_EQ(field.mouseReleased(&state), 0);
    }
}

}  // namespace
