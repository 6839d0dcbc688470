/*
 * Paints a ready-made chart picture inside a component. colorOf() turns the chart's palette
 * indexes into screen colours, and paint() goes through the picture's lists in a fixed order, so
 * that what is drawn later covers what was drawn earlier. repaint() simply draws everything again.
 */
#include "windows/ChartView.h"

#include "graphics/Graphics.h"

Color ChartView::colorOf(uint8_t ink) {
    // Colours that map onto exactly these palette entries.
    switch (ink) {
        case Chart::black:
            return Color::black;
        case Chart::blue:
            return Color::navy;
        case Chart::green:
            return Color::darkGreen;
        case Chart::red:
            return Color(193, 0, 0);
        case Chart::lightGray:
            return Color(192, 192, 192);
        case Chart::darkGray:
            return Color::gray;
        default:
            return Color::white;
    }
}

void ChartView::paint(Graphics& g) {
    if (!visible) return;
    // The caller's colour is put back at the end; a hidden view returns before touching it.
    const Color before = g.getColor();
    // The whole component, which may be larger than the chart, then the chart.
    g.setColor(colorOf(shown.background));
    g.fillRect(x, y, width, height);
    // The grid goes down before the boxes, which would otherwise be crossed by its lines.
    for (const Chart::Segment& s : shown.grid) {
        g.setColor(colorOf(s.ink));
        // Chart coordinates count from the component's corner: x1 = 5 in a view at x = 100 starts
        // at 105.
        g.drawLine(static_cast<int16_t>(x + s.x1), static_cast<int16_t>(y + s.y1),
                   static_cast<int16_t>(x + s.x2), static_cast<int16_t>(y + s.y2));
    }
    for (const Chart::Box& b : shown.boxes) {
        g.setColor(colorOf(b.ink));
        g.fillRect(static_cast<int16_t>(x + b.x), static_cast<int16_t>(y + b.y),
                   static_cast<int16_t>(b.width), static_cast<int16_t>(b.height));
    }
    for (const Chart::Segment& s : shown.segments) {
        g.setColor(colorOf(s.ink));
        g.drawLine(static_cast<int16_t>(x + s.x1), static_cast<int16_t>(y + s.y1),
                   static_cast<int16_t>(x + s.x2), static_cast<int16_t>(y + s.y2));
    }
    for (const Chart::Text& t : shown.texts) {
        g.setColor(colorOf(t.ink));
        g.drawString(static_cast<int16_t>(x + t.x), static_cast<int16_t>(y + t.y), t.text.c_str());
    }
    g.setColor(before);
}

void ChartView::repaint(Graphics& g) {
    paint(g);
}
