#pragma once

#include <string>

#include "format/Chart.h"

// A chart as a picture file: a PNG of the screen's pixels (the screen's 16 colours and 8 x 8
// font, drawn as the window draws it) or an SVG text of the same boxes, lines and texts.
class ChartImage {
public:
    // The PNG file's bytes; empty (and why in `error`) when it cannot be made.
    static std::string png(const Chart::Picture& picture, int codePage, std::string& error);
    // The SVG text; the texts of the picture are read in `codePage`.
    static std::string svg(const Chart::Picture& picture, int codePage);
};
