/*
 * Turns an alignment choice into the text's pixel offset within its box.
 */
#include "toolkit/Alignment.h"

#include <iostream>

Point Alignment::getXYLocation(int16_t width, int16_t height, int16_t characters) const {
    int px = 0;
    int py = 0;
    // Width 100 with 5 characters gives 50 - 20 = 30; text wider than the box gives a negative
    // offset.
    if (horizontal == CENTER) px = width / 2 - (characters * 8) / 2;
    int v = vertical;
    if (v == CENTER) {
        std::cerr << "Alignment::getXYLocation(): Using incorrect alignment option CENTER, "
                     "assuming MIDDLE is requested."
                  << std::endl;
        v = MIDDLE;
    }
    if (v == MIDDLE) py = height / 2 - 4;
    return Point(static_cast<int16_t>(px), static_cast<int16_t>(py));
}
