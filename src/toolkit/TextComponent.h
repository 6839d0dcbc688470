#pragma once

#include <cstdint>

#include "toolkit/Component.h"

class Graphics;

// What the text field and the text area share: the flags that tell their incremental repaint
// to redraw the cursor and to echo a key that was accepted, and that echo itself.
class TextComponent : public Component {
public:
    // A change of focus asks for the cursor to be drawn (or erased) at the next repaint.
    int16_t setFocus(int16_t flag) override;

    int16_t getCursorNeedsDrawing() const { return cursorNeedsDrawing; }
    int16_t getCharacterPending() const { return characterPending; }

protected:
    // Draws the key last accepted at the cursor and moves the cursor on, in black: Backspace
    // blanks the cell under the cursor and the one left of it (or, at the start of a line, goes
    // up to the end of the line above, `lastLineLength` characters long); a line break moves to
    // the start of the next line; any other character is drawn over a blanked cell. `left` and
    // `top` are where the first line starts.
    void echoKey(Graphics& g, uint8_t key, int16_t left, int16_t top, int16_t lastLineLength);
    // The underscore cursor: drawn while `visible`; otherwise erased once (drawn in white).
    void drawCursor(Graphics& g, bool visible);

    int16_t cursorNeedsDrawing = 0;
    int16_t characterPending = 0;
    int16_t cursorX = 0;
    int16_t cursorY = 0;
};
