#include "toolkit/TextComponent.h"

#include "graphics/Graphics.h"

namespace {
constexpr int16_t kCell = 8;
constexpr int16_t kLinePitch = 10;
}  // namespace

int16_t TextComponent::setFocus(int16_t flag) {
    if (flag != focus) cursorNeedsDrawing = 1;
    focus = flag;
    return flag;
}

void TextComponent::echoKey(Graphics& g, uint8_t key, int16_t left, int16_t top,
                            int16_t lastLineLength) {
    g.setColor(Color::black);
    if (key == 8) {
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
    } else if (key == 10) {
        g.whiteCells(cursorX, cursorY, 1);
        cursorX = left;
        cursorY = static_cast<int16_t>(cursorY + kLinePitch);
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
        return;
    }
    g.setColor(Color::white);
    g.drawString(cursorX, cursorY, "_");
    g.setColor(Color::black);
    cursorNeedsDrawing = 0;
}
