#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "graphics/Rectangle.h"
#include "toolkit/ChildList.h"
#include "toolkit/Component.h"

class Graphics;

// A borderless, transparent group of components inside another container. Its children are
// placed relative to the panel's top-left corner. Keys go to the focused child first, then to
// every child in order; Tab moves the focus from child to child and, after the last child,
// lets it leave the panel so that the enclosing frame moves it on. Like the frame, the panel
// lists its children without owning them.
class Panel : public Component {
public:
    Panel();
    ~Panel() override;

    void add(Component* child) { children.add(child); }

    using Component::paint;
    void paint(Graphics& g) override;
    void repaint(Graphics& g) override;
    // Focus on the panel means focus on its first child.
    int16_t setFocus(int16_t flag) override;
    int16_t keyTyped(uint16_t key) override;
    int16_t mouseMoved(MouseState* state) override;
    int16_t mouseClicked(MouseState* state) override;
    int16_t mouseEntered(MouseState* state) override;
    int16_t mouseExited(MouseState* state) override;
    int16_t mousePressed(MouseState* state) override;
    int16_t mouseReleased(MouseState* state) override;
    int16_t mouseWheel(MouseState* state) override;
    int16_t mouseDragged(MouseState* state) override;
    void actionPerformed() override;
    // 1 once a child has taken a key.
    int16_t isClosed() override { return keyTaken; }
    String getActionCommand() override { return actionCommand; }
    String getName() override { return actionCommand; }

    int16_t getChildCount() const { return children.size(); }
    Component* getChild(int16_t index) const { return children.at(index); }

private:
    using MouseSlot = ChildList::MouseSlot;
    int16_t offerMouse(MouseState* state, MouseSlot slot);
    // Moves the clip's top-left corner to the panel; the right and bottom edges stay.
    void clipToPanel(Graphics& g, const Rectangle& saved) const;
    int16_t takeKey(Component* child, uint16_t key);

    String actionCommand;
    ChildList children;
    int16_t keyTaken = 0;
};
