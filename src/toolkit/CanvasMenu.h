#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "foundation/Vector.h"
#include "toolkit/Component.h"

class CanvasMenuItem;
class Graphics;

// A pull-down menu: a title box in the menu bar and, while dropped down, a box of items below
// it. The component rectangle is the box: the title's x and y, the width of the widest item and
// the sum of the item heights. The screen under the box is saved when it drops down and put
// back when it closes; one buffer serves every menu, since only one is down at a time.
// The menu does not own its items.
class CanvasMenu : public Component {
public:
    CanvasMenu(const String& title, int16_t capacity, uint16_t titleKey);
    ~CanvasMenu() override;

    // Places the item below the last one, widening the menu (and every item) when the item
    // needs more room.
    void addItem(CanvasMenuItem* item);
    // 1 when any item answered the pointer position.
    int16_t highlightItem(Point p);
    // The label of the first marked item, or "".
    String getItem();
    // The keyboard's way through the box: the item the next repaint marks (-1 for none), marking
    // item `index` as the pointer over it would, marking it chosen at once, and the first item
    // after `after` whose marked letter is `letter` (either case; -1 when none has it).
    int16_t pointedItem() const;
    void pointAtItem(int16_t index);
    void chooseItem(int16_t index);
    int16_t itemWithLetter(char letter, int16_t after) const;
    // Drop down: title pressed, screen saved, box and items drawn. Answers 1.
    int16_t goDown(Graphics& g);
    // Close: screen restored, title raised. Answers 1.
    int16_t goUp(Graphics& g);
    // Saves the screen under the box and draws the box; 1 when the area was saved whole.
    int16_t displayMenu(Graphics& g);
    // Puts the saved area back and releases the buffer.
    void destroyMenu(Graphics& g);
    // The title box, raised and pressed.
    void buttonUp(Graphics& g);
    void buttonDown(Graphics& g);

    int16_t isOpen() const { return open; }
    void setOpen(int16_t flag) { open = flag; }
    int16_t getTitleWidth() const { return titleWidth; }
    int16_t getTitleHeight() const { return titleHeight; }
    int16_t getItemHeight() const { return itemHeight; }
    uint16_t getTitleKey() const { return titleKey; }
    const String& getTitle() const { return title; }
    int16_t getItemCount() const { return items.size(); }
    CanvasMenuItem* itemAt(int16_t index) const { return items.elementAs<CanvasMenuItem>(index); }
    // 1 when p lies strictly inside the title box.
    int16_t titleContains(Point p) const;
    // Whether the screen-save buffer is currently held (by whichever menu is down).
    static bool hasSavedScreen() { return saveBuffer != nullptr; }

    // The menu moves its items along, so it may be placed before or after they are added.
    using Component::setPosition;
    void setPosition(int16_t newX, int16_t newY) override;

    // While closed the title key answers 1 (the menu bar then opens the menu); otherwise the
    // items are offered the key and the first that takes it becomes the only marked item.
    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState*) override { return 0; }
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    int16_t mousePressed(MouseState*) override { return 0; }
    int16_t mouseReleased(MouseState*) override { return 0; }
    String getActionCommand() override;
    String getName() override;
    // The title, raised.
    using Component::paint;
    void paint(Graphics& g) override;
    // Each item redraws its highlight.
    void repaint(Graphics& g) override;

private:
    // The box below the title is drawn a little lower and taller than the component rectangle,
    // and pulled left when it would reach past the right edge of the screen (the items stay
    // there). These two switch the component rectangle to that box and back.
    struct Box {
        int16_t x, y, height;
    };
    Box enterBox(Graphics& g);
    void leaveBox(const Box& saved);
    void drawTitleText(Graphics& g);

    int16_t titleHeight = 18;
    int16_t titleWidth = 40;
    String name;
    String title;
    String chosenLabel;
    int16_t itemHeight = 18;
    uint16_t titleKey;
    Vector items{3, 1};
    int16_t open = 0;

    // The screen under the dropped-down box.
    static std::unique_ptr<unsigned char[]> saveBuffer;
};
