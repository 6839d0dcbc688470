#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "graphics/Point.h"
#include "toolkit/Component.h"
#include "toolkit/LineParameter.h"

class Graphics;

// What the text field and the text area share: a white sunken box holding a text whose
// lines are described by a list of line records, the position and size it was given, the flags
// that tell their incremental repaint to redraw the cursor and to echo a key that was accepted,
// and that echo itself.
class TextComponent : public Component {
public:
    // A change of focus asks for the cursor to be drawn (or erased) at the next repaint.
    int16_t setFocus(int16_t flag) override;

    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    String getActionCommand() override { return emptyString; }
    String getName() override { return name; }

    int16_t getCursorNeedsDrawing() const { return cursorNeedsDrawing; }
    int16_t getCharacterPending() const { return characterPending; }
    int16_t getFullRepaint() const { return fullRepaint; }
    Point getCursor() const { return Point(cursorX, cursorY); }
    const LineParameter* getFirstLine() const { return firstLine.get(); }

protected:
    // A white sunken box whose text starts `margin` pixels in from its corner; `componentName`
    // is what getName gives.
    TextComponent(const char* componentName, int16_t margin);

    // The common part of setPosition: the box moves, keeps the place for getPosition, and the
    // cursor goes to where the first character is drawn.
    void placeBox(int16_t newX, int16_t newY);
    // The common part of setSize (after the check for negative sizes): the box takes the size
    // and keeps it for getSize.
    void sizeBox(int16_t newWidth, int16_t newHeight);
    // The background fill of a full incremental repaint, inside the border.
    void clearInside(Graphics& g);
    // The end of an incremental repaint: the key last accepted is echoed (see echoKey, with the
    // last line's length from the line records), then the cursor is drawn or erased.
    void finishRepaint(Graphics& g, int16_t left, int16_t top, bool cursorVisible);

    // Draws the key last accepted at the cursor and moves the cursor on, in black: Backspace
    // blanks the cell under the cursor and the one left of it (or, at the start of a line, goes
    // up to the end of the line above, `lastLineLength` characters long); a line break moves to
    // the start of the next line; any other character is drawn over a blanked cell. `left` and
    // `top` are where the first line starts.
    void echoKey(Graphics& g, uint8_t key, int16_t left, int16_t top, int32_t lastLineLength);
    // The underscore cursor: drawn while `visible`; otherwise erased once (drawn in white).
    void drawCursor(Graphics& g, bool visible);

    int16_t cursorNeedsDrawing = 0;
    int16_t characterPending = 0;
    int16_t cursorX = 0;
    int16_t cursorY = 0;
    int16_t leftMargin;
    int16_t topMargin;
    int16_t savedX = 0;
    int16_t savedY = 0;
    int16_t savedWidth = 0;
    int16_t savedHeight = 0;
    uint8_t lastKey = 0;
    String emptyString;
    String name;
    int16_t fullRepaint = 0;
    std::unique_ptr<LineParameter> firstLine;
};
