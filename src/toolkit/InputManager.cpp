/*
 * Offers keyboard and mouse events to windows, menu bar and components, and remembers who took
 * them in keyTarget or mouseTarget, as a list index or a negative marker. The dispatch methods set
 * these targets, repaintAfterEvent reads them to decide who redraws, and dispatchActions clears
 * them while calling actionPerformed, so repainting has to come before acting. A queued modal
 * window shuts out the other receivers. Mouse dispatch does nothing until setMouse has supplied a
 * device.
 */
#include "toolkit/InputManager.h"

#include <iostream>

#include "graphics/Keyboard.h"
#include "graphics/MouseDevice.h"
#include "toolkit/ApplicationBase.h"
#include "toolkit/Component.h"

namespace {

// Windows behind the active one get no events until it leaves the queue. The hasNodes test turns
// an empty queue into null, which callers use to tell whether a window is open.
Component* activeWindow(ObjLinkList& queue) {
    return queue.hasNodes() ? static_cast<Component*>(queue.getNode()) : nullptr;
}

// Rejects a remembered index that no longer fits, for instance 4 after a handler has shrunk the
// list to 4 entries. The negative markers fail the same test and also give null.
Component* listElement(const Vector& list, int16_t index) {
    if (index < 0 || index >= list.size()) return nullptr;
    return list.elementAs<Component>(index);
}

}  // namespace

InputManager::InputManager() = default;

InputManager::~InputManager() {
    menuBar = nullptr;
}

void InputManager::addComponent(Component* component) {
    repaintList.addElement(component);
    keyList.addElement(component);
    mouseList.addElement(component);
}

// All three lists have to change together: an index found in keyList or mouseList is looked up in
// repaintList, so removing from one list alone would repaint the wrong component.
void InputManager::removeComponent(Component* component) {
    repaintList.removeElement(component);
    keyList.removeElement(component);
    mouseList.removeElement(component);
}

void InputManager::setMenuBar(Component* bar) {
    menuBar = bar;
}
void InputManager::setApplication(ApplicationBase* app) {
    application = app;
}
void InputManager::setMouse(MouseDevice* device) {
    mouse = device;
}
void InputManager::addModal(Component* window) {
    modalWindows.addNode(window);
}
void InputManager::addModalInFront(Component* window) {
    modalWindows.addFirstNode(window);
}
void InputManager::addPopup(Component* window) {
    popupWindows.addNode(window);
}

void InputManager::removeModal(Component* window) {
    if (modalWindows.hasNodes()) modalWindows.removeNode(window);
}

void InputManager::removePopup(Component* window) {
    if (popupWindows.hasNodes()) popupWindows.removeNode(window);
}

Component* InputManager::getModal() {
    return activeWindow(modalWindows);
}
Component* InputManager::getPopup() {
    return activeWindow(popupWindows);
}

int16_t InputManager::isMoved() {
    if (!mouse) {
        std::cerr << "InputManager::isMoved(): Error! Mouse driver was not defined!" << std::endl;
        return 0;
    }
    return mouse->isMoved();
}

int16_t InputManager::isDragged() {
    if (!mouse) {
        std::cerr << "InputManager::isDragged(): Error! Mouse driver was not defined!" << std::endl;
        return 0;
    }
    return mouse->isDragged();
}

int16_t InputManager::isPressed() {
    if (!mouse) {
        std::cerr << "InputManager::isPressed(): Error! Mouse driver was not defined!" << std::endl;
        return 0;
    }
    return mouse->isPressed();
}

int16_t InputManager::isReleased() {
    if (!mouse) {
        std::cerr << "InputManager::isReleased(): Error! Mouse driver was not defined!"
                  << std::endl;
        return 0;
    }
    return mouse->isReleased();
}

int16_t InputManager::isClicked() {
    if (!mouse) {
        std::cerr << "InputManager::isClicked(): Error! Mouse driver was not defined!" << std::endl;
        return 0;
    }
    return mouse->isClicked();
}

int16_t InputManager::isWheeled() {
    return mouse ? mouse->isWheeled() : 0;
}

int16_t InputManager::keyWaiting() {
    // The leading :: picks the free function; without it the method would call itself endlessly.
    return ::keyWaiting();
}

void InputManager::flushKeys() {
    ::flushKeys();
}

int16_t InputManager::hasPendingInput() const {
    if (::keyWaiting()) return 1;
    // A drag is recorded by the mouse device but never dispatched; counting it would make
    // every pass look busy after the pointer moved with a button held, and the loop would
    // never wait for input again.
    return (mouse && mouse->hasPendingLoopEvents()) ? 1 : 0;
}

// Answers 1 for an accepted key even when nobody wanted it; whether a receiver took it shows only
// in keyTarget. Under a modal window the key stops there, taken or not.
int16_t InputManager::keyTyped() {
    lastKey = ::readKey();
    if (lastKey == 0) return 0;
    // Codes with bits in both bytes are discarded: 0x0041 and 0x4100 pass, 0x4141 does not.
    // Zeroing lastKey keeps getLastKey from reporting the dropped code.
    if ((lastKey & 0xFF00) != 0 && (lastKey & 0x00FF) != 0) {
        lastKey = 0;
        return 0;
    }
    if (Component* modal = getModal()) {
        if (modal->keyTyped(lastKey)) keyTarget = WINDOW;
        return 1;
    }
    if (menuBar && menuBar->keyTyped(lastKey)) {
        keyTarget = MENU_BAR;
        return 1;
    }
    if (Component* popup = getPopup()) {
        if (popup->keyTyped(lastKey)) keyTarget = WINDOW;
    }
    for (int16_t i = 0; i < keyList.size(); ++i) {
        if (keyList.elementAs<Component>(i)->keyTyped(lastKey)) {
            keyTarget = i;
            break;
        }
    }
    return 1;
}

// The application sees the move before the menu bar, and its answer is what the caller gets when
// the menu bar declines. Pop-up windows and registered components are not offered plain moves. An
// application that answers 1 leaves mouseTarget unchanged, since no marker stands for it.
int16_t InputManager::mouseMoved() {
    if (!mouse) return 0;
    if (Component* modal = getModal()) {
        if (modal->mouseMoved(mouse)) {
            mouseTarget = WINDOW;
            return 1;
        }
        return 0;
    }
    int16_t answer = 0;
    if (application) {
        answer = application->mouseMoved(mouse);
        if (answer != 0 && answer != 1) {
            std::cerr << "InputManager::mouseMoved(): Error! The application did not return a "
                         "valid boolean value."
                      << std::endl;
        }
    }
    if (menuBar && menuBar->mouseMoved(mouse)) {
        mouseTarget = MENU_BAR;
        return 1;
    }
    return answer;
}

int16_t InputManager::mousePressed() {
    if (!mouse) return 0;
    if (Component* modal = getModal()) {
        if (modal->mousePressed(mouse)) {
            mouseTarget = WINDOW;
            return 1;
        }
        return 0;
    }
    if (menuBar && menuBar->mousePressed(mouse)) {
        mouseTarget = MENU_BAR;
        return 1;
    }
    if (Component* popup = getPopup()) {
        if (popup->mousePressed(mouse)) {
            mouseTarget = WINDOW;
            return 1;
        }
    }
    for (int16_t i = 0; i < mouseList.size(); ++i) {
        Component* c = mouseList.elementAs<Component>(i);
        // An invalid entry is skipped rather than removed, so i still matches the position in the
        // other lists.
        if (c->isValid() != 1) {
            std::cerr << "InputManager::mousePressed(): Error! Instance does not exist in index"
                      << i << std::endl;
            continue;
        }
        if (c->mousePressed(mouse)) {
            mouseTarget = i;
            return 1;
        }
    }
    return 0;
}

int16_t InputManager::mouseReleased() {
    if (!mouse) return 0;
    if (Component* modal = getModal()) {
        if (modal->mouseReleased(mouse)) {
            mouseTarget = WINDOW;
            return 1;
        }
        return 0;
    }
    if (menuBar && menuBar->mouseReleased(mouse)) {
        mouseTarget = MENU_BAR;
        return 1;
    }
    // Keeps the pop-up's answer while the search goes on: the registered components are still
    // offered the release, the result stays 1 if they decline, and one that accepts replaces
    // WINDOW as the target.
    int16_t taken = 0;
    if (Component* popup = getPopup()) {
        if (popup->mouseReleased(mouse)) {
            mouseTarget = WINDOW;
            taken = 1;
        }
    }
    for (int16_t i = 0; i < mouseList.size(); ++i) {
        Component* c = mouseList.elementAs<Component>(i);
        if (c->isValid() != 1) {
            std::cerr << "InputManager::mouseReleased(): Instance does not                  exist "
                         "in index"
                      << i << std::endl;
            continue;
        }
        if (c->mouseReleased(mouse)) {
            mouseTarget = i;
            return 1;
        }
    }
    return taken;
}

int16_t InputManager::mouseClicked() {
    if (!mouse) return 0;
    if (Component* modal = getModal()) {
        if (modal->mouseClicked(mouse)) {
            mouseTarget = WINDOW;
            return 1;
        }
        return 0;
    }
    if (menuBar && menuBar->mouseClicked(mouse)) {
        mouseTarget = MENU_BAR;
        return 1;
    }
    int16_t taken = 0;
    if (Component* popup = getPopup()) {
        if (popup->mouseClicked(mouse)) {
            mouseTarget = WINDOW;
            taken = 1;
        }
    }
    for (int16_t i = 0; i < mouseList.size(); ++i) {
        Component* c = mouseList.elementAs<Component>(i);
        if (c->isValid() != 1) {
            std::cerr << "InputManager::mouseClicked(): Instance does not                  exist "
                         "in index"
                      << i << std::endl;
            continue;
        }
        if (c->mouseClicked(mouse)) {
            mouseTarget = i;
            // Counting starts again for the next component; inside a modal window successive
            // clicks keep counting up.
            mouse->clickCount = 0;
            return 1;
        }
    }
    return taken;
}

// The slot is called through the object, so a virtual method reaches the receiver's own override,
// and drag and wheel share one search order. The menu bar is left out here; mouseWheeled asks it
// beforehand. Invalid entries are passed over without a message.
int16_t InputManager::offerPointerEvent(int16_t (Component::*slot)(MouseState*)) {
    if (!mouse) return 0;
    if (Component* modal = getModal()) {
        if ((modal->*slot)(mouse)) {
            mouseTarget = WINDOW;
            return 1;
        }
        return 0;
    }
    if (Component* popup = getPopup()) {
        if ((popup->*slot)(mouse)) {
            mouseTarget = WINDOW;
            return 1;
        }
    }
    for (int16_t i = 0; i < mouseList.size(); ++i) {
        Component* c = mouseList.elementAs<Component>(i);
        if (c->isValid() == 1 && (c->*slot)(mouse)) {
            mouseTarget = i;
            return 1;
        }
    }
    return 0;
}

int16_t InputManager::mouseDragged() {
    return offerPointerEvent(&Component::mouseDragged);
}

int16_t InputManager::mouseWheeled() {
    // A dropped-down menu stays as it is; what lies under it does not scroll.
    if (!getModal() && menuBar && mouse && menuBar->mouseWheel(mouse)) return 0;
    return offerPointerEvent(&Component::mouseWheel);
}

// Later painting lies over earlier painting, so the modal window comes last. The pop-up window is
// painted before the components; repaintPopup is the separate step that can bring it back over
// them.
void InputManager::paintAll(Graphics& g) {
    if (application) application->paint(g);
    if (Component* popup = getPopup()) popup->paint(g);
    if (menuBar) menuBar->paint(g);
    for (int16_t i = 0; i < repaintList.size(); ++i) repaintList.elementAs<Component>(i)->paint(g);
    if (Component* modal = getModal()) modal->paint(g);
}

// Leaves the targets as they are, for dispatchActions to use and reset. The key target is looked
// at before the mouse target: with keyTarget 2 and mouseTarget 5 only component 2 is repainted,
// after the application.
void InputManager::repaintAfterEvent(Graphics& g) {
    if (Component* modal = getModal()) {
        if (keyTarget == WINDOW || mouseTarget == WINDOW) modal->repaint(g);
        return;
    }
    if (application) application->repaint(g);
    if (keyTarget != WINDOW && mouseTarget != WINDOW) {
        if (keyTarget == MENU_BAR || mouseTarget == MENU_BAR) {
            if (menuBar) menuBar->repaint(g);
        } else if (keyTarget != NOBODY) {
            if (Component* c = listElement(repaintList, keyTarget)) c->repaint(g);
        } else if (mouseTarget != NOBODY) {
            if (Component* c = listElement(repaintList, mouseTarget)) c->repaint(g);
        }
    } else if (Component* popup = getPopup()) {
        popup->repaint(g);
    }
}

void InputManager::actOnWindow(ObjLinkList& queue) {
    Component* window = activeWindow(queue);
    if (!window) return;
    keyTarget = NOBODY;
    mouseTarget = NOBODY;
    // The window may be destroyed during this call, so the pointer comparison that follows has to
    // come before isClosed reads the object.
    window->actionPerformed();
    // The handler may already have taken the window out of its queue itself.
    if (activeWindow(queue) != window || !window->isClosed()) return;
    // Unlinking comes before deleting, so the queue does not keep a pointer to a deleted window.
    queue.removeNode(window);
    delete window;
    // The click that belonged to the closing press and release must not reach what lies
    // under the window.
    if (mouse) mouse->isClicked();
}

// Window, menu bar and components get their turn in that order, and one call can serve both a key
// and a mouse target, such as component 1 for the key and then component 3 for the mouse. While a
// modal window is queued the pop-up window does not act.
void InputManager::dispatchActions() {
    if (modalWindows.hasNodes()) {
        if (keyTarget == WINDOW || mouseTarget == WINDOW) actOnWindow(modalWindows);
    } else if (popupWindows.hasNodes() && (keyTarget == WINDOW || mouseTarget == WINDOW)) {
        actOnWindow(popupWindows);
    }
    // A window target whose window has gone meanwhile addresses nobody.
    if (keyTarget == WINDOW) keyTarget = NOBODY;
    if (mouseTarget == WINDOW) mouseTarget = NOBODY;

    // If both targets are MENU_BAR the bar acts once: the key branch runs, and the leftover mouse
    // target of -40 is cleared further down, where listElement gives null for it.
    if (keyTarget == MENU_BAR) {
        keyTarget = NOBODY;
        if (menuBar) menuBar->actionPerformed();
    } else if (mouseTarget == MENU_BAR) {
        mouseTarget = NOBODY;
        if (menuBar) menuBar->actionPerformed();
    }
    if (keyTarget != NOBODY) {
        // The index is copied and the target reset before the call, so a handler that dispatches
        // further events does not find this one still pending. Looking the component up only now
        // takes account of removals made by an earlier handler.
        const int16_t index = keyTarget;
        keyTarget = NOBODY;
        if (Component* c = listElement(keyList, index)) c->actionPerformed();
    }
    if (mouseTarget != NOBODY) {
        const int16_t index = mouseTarget;
        mouseTarget = NOBODY;
        if (Component* c = listElement(mouseList, index)) c->actionPerformed();
    }
}

void InputManager::repaintPopup(Graphics& g) {
    if (Component* popup = getPopup()) popup->repaint(g);
}
