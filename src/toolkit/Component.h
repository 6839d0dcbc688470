#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "foundation/Validated.h"
#include "graphics/Color.h"
#include "graphics/MouseState.h"
#include "graphics/Point.h"
#include "graphics/Rectangle.h"
#include "toolkit/Border.h"
#include "toolkit/EventListener.h"

class Graphics;

// Base of every visible element of the toolkit. The virtual operations below keep a fixed
// order that the input manager and the containers rely on:
//   0 listenerCallback  1 scrollBy  2 keyTyped  3 mouseMoved  4 mouseClicked  5 mouseEntered
//   6 mouseExited  7 mousePressed  8 mouseReleased  9 destructor  10 actionPerformed
//   11 isClosed  12 getActionCommand  13 getName  14 paint  15 reservedSlot  16 repaint
//   17 setFocus  18 setPosition(x, y)  19 setPosition(Point)  20 scroll
// Event handlers answer 1 when they used the event.
//
// A subclass that overrides only one form of setPosition or paint should add
// `using Component::setPosition;` / `using Component::paint;` to keep the other form visible;
// the framed-area form of paint can always be called as Component::paint(g, p, w, h).
class Component : public Validated, public EventListener {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // 0: answers 0; listener objects use this slot as their callback.
    int16_t listenerCallback() override { return 0; }
    // 1: answers 0; the grid calls it on its page listener.
    int16_t scrollBy(int16_t) override { return 0; }
    // 2..8: key and mouse events.
    int16_t keyTyped(uint16_t key) override = 0;
    int16_t mouseMoved(MouseState*) override { return 0; }
    int16_t mouseClicked(MouseState* state) override = 0;
    // Only containers pass these two on; nothing originates them.
    int16_t mouseEntered(MouseState* state) override = 0;
    int16_t mouseExited(MouseState* state) override = 0;
    int16_t mousePressed(MouseState* state) override = 0;
    int16_t mouseReleased(MouseState* state) override = 0;
    // 9
    ~Component() override = default;
    // 10: called by the input manager on whatever took an event, after that event's repaint.
    virtual void actionPerformed() {}
    // 11: a frame answers 1 once it has been closed.
    virtual int16_t isClosed() { return 0; }
    // 12: what the component last did (a button's command once it was clicked); empty here.
    virtual String getActionCommand() { return String(); }
    // 13
    virtual String getName() = 0;
    // 14: fills the background (unless transparent) and draws the border.
    virtual void paint(Graphics& g);
    // 15: unused in every class.
    virtual void reservedSlot() {}
    // 16: redraws what changed since the last paint; nothing here.
    virtual void repaint(Graphics&) {}
    // 17: stores and returns the flag.
    virtual int16_t setFocus(int16_t flag);
    // 18, 19
    virtual void setPosition(int16_t newX, int16_t newY);
    virtual void setPosition(Point p);
    // 20: only the text area scrolls its contents.
    virtual void scroll(int16_t, int16_t) {}
    // 21: a turn of the mouse wheel over the component (state->wheel notches); 1 when it
    // scrolled something. Containers hand it to the child under the pointer.
    virtual int16_t mouseWheel(MouseState*) { return 0; }
    // 22: the pointer moved with a button held. Only a scroll bar whose thumb is held takes it;
    // containers hand it on.
    virtual int16_t mouseDragged(MouseState*) { return 0; }
    // 23: where the view of a scrolled content stands, in pixels, across and down: the offset
    // (0 .. range), the largest offset and the view's own size. False when nothing scrolls.
    struct ScrollView {
        int32_t offsetX = 0, rangeX = 0, pageX = 0;
        int32_t offsetY = 0, rangeY = 0, pageY = 0;
    };
    virtual bool scrollView(ScrollView&) const { return false; }

    // The same fill and border as paint, for the rectangle at `p` of `w` x `h`.
    void paint(Graphics& g, Point p, int16_t w, int16_t h);

    // Ignored unless both are 0 or more.
    void setSize(int16_t newWidth, int16_t newHeight);
    // 1 when p lies strictly inside the component (the edges do not count).
    int16_t contains(Point p) const;
    Point getPosition() const;

    // Hot-key markup: a label marks its key with tildes, as in E~x~it. On success (1) `plain`
    // holds the label with the key replaced by a blank ("E it") and `key` the key character
    // at the same column after blanks (" x"), so drawing both at one origin in two colours shows
    // the label with its key highlighted. Answers 0 for a label without "~" (outputs untouched)
    // or longer than 20 characters (outputs to be ignored).
    static int16_t splitHotkey(const String& label, String& plain, String& key);

    int16_t getX() const { return x; }
    int16_t getY() const { return y; }
    int16_t getWidth() const { return width; }
    int16_t getHeight() const { return height; }

    int16_t getBorderType() const { return border.type; }
    void setBorderType(int16_t type) { border.type = type; }
    const Border& getBorder() const { return border; }
    void setBorder(const Border& style) { border = style; }
    int16_t getFocus() const { return focus; }
    const Color& getBackground() const { return background; }
    void setBackground(const Color& c) { background = c; }
    const Color& getForeground() const { return foreground; }
    void setForeground(const Color& c) { foreground = c; }
    int16_t getTransparent() const { return transparent; }
    void setTransparent(int16_t flag) { transparent = flag; }
    int16_t getFontSize() const { return fontSize; }
    void setFontSize(int16_t size) { fontSize = size; }
    int16_t getBorderInset() const { return borderInset; }
    void setBorderInset(int16_t inset) { borderInset = inset; }

protected:
    int16_t x = 0;
    int16_t y = 0;
    int16_t height = 0;
    int16_t width = 0;
    // Not used here; the menu bar keeps its enabled switch in it.
    int16_t reservedWord = 0;
    // 16 stands for the standard 8-pixel character; the menus reckon with 4-pixel characters
    // for any other value.
    int16_t fontSize = 16;
    Border border;
    // 0: paint fills the background; anything else leaves it alone (panels use 100).
    int16_t transparent = 0;
    int16_t focus = 0;
    Color background{190, 190, 190};
    Color foreground = Color::white;
    // Pixels the background fill leaves free at the left and top for the border.
    int16_t borderInset = 1;
};
