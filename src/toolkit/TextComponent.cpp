/*
 * Keeps the box, cursor position and incremental drawing shared by text components. A typed key is
 * not drawn at once: it is left pending, and the next repaint echoes it at the cursor and moves
 * the cursor one cell or line, without redrawing the whole text. The cursor itself is drawn after
 * that echo, at its new place.
 */
#include "toolkit/TextComponent.h"

#include "graphics/Graphics.h"
#include "platform/KeyCodes.h"

namespace {
constexpr int16_t kCell = 8;
constexpr int16_t kLinePitch = 10;
}  // namespace

TextComponent::TextComponent(const char* componentName, int16_t margin)
    : leftMargin(margin), topMargin(margin), name(componentName) {
    transparent = 0;
    border.sunken = 1;
    background = Color::white;
    cursorX = static_cast<int16_t>(x + leftMargin);
    cursorY = static_cast<int16_t>(y + topMargin);
    savedX = x;
    savedY = y;
    savedWidth = width;
    savedHeight = height;
}

void TextComponent::placeBox(int16_t newX, int16_t newY) {
    Component::setPosition(newX, newY);
    savedX = newX;
    savedY = newY;
    // The cursor returns to the first character's place, whatever text is present.
    cursorX = static_cast<int16_t>(newX + leftMargin);
    cursorY = static_cast<int16_t>(newY + topMargin);
}

void TextComponent::sizeBox(int16_t newWidth, int16_t newHeight) {
    Component::setSize(newWidth, newHeight);
    savedWidth = newWidth;
    savedHeight = newHeight;
}

void TextComponent::clearInside(Graphics& g) {
    g.setColor(background);
    g.fillRect(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1),
               static_cast<int16_t>(width - 4), static_cast<int16_t>(height - 4));
}

void TextComponent::finishRepaint(Graphics& g, int16_t left, int16_t top, bool cursorVisible) {
    if (characterPending) {
        // The length of the last line as it stands after the key was applied; echoKey needs it
        // when Backspace has joined two lines.
        const int32_t lastLength = firstLine ? firstLine->last()->length : 0;
        echoKey(g, lastKey, left, top, lastLength);
        characterPending = 0;
    }
    if (cursorNeedsDrawing) drawCursor(g, cursorVisible);
}

int16_t TextComponent::setFocus(int16_t flag) {
    // Only a real change requests a cursor redraw, so setting the same focus again costs nothing.
    if (flag != focus) cursorNeedsDrawing = 1;
    focus = flag;
    return flag;
}

void TextComponent::echoKey(Graphics& g, uint8_t key, int16_t left, int16_t top,
                            int32_t lastLineLength) {
    g.setColor(Color::black);
    if (key == KeyCode::kBackspace) {
        // Within a line, both the cursor's cell and the removed character's cell are blanked. At
        // the left edge a line break was removed, so the cursor goes up to the end of the previous
        // line: with left 8 and 5 characters there, x becomes 8 + 8 * 5 = 48 and y drops by 10. On
        // the first line it stays put.
        if (cursorX > left) {
            g.whiteCells(cursorX, cursorY, 1);
            cursorX = static_cast<int16_t>(cursorX - kCell);
            g.whiteCells(cursorX, cursorY, 1);
        } else {
            g.whiteCells(cursorX, cursorY, 1);
            if (cursorY > top) {
                cursorX = static_cast<int16_t>(left + kCell * lastLineLength);
                cursorY = static_cast<int16_t>(cursorY - kLinePitch);
            }
        }
    } else if (key == KeyCode::kEnter) {
        g.whiteCells(cursorX, cursorY, 1);
        cursorX = left;
        cursorY = static_cast<int16_t>(cursorY + kLinePitch);
    } else if (key == KeyCode::kTab) {
        // A tab takes one cell, shown blank like the redrawn line shows it.
        g.whiteCells(cursorX, cursorY, 1);
        cursorX = static_cast<int16_t>(cursorX + kCell);
    } else {
        const char text[2] = {static_cast<char>(key), '\0'};
        g.whiteCells(cursorX, cursorY, 1);
        g.drawString(cursorX, cursorY, text);
        cursorX = static_cast<int16_t>(cursorX + kCell);
    }
}

void TextComponent::drawCursor(Graphics& g, bool visible) {
    if (visible) {
        g.setColor(Color::black);
        g.drawString(cursorX, cursorY, "_");
        // The flag stays set here, so a visible cursor is drawn again on each repaint; a hidden
        // one is overdrawn in white once and then left alone.
        return;
    }
    g.setColor(Color::white);
    g.drawString(cursorX, cursorY, "_");
    g.setColor(Color::black);
    cursorNeedsDrawing = 0;
}
