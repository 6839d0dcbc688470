#include "toolkit/MenuBar.h"

#include "graphics/Graphics.h"
#include "platform/KeyCodes.h"
#include "toolkit/CanvasMenu.h"
#include "toolkit/WindowListener.h"

MenuBar::MenuBar(int16_t initialCapacity) : capacity(initialCapacity) {
    reservedWord = 0;
    if (capacity > 0) menus.ensureCapacity(capacity);
}

MenuBar::~MenuBar() {
    // The bar only refers to its menus; their owner destroys them.
    while (menus.size() > 0) menus.removeElementAt(static_cast<int16_t>(menus.size() - 1));
}

void MenuBar::setSize(int16_t newWidth, int16_t newHeight) {
    if (newWidth < 0 || newHeight < 0) return;
    Component::setSize(newWidth, newHeight);
    barWidth = newWidth;
    barHeight = newHeight;
}

void MenuBar::setSpacing(int16_t gap, int16_t y) {
    titleGap = gap;
    titleY = y;
}

int16_t MenuBar::addMenu(CanvasMenu* menu) {
    if (menu == nullptr) return -1;
    int32_t left = titleGap;
    for (int16_t i = 0; i < menus.size(); ++i) left += menuAt(i)->getTitleWidth() + titleGap;
    menu->setPosition(static_cast<int16_t>(left), titleY);
    if (barWidth < left + menu->getTitleWidth() + titleGap) return -1;
    return menus.addElement(menu) == 0 ? 0 : -1;
}

int16_t MenuBar::inBar(const MouseState* state) const {
    return (barLeft <= state->x && state->x <= barLeft + barWidth && barTop <= state->y &&
            state->y <= barTop + barHeight)
               ? 1
               : 0;
}

CanvasMenu* MenuBar::firstOpenMenu() const {
    for (int16_t i = 0; i < menus.size(); ++i)
        if (menuAt(i)->isOpen()) return menuAt(i);
    return nullptr;
}

int16_t MenuBar::keyTyped(uint16_t key) {
    // Escape puts a dropped-down menu away, as users know it from every desktop program;
    // without a menu down it is left to the windows and sheets.
    if (key == KeyCode::kEscape) {
        if (!menuOpen && dropped == nullptr) return 0;
        pendingAction = CLOSE;
        return 1;
    }
    if (dropped != nullptr && droppedKey(key)) return 1;
    for (int16_t i = 0; i < menus.size(); ++i) {
        CanvasMenu* menu = menuAt(i);
        if (!menu->keyTyped(key)) continue;
        if (menu->isOpen()) {
            // An item's key: it is the command, whether its menu is down or not.
            for (int16_t j = 0; j < menus.size(); ++j) menuAt(j)->setOpen(0);
            menu->setOpen(1);
            if (menuOpen) {
                chosenMenu = menu;
                pendingAction = ITEM_CHOSEN;
            } else {
                command = menu->getItem();
                menu->setOpen(0);
            }
        } else {
            // The title key of a closed menu: as a press on its title.
            pointerX = static_cast<int16_t>(menu->getX() + 1);
            pointerY = static_cast<int16_t>(menu->getY() + 1);
            pendingAction = OPEN_OR_CLOSE;
        }
        return 1;
    }
    // While a menu is down it has the keyboard: other keys are not typed into the sheet or
    // window under it, where they would be drawn over the menu.
    return (menuOpen || dropped != nullptr) ? 1 : 0;
}

void MenuBar::dropMenu(int16_t index) {
    CanvasMenu* menu = menuAt(index);
    pointerX = static_cast<int16_t>(menu->getX() + 1);
    pointerY = static_cast<int16_t>(menu->getY() + 1);
    pendingAction = OPEN_OR_CLOSE;
}

int16_t MenuBar::droppedKey(uint16_t key) {
    const int16_t count = dropped->getItemCount();
    const int16_t at = dropped->pointedItem();
    switch (key) {
        case KeyCode::kDown:
        case KeyCode::kUp:
            if (count == 0) return 1;
            if (key == KeyCode::kDown)
                dropped->pointAtItem(static_cast<int16_t>(at < 0 ? 0 : (at + 1) % count));
            else
                dropped->pointAtItem(static_cast<int16_t>(at <= 0 ? count - 1 : at - 1));
            pendingAction = HIGHLIGHT_MOVED;
            return 1;
        case KeyCode::kEnter:
            if (at < 0) return 1;
            dropped->chooseItem(at);
            chosenMenu = dropped;
            pendingAction = ITEM_CHOSEN;
            return 1;
        case KeyCode::kLeft:
        case KeyCode::kRight: {
            int16_t index = 0;
            while (index < menus.size() && menuAt(index) != dropped) ++index;
            const int16_t n = menus.size();
            if (index >= n) return 1;
            dropMenu(static_cast<int16_t>((index + (key == KeyCode::kRight ? 1 : n - 1)) % n));
            return 1;
        }
        default:
            break;
    }
    if (key < 32 || key > 0xFF) return 0;
    const char letter = static_cast<char>(key);
    const int16_t first = dropped->itemWithLetter(letter, at);
    if (first < 0) return 0;
    // Items that share a letter are gone through one by one; a letter of one item chooses it.
    if (dropped->itemWithLetter(letter, first) != first) {
        dropped->pointAtItem(first);
        pendingAction = HIGHLIGHT_MOVED;
        return 1;
    }
    dropped->chooseItem(first);
    chosenMenu = dropped;
    pendingAction = ITEM_CHOSEN;
    return 1;
}

int16_t MenuBar::mousePressed(MouseState* state) {
    if (!inBar(state)) return 0;
    pointerX = state->x;
    pointerY = state->y;
    pendingAction = OPEN_OR_CLOSE;
    return 1;
}

int16_t MenuBar::mouseReleased(MouseState* state) {
    if (!inBar(state)) return 0;
    pointerX = state->x;
    pointerY = state->y;
    pendingAction = RELEASE;
    return 1;
}

int16_t MenuBar::mouseClicked(MouseState* state) {
    if (!menuOpen) return 0;
    pointerX = state->x;
    pointerY = state->y;
    if (inBar(state)) return 0;
    chosenMenu = dropped != nullptr ? dropped : firstOpenMenu();
    // The item under the pointer is the one clicked, also when no movement has marked it yet:
    // a box dropped by its key under a pointer that stays still, or a move and a click that
    // arrive together, as a quick hand or a touchpad tap gives them.
    if (chosenMenu != nullptr) {
        chosenMenu->highlightItem(Point(state->x, state->y));
        const int16_t under = chosenMenu->pointedItem();
        if (under >= 0) chosenMenu->chooseItem(under);
    }
    pendingAction = ITEM_CHOSEN;
    return 1;
}

int16_t MenuBar::mouseMoved(MouseState* state) {
    if (!menuOpen) return 0;
    CanvasMenu* menu = dropped != nullptr ? dropped : firstOpenMenu();
    if (menu == nullptr || !menu->highlightItem(Point(state->x, state->y))) return 0;
    pointerX = state->x;
    pointerY = state->y;
    pendingAction = HIGHLIGHT_MOVED;
    return 1;
}

void MenuBar::closeDropped(Graphics& g) {
    if (dropped != nullptr) dropped->goUp(g);
    dropped = nullptr;
    for (int16_t i = 0; i < menus.size(); ++i) menuAt(i)->setOpen(0);
}

void MenuBar::openRequest(Graphics& g) {
    if (!isEnabled()) return;
    const Point p(pointerX, pointerY);
    int16_t hit = -1;
    for (int16_t i = 0; i < menus.size(); ++i) {
        if (menuAt(i)->titleContains(p)) {
            hit = i;
            break;
        }
    }
    titleUnderPointer = hit;
    const bool wasOpen = hit >= 0 && menuAt(hit) == dropped;
    closeDropped(g);
    menuOpen = (hit < 0 || wasOpen) ? 0 : 1;
}

void MenuBar::repaint(Graphics& g) {
    switch (pendingAction) {
        case OPEN_OR_CLOSE:
            openRequest(g);
            if (menuOpen && titleUnderPointer >= 0) {
                dropped = menuAt(titleUnderPointer);
                dropped->goDown(g);
            }
            break;
        case ITEM_CHOSEN:
            menuOpen = 0;
            closeDropped(g);
            command = chosenMenu != nullptr ? chosenMenu->getItem() : String();
            chosenMenu = nullptr;
            break;
        case CLOSE:
            menuOpen = 0;
            closeDropped(g);
            chosenMenu = nullptr;
            break;
        case HIGHLIGHT_MOVED:
            for (int16_t i = 0; i < menus.size(); ++i)
                if (menuAt(i)->isOpen()) menuAt(i)->repaint(g);
            break;
        default:
            break;
    }
    pendingAction = NONE;
}

void MenuBar::paint(Graphics& g) {
    Component::paint(g);
    const int16_t left = static_cast<int16_t>(barLeft + 10);
    const int16_t right = static_cast<int16_t>(barLeft + barWidth - 10);
    g.setColor(Color(170, 170, 170));
    for (int16_t i = 0; i < 7; ++i) {
        const int16_t ly = static_cast<int16_t>(barTop + 6 + 2 * i);
        g.drawLine(left, ly, right, ly);
    }
    g.setColor(Color(230, 230, 230));
    for (int16_t i = 0; i < 7; ++i) {
        const int16_t ly = static_cast<int16_t>(barTop + 7 + 2 * i);
        g.drawLine(left, ly, right, ly);
    }
    for (int16_t i = 0; i < menus.size(); ++i) menuAt(i)->paint(g);
}

void MenuBar::actionPerformed() {
    if (listener != nullptr) listener->actionPerformed();
    command.set("");
}

String MenuBar::getActionCommand() {
    return command;
}

String MenuBar::getName() {
    return command;
}
