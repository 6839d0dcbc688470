/*
 * Shows a scrolling list whose lines are fetched from a callback while painting, with one selected
 * line and a bar at the right. Keys, wheel and clicks go through moveTo, which keeps the selected
 * line in view; dragging the thumb moves the view alone. Changes set repaintNeeded, and repaint
 * paints only then. Enter or a double click marks a choice that actionPerformed later passes to
 * chosenAction.
 */
#include "toolkit/ListBox.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "graphics/MouseState.h"
#include "platform/Clock.h"
#include "platform/KeyCodes.h"

namespace {

// The text sits this far into the box and its rows.
constexpr int16_t kInset = 4;
constexpr int16_t kCell = 8;

}  // namespace

ListBox::ListBox() {
    background = Color::white;
    border.sunken = 1;
}

ListBox::~ListBox() = default;

// A negative count becomes 0. Forgetting the last clicked line keeps a click on the old contents
// from pairing with one on the new as a double click.
void ListBox::setLines(int32_t lineCount, LineSource lines) {
    count = std::max<int32_t>(lineCount, 0);
    source = std::move(lines);
    selected = 0;
    first = 0;
    lastClickLine = -1;
    repaintNeeded = 1;
}

int16_t ListBox::rowsShown() const {
    const int rows = (height - headerHeight() - 2 * kInset) / kLinePitch;
    return static_cast<int16_t>(std::max(rows, 1));
}

void ListBox::select(int32_t line) {
    moveTo(line);
}

void ListBox::moveTo(int32_t line) {
    if (count == 0) return;
    line = std::clamp<int32_t>(line, 0, count - 1);
    const int32_t rows = rowsShown();
    int32_t top = first;
    if (line < top) top = line;
    if (line >= top + rows) top = line - rows + 1;
    if (line != selected || top != first) repaintNeeded = 1;
    selected = line;
    first = top;
}

// Gives -1 for the border, the header, the bar and rows past the last line. The row test excludes
// a partly visible row at the bottom.
int32_t ListBox::lineAt(Point p) const {
    const int top = y + headerHeight() + kInset;
    if (p.x <= x || p.x >= x + width - kBarWidth || p.y < top || p.y >= y + height - kInset)
        return -1;
    const int32_t row = (p.y - top) / kLinePitch;
    if (row >= rowsShown()) return -1;
    const int32_t line = first + row;
    return line < count ? line : -1;
}

int16_t ListBox::keyTyped(uint16_t key) {
    if (!checkValid("ListBox::keyTyped(): The instance is already destroyed")) return 0;
    if (focus == 0) return 0;
    // One line less than a full view, so that a line carries over between pages, but at least 1 so
    // that the page keys still move in a one-row box.
    const int32_t page = std::max<int32_t>(rowsShown() - 1, 1);
    switch (key) {
        case KeyCode::kUp:
            moveTo(selected - 1);
            return 1;
        case KeyCode::kDown:
            moveTo(selected + 1);
            return 1;
        case KeyCode::kPgUp:
            moveTo(selected - page);
            return 1;
        case KeyCode::kPgDn:
            moveTo(selected + page);
            return 1;
        case KeyCode::kHome:
            moveTo(0);
            return 1;
        case KeyCode::kEnd:
            moveTo(count - 1);
            return 1;
        case KeyCode::kEnter:
            if (count == 0) return 0;
            choicePending = 1;
            return 1;
        default:
            return 0;
    }
}

int16_t ListBox::mouseWheel(MouseState* state) {
    if (!checkValid("ListBox::mouseWheel(): The instance is already destroyed")) return 0;
    if (state == nullptr || !contains(Point(state->x, state->y)) || count == 0) return 0;
    moveTo(selected + state->wheel);
    return 1;
}

int16_t ListBox::mouseClicked(MouseState* state) {
    if (!checkValid("ListBox::mouseClicked(): The instance is already destroyed")) return 0;
    if (state == nullptr) return 0;
    const Point p(state->x, state->y);
    if (!contains(p)) return 0;
    if (focus == 0) repaintNeeded = 1;
    focus = 1;
    const uint64_t now = Clock::milliseconds();
    if (onBar(p)) {
        // The bar: a page towards the side of the thumb that was clicked; the thumb itself is
        // for dragging.
        const ScrollThumb t = thumb();
        const int32_t rows = rowsShown();
        if (!t.holds(p.y)) moveTo(p.y < t.at() ? selected - (rows - 1) : selected + (rows - 1));
        lastClickLine = -1;
        return 1;
    }
    const int32_t line = lineAt(p);
    // The click has already given the box the focus, so it counts as taken even when it hits no
    // line.
    if (line < 0) return 1;
    if (doubleClickChooses && line == lastClickLine && now - lastClickMs <= kDoubleClickMs) {
        choicePending = 1;
        // Reset so that a third quick click starts a new pair instead of choosing again.
        lastClickLine = -1;
    } else {
        lastClickLine = line;
        lastClickMs = now;
    }
    moveTo(line);
    return 1;
}

int16_t ListBox::mousePressed(MouseState* state) {
    if (state == nullptr || count == 0) return 0;
    const Point p(state->x, state->y);
    const ScrollThumb t = thumb();
    if (!onBar(p) || !t.holds(p.y)) return 0;
    dragging = true;
    // Remembers where the thumb was gripped: pressed at 50 with the thumb at 42, grab is 8, and a
    // drag to 60 asks for the offset at 52, so the thumb does not jump to the pointer.
    grab = p.y - t.at();
    return 1;
}

int16_t ListBox::mouseDragged(MouseState* state) {
    if (!dragging || state == nullptr) return 0;
    const int32_t top = thumb().offsetAt(state->y - grab);
    if (top != first) {
        first = top;
        repaintNeeded = 1;
    }
    return 1;
}

int16_t ListBox::mouseReleased(MouseState*) {
    if (!dragging) return 0;
    dragging = false;
    return 1;
}

void ListBox::actionPerformed() {
    if (!choicePending) return;
    // Cleared before the call so that one choice runs the action once, even if the action leads
    // back here. The count is tested because setLines may have emptied the list since the choice.
    choicePending = 0;
    if (chosenAction && count > 0) chosenAction();
}

int16_t ListBox::setFocus(int16_t flag) {
    if (flag != focus) repaintNeeded = 1;
    focus = flag;
    return flag;
}

// With 20 lines and 5 rows the scroll range passed on is 15. With 3 lines in a box of 10 rows,
// rows becomes 3 and the range 0 rather than -7.
ScrollThumb ListBox::thumb() const {
    // The thumb covers the part of the list that is on show, at least a few pixels.
    const int32_t rows = std::min<int32_t>(rowsShown(), count);
    return ScrollThumb(barTop(), barHeight(), first, count - rows, rows, 4);
}

void ListBox::drawBar(Graphics& g) const {
    const int16_t barX = static_cast<int16_t>(x + width - kBarWidth - 1);
    g.setColor(Color::lightGray);
    g.fillRect(barX, barTop(), kBarWidth, barHeight());
    if (count <= 0 || barHeight() <= 0) return;
    const ScrollThumb t = thumb();
    g.setColor(Color::gray);
    g.fillRect(static_cast<int16_t>(barX + 1), static_cast<int16_t>(t.at()),
               static_cast<int16_t>(kBarWidth - 2), static_cast<int16_t>(t.length()));
}

void ListBox::paint(Graphics& g) {
    if (!checkValid("ListBox::paint(): The instance is already destroyed")) return;
    Component::paint(g);
    const int16_t textWidth = static_cast<int16_t>(width - kBarWidth - 2 * kInset);
    // Limited to 0 before the conversion, because a negative number turned into size_t would
    // become huge and let the whole text through. A text width of 100 gives 12 characters.
    const auto cells = static_cast<size_t>(std::max(textWidth / kCell, 0));
    if (!header.empty()) {
        g.setColor(Color::lightGray);
        g.fillRect(static_cast<int16_t>(x + 2), static_cast<int16_t>(y + 2),
                   static_cast<int16_t>(width - 4), static_cast<int16_t>(kLinePitch));
        g.setColor(Color::navy);
        g.drawString(static_cast<int16_t>(x + kInset), static_cast<int16_t>(y + 4),
                     header.substr(0, cells).c_str());
        g.setColor(Color::gray);
        g.drawLine(static_cast<int16_t>(x + 2), static_cast<int16_t>(y + headerHeight()),
                   static_cast<int16_t>(x + width - 3), static_cast<int16_t>(y + headerHeight()));
    }
    const int16_t rows = rowsShown();
    const int16_t top = static_cast<int16_t>(y + headerHeight() + kInset);
    for (int16_t row = 0; row < rows; ++row) {
        const int32_t line = first + row;
        const auto rowY = static_cast<int16_t>(top + row * kLinePitch);
        const bool highlighted = line == selected && line < count;
        g.setColor(highlighted ? (focus ? Color::navy : Color::lightGray) : Color::white);
        // Rows past the end of the list are filled too, which wipes text left from lines shown
        // earlier.
        g.fillRect(static_cast<int16_t>(x + 2), static_cast<int16_t>(rowY - 2),
                   static_cast<int16_t>(width - kBarWidth - 4), kLinePitch);
        if (line >= count || !source) continue;
        g.setColor(highlighted && focus ? Color::white : Color::black);
        g.drawString(static_cast<int16_t>(x + kInset), rowY, source(line).substr(0, cells).c_str());
    }
    drawBar(g);
    repaintNeeded = 0;
}

void ListBox::repaint(Graphics& g) {
    if (!checkValid("ListBox::repaint(): The instance is already destroyed")) return;
    if (repaintNeeded) paint(g);
}
