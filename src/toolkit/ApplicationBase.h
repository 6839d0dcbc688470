#pragma once

#include "toolkit/EventListener.h"

class Graphics;

// What the input manager needs of the application object: it is the listener of last resort
// for pointer movements (mouseMoved, answering 0 or 1) and is painted first in every full
// repaint and repainted first after every event. The application shell derives its
// Application from this.
class ApplicationBase : public EventListener {
public:
    virtual void paint(Graphics& g) = 0;
    virtual void repaint(Graphics& g) = 0;
};
