#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "toolkit/ChildList.h"
#include "toolkit/Component.h"
#include "toolkit/WindowListener.h"

class Graphics;

// A window: a bordered box with an optional title bar over a client area that holds child
// components. Children are placed relative to the client area, whose top-left corner is
// (x + left inset, y + title height), the left inset being 5 with the title bar and 0 without.
// Events are offered to the children in order; the first that takes one decides, and its
// action command becomes the frame's. The frame lists its children but does not own them:
// the window that created them destroys them. It owns its close listener.
class Frame : public Component {
public:
    Frame();
    ~Frame() override;

    void add(Component* child) { children.add(child); }
    // Marks the window closed (the input manager then destroys a modal or pop-up window) and
    // tells the close listener.
    void close();
    // Takes ownership of the listener, replacing (and destroying) an earlier one.
    void setWindowListener(WindowListener* listener);
    // Without the title bar the title height shrinks to 5 and the client area starts at the
    // frame's left edge.
    void setTitleBar(int16_t flag);
    // A click on the title bar's close box: the window answers as to Escape (its Cancel, or
    // the OK of a notice); a window that takes no Escape is closed.
    virtual void closeBoxClicked();
    // Whether a screen point lies on the close box of the title bar.
    bool onCloseBox(int16_t screenX, int16_t screenY) const;
    // The text in the title bar's field, cut to the field (empty: none).
    void setTitle(const String& text) { title = text; }
    const String& getTitle() const { return title; }
    // The new size, then the children stacked in equal rows over the client area.
    void setSize(int16_t newWidth, int16_t newHeight);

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
    int16_t isClosed() override { return closed; }
    String getActionCommand() override { return actionCommand; }
    String getName() override { return actionCommand; }

    int16_t isOpen() const { return open; }
    int16_t getTitleHeight() const { return titleHeight; }
    int16_t getTitleBar() const { return titleBar; }
    int16_t getLeftInset() const { return titleBar ? 5 : 0; }
    int16_t getChildCount() const { return children.size(); }
    Component* getChild(int16_t index) const { return children.at(index); }
    WindowListener* getWindowListener() const { return closeListener.get(); }

protected:
    void setActionCommand(const String& command) { actionCommand = command; }

private:
    using MouseSlot = ChildList::MouseSlot;
    // Offers a mouse event, moved into client coordinates, to the children in order.
    int16_t offerMouse(MouseState* state, MouseSlot slot);
    void clipToClient(Graphics& g) const;
    void drawTitleBar(Graphics& g) const;

    std::unique_ptr<WindowListener> closeListener;
    String title;
    int16_t titleHeight = 20;
    int16_t titleBar = 1;
    int16_t open = 1;
    String actionCommand;
    int16_t closed = 0;
    ChildList children;
};
