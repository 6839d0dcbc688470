/*
 * Takes one pull-down menu from closed title to open box and back. goDown presses the title,
 * switches the component rectangle to the box with enterBox, saves the screen there, paints box
 * and items, and switches back with leaveBox; goUp repeats the switch so that the saved pixels
 * return to the same place. Marks live in the items: keys set them directly, the pointer through
 * the next repaint, and getItem reads them. The save buffer is shared, so one menu must be closed
 * before another drops down.
 */
#include "toolkit/CanvasMenu.h"

#include <iostream>
#include <new>

#include "graphics/Graphics.h"
#include "toolkit/CanvasMenuItem.h"

std::unique_ptr<unsigned char[]> CanvasMenu::saveBuffer;

CanvasMenu::CanvasMenu(const String& text, int16_t capacity, uint16_t key)
    : title(text), titleKey(key) {
    width = 70;
    height = 0;
    if (capacity > 0) items.ensureCapacity(capacity);
    int16_t n = title.length();
    // Two characters come off for the pair of tildes around the key character: "~F~ile" counts as
    // 4.
    if (title.contains("~")) n = static_cast<int16_t>(n - 2);
    if (n >= 5) {
        // Up to 4 characters keep the default 40 pixels; each further one adds 8 at font size 16,
        // otherwise 4. Six characters give 40 + 48 - 32 = 56, or 40 + 24 - 16 = 48.
        titleWidth = fontSize == 16 ? static_cast<int16_t>(40 + 8 * n - 32)
                                    : static_cast<int16_t>(40 + 4 * n - 16);
    }
}

CanvasMenu::~CanvasMenu() {
    // The items belong to the application, which destroys them on its own; the list only
    // refers to them and is emptied so that it goes without complaint.
    while (items.size() > 0) items.removeElementAt(static_cast<int16_t>(items.size() - 1));
}

void CanvasMenu::setPosition(int16_t newX, int16_t newY) {
    if (!checkValid("Component::setPosition(): The instance is already destroyed")) return;
    const int16_t dx = static_cast<int16_t>(newX - x);
    const int16_t dy = static_cast<int16_t>(newY - y);
    x = newX;
    y = newY;
    // Items hold absolute screen positions, so each is shifted by the same difference, which keeps
    // the stacking addItem gave them.
    for (int16_t i = 0; i < items.size(); ++i) {
        CanvasMenuItem* item = itemAt(i);
        item->setPosition(static_cast<int16_t>(item->getX() + dx),
                          static_cast<int16_t>(item->getY() + dy));
    }
}

void CanvasMenu::addItem(CanvasMenuItem* item) {
    if (!checkValid("CanvasMenu::addItem(): The instance is already destroyed")) return;
    if (item == nullptr) return;
    if (items.addElement(item) != 0) return;
    // The box is drawn from y + 25, so y + 27 leaves two pixels above the first item. With items
    // 18 high the second lands at y + 45; the height may therefore grow only after the item is
    // placed.
    item->setPosition(static_cast<int16_t>(x + 2), static_cast<int16_t>(y + height + 27));
    height = static_cast<int16_t>(height + item->getHeight());
    const int16_t needed = item->getMinimumWidth();
    if (needed > width) {
        width = needed;
        for (int16_t i = 0; i < items.size(); ++i) itemAt(i)->setItemWidth(width);
    } else {
        item->setItemWidth(width);
    }
}

int16_t CanvasMenu::titleContains(Point p) const {
    return (x < p.x && p.x < x + titleWidth && y < p.y && p.y < y + titleHeight) ? 1 : 0;
}

int16_t CanvasMenu::keyTyped(uint16_t key) {
    if (!open && key != 0 && key == titleKey) return 1;
    for (int16_t i = 0; i < items.size(); ++i) {
        if (itemAt(i)->keyTyped(key)) {
            // getItem stops at the first marked item, so an older mark further up would win over
            // this one.
            for (int16_t j = 0; j < items.size(); ++j)
                if (j != i) itemAt(j)->setHighlighted(0);
            open = 1;
            return 1;
        }
    }
    return 0;
}

int16_t CanvasMenu::highlightItem(Point p) {
    if (!checkValid("CanvasMenu::highlightItem(): The instance is already destroyed")) return 0;
    int16_t any = 0;
    for (int16_t i = 0; i < items.size(); ++i)
        if (itemAt(i)->highlightItem(p)) any = 1;
    return any;
}

String CanvasMenu::getItem() {
    if (!checkValid("CanvasMenu::getItem(): The instance is already destroyed")) return String();
    chosenLabel.set("");
    for (int16_t i = 0; i < items.size(); ++i) {
        if (itemAt(i)->isHighlighted()) {
            chosenLabel = itemAt(i)->getLabel();
            break;
        }
    }
    return chosenLabel;
}

int16_t CanvasMenu::pointedItem() const {
    // Asks the stored pointer position, not the mark, which lags behind until the next repaint.
    for (int16_t i = 0; i < items.size(); ++i)
        if (itemAt(i)->isUnderPointer()) return i;
    return -1;
}

void CanvasMenu::pointAtItem(int16_t index) {
    if (index < 0 || index >= items.size()) return;
    const CanvasMenuItem* item = itemAt(index);
    // Hit areas run from y + 1 to y + 19 while rows are 18 apart, so y + 19 would also hit the
    // next item; y + 10 hits one row only. At width 70 the centre x + 35 lies left of the limit x
    // + 64.
    const Point centre(static_cast<int16_t>(item->getX() + item->getWidth() / 2),
                       static_cast<int16_t>(item->getY() + 10));
    // Every item hears of the position, so that the one marked before lets go of its mark.
    highlightItem(centre);
}

void CanvasMenu::chooseItem(int16_t index) {
    if (index < 0 || index >= items.size()) return;
    // The stored pointer position stays as it was, so the next repaint removes this mark again
    // unless the pointer is over the item; getItem has to be read before that.
    for (int16_t i = 0; i < items.size(); ++i) itemAt(i)->setHighlighted(i == index ? 1 : 0);
}

int16_t CanvasMenu::itemWithLetter(char letter, int16_t after) const {
    const auto fold = [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    // An item without a marked character reports a blank as its letter, so a blank must not match.
    if (letter == ' ' || letter == '\0') return -1;
    const int16_t n = items.size();
    for (int16_t k = 1; k <= n; ++k) {
        // Starts behind `after`, wraps round and tries `after` itself last: with 3 items, -1 gives
        // the order 0, 1, 2 and 1 gives 2, 0, 1. An empty list never reaches the division.
        const int16_t i = static_cast<int16_t>((after + k + n) % n);
        if (fold(itemAt(i)->getHotKeyChar()) == fold(letter)) return i;
    }
    return -1;
}

CanvasMenu::Box CanvasMenu::enterBox(Graphics& g) {
    const Box saved{x, y, height};
    height = static_cast<int16_t>(height + 6);
    const int16_t screenWidth = g.getScreenWidth();
    // On a screen 640 wide, a box at x = 600 with width 70 would reach 670, so x becomes 640 - 70
    // - 1 = 569 and the items move to 571. Their y stays, since addItem already counted the box
    // offset.
    if (x + width > screenWidth - 1) {
        x = static_cast<int16_t>(screenWidth - width - 1);
        for (int16_t i = 0; i < items.size(); ++i) {
            CanvasMenuItem* item = itemAt(i);
            item->setPosition(static_cast<int16_t>(x + 2), item->getY());
        }
    }
    y = static_cast<int16_t>(y + 25);
    return saved;
}

void CanvasMenu::leaveBox(const Box& saved) {
    x = saved.x;
    y = saved.y;
    height = saved.height;
}

int16_t CanvasMenu::goDown(Graphics& g) {
    if (!checkValid("CanvasMenu::goDown(): The instance is already destroyed")) return 0;
    open = 1;
    // A freshly dropped box shows no highlight, so no item may stay marked from an earlier
    // key or pointer: a click outside would otherwise choose an item the user never pointed at.
    for (int16_t i = 0; i < items.size(); ++i) itemAt(i)->setHighlighted(0);
    // Must come before enterBox, while x and y still name the title.
    buttonDown(g);
    const Box saved = enterBox(g);
    displayMenu(g);
    for (int16_t i = 0; i < items.size(); ++i) itemAt(i)->displayItem(g);
    leaveBox(saved);
    return 1;
}

int16_t CanvasMenu::goUp(Graphics& g) {
    if (!checkValid("CanvasMenu::goUp(): The instance is already destroyed")) return 0;
    open = 0;
    // Gives the same rectangle as in goDown only if the menu was neither moved nor given another
    // item in between; otherwise the saved pixels would go back to the wrong place.
    const Box saved = enterBox(g);
    destroyMenu(g);
    leaveBox(saved);
    // The memory the box took is the copy of the screen under it. The free heap as a whole says
    // nothing about it: whatever else ran while the menu was down (a sheet shown, a row
    // booked) takes and gives back memory of its own.
    if (saveBuffer)
        std::cerr << "CanvasMenu::goUp(): Error! Not all memory was freed correctly!" << std::endl;
    buttonUp(g);
    return 1;
}

int16_t CanvasMenu::displayMenu(Graphics& g) {
    if (!checkValid("CanvasMenu::displayMenu(): The instance is already destroyed")) return 0;
    // Only one box is down at a time; a buffer left from another would never be given back.
    saveBuffer.reset();
    const uint32_t size = g.imageSize(x, y, width, height);
    // A failed allocation leaves the buffer empty instead of throwing; the box is still drawn, and
    // destroyMenu then restores nothing.
    if (size > 0) saveBuffer.reset(new (std::nothrow) unsigned char[size]);
    if (saveBuffer) {
        const uint32_t saved = g.saveImage(x, y, width, height, saveBuffer.get());
        Component::paint(g);
        return saved == size ? 1 : 0;
    }
    std::cerr << "CanvasMenu::DisplayMenu(): Not enought memory to save old "
              << "screen. Memory size needed is " << size << std::endl;
    Component::paint(g);
    return 0;
}

void CanvasMenu::destroyMenu(Graphics& g) {
    if (!checkValid("CanvasMenu::destroyMenu(): The instance is already destroyed")) return;
    if (!saveBuffer) return;
    g.restoreImage(x, y, width, height, saveBuffer.get());
    saveBuffer.reset();
}

void CanvasMenu::drawTitleText(Graphics& g) {
    const int16_t tx = static_cast<int16_t>(x + 5);
    const int16_t ty = static_cast<int16_t>(y + 6);
    String plain;
    String key;
    g.setColor(Color::black);
    // Both texts start at the same point: for "~F~ile" the plain text is " ile" and the key text
    // "F", so the dark red letter fills the gap.
    if (splitHotkey(title, plain, key) == 1) {
        g.drawString(tx, ty, plain);
        g.setColor(Color::maroon);
        g.drawString(tx, ty, key);
    } else {
        g.drawString(tx, ty, title);
    }
}

void CanvasMenu::buttonUp(Graphics& g) {
    if (!checkValid("CanvasMenu::ButtonUp(): The instance is already destroyed")) return;
    const int16_t w = titleWidth;
    const int16_t h = titleHeight;
    g.setColor(Color::lightGray);
    g.fillRect(x, y, w, h);
    g.setColor(Color::white);
    g.drawLine(x, y, static_cast<int16_t>(x + w), y);
    g.drawLine(x, y, x, static_cast<int16_t>(y + h));
    g.setColor(Color::black);
    // Starting one pixel in leaves the top right and bottom left corners to the white lines.
    g.drawLine(static_cast<int16_t>(x + w), static_cast<int16_t>(y + 1),
               static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
    g.drawLine(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + h),
               static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
    drawTitleText(g);
}

void CanvasMenu::buttonDown(Graphics& g) {
    if (!checkValid("CanvasMenu::ButtonDown(): The instance is already destroyed")) return;
    const int16_t w = titleWidth;
    const int16_t h = titleHeight;
    g.setColor(Color(160, 160, 160));
    g.fillRect(x, y, w, h);
    g.setColor(Color::black);
    g.drawLine(x, y, static_cast<int16_t>(x + w), y);
    g.drawLine(x, y, x, static_cast<int16_t>(y + h));
    drawTitleText(g);
    g.setColor(Color::white);
    g.drawLine(static_cast<int16_t>(x + w), static_cast<int16_t>(y + 1),
               static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
    g.drawLine(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + h),
               static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
}

void CanvasMenu::paint(Graphics& g) {
    if (!checkValid("CanvasMenu::paint(): The instance is already destroyed")) return;
    buttonUp(g);
}

void CanvasMenu::repaint(Graphics& g) {
    if (!checkValid("CanvasMenu::repaint(): The instance is already destroyed")) return;
    for (int16_t i = 0; i < items.size(); ++i) itemAt(i)->repaint(g);
}

String CanvasMenu::getActionCommand() {
    return name;
}

String CanvasMenu::getName() {
    return name;
}
