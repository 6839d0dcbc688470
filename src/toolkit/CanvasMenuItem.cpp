#include "toolkit/CanvasMenuItem.h"

#include "graphics/Graphics.h"

CanvasMenuItem::CanvasMenuItem(const String& text, uint16_t key, int16_t mnemonic)
    : label(text), mnemonicPosition(mnemonic), keyCode(key) {
    setSize(70, 18);
    background = Color::lightGray;
    String plain;
    String keyText;
    if (splitHotkey(label, plain, keyText) == 1) {
        displayText = plain;
        // The key text holds blanks up to the marked character, so its last character is the
        // hot key and its length tells the column where it is drawn.
        if (keyText.length() > 0) {
            hotKeyChar = keyText.charAt(static_cast<int16_t>(keyText.length() - 1));
            mnemonicPosition = static_cast<int16_t>(keyText.length() - 1);
        } else {
            hotKeyChar = ' ';
        }
    } else {
        displayText = label;
        if (mnemonic >= 0 && mnemonic < label.length()) {
            hotKeyChar = label.charAt(mnemonic);
            // The copy of the label may have run out of memory and be shorter.
            if (mnemonic < displayText.length()) displayText.setCharAt(mnemonic, ' ');
        } else {
            // No character to mark: nothing is drawn over the text.
            hotKeyChar = ' ';
        }
    }
    const char one[2] = {hotKeyChar, '\0'};
    hotKeyText.set(one);
}

CanvasMenuItem::~CanvasMenuItem() = default;

int16_t CanvasMenuItem::getMinimumWidth() {
    if (!checkValid("CanvasMenuItem::getMinimumWidth(): The instance is already destroyed"))
        return -1;
    const int16_t n = label.length();
    const int16_t byLength = static_cast<int16_t>(8 * n + leftMargin + rightMargin);
    if (n <= 7) return 70;
    if (n <= 9) return 85;
    if (n == 10) return 95;
    if (n <= 12) return 110;
    if (n <= 14) return 125;
    if (n <= 19) return byLength;
    if (n <= 24) return 210;
    return byLength;
}

int16_t CanvasMenuItem::pointInside(int16_t px, int16_t py) const {
    return (x < px && px < x + width - 6 && y < py && py < y + 20) ? 1 : 0;
}

int16_t CanvasMenuItem::highlightItem(Point p) {
    if (!checkValid("CanvasMenuItem::highlightItem(): The instance is already destroyed")) return 0;
    // Every item keeps the latest pointer position, also one that is not over it: a position
    // left from an earlier visit would make the next repaint mark the item again although
    // the pointer is somewhere else, and a click would then choose that old item.
    pointerX = p.x;
    pointerY = p.y;
    return pointInside(p.x, p.y) || highlighted ? 1 : 0;
}

int16_t CanvasMenuItem::keyTyped(uint16_t key) {
    // Items without a key (code 0) are reached by the pointer only.
    if (key != 0 && key == keyCode) {
        highlighted = 1;
        return 1;
    }
    return 0;
}

void CanvasMenuItem::drawText(Graphics& g, const Color& text, const Color& key) {
    g.setColor(text);
    g.drawString(static_cast<int16_t>(x + leftMargin), static_cast<int16_t>(y + 6), displayText);
    g.setColor(key);
    g.drawString(static_cast<int16_t>(x + leftMargin + 8 * mnemonicPosition),
                 static_cast<int16_t>(y + 6), hotKeyText);
}

void CanvasMenuItem::displayItem(Graphics& g) {
    if (!checkValid("CanvasMenuItem::displayItem(): The instance is already destroyed")) return;
    drawText(g, Color::navy, Color::maroon);
}

void CanvasMenuItem::buttonDown(Graphics& g) {
    if (!checkValid("CanvasMenuItem::ButtonDown(): The instance is already destroyed")) return;
    const int16_t right = static_cast<int16_t>(x + width - 5);
    g.setColor(Color::blue);
    g.fillRect(static_cast<int16_t>(x + 1), y, static_cast<int16_t>(width - 5), height);
    g.setColor(Color::black);
    g.drawLine(static_cast<int16_t>(x + 1), y, right, y);
    g.setColor(Color::white);
    g.drawLine(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + height), right,
               static_cast<int16_t>(y + height));
}

void CanvasMenuItem::repaint(Graphics& g) {
    if (!checkValid("CanvasMenuItem::repaint(): The instance is already destroyed")) return;
    if (pointInside(pointerX, pointerY)) {
        if (highlighted) return;
        buttonDown(g);
        drawText(g, Color::cyan, Color::yellow);
        highlighted = 1;
    } else if (highlighted) {
        g.setColor(background);
        g.fillRect(static_cast<int16_t>(x + 1), y, static_cast<int16_t>(width - 5),
                   static_cast<int16_t>(height + 1));
        drawText(g, Color::navy, Color::maroon);
        highlighted = 0;
    }
}

String CanvasMenuItem::getActionCommand() {
    return name;
}

String CanvasMenuItem::getName() {
    return name;
}
