#pragma once

#include <cstdint>

#include "foundation/Validated.h"
#include "graphics/MouseState.h"

class Component;

// What a button tells when it was used. A window derives one small listener class per button,
// gives it a pointer back to itself and overrides actionPerformed; the button owns the listener.
// The grid's page listener belongs to the same family and is told about page steps through
// scrollBy.
class ActionListener : public Validated {
public:
    explicit ActionListener(Component* owner = nullptr) : owner(owner) {}
    ActionListener(const ActionListener&) = delete;
    ActionListener& operator=(const ActionListener&) = delete;
    virtual ~ActionListener() = default;

    // The button's action; nothing by default.
    virtual void actionPerformed() {}
    // A signed row step from the grid (PgUp -22, PgDn +22); nothing by default.
    virtual int16_t scrollBy(int16_t) { return 0; }
    // The mouse went down or up inside the button; the answers are not used.
    virtual int16_t buttonPressed(MouseState*) { return 0; }
    virtual int16_t buttonReleased(MouseState*) { return 0; }

    Component* getOwner() const { return owner; }
    void setOwner(Component* window) { owner = window; }

protected:
    // The window served; not owned.
    Component* owner;
};
