/*
 * Draws a component's border as nested one-pixel lines, working inwards from the box's edge: one
 * set of rings for a flat frame, up to two for a bevel.
 */
#include "toolkit/Border.h"

#include "graphics/Graphics.h"

void Border::draw(Graphics& g, int16_t x, int16_t y, int16_t w, int16_t h) const {
    if (type == 0) return;
    const int t = thickness;
    auto line = [&g](int x1, int y1, int x2, int y2) {
        g.drawLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                   static_cast<int16_t>(y2));
    };
    // A flat frame uses one colour for all four sides. Its right side lies at x + w - 1, one
    // column further in than a bevel's, while its bottom is at y + h in both.
    if (type >= 1 && type <= 4) {
        g.setColor(sunken ? dark : light);
        for (int i = 0; i < t; ++i) {
            line(x + i, y + i, x + i, y + h - i);
            line(x + i, y + i, x + w - 1 - i, y + i);
            line(x + i, y + h - i, x + w - 1 - i, y + h - i);
            line(x + w - 1 - i, y + i, x + w - 1 - i, y + h - i);
        }
        return;
    }
    // Bevel: an outer pass in the edge colours, then (for thicker borders) an inner pass in
    // softer shades that makes the edge look rounded.
    g.setColor(sunken ? dark : light);
    for (int i = 0; i < t; ++i) {
        line(x + i, y + i, x + i, y + h - i);
        line(x + i, y + i, x + w - i, y + i);
    }
    g.setColor(Color(230, 230, 230));
    for (int i = 0; i < t - 1; ++i) {
        // The inner pass starts where the outer one ended: thickness 3 gives outer rings 0 to 2
        // and inner rings 3 and 4, thickness 1 no inner ring.
        const int k = i + t;
        line(x + k, y + k, x + k, y + h - k);
        line(x + k, y + k, x + w - k, y + k);
    }
    g.setColor(sunken ? light : dark);
    for (int i = 0; i < t; ++i) {
        line(x + i, y + h - i, x + w - i, y + h - i);
        line(x + w - i, y + i, x + w - i, y + h - i);
    }
    g.setColor(Color::darkGray);
    for (int i = 0; i < t - 1; ++i) {
        const int k = i + t;
        line(x + k, y + h - k, x + w - k, y + h - k);
        line(x + w - k, y + k, x + w - k, y + h - k);
    }
}
