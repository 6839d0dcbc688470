/*
 * Passes painting, actions and mouse events on to a container's children in list order, so a later
 * child paints over an earlier one but is offered the mouse after it.
 */
#include "toolkit/ChildList.h"

#include "toolkit/Component.h"

ChildList::~ChildList() {
    while (children.size() > 0) {
        // A refused removal ends the loop, which would otherwise never finish.
        if (children.removeElementAt(static_cast<int16_t>(children.size() - 1)) != 0) break;
    }
}

void ChildList::paintAll(Graphics& g) const {
    for (int16_t k = 0; k < children.size(); ++k) at(k)->paint(g);
}

void ChildList::repaintAll(Graphics& g) const {
    for (int16_t k = 0; k < children.size(); ++k) at(k)->repaint(g);
}

void ChildList::actionPerformedAll() const {
    for (int16_t k = 0; k < children.size(); ++k) at(k)->actionPerformed();
}

int16_t ChildList::offerMouse(MouseState& local, MouseSlot slot, String& command) const {
    for (int16_t k = 0; k < children.size(); ++k) {
        Component* child = at(k);
        if ((child->*slot)(&local) == 1) {
            command = child->getActionCommand();
            return 1;
        }
    }
    // `command` keeps its old text here.
    return 0;
}
