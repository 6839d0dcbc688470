#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format/CodeSummary.h"
#include "format/PeriodFlows.h"

class CodeNames;

// A chart laid out as the few things the screen draws: filled boxes, lines and texts of the
// 8 x 8 screen font, in the 16 colours of the screen. The statistics window draws it with the
// screen's graphics and vellicor-tool chart writes it as a PNG or an SVG picture, so both show
// the same chart from the same figures.
//
// The balance history chart has a pair of bars per period (income up from the zero line,
// expense down from it) and the running balance as a line through the periods' middles; the
// summary chart has one bar per code (its total over the range, up for income, down for
// expense) under the code's number and name. Both have a title, a legend and a value axis
// with figures at round steps. Periods that do not fit (more than one per 3 pixels) leave the
// earliest out: the chart shows the latest ones, and its title says from when.
class Chart {
public:
    // The size of the chart in the statistics window, which the tool's pictures take too.
    static constexpr int screenWidth = 544, screenHeight = 360;

    // Palette indexes of the screen.
    enum Ink : uint8_t {
        black = 0,
        blue = 1,
        green = 2,
        red = 12,
        lightGray = 7,
        darkGray = 8,
        white = 15,
    };
    struct Box {
        int x, y, width, height;
        uint8_t ink;
    };
    struct Segment {
        int x1, y1, x2, y2;
        uint8_t ink;
    };
    // Text in 8 x 8 cells from (x, y), top left; bytes of the screen's code page.
    struct Text {
        int x, y;
        std::string text;
        uint8_t ink;
        int width() const { return static_cast<int>(text.size()) * 8; }
    };
    struct Picture {
        int width = 0, height = 0;
        uint8_t background = white;
        // Drawn in this order: the grid lines, the boxes, the lines, the texts.
        std::vector<Segment> grid;
        std::vector<Box> boxes;
        std::vector<Segment> segments;
        std::vector<Text> texts;
        // Where the bars stand and the scale they are drawn to.
        int plotLeft = 0, plotTop = 0, plotRight = 0, plotBottom = 0;
        double low = 0.0, high = 1.0;
        // The y of a value on the plot's scale.
        int yOf(double value) const;
    };
    // The words of the legend and the title, code page bytes.
    struct Words {
        std::string title;
        std::string income = "Income";
        std::string expense = "Expense";
        std::string balance = "Balance";
    };

    static Picture periods(std::span<const PeriodFlows::Flow> flows, int16_t days,
                           const Words& words, int width, int height);
    // The codes' totals over every period of the summary; names in UTF-8 are shown in the
    // given code page.
    static Picture codes(const CodeSummary::Result& summary, const CodeNames& names, int codePage,
                         const Words& words, int width, int height);

    // The round steps of a value axis from `low` to `high`: the step and the first and last
    // ticks (multiples of the step that cover the range).
    struct Ticks {
        double step, first, last;
    };
    static Ticks ticks(double low, double high, int most);
    // A tick's figure: whole numbers, with "k" or "M" for thousands and millions of a step at
    // least that large ("-2.5k", "40k", "1.2M").
    static std::string figure(double value, double step);
};
