#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "foundation/Vector.h"
#include "toolkit/Component.h"

class CanvasMenu;
class Graphics;
class WindowListener;

// The bar of pull-down menus across the top of the main window. The input manager offers it
// every event first; the bar notes what the event asked for (a pending action), carries it out
// in its repaint right after the event (opening, closing, highlighting), and in actionPerformed
// tells its listener, which reads the chosen item's label through getName. The bar neither owns
// its menus nor its listener.
class MenuBar : public Component {
public:
    enum PendingAction : int16_t {
        NONE = 0,
        OPEN_OR_CLOSE = 1,
        RELEASE = 2,
        ITEM_CHOSEN = 3,
        HIGHLIGHT_MOVED = 4,
        CLOSE = 5  // Escape while a menu is down: it goes up, nothing is chosen
    };

    explicit MenuBar(int16_t capacity = 3);
    ~MenuBar() override;

    // Size of the component and of the bar's sensitive rectangle.
    void setSize(int16_t newWidth, int16_t newHeight);
    // Horizontal gap before the first title and between titles, and the titles' y position.
    void setSpacing(int16_t gap, int16_t y);
    void setEnabled(int16_t flag) { reservedWord = flag; }
    int16_t isEnabled() const { return reservedWord; }
    void setWindowListener(WindowListener* l) { listener = l; }
    // Places the menu's title after the last one. 0, or -1 when the title would not fit into
    // the bar (the menu is then not added).
    int16_t addMenu(CanvasMenu* menu);

    int16_t getMenuCount() const { return menus.size(); }
    CanvasMenu* menuAt(int16_t index) const { return menus.elementAs<CanvasMenu>(index); }
    int16_t getPendingAction() const { return pendingAction; }
    int16_t isMenuOpen() const { return menuOpen; }
    int16_t getTitleUnderPointer() const { return titleUnderPointer; }
    // The menu whose box is on the screen, or null.
    CanvasMenu* getDroppedMenu() const { return dropped; }

    int16_t keyTyped(uint16_t key) override;
    int16_t mouseMoved(MouseState* state) override;
    int16_t mouseClicked(MouseState* state) override;
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    int16_t mousePressed(MouseState* state) override;
    int16_t mouseReleased(MouseState* state) override;
    // While a menu is down the wheel is taken (and does nothing).
    int16_t mouseWheel(MouseState*) override { return (menuOpen || dropped != nullptr) ? 1 : 0; }
    void actionPerformed() override;
    int16_t isClosed() override { return 0; }
    String getActionCommand() override;
    String getName() override;
    using Component::paint;
    void paint(Graphics& g) override;
    // Carries out the pending action.
    void repaint(Graphics& g) override;

private:
    int16_t inBar(const MouseState* state) const;
    // Opens, switches or closes menus according to the title under the stored pointer.
    void openRequest(Graphics& g);
    // Closes the menu that is down (screen restored) and clears every open mark.
    void closeDropped(Graphics& g);
    CanvasMenu* firstOpenMenu() const;
    // The keys of a dropped-down box: Up and Down move the mark, Enter or an item's marked
    // letter chooses, Left and Right drop the menu beside it. 1 when the key was one of them.
    int16_t droppedKey(uint16_t key);
    // Drops menu `index` down (as a press on its title), closing the one that is down.
    void dropMenu(int16_t index);

    int16_t barLeft = 0;
    int16_t barTop = 0;
    int16_t barHeight = 1;
    int16_t barWidth = 80;
    int16_t titleGap = 0;
    int16_t titleY = 1;
    int16_t capacity;
    int16_t titleUnderPointer = -1;
    int16_t menuOpen = 0;
    int16_t pointerX = 0;
    int16_t pointerY = 0;
    int16_t pendingAction = NONE;
    Vector menus{3, 1};
    String command;
    WindowListener* listener = nullptr;
    // The menu whose box is down, and the menu whose marked item becomes the command once the
    // box is closed (the label is read after closing, so that the heap check of the menu sees
    // only what the open menu itself took).
    CanvasMenu* dropped = nullptr;
    CanvasMenu* chosenMenu = nullptr;
};
