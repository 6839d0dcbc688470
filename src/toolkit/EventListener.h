#pragma once

#include <cstdint>

#include "graphics/MouseState.h"

// The listener interface shared by components and the application object: the first nine
// event operations, then the virtual destructor. Key events carry a 16-bit key code (character
// codes, or a BIOS scan code times 256 for extended keys); mouse events carry the address of a
// mouse state. Handlers answer 1 when they used the event.
class EventListener {
public:
    virtual int16_t listenerCallback() = 0;
    virtual int16_t scrollBy(int16_t amount) = 0;
    virtual int16_t keyTyped(uint16_t key) = 0;
    virtual int16_t mouseMoved(MouseState* state) = 0;
    virtual int16_t mouseClicked(MouseState* state) = 0;
    virtual int16_t mouseEntered(MouseState* state) = 0;
    virtual int16_t mouseExited(MouseState* state) = 0;
    virtual int16_t mousePressed(MouseState* state) = 0;
    virtual int16_t mouseReleased(MouseState* state) = 0;
    virtual ~EventListener() = default;
};
