#pragma once

#include <cstdint>

#include "foundation/ObjLinkList.h"
#include "foundation/Validated.h"
#include "foundation/Vector.h"

class ApplicationBase;
class Component;
class Graphics;
class MouseDevice;
struct MouseState;

// Decides who receives each key and mouse event and, afterwards, who is repainted and told to
// act. Events are offered in a fixed order: the active modal window alone while one is queued;
// otherwise the menu bar, then the active pop-up window, then the registered components. The
// first that answers 1 has taken the event; the manager remembers it (an index into its lists,
// MENU_BAR or WINDOW) so that the after-event steps address the same receiver.
//
// The event loop calls, per pass: isMoved -> mouseMoved; then one of keyWaiting -> keyTyped,
// isPressed -> mousePressed, isReleased -> mouseReleased, isClicked -> mouseClicked, isWheeled ->
// mouseWheeled; and after an event that was taken: repaintAfterEvent, dispatchActions, paintAll on
// request, repaintPopup. When hasPendingInput answers 0 the pass found nothing to do and the loop
// may block in the platform's event wait.
//
// The lists and queues never own what they hold, with one exception: a modal or pop-up window
// that has closed in its actionPerformed is removed and deleted here, so windows handed to
// addModal and addPopup must come from new.
class InputManager : public Validated {
public:
    static constexpr int16_t NOBODY = -1;
    static constexpr int16_t MENU_BAR = -40;
    static constexpr int16_t WINDOW = -80;

    InputManager();
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // Registration. addComponent appends to the repaint, key and mouse lists (in that order),
    // so an index into one designates the same component in the others.
    void addComponent(Component* component);
    void removeComponent(Component* component);
    void setMenuBar(Component* bar);
    void setApplication(ApplicationBase* app);
    void setMouse(MouseDevice* device);
    void addModal(Component* window);
    // Queues a modal window in front of those already queued: it takes the events at once, and
    // the one that had them gets them back when it has gone.
    void addModalInFront(Component* window);
    void addPopup(Component* window);
    // Only the active (oldest queued) window can be removed.
    void removeModal(Component* window);
    void removePopup(Component* window);

    // Device queries; without a mouse device each reports it and answers 0.
    int16_t isMoved();
    int16_t isDragged();
    int16_t isPressed();
    int16_t isReleased();
    int16_t isClicked();
    int16_t isWheeled();
    int16_t keyWaiting();
    void flushKeys();
    // 1 when a key or a mouse event that the loop takes (not a drag) is waiting; consumes
    // nothing.
    int16_t hasPendingInput() const;

    // Dispatch: each answers 1 when the event was taken (keyTyped: when a key was read).
    int16_t keyTyped();
    int16_t mouseMoved();
    int16_t mousePressed();
    int16_t mouseReleased();
    int16_t mouseClicked();
    int16_t mouseWheeled();
    int16_t mouseDragged();

    // After-event steps.
    void paintAll(Graphics& g);
    void repaintAfterEvent(Graphics& g);
    void dispatchActions();
    void repaintPopup(Graphics& g);

    uint16_t getLastKey() const { return lastKey; }
    int16_t getKeyTarget() const { return keyTarget; }
    int16_t getMouseTarget() const { return mouseTarget; }
    // The active windows, or null.
    Component* getModal();
    Component* getPopup();

private:
    // actionPerformed of the queue's active window; a window that closed in it is removed and
    // deleted.
    void actOnWindow(ObjLinkList& queue);
    // Offers a drag or a turn of the wheel: to the modal window alone while there is one, else
    // to the pop-up window and then the registered components. 1 when one took it.
    int16_t offerPointerEvent(int16_t (Component::*slot)(MouseState*));

    uint16_t lastKey = 0;
    int16_t keyTarget = NOBODY;
    int16_t mouseTarget = NOBODY;
    MouseDevice* mouse = nullptr;
    Vector repaintList{3, 1};
    Vector keyList{3, 1};
    Vector mouseList{3, 1};
    Component* menuBar = nullptr;
    ApplicationBase* application = nullptr;
    ObjLinkList modalWindows;
    ObjLinkList popupWindows;
};
