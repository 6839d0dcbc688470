#pragma once

#include <cstdint>

#include "graphics/MouseState.h"
#include "graphics/Point.h"

// The mouse: talks to the platform's mouse driver, turns the raw button transitions that the
// driver's event handler reports into pending pressed, released, clicked, moved and dragged
// events, and shows and hides the pointer. In the 640 x 480 mode the window system draws the
// pointer; in the 800 x 600 mode the program draws a 16 x 16 software cursor itself.
//
// The device starts with its mouse state (position, buttons, click count), so the input
// manager hands the device itself to the mouse handlers.
//
// Each query answers 1 and clears its pending flag when that was set, else 0; it copies the
// current position (and for press, release and click the buttons) into the mouse state. A press
// and a release count as a click when the pointer moved at most the click tolerance (10 pixels)
// in each direction and at most the click time (15 ticks) passed between them; quick clicks at
// the same place count up the click count.
class MouseDevice : public MouseState {
public:
    static constexpr int16_t CLICK_TOLERANCE = 10;
    static constexpr int16_t CLICK_TIME = 15;

    MouseDevice();
    ~MouseDevice();
    MouseDevice(const MouseDevice&) = delete;
    MouseDevice& operator=(const MouseDevice&) = delete;

    // Installs (all movement and button events) or removes the driver event handler.
    void setEventHandler();
    void clearEventHandler();
    void setRangeX(int16_t minimum, int16_t maximum);
    void setRangeY(int16_t minimum, int16_t maximum);
    void setPosition(Point p);
    void showCursor();
    void hideCursor();
    void setSoftwareCursor(int16_t flag);

    int16_t isMoved();
    int16_t isDragged();
    int16_t isPressed();
    int16_t isReleased();
    int16_t isClicked();
    // 1 when the wheel was turned: `wheel` then holds the notches and the position is where
    // the pointer stands.
    int16_t isWheeled();

    // 1 while any event is waiting to be queried; nothing is cleared.
    int16_t hasPendingEvents() const;
    // 1 while a moved, pressed, released or clicked event is waiting: the events the event loop
    // takes. Nobody asks for drags, so a drag flag that stays set must not keep the loop busy.
    int16_t hasPendingLoopEvents() const;
    int16_t isDriverPresent() const { return driverPresent; }
    int16_t getMinX() const { return minX; }
    int16_t getMaxX() const { return maxX; }
    int16_t getMinY() const { return minY; }
    int16_t getMaxY() const { return maxY; }

    static int16_t isSoftwareCursor();

    // Where the handler reads the BIOS tick count; null (the default) means the platform's
    // clock. Tests and replays put in their own count.
    using TickSource = uint32_t (*)();
    static void setTickSource(TickSource source);

    // The handler the driver calls for every event: event mask, button bits and position.
    static void eventHandler(uint16_t mask, uint16_t buttons, int16_t x, int16_t y);

private:
    int16_t minX = 0;
    int16_t maxX = 0;
    int16_t minY = 0;
    int16_t maxY = 0;
    int16_t driverPresent = 0;
};
