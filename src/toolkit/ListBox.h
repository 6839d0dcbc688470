#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/String.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/ScrollThumb.h"

class Graphics;

// A list of one-line texts under a header line, one of them highlighted, in a white sunken
// box with a scroll bar at its right edge. The owner does not hand over the lines: it tells the
// count and answers for a line when the list draws it, so a list of a hundred thousand lines
// costs no more than the rows on show.
//
// While it has the focus, Up and Down move the highlight by one line, PgUp and PgDn by a box
// full, Home and End to the ends, and Enter chooses the highlighted line. A click on a line
// gives the list the focus and highlights the line; a second click on it soon after (a double
// click) chooses it, unless the owner keeps the choice for Enter (setDoubleClickChooses). The
// scroll bar's thumb shows where the view stands and how much of the list it shows; dragged, it
// moves the view (the highlight stays on its line), and a click on the bar above or below it pages.
// The owner is told of a choice through its chosen action, after the event, in actionPerformed.
class ListBox : public Component {
public:
    using LineSource = std::function<std::string(int32_t)>;

    static constexpr int16_t kLinePitch = 12;
    static constexpr int16_t kBarWidth = 10;
    // Two clicks on one line within this time choose it.
    static constexpr uint64_t kDoubleClickMs = Button::kDoubleClickMs;

    ListBox();
    ~ListBox() override;

    // The texts, in the screen's code page. The highlight goes to the first line.
    void setLines(int32_t count, LineSource source);
    void setHeader(const std::string& text) { header = text; }
    void setChosenAction(std::function<void()> action) { chosenAction = std::move(action); }
    // Whether a double click chooses the line (the default) or, in a list where choosing
    // books or pays, only highlights it as a click does; Enter chooses either way.
    void setDoubleClickChooses(bool flag) { doubleClickChooses = flag; }

    int32_t getCount() const { return count; }
    // The highlighted line, -1 in an empty list.
    int32_t getSelected() const { return count > 0 ? selected : -1; }
    void select(int32_t line);
    int32_t getFirstShown() const { return first; }
    // Lines that fit into the box.
    int16_t rowsShown() const;
    // The line under a point of the owner's coordinates, -1 for none.
    int32_t lineAt(Point p) const;

    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState* state) override;
    // Over the list the wheel moves the selection a line a notch, as Up and Down do.
    int16_t mouseWheel(MouseState* state) override;
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    // A press on the thumb takes it; it follows the pointer until the button is let go.
    int16_t mousePressed(MouseState* state) override;
    int16_t mouseDragged(MouseState* state) override;
    int16_t mouseReleased(MouseState* state) override;
    void actionPerformed() override;
    String getName() override { return String("ListBox"); }
    int16_t setFocus(int16_t flag) override;
    using Component::paint;
    void paint(Graphics& g) override;
    // Redraws the box when the highlight, the lines shown or the focus changed.
    void repaint(Graphics& g) override;

private:
    void moveTo(int32_t line);
    int16_t headerHeight() const { return header.empty() ? 0 : kLinePitch + 2; }
    // The bar's first pixel down and its height; the thumb in it, in lines of the list.
    int16_t barTop() const { return static_cast<int16_t>(y + headerHeight() + 1); }
    int16_t barHeight() const { return static_cast<int16_t>(height - headerHeight() - 3); }
    bool onBar(Point p) const { return contains(p) && p.x >= x + width - kBarWidth; }
    ScrollThumb thumb() const;
    void drawBar(Graphics& g) const;

    int32_t count = 0;
    LineSource source;
    std::string header;
    std::function<void()> chosenAction;
    int32_t selected = 0;
    int32_t first = 0;
    int16_t repaintNeeded = 0;
    int16_t choicePending = 0;
    bool doubleClickChooses = true;
    // The line and time of the last click, for telling a double click.
    int32_t lastClickLine = -1;
    uint64_t lastClickMs = 0;
    // While the thumb is held: where on it the pointer took it.
    bool dragging = false;
    int32_t grab = 0;
};
