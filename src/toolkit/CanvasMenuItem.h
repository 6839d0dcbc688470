#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "toolkit/Component.h"

class Graphics;

// One entry of a pull-down menu: a label drawn in navy with its hot key in dark red, a blue
// highlight bar while the pointer is over it, and a key code that chooses it at any time, even
// while its menu is closed. The item's component rectangle is where it sits inside the
// dropped-down box; its width is set by the menu to the menu's width.
class CanvasMenuItem : public Component {
public:
    // `mnemonic` is the index of the label character drawn as the hot key when the label carries
    // no tilde mark of its own.
    CanvasMenuItem(const String& label, uint16_t keyCode, int16_t mnemonic);
    ~CanvasMenuItem() override;

    // The narrowest box that shows the label, by its number of characters; -1 when destroyed.
    int16_t getMinimumWidth();
    // The item answers 1 when the point lies over it, or when it is marked already (so that the
    // next repaint can take the mark away). The point is stored for repaint.
    int16_t highlightItem(Point p);
    // Draws the label in its normal colours (the box behind it is drawn by the menu).
    void displayItem(Graphics& g);

    void setItemWidth(int16_t w) { width = w; }
    const String& getLabel() const { return label; }
    const String& getDisplayText() const { return displayText; }
    char getHotKeyChar() const { return hotKeyChar; }
    int16_t getMnemonicPosition() const { return mnemonicPosition; }
    uint16_t getKeyCode() const { return keyCode; }
    int16_t isHighlighted() const { return highlighted; }
    // Whether the stored pointer position lies over the item: the next repaint marks it.
    int16_t isUnderPointer() const { return pointInside(pointerX, pointerY); }
    void setHighlighted(int16_t flag) { highlighted = flag; }
    int16_t getLeftMargin() const { return leftMargin; }
    int16_t getRightMargin() const { return rightMargin; }

    // The item's key marks it and answers 1; every other key 0.
    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState*) override { return 0; }
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    int16_t mousePressed(MouseState*) override { return 0; }
    int16_t mouseReleased(MouseState*) override { return 0; }
    String getActionCommand() override;
    String getName() override;
    // Draws or removes the highlight bar according to the stored pointer position.
    void repaint(Graphics& g) override;

private:
    // 1 when p lies over the item's text area (the shadow columns at the right do not count).
    int16_t pointInside(int16_t px, int16_t py) const;
    // The highlight bar with the label in cyan and the hot key in yellow.
    void buttonDown(Graphics& g);
    void drawText(Graphics& g, const Color& text, const Color& key);

    String label;
    String name;
    String displayText;
    int16_t leftMargin = 5;
    int16_t rightMargin = 10;
    int16_t mnemonicPosition;
    uint16_t keyCode;
    char hotKeyChar = ' ';
    String hotKeyText;
    int16_t highlighted = 0;
    int16_t pointerX = 0;
    int16_t pointerY = 0;
};
