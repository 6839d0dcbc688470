#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "graphics/Point.h"
#include "toolkit/ActionListener.h"
#include "toolkit/Component.h"

class BmpImage;
class Graphics;

// The push button: a raised grey box with a centred label (or a picture), pressed by the mouse
// or by one of two shortcut keys, telling one attached listener when it was used. A label
// handed to the constructor may mark a mnemonic character with a tilde ("E~xit"); the marked
// character is underlined in dark red one pixel row above the text.
class Button : public Component {
public:
    Button();
    explicit Button(const String& text);
    ~Button() override;

    // Replace the face text only: no mnemonic parsing, no resizing, the command stays.
    void setLabel(const String& text);
    void setLabel(const char* text);
    void setActionCommand(const char* text);
    // Two clicks within this time are a double click.
    static constexpr uint64_t kDoubleClickMs = 500;

    void setShortcut(uint16_t key) { shortcut = key; }
    void setAlternateShortcut(uint16_t key) { alternateShortcut = key; }
    // For a button whose action changes the data and leaves its window open (Pay, Add,
    // Delete): the second click of a double click on it, a release within kDoubleClickMs of the
    // one that acted, does not act again. A click after that acts as any other.
    void setOncePerDoubleClick(bool flag) { oncePerDoubleClick = flag; }
    // The button takes ownership of the listener and of both pictures.
    void setActionListener(ActionListener* listener);
    void setUpImage(BmpImage* image);
    void setDownImage(BmpImage* image);

    using Component::setPosition;
    void setPosition(int16_t newX, int16_t newY) override;
    // Ignored unless both are 0 or more.
    void setSize(int16_t newWidth, int16_t newHeight);
    // The position and size as last set through the two setters above.
    Point getPosition() const;
    Point getSize() const;

    // The raised and the pressed face.
    void buttonUp(Graphics& g);
    void buttonDown(Graphics& g);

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
    void actionPerformed() override;
    // The command once the button was used, otherwise the empty text.
    String getActionCommand() override;
    String getName() override;

    const String& getLabel() const { return label; }
    int16_t getMnemonicIndex() const { return mnemonicIndex; }
    // The character underlined on the face: the marked one or, for a label without a mark
    // whose shortcut is Alt and a letter or digit, the first character of the label that the
    // shortcut names (so "OK" with Alt+O shows its O underlined); -1 for none.
    int16_t getShownMnemonic() const;
    int16_t isUp() const { return upState; }
    int16_t isClicked() const { return clicked; }
    int16_t isActionPending() const { return actionPending; }
    int16_t needsRepaint() const { return repaintNeeded; }
    uint16_t getShortcut() const { return shortcut; }
    uint16_t getAlternateShortcut() const { return alternateShortcut; }
    ActionListener* getActionListener() const { return listener.get(); }
    void setCentering(int16_t horizontal, int16_t vertical) {
        centerHorizontally = horizontal;
        centerVertically = vertical;
    }

private:
    int16_t inside(const MouseState* state) const;
    // Where the label starts inside the box.
    Point labelOrigin() const;
    void drawLabel(Graphics& g, Point origin);

    int16_t upState = 1;
    int16_t clicked = 0;
    String label;
    String command;
    int16_t savedX = 0;
    int16_t savedY = 0;
    int16_t savedWidth = 70;
    int16_t savedHeight = 18;
    int16_t charWidth = 8;
    int16_t charHeight = 9;
    uint16_t shortcut = 0;
    uint16_t alternateShortcut = 0;
    int16_t centerHorizontally = 1;
    int16_t centerVertically = 1;
    int16_t mnemonicIndex = -1;
    int16_t repaintNeeded = 0;
    int16_t actionPending = 0;
    bool oncePerDoubleClick = false;
    // Whether the last release acted, and when it came.
    bool releaseActed = false;
    uint64_t releaseMs = 0;
    std::unique_ptr<ActionListener> listener;
    std::unique_ptr<BmpImage> upImage;
    std::unique_ptr<BmpImage> downImage;
};
