/*
 * Turns mouse driver reports into press, release, click, drag and move flags that callers poll,
 * and can paint its own pointer into the frame buffer. The driver calls eventHandler, which
 * compares each report with the one before and sets flags in one file-wide state; the queries
 * clear their flag and copy the latest position into the device object. That state is shared by
 * every MouseDevice, so constructing one while a driver is present resets it for all. Only the
 * handler raises these flags, so setEventHandler has to be called first. Wheel turns bypass the
 * handler and come straight from the driver.
 */
#include "graphics/MouseDevice.h"

#include <cstdlib>

#include "platform/Clock.h"
#include "platform/FrameBuffer.h"
#include "platform/MouseDriver.h"

namespace {

constexpr int CURSOR_SIZE = 16;

// The pointer picture, hot spot at the top-left pixel. 0 is transparent; black is stored as 16
// so that it is not mistaken for transparency (the screen keeps the low four bits: black).
constexpr char CURSOR_ROWS[CURSOR_SIZE][CURSOR_SIZE + 1] = {
    "KK..............", "KDK.............", "KLDK............", "KWLDK...........",
    "KWLLDK..........", "KWWLLDK.........", "KWWLLLDK........", "KWWWLLLDK.......",
    "KWWWLLLLDK......", "KWWLKKKKKK......", "KWLKWLK.........", "KLK.KWLK........",
    "KK..KWLK........", ".....KWLK.......", ".....KLLK.......", "......KKK.......",
};

uint8_t cursorValue(char c) {
    switch (c) {
        case 'K':
            return 16;
        case 'D':
            return 8;
        case 'L':
            return 7;
        case 'W':
            return 15;
        default:
            return 0;
    }
}

// What the driver's event handler writes and the queries read and clear.
struct HandlerState {
    int16_t currentX = 0;
    int16_t currentY = 0;
    int16_t previousX = 0;
    int16_t previousY = 0;
    int16_t previousButtons = 0;
    // Place of the last press: a release is measured against it to detect a click, and the next
    // press to detect a multiple click.
    int16_t pressX = 0;
    int16_t pressY = 0;
    int16_t currentButtons = 0;
    int16_t clickTolerance = MouseDevice::CLICK_TOLERANCE;
    int16_t clickCounter = 0;
    uint16_t pressTick = 0;
    uint16_t previousPressTick = 0;
    uint16_t releaseTick = 0;
    int16_t clickTime = MouseDevice::CLICK_TIME;
    // This flag and the four after it are latches, not counts: two presses between two queries
    // read as one.
    int16_t pressed = 0;
    int16_t released = 0;
    int16_t clicked = 0;
    int16_t dragged = 0;
    int16_t moved = 0;
    int16_t multiClick = 0;
    int16_t clickCandidate = 0;
    int16_t softwareCursor = 0;
    // Whether the software cursor is on the screen now, and where.
    int16_t cursorShown = 0;
    int16_t drawnX = 0;
    int16_t drawnY = 0;
    // Screen pixels that were under the pointer when it was drawn; valid only while cursorShown is
    // set.
    uint8_t saved[CURSOR_SIZE][CURSOR_SIZE] = {};
    uint8_t picture[CURSOR_SIZE][CURSOR_SIZE] = {};
    uint8_t composed[CURSOR_SIZE][CURSOR_SIZE] = {};
};

HandlerState state;
// While this is null, ticks come from the BIOS clock.
MouseDevice::TickSource tickSource = nullptr;

uint16_t readTicks() {
    return static_cast<uint16_t>(tickSource ? tickSource() : Clock::biosTicks());
}

// Distance of two tick stamps: the difference as a signed 16-bit value, its size unsigned, so
// that the counter wrapping round does not matter.
unsigned tickDistance(uint16_t a, uint16_t b) {
    // For example, stamps 2 and 65535 differ by -65533, which becomes 3 as a signed 16-bit value,
    // so the distance is 3 ticks.
    return static_cast<unsigned>(std::abs(static_cast<int>(static_cast<int16_t>(a - b))));
}

void loadPicture() {
    for (int r = 0; r < CURSOR_SIZE; ++r)
        for (int c = 0; c < CURSOR_SIZE; ++c) state.picture[r][c] = cursorValue(CURSOR_ROWS[r][c]);
}

// The software cursor works on absolute screen pixels, whatever the drawing clip is.
void saveAndDrawCursor(int16_t px, int16_t py) {
    FrameBuffer& screen = FrameBuffer::screen();
    for (int r = 0; r < CURSOR_SIZE; ++r) {
        for (int c = 0; c < CURSOR_SIZE; ++c) {
            const int sx = px + c;
            const int sy = py + r;
            // Near an edge part of the picture lies off the screen; those cells are saved as 0 and
            // skipped here and when restoring.
            const uint8_t under = screen.contains(sx, sy) ? screen.at(sx, sy) : 0;
            state.saved[r][c] = under;
            state.composed[r][c] = state.picture[r][c] != 0 ? state.picture[r][c] : under;
            if (screen.contains(sx, sy)) screen.set(sx, sy, state.composed[r][c]);
        }
    }
    state.drawnX = px;
    state.drawnY = py;
    state.cursorShown = 1;
}

// Works from the drawn position, because the current one may already have moved on. It writes back
// the old pixels, so anything painted under a visible pointer is lost unless the cursor was hidden
// first.
void restoreUnderCursor() {
    FrameBuffer& screen = FrameBuffer::screen();
    for (int r = 0; r < CURSOR_SIZE; ++r) {
        for (int c = 0; c < CURSOR_SIZE; ++c) {
            const int sx = state.drawnX + c;
            const int sy = state.drawnY + r;
            if (screen.contains(sx, sy)) screen.set(sx, sy, state.saved[r][c]);
        }
    }
    state.cursorShown = 0;
}

void moveSoftwareCursor() {
    if (!state.softwareCursor || !state.cursorShown) return;
    // Restoring comes first: the old and new squares may overlap, and saving earlier would record
    // pointer pixels as background.
    restoreUnderCursor();
    saveAndDrawCursor(state.currentX, state.currentY);
}

}  // namespace

MouseDevice::MouseDevice() {
    driverPresent = 0;
    if (MouseDriver::reset() == 0) return;
    driverPresent = 1;
    // A fresh device starts without events left over from an earlier one (a restart builds a
    // new device while the release of the restart command's click may still be pending).
    const int16_t software = state.softwareCursor;
    state = HandlerState();
    // Put back after the reset, so the choice made through setSoftwareCursor carries over to the
    // new device.
    state.softwareCursor = software;
    loadPicture();
    int16_t px = 0;
    int16_t py = 0;
    uint16_t bits = 0;
    MouseDriver::getState(px, py, bits);
    state.currentX = state.previousX = px;
    state.currentY = state.previousY = py;
    // Starting both button fields from the real state keeps a button that is already held from
    // looking like a new press. The mask keeps the three lowest button bits.
    state.currentButtons = state.previousButtons = static_cast<int16_t>(bits & 7);
    x = px;
    y = py;
    buttons = state.currentButtons;
    clickCount = state.clickCounter;
    state.clickTolerance = CLICK_TOLERANCE;
}

MouseDevice::~MouseDevice() {
    clearEventHandler();
}

void MouseDevice::setEventHandler() {
    if (driverPresent) MouseDriver::setEventHandler(MouseDriver::kAllEvents, &eventHandler);
}

void MouseDevice::clearEventHandler() {
    if (driverPresent) MouseDriver::setEventHandler(0, nullptr);
}

void MouseDevice::setRangeX(int16_t minimum, int16_t maximum) {
    minX = minimum;
    maxX = maximum;
    MouseDriver::setRangeX(minimum, maximum);
}

void MouseDevice::setRangeY(int16_t minimum, int16_t maximum) {
    minY = minimum;
    maxY = maximum;
    MouseDriver::setRangeY(minimum, maximum);
}

void MouseDevice::setPosition(Point p) {
    MouseDriver::setPosition(p.x, p.y);
    uint16_t bits = 0;
    // The current position is what the driver reports after the move, not simply the requested
    // point. Since it is stored here, a later report at the same spot raises neither a move nor a
    // drag.
    MouseDriver::getState(state.currentX, state.currentY, bits);
    moveSoftwareCursor();
    state.previousX = p.x;
    state.previousY = p.y;
}

void MouseDevice::showCursor() {
    if (state.softwareCursor) {
        // Showing twice would save the cursor picture itself as the background.
        if (!state.cursorShown) saveAndDrawCursor(state.currentX, state.currentY);
        return;
    }
    MouseDriver::show();
}

void MouseDevice::hideCursor() {
    if (state.softwareCursor) {
        if (state.cursorShown) restoreUnderCursor();
        return;
    }
    MouseDriver::hide();
}

// Switching on does not draw the pointer; showCursor has to follow. Switching off removes the
// drawn picture but does not show the driver's pointer.
void MouseDevice::setSoftwareCursor(int16_t flag) {
    if (!flag && state.cursorShown) restoreUnderCursor();
    if (flag && !state.softwareCursor) {
        loadPicture();
        // The window system's pointer gives way to ours.
        if (MouseDriver::visible()) MouseDriver::hide();
    }
    state.softwareCursor = flag ? 1 : 0;
}

int16_t MouseDevice::isMoved() {
    if (!state.moved) return 0;
    // Cleared before the position is copied, so a report arriving in between sets the flag again
    // instead of being lost.
    state.moved = 0;
    x = state.currentX;
    y = state.currentY;
    return 1;
}

int16_t MouseDevice::isDragged() {
    if (!state.dragged) return 0;
    state.dragged = 0;
    x = state.currentX;
    y = state.currentY;
    return 1;
}

// Position and buttons are the latest ones, not those of the press itself: if the button is
// already up again when this is polled, buttons no longer includes it.
int16_t MouseDevice::isPressed() {
    if (!state.pressed) return 0;
    state.pressed = 0;
    x = state.currentX;
    y = state.currentY;
    buttons = state.currentButtons;
    return 1;
}

int16_t MouseDevice::isReleased() {
    if (!state.released) return 0;
    state.released = 0;
    x = state.currentX;
    y = state.currentY;
    buttons = state.currentButtons;
    return 1;
}

// A click also raises the release flag, and each query clears only its own. The count grows once
// per successful query, so two clicks before a poll add one.
int16_t MouseDevice::isClicked() {
    if (!state.clicked) return 0;
    state.clicked = 0;
    x = state.currentX;
    y = state.currentY;
    buttons = state.currentButtons;
    ++clickCount;
    return 1;
}

int16_t MouseDevice::isWheeled() {
    const int notches = MouseDriver::takeWheel();
    if (notches == 0) return 0;
    // Stored only for a nonzero turn, so the previous value stays readable after a query that
    // answers 0.
    wheel = static_cast<int16_t>(notches);
    x = state.currentX;
    y = state.currentY;
    return 1;
}

int16_t MouseDevice::hasPendingEvents() const {
    return (state.pressed || state.released || state.clicked || state.dragged || state.moved ||
            MouseDriver::wheelPending())
               ? 1
               : 0;
}

// Leaves out the drag flag: movement with a button held does not count as pending here, yet stays
// latched for isDragged.
int16_t MouseDevice::hasPendingLoopEvents() const {
    return (state.pressed || state.released || state.clicked || state.moved ||
            MouseDriver::wheelPending())
               ? 1
               : 0;
}

int16_t MouseDevice::isSoftwareCursor() {
    return state.softwareCursor;
}

void MouseDevice::setTickSource(TickSource source) {
    // Changing the source between a press and its release would compare stamps from two different
    // clocks.
    tickSource = source;
}

void MouseDevice::eventHandler(uint16_t, uint16_t buttonBits, int16_t px, int16_t py) {
    state.previousX = state.currentX;
    state.previousY = state.currentY;
    state.currentX = px;
    state.currentY = py;
    state.currentButtons = static_cast<int16_t>(buttonBits & 7);

    const int tolerance = state.clickTolerance;
    // The button bits are compared as one number: going from 1 to 3 is a press, from 3 to 1 a
    // release, and an equal value is neither.
    if (state.currentButtons > state.previousButtons) {
        state.pressed = 1;
        state.previousPressTick = state.pressTick;
        state.pressTick = readTicks();
        // Measured against the previous press, so it must run before pressX and pressY are
        // overwritten; the reach is twice the click tolerance.
        if (std::abs(px - state.pressX) <= 2 * tolerance &&
            std::abs(py - state.pressY) <= 2 * tolerance)
            state.multiClick = 1;
        state.pressX = px;
        state.pressY = py;
    } else if (state.currentButtons < state.previousButtons) {
        state.released = 1;
        if (std::abs(px - state.pressX) <= tolerance && std::abs(py - state.pressY) <= tolerance)
            state.clickCandidate = 1;
        // Being close to the press is not enough: the candidate is withdrawn and granted again
        // only if the release came in time. With a click time of 5, a press at tick 100 and a
        // release at 104 make a click; if the press before was at 90, the distance of 10 clears
        // multiClick.
        if (state.clickCandidate) {
            state.clickCandidate = 0;
            state.releaseTick = readTicks();
            const unsigned clickTime = static_cast<unsigned>(state.clickTime);
            if (tickDistance(state.releaseTick, state.pressTick) <= clickTime)
                state.clickCandidate = 1;
            if (tickDistance(state.pressTick, state.previousPressTick) > clickTime)
                state.multiClick = 0;
        }
    }

    if (state.clickCandidate) {
        state.clicked = 1;
        state.clickCandidate = 0;
        // The first click always counts; later ones count only while multiClick is set.
        if (state.multiClick || state.clickCounter == 0) ++state.clickCounter;
    }

    if (state.currentX != state.previousX || state.currentY != state.previousY) {
        moveSoftwareCursor();
        // The buttons after this report decide, so movement that arrives together with the final
        // release is a move, not a drag.
        if (state.currentButtons != 0)
            state.dragged = 1;
        else
            state.moved = 1;
    }

    // Updated last, because the press and release tests above need the value from the preceding
    // report.
    state.previousButtons = state.currentButtons;
}
