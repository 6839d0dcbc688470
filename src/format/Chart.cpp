/*
 * Lays out two charts, one of periods and one of codes, as lists of texts, boxes, lines and grid
 * lines in pixels; painting is left to the caller. Each chart first finds its range of values and
 * passes it to frame(), which rounds it through ticks() and sets the scale and the edges of the
 * plot. Bars and balance points are placed after that, because yOf() reads those fields.
 */
#include "format/Chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "format/CodeNames.h"
#include "foundation/CodePage.h"

namespace {

constexpr int kCell = 8;
constexpr int kTitleY = 4;
constexpr int kLegendY = 18;
constexpr int kPlotTop = 36;
constexpr int kGap = 4;

// Each byte counts as one 8-pixel cell, so "Total" is 40 pixels wide. Text has to be in a
// single-byte code page before it is measured.
int textWidth(const std::string& text) {
    return static_cast<int>(text.size()) * kCell;
}

// Title, legend, value axis with its ticks and grid lines, and the plot frame; the scale
// from `low` to `high` widened to round ticks. `bottomRoom` is kept under the plot for the
// labels of the bars.
Chart::Picture frame(const std::string& title,
                     const std::vector<std::pair<std::string, uint8_t>>& legend, bool balanceLine,
                     const std::string& balanceWord, double low, double high, int width, int height,
                     int bottomRoom, int leftRoom) {
    Chart::Picture p;
    p.width = width;
    p.height = height;
    // About one step per 40 pixels of plot height, but at least 2: a height of 240 with 20 kept at
    // the bottom gives 184 / 40, so 4.
    const auto ticks = Chart::ticks(low, high, std::max(2, (height - kPlotTop - bottomRoom) / 40));
    p.low = ticks.first;
    p.high = ticks.last;
    std::vector<std::string> figures;
    int figureWidth = 0;
    // The quotient is whole except for floating-point error, which a plain cast could turn into
    // one tick too few.
    const int count = static_cast<int>(std::lround((ticks.last - ticks.first) / ticks.step));
    for (int i = 0; i <= count; ++i) {
        figures.push_back(Chart::figure(ticks.first + i * ticks.step, ticks.step));
        figureWidth = std::max(figureWidth, textWidth(figures.back()));
    }
    // The left margin follows the widest figure, so the figures must be formatted before any x
    // position is known.
    p.plotLeft = std::max(leftRoom, figureWidth + 2 * kGap);
    p.plotRight = width - 2 * kGap;
    p.plotTop = kPlotTop;
    p.plotBottom = height - bottomRoom;

    p.texts.push_back({std::max(0, (width - textWidth(title)) / 2), kTitleY, title, Chart::black});
    int x = p.plotLeft;
    for (const auto& [word, ink] : legend) {
        p.boxes.push_back({x, kLegendY, kCell, kCell, ink});
        p.texts.push_back({x + kCell + kGap, kLegendY, word, Chart::black});
        x += kCell + kGap + textWidth(word) + 3 * kGap;
    }
    if (balanceLine) {
        p.segments.push_back({x, kLegendY + 3, x + kCell, kLegendY + 3, Chart::blue});
        p.segments.push_back({x, kLegendY + 4, x + kCell, kLegendY + 4, Chart::blue});
        p.texts.push_back({x + kCell + kGap, kLegendY, balanceWord, Chart::black});
    }
    for (int i = 0; i <= count; ++i) {
        const double value = ticks.first + i * ticks.step;
        const int y = p.yOf(value);
        // The zero line and the frame's edges are drawn in black below, so they get no grid line.
        if (value != 0.0 && y > p.plotTop && y < p.plotBottom) {
            p.grid.push_back({p.plotLeft + 1, y, p.plotRight - 1, y, Chart::lightGray});
        }
        p.segments.push_back({p.plotLeft - 3, y, p.plotLeft, y, Chart::black});
        const std::string& text = figures[static_cast<size_t>(i)];
        p.texts.push_back({p.plotLeft - kGap - textWidth(text) - 1,
                           std::clamp(y - 3, p.plotTop - 3, p.plotBottom - 4), text, Chart::black});
    }
    // The frame, and the zero line in black across it.
    p.segments.push_back({p.plotLeft, p.plotTop, p.plotLeft, p.plotBottom, Chart::black});
    p.segments.push_back({p.plotLeft, p.plotBottom, p.plotRight, p.plotBottom, Chart::black});
    // ticks() always includes zero in the scale, so this line lies inside the frame.
    const int zero = p.yOf(0.0);
    p.segments.push_back({p.plotLeft, zero, p.plotRight, zero, Chart::black});
    return p;
}

// A bar from the zero line to `value`, `left` to `left + width`.
void bar(Chart::Picture& p, int left, int width, double value, uint8_t ink) {
    const int zero = p.yOf(0.0);
    const int top = p.yOf(value);
    // A value that rounds to less than one pixel gets no box.
    if (top == zero) return;
    p.boxes.push_back({left, std::min(top, zero), width, std::abs(top - zero), ink});
}

}  // namespace

// Pixels count downwards, so larger values get a smaller y. With a scale of -200 to 600 and a plot
// from 36 to 236, the value 200 is halfway up at 136 and zero lies at 186. An empty scale returns
// the bottom edge instead of dividing by zero.
int Chart::Picture::yOf(double value) const {
    if (high <= low) return plotBottom;
    const double share = (value - low) / (high - low);
    return plotBottom - static_cast<int>(std::lround(share * (plotBottom - plotTop)));
}

// Finds the smallest round step that divides the range into at most `most` parts, then widens both
// ends to multiples of it. For -120 to 430 and 5 parts the rough step is 110 and the power 100;
// 100 would give 5.5 parts, so the step is 200 and the scale runs from -200 to 600. The widening
// can add parts beyond `most`.
Chart::Ticks Chart::ticks(double low, double high, int most) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    // With nothing but zeros the range would be empty and its logarithm useless, so the scale
    // becomes 0 to 1.
    if (!(high > low)) high = low + 1.0;
    most = std::max(most, 1);
    const double rough = (high - low) / most;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = factor * power;
        if ((high - low) / step <= most) break;
    }
    // Whole cents at least: a chart of cents only still steps by one.
    step = std::max(step, 0.01);
    return Ticks{step, std::floor(low / step) * step, std::ceil(high / step) * step};
}

std::string Chart::figure(double value, double step) {
    // Zero is zero at any scale.
    if (std::fabs(value) < std::fabs(step) / 2) return "0";
    char buffer[48];
    const double size = std::fabs(step);
    // The step, not the value, picks the unit, so all figures of an axis share it: at step 2500
    // the value 7500 reads "7.5k". The half subtracted tolerates a step that came out slightly
    // below the round number.
    if (size >= 1e6 - 0.5) {
        std::snprintf(buffer, sizeof buffer, "%gM", std::round(value / 1e5) / 10.0);
    } else if (size >= 1e3 - 0.5) {
        std::snprintf(buffer, sizeof buffer, "%gk", std::round(value / 1e2) / 10.0);
    } else if (size >= 1.0) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
    }
    std::string text = buffer;
    // A small negative can round to zero, as -0.5 at step 1 does; its sign is dropped.
    if (text == "-0" || text == "-0k" || text == "-0M" || text == "-0.00") text.erase(0, 1);
    return text;
}

Chart::Picture Chart::periods(std::span<const PeriodFlows::Flow> all, int16_t days,
                              const Words& words, int width, int height) {
    // As many of the latest periods as the plot has room for, 3 pixels each at least.
    const int roughPlot = std::max(1, width - 80);
    // The room is estimated before the real plot edges are known, because those depend on the
    // scale of the periods chosen here. A width of 640 leaves 560 pixels, so 186 periods.
    const size_t room = static_cast<size_t>(std::max(1, roughPlot / 3));
    const std::span<const PeriodFlows::Flow> flows =
        all.size() > room ? all.subspan(all.size() - room) : all;
    double low = 0.0, high = 0.0;
    for (const auto& f : flows) {
        // Bars and balance line share one scale, so the balance can stretch it in both directions.
        low = std::min({low, f.expense, f.balance});
        high = std::max({high, f.income, f.balance});
    }
    std::string title = words.title;
    if (flows.size() < all.size())
        title += " (" + PeriodFlows::label(flows.front().date, days) + "-)";
    Picture p = frame(title, {{words.income, green}, {words.expense, red}}, true, words.balance,
                      low, high, width, height, 2 * kCell + kGap, 0);
    const int n = static_cast<int>(flows.size());
    // Without periods the empty frame is the chart; this must come before the division by n.
    if (n == 0) return p;
    const double slot = static_cast<double>(p.plotRight - p.plotLeft) / n;
    // The two bars meet at the slot's middle and take 35 percent of it each: a slot of 20 pixels
    // holds two of 7 and leaves 6 free.
    const int barWidth = std::max(1, static_cast<int>(slot * 0.35));
    // Labels under every k-th period, so that they never touch.
    int widest = 0;
    for (const auto& f : flows)
        widest = std::max(widest, textWidth(PeriodFlows::label(f.date, days)));
    // With labels 40 pixels wide and slots of 10, 48 / 10 rounds up to every fifth period.
    const int every = std::max(1, static_cast<int>(std::ceil((widest + kCell) / slot)));
    int previousX = 0, previousY = 0;
    // One gap below zero, so that a first label at x = 0 still passes the test.
    int labelsEnd = -kGap;
    for (int i = 0; i < n; ++i) {
        const auto& f = flows[static_cast<size_t>(i)];
        const int left = p.plotLeft + static_cast<int>(std::lround(i * slot));
        const int middle = p.plotLeft + static_cast<int>(std::lround((i + 0.5) * slot));
        bar(p, std::max(p.plotLeft + 1, middle - barWidth), barWidth, f.income, green);
        bar(p, middle, barWidth, f.expense, red);
        const int y = p.yOf(f.balance);
        if (i > 0) p.segments.push_back({previousX, previousY, middle, y, blue});
        previousX = middle;
        previousY = y;
        if (i % every == 0) {
            const std::string label = PeriodFlows::label(f.date, days);
            const int x =
                std::clamp(middle - textWidth(label) / 2, left, p.width - textWidth(label));
            // A label that would touch the one before it (the rounding of narrow periods) is
            // left out.
            if (x >= labelsEnd + kGap) {
                p.texts.push_back({x, p.plotBottom + kGap, label, black});
                labelsEnd = x + textWidth(label);
            }
        }
    }
    // A single period has no line to draw: its balance as a mark.
    if (n == 1) {
        // The mark is 3 pixels high; the limits keep it within the frame when the balance lies at
        // an edge of the scale.
        const int top = std::clamp(previousY - 1, p.plotTop, p.plotBottom - 2);
        p.boxes.push_back({previousX - 2, top, 5, 3, blue});
    }
    return p;
}

Chart::Picture Chart::codes(const CodeSummary::Result& summary, const CodeNames& names,
                            int codePage, const Words& words, int width, int height) {
    // A code may occur in several blocks; its totals are added up so that it gets one bar. The map
    // also puts the bars in ascending order of code.
    std::map<int, CodeSummary::Line> byCode;
    for (const auto& block : summary.blocks) {
        for (const auto& line : block.lines) {
            auto& sum = byCode[line.code];
            sum.code = line.code;
            sum.count += line.count;
            sum.total += line.total;
        }
    }
    double low = 0.0, high = 0.0;
    for (const auto& [code, line] : byCode) {
        low = std::min(low, line.total);
        high = std::max(high, line.total);
    }
    Picture p = frame(words.title, {{words.income, green}, {words.expense, red}}, false, "", low,
                      high, width, height, 2 * kCell + 2 * kGap, 0);
    const int n = static_cast<int>(byCode.size());
    if (n == 0) return p;
    const double slot = static_cast<double>(p.plotRight - p.plotLeft) / n;
    const int barWidth = std::max(1, static_cast<int>(slot * 0.6));
    // One cell of the slot stays free between neighbouring names: 50 pixels hold 6 cells, so 5
    // characters.
    const int chars = std::max(1, static_cast<int>(slot) / kCell - 1);
    // Numbers under every k-th bar, so that they never touch: three digits at most.
    const int numberEvery = std::max(1, static_cast<int>(std::ceil((3 * kCell + kGap) / slot)));
    int i = 0;
    for (const auto& [code, line] : byCode) {
        const int left = p.plotLeft + static_cast<int>(std::lround(i * slot));
        const int middle = p.plotLeft + static_cast<int>(std::lround((i + 0.5) * slot));
        bar(p, middle - barWidth / 2, barWidth, line.total, line.total >= 0.0 ? green : red);
        // The number, and under it as much of the name as the slot holds.
        const std::string number = std::to_string(code);
        if (i % numberEvery == 0) {
            p.texts.push_back(
                {std::clamp(middle - textWidth(number) / 2, left, p.width - textWidth(number)),
                 p.plotBottom + kGap, number, black});
        }
        // Converted before it is cut, because widths count bytes and cutting UTF-8 could split a
        // character.
        std::string name = CodePage::fromUtf8(codePage, names.name(code));
        if (static_cast<int>(name.size()) > chars) name.resize(static_cast<size_t>(chars));
        // Since at least one character is kept, this test is what drops the names when slots are 8
        // pixels or narrower.
        if (!name.empty() && textWidth(name) < slot) {
            p.texts.push_back(
                {middle - textWidth(name) / 2, p.plotBottom + kGap + kCell + 2, name, darkGray});
        }
        ++i;
    }
    return p;
}
