#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "foundation/Vector.h"

class Component;
class Graphics;
struct MouseState;

// The children of a container (a frame or a panel), in the order they were added. The list
// refers to them without owning them: the window that made them destroys them.
class ChildList {
public:
    using MouseSlot = int16_t (Component::*)(MouseState*);

    ChildList() = default;
    // Only the list goes, never the children.
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    void add(Component* child) { children.addElement(child); }
    int16_t size() const { return children.size(); }
    Component* at(int16_t index) const { return children.elementAs<Component>(index); }

    void paintAll(Graphics& g) const;
    void repaintAll(Graphics& g) const;
    void actionPerformedAll() const;
    // Offers a mouse event, already moved into the container's coordinates, to the children in
    // order. The first that takes it (answers 1) ends the offer and its action command is put
    // into `command`; 1 then, else 0.
    int16_t offerMouse(MouseState& local, MouseSlot slot, String& command) const;

private:
    Vector children{3, 1};
};
