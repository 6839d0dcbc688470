/*
 * Draws a window and passes events on to the components inside it. A key or mouse event goes
 * through the child list, and the command of the child that took it is kept in actionCommand for
 * whoever asks the frame. Children work in client coordinates, so offerMouse() shifts the pointer
 * and clipToClient() bounds the drawing. The title bar belongs to the frame itself: drawTitleBar()
 * and onCloseBox() use the same offsets from the right edge and must change together.
 */
#include "toolkit/Frame.h"

#include <string>

#include "graphics/Graphics.h"
#include "platform/KeyCodes.h"

Frame::Frame() {
    x = 40;
    y = 50;
    Component::setSize(560, 410);
}

Frame::~Frame() {
    if (!isValid()) reportDestroyed("Frame::~Frame(): The instance is already destroyed!");
}

void Frame::close() {
    // Both flags are set before the listener is told, so it already finds the window closed.
    closed = 1;
    open = 0;
    if (closeListener) closeListener->actionPerformed();
}

void Frame::setWindowListener(WindowListener* listener) {
    // Resetting a unique_ptr to the pointer it holds would delete the listener and keep the
    // dangling address, hence the test.
    if (listener != closeListener.get()) closeListener.reset(listener);
}

void Frame::setTitleBar(int16_t flag) {
    titleBar = flag;
    if (flag == 0) titleHeight = 5;
}

// With the default 560 x 410 and three children, each row is (410 - 20 - 5) / 3 = 128 high and 560
// - 2 - 4 = 554 wide, at y 0, 128 and 256; the remainder stays free at the bottom. Without
// children it returns before the division. Component::setSize is not virtual, so a call through a
// Component pointer changes the size alone and lays out no children.
void Frame::setSize(int16_t newWidth, int16_t newHeight) {
    if (!checkValid("Frame::setSize(): Instance already destroyed")) return;
    if (newWidth < 0 || newHeight < 0) return;
    Component::setSize(newWidth, newHeight);
    const int16_t count = children.size();
    if (count == 0) return;
    const int16_t rowHeight = static_cast<int16_t>((height - titleHeight - 5) / count);
    const int16_t rowWidth = static_cast<int16_t>(width - 2 * borderInset - 4);
    for (int16_t k = 0; k < count; ++k) {
        Component* child = getChild(k);
        child->setSize(rowWidth, rowHeight);
        child->setPosition(Point(0, static_cast<int16_t>(k * rowHeight)));
    }
}

void Frame::clipToClient(Graphics& g) const {
    g.setClip(static_cast<int16_t>(x + getLeftInset()), static_cast<int16_t>(y + titleHeight),
              static_cast<int16_t>(x + width), static_cast<int16_t>(y + height));
}

void Frame::drawTitleBar(Graphics& g) const {
    const int W = width;
    auto line = [&](int x1, int y1, int x2, int y2) {
        g.drawLine(static_cast<int16_t>(x + x1), static_cast<int16_t>(y + y1),
                   static_cast<int16_t>(x + x2), static_cast<int16_t>(y + y2));
    };
    auto box = [&](int a, int b, int c, int d) {
        line(a, b, c, b);
        line(c, b, c, d);
        line(a, b, a, d);
        line(a, d, c, d);
    };
    // The window menu box.
    box(5, 5, 15, 15);
    box(8, 8, 12, 12);
    box(9, 9, 11, 11);
    // The drop-down box with its small arrow.
    box(18, 5, 28, 15);
    line(22, 8, 24, 8);
    line(24, 8, 23, 11);
    line(23, 11, 22, 8);
    line(23, 11, 23, 12);
    // The title field, with the title inside it.
    box(31, 5, W - 43, 15);
    // The text starts 3 pixels inside the field and needs room for at least one 8-pixel character.
    // At width 560 the field holds (560 - 77) / 8 = 60 characters.
    if (title.length() > 0 && W - 43 - 34 >= 8) {
        const int16_t cells = static_cast<int16_t>((W - 43 - 34) / 8);
        String shown(title);
        if (shown.length() > cells) shown.set(std::string(title.data(), cells).c_str());
        g.drawString(static_cast<int16_t>(x + 34), static_cast<int16_t>(y + 7), shown);
    }
    // Minimise.
    box(W - 41, 5, W - 31, 15);
    line(W - 39, 12, W - 33, 12);
    line(W - 39, 13, W - 33, 13);
    // Maximise; its left side stops one pixel short.
    line(W - 29, 5, W - 19, 5);
    line(W - 19, 5, W - 19, 15);
    line(W - 29, 5, W - 29, 14);
    line(W - 29, 15, W - 19, 15);
    line(W - 27, 7, W - 21, 7);
    line(W - 27, 8, W - 21, 8);
    line(W - 21, 7, W - 21, 13);
    line(W - 27, 7, W - 27, 12);
    line(W - 27, 13, W - 21, 13);
    // Close.
    box(W - 17, 5, W - 7, 15);
    line(W - 15, 7, W - 9, 13);
    line(W - 9, 7, W - 15, 13);
}

void Frame::paint(Graphics& g) {
    if (!checkValid("Frame::paint(): Instance is already destroyed!")) return;
    Component::paint(g);
    g.setColor(Color::black);
    // Drawn before the clip is set, because the title bar lies above the client area and would be
    // cut off.
    if (titleBar) drawTitleBar(g);
    clipToClient(g);
    children.paintAll(g);
    g.resetClip();
}

void Frame::repaint(Graphics& g) {
    clipToClient(g);
    children.repaintAll(g);
    g.resetClip();
}

int16_t Frame::keyTyped(uint16_t key) {
    if (!checkValid("Frame::keyTyped(): Error! The instance is already destroyed!")) return 0;
    const int16_t count = children.size();
    for (int16_t k = 0; k < count; ++k) {
        Component* child = getChild(k);
        if (child->keyTyped(key) == 1) {
            actionCommand = child->getActionCommand();
            return 1;
        }
    }
    if (key != KeyCode::kTab) return 0;
    // Tab that no child used moves the focus to the next child, round to the first.
    if (count == 0) return 1;
    // The old focus is cleared before the new one is set; with a single child both calls reach the
    // same component, which so ends up focused.
    for (int16_t k = 0; k < count; ++k) {
        Component* child = getChild(k);
        if (child->getFocus() == 1) {
            child->setFocus(0);
            getChild(static_cast<int16_t>((k + 1) % count))->setFocus(1);
            return 1;
        }
    }
    getChild(0)->setFocus(1);
    return 1;
}

int16_t Frame::offerMouse(MouseState* state, MouseSlot slot) {
    if (state == nullptr) return 0;
    // The shift is made on a copy, so the caller's state keeps its screen coordinates. For a frame
    // at (40, 50) with its title bar, screen point (145, 170) becomes (100, 100).
    MouseState local = *state;
    local.x = static_cast<int16_t>(state->x - x - getLeftInset());
    local.y = static_cast<int16_t>(state->y - y - titleHeight);
    return children.offerMouse(local, slot, actionCommand);
}

int16_t Frame::mouseMoved(MouseState* state) {
    if (state == nullptr) return 0;
    if (state->x < x || state->x > x + width || state->y < y || state->y > y + height) return 0;
    return offerMouse(state, &Component::mouseMoved);
}

bool Frame::onCloseBox(int16_t screenX, int16_t screenY) const {
    // The box drawn at W - 17 .. W - 7, 5 .. 15 of the title bar.
    return titleBar && screenX >= x + width - 17 && screenX <= x + width - 7 && screenY >= y + 5 &&
           screenY <= y + 15;
}

void Frame::closeBoxClicked() {
    // keyTyped() is virtual, so a subclass's own handling of Escape comes first; close() follows
    // only when the answer is 0.
    if (!keyTyped(KeyCode::kEscape)) close();
}

int16_t Frame::mouseClicked(MouseState* state) {
    if (!checkValid("Frame::mouseClicked(): Error! The instance is already destroyed!")) return 0;
    // Tested before the children, so a click on the close box is not offered to them.
    if (state && onCloseBox(state->x, state->y)) {
        closeBoxClicked();
        return 1;
    }
    return offerMouse(state, &Component::mouseClicked);
}

int16_t Frame::mouseEntered(MouseState* state) {
    return offerMouse(state, &Component::mouseEntered);
}

int16_t Frame::mouseExited(MouseState* state) {
    return offerMouse(state, &Component::mouseExited);
}

int16_t Frame::mousePressed(MouseState* state) {
    if (!checkValid("Frame::mousePressed(): Error! The instance is already destroyed!")) return 0;
    return offerMouse(state, &Component::mousePressed);
}

int16_t Frame::mouseWheel(MouseState* state) {
    if (state == nullptr) return 0;
    // The edges count as inside. Outside the frame the wheel is left unused, so other components
    // can still be offered it.
    if (state->x < x || state->x > x + width || state->y < y || state->y > y + height) return 0;
    return offerMouse(state, &Component::mouseWheel);
}

int16_t Frame::mouseDragged(MouseState* state) {
    // A thumb held stays held when the pointer leaves the window.
    return offerMouse(state, &Component::mouseDragged);
}

int16_t Frame::mouseReleased(MouseState* state) {
    if (!checkValid("Frame::mouseReleased(): Error! The instance is already destroyed!")) return 0;
    return offerMouse(state, &Component::mouseReleased);
}

// The frame does not record which child took the event, so the call goes to the child list without
// naming one.
void Frame::actionPerformed() {
    if (!checkValid("Frame::actionPerformed(): Instance is already destroyed!")) return;
    children.actionPerformedAll();
}
