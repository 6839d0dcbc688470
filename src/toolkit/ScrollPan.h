#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "foundation/String.h"
#include "graphics/Rectangle.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/ScrollThumb.h"

class Graphics;

// Wraps one content component (a text area or the grid) and hands it the input, with mouse
// positions made relative to the pane. In the bar modes (0 and 1) it adds a vertical and a
// horizontal scroll bar of eight small picture buttons and turns clicks on them, or the arrow
// and page keys, into scroll steps of the content; the bars' thumbs show where the view stands
// in a content that tells it (scrollView), sized by the part in view, and can be dragged. In the
// plain mode (any other value, 2 is used) every key and click goes straight to the content.
// The content is not owned.
class ScrollPan : public Component {
public:
    // The buttons in the order in which keys and clicks are offered to them.
    enum ButtonIndex : int16_t {
        UP_ARROW,
        DOWN_ARROW,
        RIGHT_ARROW,
        LEFT_ARROW,
        VERTICAL_BLOCK,
        HORIZONTAL_BLOCK,
        PAGE_UP,
        PAGE_DOWN,
        BUTTON_COUNT
    };

    explicit ScrollPan(int16_t mode);
    ~ScrollPan() override;

    // Sets the content; unless `takeFocus` is 0 the pane (and with it the content) also gets
    // the focus.
    void setContent(Component* newContent, int16_t takeFocus = 1);
    Component* getContent() const { return content; }
    // Ignored unless both are 0 or more; places the bar buttons along the right and bottom.
    void setSize(int16_t newWidth, int16_t newHeight);
    int16_t setFocus(int16_t flag) override;

    using Component::paint;
    void paint(Graphics& g) override;
    void repaint(Graphics& g) override;
    int16_t keyTyped(uint16_t key) override;
    int16_t mouseMoved(MouseState* state) override;
    int16_t mouseClicked(MouseState* state) override;
    int16_t mouseEntered(MouseState* state) override;
    int16_t mouseExited(MouseState* state) override;
    int16_t mousePressed(MouseState* state) override;
    int16_t mouseReleased(MouseState* state) override;
    int16_t mouseWheel(MouseState* state) override;
    int16_t mouseDragged(MouseState* state) override;
    void actionPerformed() override;
    String getActionCommand() override { return lastCommand; }
    String getName() override { return lastCommand; }

    int16_t getMode() const { return mode; }
    bool hasBars() const { return mode == 0 || mode == 1; }
    Button& getButton(ButtonIndex index) { return buttons[index]; }
    // The scroll step of a button in pixels; the page step is the visible height cut to whole
    // 10-pixel lines.
    Point stepOf(ButtonIndex index) const;

private:
    MouseState relative(const MouseState* state) const;
    // The clip with its top-left corner moved to the pane.
    void clipToPane(Graphics& g, const Rectangle& saved) const;
    // Offers a mouse event to the bar buttons; the index of the one that took it, or -1.
    int16_t offerButtons(MouseState* local, int16_t (Button::*slot)(MouseState*));
    // Forwards to the content; on 1 its command becomes the pane's.
    int16_t forward(MouseState* local, int16_t (Component::*slot)(MouseState*));
    void scrollContent(ButtonIndex index);
    // The thumb down or across, from the content's view; none when the content does not tell
    // its view.
    std::optional<ScrollThumb> thumbOf(bool down) const;
    // Sizes and places both thumbs from the content's view: true when either changed.
    bool placeThumbs();
    // The bars' background and buttons.
    void paintBars(Graphics& g);

    int16_t mode;
    std::array<Button, BUTTON_COUNT> buttons;
    String lastCommand;
    String name;
    Component* content = nullptr;
    // A button pressed by its shortcut key: drawn pressed once, then raised again.
    int16_t keyPressedButton = -1;
    // VERTICAL_BLOCK or HORIZONTAL_BLOCK while its thumb is held, else -1; and where on the
    // thumb the pointer took it.
    int16_t dragging = -1;
    int16_t grab = 0;
};
