#pragma once

#include "format/Chart.h"
#include "toolkit/Component.h"

// Draws a chart in the screen's colours and font. Shown only while it is switched on, so a
// window can keep it over another view and switch between the two.
class ChartView : public Component {
public:
    void setPicture(Chart::Picture picture) { shown = std::move(picture); }
    const Chart::Picture& getPicture() const { return shown; }
    void setVisible(bool on) { visible = on; }
    bool isVisible() const { return visible; }

    // The screen colour of a chart's palette index.
    static Color colorOf(uint8_t ink);

    void paint(Graphics& g) override;
    void repaint(Graphics& g) override;
    int16_t keyTyped(uint16_t) override { return 0; }
    int16_t mouseMoved(MouseState*) override { return 0; }
    int16_t mouseClicked(MouseState*) override { return 0; }
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    int16_t mousePressed(MouseState*) override { return 0; }
    int16_t mouseReleased(MouseState*) override { return 0; }
    String getName() override { return String("ChartView"); }

private:
    Chart::Picture shown;
    bool visible = true;
};
