/*
 * Draws one piece of text at the position its alignment computes from the box size and the text
 * length. A changed text waits for the next paint, since repaint draws nothing.
 */
#include "toolkit/Label.h"

#include <algorithm>

#include "graphics/Graphics.h"

Label::Label() {
    border.type = 0;
}

Label::Label(const char* text) : label(text) {
    border.type = 0;
}

Label::Label(const String& text) : label(text) {
    border.type = 0;
}

Label::~Label() {
    if (!isValid()) reportDestroyed("Label::~Label(): The instance is already destroyed!");
}

void Label::setLabel(const String& text) {
    if (!checkValid("Label::setLabel(): The instance is already destroyed!")) return;
    label = text;
}

void Label::paint(Graphics& g) {
    if (!checkValid("Label::paint(): The instance is already destroyed!")) return;
    const Point at = alignment.getXYLocation(width, height, label.length());
    // A text wider than the box starts at the box's edge rather than left of it.
    const int16_t ox = std::max<int16_t>(0, at.x);
    // The same limit applies vertically: an offset of -3 becomes 0, so the text begins at y.
    const int16_t oy = std::max<int16_t>(0, at.y);
    Component::paint(g);
    g.setColor(foreground);
    g.drawString(static_cast<int16_t>(x + ox), static_cast<int16_t>(y + oy), label);
}

void Label::repaint(Graphics&) {
    checkValid("Label::repaint(): The instance is already destroyed!");
}
