#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "format/Chart.h"
#include "format/CodeNames.h"
#include "format/CodeSummary.h"
#include "format/PeriodFlows.h"
#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class ChartView;
class Panel;

// Statistics: the balance history of a sheet per day, week, month or year as a chart (income
// and expense bars, the running balance as a line), or the summary per code as bars. The keys
// of the balance history items (F9, F10, F11, Ctrl+Y) choose the period, those of the sheets
// (F5 cashbook, F6 bank account, F8 credit card) and the summary's sheet key (both) the
// sheet, the Summary key (Shift+F9) switches between the periods and the codes. Print prints
// the chart's figures, OK (Escape) closes the window.
class StatisticsFrame : public Frame {
public:
    enum class Sheet { Bank, Cash, Card, Both };
    struct Choice {
        Sheet sheet = Sheet::Cash;
        int16_t days = 30;
        bool byCode = false;
    };
    // The figures of a sheet (the cashbook and the credit card together for Both).
    using Flows = std::function<std::vector<PeriodFlows::Flow>(Sheet sheet, int16_t days)>;
    using Summary = std::function<CodeSummary::Result(Sheet sheet)>;

    static constexpr int chartWidth = Chart::screenWidth, chartHeight = Chart::screenHeight;

    StatisticsFrame(Flows flows, Summary summary, const CodeNames& names, Choice choice);
    ~StatisticsFrame() override;

    void setPrintListener(std::function<void(const std::string&)> listener) {
        printer = std::move(listener);
    }
    void setRepaintListener(std::function<void()> listener) { redraw = std::move(listener); }

    int16_t keyTyped(uint16_t key) override;
    void actionPerformed() override;

    void choose(const Choice& choice);
    const Choice& getChoice() const { return choice; }
    const Chart::Picture& getPicture() const;
    // The printed figures, UTF-8.
    std::string figuresText() const;
    void print();

    // The chart of a choice as the window draws it: the words of the shown language.
    static Chart::Words words(const Choice& choice);

    String getActionCommand() override { return name; }
    String getName() override { return name; }

private:
    void update();

    String name;
    Flows flows;
    Summary summary;
    CodeNames names;
    Choice choice;
    std::vector<PeriodFlows::Flow> shownFlows;
    CodeSummary::Result shownSummary;
    bool escapePending = false;
    std::function<void(const std::string&)> printer;
    std::function<void()> redraw;

    std::unique_ptr<ChartView> view;
    std::vector<std::unique_ptr<Button>> buttons;
    std::unique_ptr<Panel> panel;
};
