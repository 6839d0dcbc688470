#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "graphics/Point.h"
#include "toolkit/LineParameter.h"
#include "toolkit/TextComponent.h"

class Graphics;

// The text input box: white and sunken, showing its text and, while it has the focus, an
// underscore cursor after the last character. Typing appends, Backspace removes the last
// character; there is no cursor movement inside the text. A text longer than the box scrolls:
// with the focus the box shows its end and the cursor, without it its start, cut at the box's
// edge. Keys it does not use (Tab, Enter, Escape, the other control characters and every
// extended key) travel on to the next listener.
class TextField : public TextComponent {
public:
    TextField();
    ~TextField() override;

    // A zeroed line record, or null (with a message) when memory is short.
    static LineParameter* newLineParameter();

    // Replaces the whole text; the next repaint redraws the box. A suggestion goes with the
    // old text.
    void addText(const String& newText);
    String getText() const { return text; }
    // A text offered to follow the field's own, drawn after it in grey as far as the box
    // reaches; "" for none. The owner sets it; a key the field takes and a new text drop it.
    void setSuggestion(const String& rest);
    const String& getSuggestion() const { return suggestion; }

    using Component::setPosition;
    void setPosition(int16_t newX, int16_t newY) override;
    // Ignored unless both are 0 or more.
    void setSize(int16_t newWidth, int16_t newHeight);
    Point getPosition() const;
    Point getSize() const;
    void setLeftMargin(int16_t margin) { leftMargin = margin; }
    int16_t getLeftMargin() const { return leftMargin; }
    int16_t getTopMargin() const { return topMargin; }
    // Whether a text longer than the box scrolls within it (the default); a grid cell, whose
    // sheet decides what it shows, draws its text as it stands.
    void setScrolling(bool on) { scrolling = on; }
    // The characters the box has room for, and the first one it shows now.
    int16_t cellsShown() const;
    int16_t firstShown() const;

    int16_t setFocus(int16_t flag) override;

    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState* state) override;
    int16_t mousePressed(MouseState* state) override;
    int16_t mouseReleased(MouseState* state) override;
    using Component::paint;
    void paint(Graphics& g) override;
    void repaint(Graphics& g) override;

private:
    // Draws the suggestion after the text, where the cursor stands.
    void drawSuggestion(Graphics& g) const;
    // Draws the part of the text the box shows from (left, top) and puts the cursor after it.
    void drawShownText(Graphics& g, int16_t left, int16_t top);

    String text;
    String suggestion;
    bool scrolling = true;
};
