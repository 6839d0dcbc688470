/*
 * Supplies the defaults that widgets inherit: a rectangle with its position, size, hit test and
 * painting, and the splitting of tilde-marked labels into two texts drawn over each other. The
 * position and size setters change nothing once checkValid fails, and the short paint hands the
 * component's own rectangle to the full one.
 */
#include "toolkit/Component.h"

#include <string>

#include "graphics/Graphics.h"

void Component::paint(Graphics& g) {
    paint(g, Point(x, y), width, height);
}

void Component::paint(Graphics& g, Point p, int16_t w, int16_t h) {
    // A transparent component keeps what lies beneath it and gets its border only. The border goes
    // last so that the fill cannot cover it.
    if (transparent == 0) {
        g.setColor(background);
        g.fillRect(static_cast<int16_t>(p.x + borderInset), static_cast<int16_t>(p.y + borderInset),
                   static_cast<int16_t>(w - borderInset), static_cast<int16_t>(h - borderInset));
    }
    border.draw(g, p.x, p.y, w, h);
}

int16_t Component::setFocus(int16_t flag) {
    focus = flag;
    return flag;
}

void Component::setPosition(int16_t newX, int16_t newY) {
    if (!checkValid("Component::setPosition(): The instance is already destroyed")) return;
    x = newX;
    y = newY;
}

void Component::setPosition(Point p) {
    if (!checkValid("Component::setPosition(): The instance is already destroyed")) return;
    x = p.x;
    y = p.y;
}

void Component::setSize(int16_t newWidth, int16_t newHeight) {
    if (!checkValid("Component::setSize(): The instance is already destroyed")) return;
    if (newWidth < 0 || newHeight < 0) return;
    width = newWidth;
    height = newHeight;
}

int16_t Component::contains(Point p) const {
    return (x < p.x && p.x < x + width && y < p.y && p.y < y + height) ? 1 : 0;
}

Point Component::getPosition() const {
    checkValid("Component::getPosition(): The instance is already destroyed");
    return Point(x, y);
}

int16_t Component::splitHotkey(const String& label, String& plain, String& key) {
    const std::string text(label.data(), static_cast<size_t>(label.length()));
    const size_t lastTilde = text.rfind('~');
    if (lastTilde == std::string::npos) return 0;
    std::string keyText = text.substr(0, lastTilde);
    key.set(keyText.c_str());
    // The tildes count towards the 20. A longer label answers 0 with `plain` untouched but `key`
    // already overwritten, so both texts are usable only after a 1.
    if (text.size() > 20) return 0;
    const std::string rest = text.substr(lastTilde + 1);
    const size_t keyTilde = keyText.rfind('~');
    std::string plainText =
        keyTilde == std::string::npos ? std::string() : keyText.substr(0, keyTilde);
    // Blank out everything before the key character, so that the key text lines up with the
    // plain text when both are drawn at the same origin.
    if (keyText.size() > 2) {
        // For "E~x~it" the key text "E~x" and the plain text "E" give min(3, 2) = 2 blanks;
        // dropping the first character below leaves " x", which fits the gap in "E it".
        const size_t blanks = std::min(keyText.size(), plainText.size() + 1);
        keyText.replace(0, blanks, blanks, ' ');
    }
    if (!keyText.empty()) keyText.erase(0, 1);
    key.set(keyText.c_str());
    plainText += ' ';
    plainText += rest;
    plain.set(plainText.c_str());
    return 1;
}
