/*
 * Runs the main loop: each pass takes waiting input from the input manager, lets it dispatch the
 * event, and repaints what the event asked for. When a pass finds nothing to do, the loop
 * refreshes the window title and waits for the platform. Handlers and actions ask for painting
 * through repaintRequest, where 1 means paint, and the loop ends once quit is no longer 0.
 * Graphics must be initialised before the loop starts, as a graphics error makes it return at
 * once. Components, modals and popups are passed straight on to the input manager.
 */
#include "app/Application.h"

#include <iostream>
#include <new>

#include "graphics/Keyboard.h"
#include "services/SystemServices.h"
#include "toolkit/Component.h"
#include "toolkit/MenuBar.h"

int16_t Application::restartFlag = 0;

Application::Application() {
    inputManager.setMouse(&mouse);
    mouse.setEventHandler();
    inputManager.setApplication(this);
    std::cerr << "Application::Application(): Amount of memory available for application: "
              << checkFreeHeap() << std::endl;
}

Application::~Application() {
    mouse.clearEventHandler();
    setValid(0);
}

void Application::addComponent(Component* component) {
    inputManager.addComponent(component);
}

void Application::removeComponent(Component* component) {
    inputManager.removeComponent(component);
}

void Application::addModal(Component* window) {
    inputManager.addModal(window);
}

void Application::addModalInFront(Component* window) {
    inputManager.addModalInFront(window);
}

void Application::addPopup(Component* window) {
    inputManager.addPopup(window);
}

void Application::removeModal(Component* window) {
    inputManager.removeModal(window);
}

void Application::removePopup(Component* window) {
    inputManager.removePopup(window);
}

void Application::setMenuBar(MenuBar* bar) {
    inputManager.setMenuBar(bar);
}

// A failed mode change sets quit and leaves the mouse as it was. The ranges are inclusive, so 0 to
// 639 covers 640 columns. A driver other than VGA whose screen text lacks "800" gets no mouse
// setup here.
void Application::initGraphics(const String& driver, const String& path, const String& screen,
                               int16_t) {
    if (graphics.setGraphicsMode(driver, path, screen) != 0) {
        quit = 1;
        return;
    }
    if (driver.equals("VGA")) {
        mouse.setSoftwareCursor(0);
        mouse.setRangeX(0, 639);
        mouse.setRangeY(0, 479);
        mouse.setPosition(Point(320, 240));
    } else if (screen.contains("800")) {
        mouse.hideCursor();
        mouse.setRangeX(0, 799);
        mouse.setRangeY(0, 599);
        mouse.setPosition(Point(320, 240));
        mouse.setSoftwareCursor(1);
    }
}

int16_t Application::run() {
    repaintRequest = 0;
    // Returns -1 before anything is painted if the graphics mode could not be set.
    if (graphics.getLastError() != 0) return -1;
    inputManager.paintAll(graphics);
    mouse.showCursor();
    // Drops keys typed before the first paint, so they don't act on a screen the user had not yet
    // seen.
    inputManager.flushKeys();
    while (quit == 0) {
        // A step that runs out of memory stops where it is; the program carries on.
        try {
            if (!runPass()) idle();
        } catch (const std::bad_alloc&) {
            outOfMemory();
        }
    }
    inputManager.flushKeys();
    return 0;
}

void Application::outOfMemory() {
    std::cerr << "Application::run(): Error! Out of memory" << std::endl;
}

int16_t Application::runPass() {
    beforeInput();
    // The destructor calls afterInput on every way out of the pass, also when bad_alloc unwinds to
    // the loop, so it always pairs with beforeInput. afterInput must not throw: an exception
    // leaving this destructor would end the program.
    struct AfterInput {
        Application& app;
        ~AfterInput() { app.afterInput(); }
    } after{*this};
    int16_t dispatched = 0;
    // Motion is handled apart from buttons and keys, so a single pass can deliver both a move and
    // a key press. A move takes precedence over a drag.
    if (inputManager.isMoved()) {
        mouse.hideCursor();
        repaintRequest = inputManager.mouseMoved();
        mouse.showCursor();
        dispatched = 1;
    } else if (inputManager.isDragged()) {
        repaintRequest = inputManager.mouseDragged();
        dispatched = 1;
    }
    // One button or key event per pass; whatever else is pending waits for the next pass.
    if (inputManager.keyWaiting()) {
        repaintRequest = inputManager.keyTyped();
        dispatched = 1;
    } else if (inputManager.isPressed()) {
        repaintRequest = inputManager.mousePressed();
        dispatched = 1;
    } else if (inputManager.isReleased()) {
        repaintRequest = inputManager.mouseReleased();
        dispatched = 1;
    } else if (inputManager.isClicked()) {
        repaintRequest = inputManager.mouseClicked();
        dispatched = 1;
    } else if (inputManager.isWheeled()) {
        repaintRequest = inputManager.mouseWheeled();
        dispatched = 1;
    }
    if (repaintRequest != 1) {
        // A nonzero result keeps the loop from waiting. An event that needed no repaint still
        // counts, so the next pass looks for more input first.
        return dispatched || repaintRequest != 0 || inputManager.hasPendingInput();
    }
    mouse.hideCursor();
    // Cleared before the actions run, so that a 1 found after them is a new request, which gets a
    // full paint. The popup is painted last because that full paint could otherwise cover it. The
    // cursor stays hidden until all drawing is done.
    repaintRequest = 0;
    inputManager.repaintAfterEvent(graphics);
    inputManager.dispatchActions();
    if (repaintRequest == 1) {
        inputManager.paintAll(graphics);
        repaintRequest = 0;
    }
    inputManager.repaintPopup(graphics);
    mouse.showCursor();
    return 1;
}

void Application::idle() {
    // Caught here so that a failed title doesn't skip the wait below.
    try {
        Platform::setTitle(windowTitle());
    } catch (const std::bad_alloc&) {
        // No memory for the new title: the window keeps the one it has.
    }
    switch (waitForInput()) {
        case Platform::Wait::Input:
            break;
        case Platform::Wait::ScriptEnded:
            // A headless run whose script is done ends as if killed: nothing is saved.
            Platform::endAsKilled();
        case Platform::Wait::QuitRequested:
            mouse.hideCursor();
            repaintRequest = 0;
            // This runs outside a pass, so a repaint that the close request asks for must be
            // painted here, with the cursor hidden around it.
            closeRequested();
            if (repaintRequest == 1) {
                inputManager.paintAll(graphics);
                repaintRequest = 0;
            }
            mouse.showCursor();
            break;
    }
}

Platform::Wait Application::waitForInput() {
    return Platform::waitEvent();
}
