#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "toolkit/Alignment.h"
#include "toolkit/Component.h"

class Graphics;

// A passive line of text on the component background, placed inside its box by an alignment
// (left and vertically centred unless the owner changes it). It takes no events.
class Label : public Component {
public:
    Label();
    explicit Label(const char* text);
    explicit Label(const String& text);
    ~Label() override;

    // Replaces the text; it shows at the next paint.
    void setLabel(const String& text);
    const String& getLabel() const { return label; }
    Alignment& getAlignment() { return alignment; }
    const Alignment& getAlignment() const { return alignment; }

    int16_t keyTyped(uint16_t) override { return 0; }
    int16_t mouseMoved(MouseState*) override { return 0; }
    int16_t mouseClicked(MouseState*) override { return 0; }
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    int16_t mousePressed(MouseState*) override { return 0; }
    int16_t mouseReleased(MouseState*) override { return 0; }
    String getActionCommand() override { return String(); }
    String getName() override { return String(); }
    using Component::paint;
    void paint(Graphics& g) override;
    void repaint(Graphics& g) override;

private:
    Alignment alignment;
    String label;
};
