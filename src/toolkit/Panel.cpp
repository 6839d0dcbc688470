/*
 * Passes drawing, keys and mouse events on to a list of children placed relative to the panel.
 * Drawing shifts the clip's corner by the panel's position and puts the clip back afterwards;
 * mouse events are shifted the other way, on a copy of the state. A child that takes a key leaves
 * its action command in the panel, where the enclosing container can read it.
 */
#include "toolkit/Panel.h"

#include "graphics/Graphics.h"
#include "platform/KeyCodes.h"

Panel::Panel() {
    transparent = 100;
    border.type = 0;
}

Panel::~Panel() {
    if (!isValid()) reportDestroyed("Panel::~Panel(): The instance is already destroyed!");
}

void Panel::clipToPanel(Graphics& g, const Rectangle& saved) const {
    g.setClip(static_cast<int16_t>(saved.point.x + x), static_cast<int16_t>(saved.point.y + y),
              saved.width, saved.height);
}

void Panel::paint(Graphics& g) {
    if (!checkValid("Panel::paint(): Instance is already destroyed!")) return;
    // The panel itself is drawn under the caller's clip, so this comes before the clip moves for
    // the children.
    Component::paint(g);
    const Rectangle saved = g.getClip();
    clipToPanel(g, saved);
    children.paintAll(g);
    g.setClip(saved);
}

void Panel::repaint(Graphics& g) {
    if (!checkValid("Panel::repaint(): Instance is already destroyed!")) return;
    const Rectangle saved = g.getClip();
    clipToPanel(g, saved);
    children.repaintAll(g);
    g.setClip(saved);
}

int16_t Panel::setFocus(int16_t flag) {
    focus = flag;
    // Only a flag of 1 goes on to the first child, whose answer is returned; other flags touch
    // just the panel's own mark.
    if (flag == 1 && children.size() > 0) return getChild(0)->setFocus(1);
    return flag;
}

int16_t Panel::takeKey(Component* child, uint16_t key) {
    if (child->keyTyped(key) != 1) return 0;
    // This mark is what isClosed returns; the panel does not clear it again.
    keyTaken = 1;
    actionCommand = child->getActionCommand();
    return 1;
}

int16_t Panel::keyTyped(uint16_t key) {
    if (!checkValid("Panel::keyTyped(): Error! Instance is already destroyed!")) return 0;
    const int16_t count = children.size();
    int16_t focused = -1;
    for (int16_t k = 0; k < count; ++k) {
        if (getChild(k)->getFocus() == 1) {
            focused = k;
            break;
        }
    }
    if (focused >= 0 && takeKey(getChild(focused), key)) return 1;
    // A focused child that refused the key is asked again here in its turn, so a refusal should
    // have no lasting effect.
    for (int16_t k = 0; k < count; ++k) {
        if (takeKey(getChild(k), key)) return 1;
    }
    if (key != KeyCode::kTab) return 0;
    if (count == 0) return 1;
    if (focused < 0) {
        getChild(0)->setFocus(1);
        return 1;
    }
    // With three children and the focus on the second, Tab focuses the third; a further Tab clears
    // the third and returns 0.
    getChild(focused)->setFocus(0);
    // After the last child the focus leaves the panel; the enclosing frame moves it on.
    if (focused == count - 1) return 0;
    getChild(static_cast<int16_t>(focused + 1))->setFocus(1);
    return 1;
}

int16_t Panel::offerMouse(MouseState* state, MouseSlot slot) {
    if (state == nullptr) return 0;
    // A panel at (5, 40) turns a pointer at (30, 52) into (25, 12); working on a copy keeps the
    // caller's state in the outer coordinates.
    MouseState local = *state;
    local.x = static_cast<int16_t>(state->x - x);
    local.y = static_cast<int16_t>(state->y - y);
    return children.offerMouse(local, slot, actionCommand);
}

int16_t Panel::mouseWheel(MouseState* state) {
    return offerMouse(state, &Component::mouseWheel);
}

int16_t Panel::mouseDragged(MouseState* state) {
    return offerMouse(state, &Component::mouseDragged);
}

int16_t Panel::mouseMoved(MouseState* state) {
    return offerMouse(state, &Component::mouseMoved);
}

int16_t Panel::mouseClicked(MouseState* state) {
    if (!checkValid("Panel::mouseClicked(): Error! The instance is already destroyed!")) return 0;
    return offerMouse(state, &Component::mouseClicked);
}

int16_t Panel::mouseEntered(MouseState* state) {
    return offerMouse(state, &Component::mouseEntered);
}

int16_t Panel::mouseExited(MouseState* state) {
    return offerMouse(state, &Component::mouseExited);
}

int16_t Panel::mousePressed(MouseState* state) {
    if (!checkValid("Panel::mousePressed(): Error! The instance is already destroyed!")) return 0;
    return offerMouse(state, &Component::mousePressed);
}

int16_t Panel::mouseReleased(MouseState* state) {
    if (!checkValid("Panel::mouseReleased(): Error! The instance is already destroyed!")) return 0;
    return offerMouse(state, &Component::mouseReleased);
}

void Panel::actionPerformed() {
    if (!checkValid("Panel::actionPerformed(): Instance is already destroyed!")) return;
    children.actionPerformedAll();
}
