#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "format/BalanceHistory.h"
#include "format/Chart.h"
#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class ChartView;
class ObjLinkList;
class Panel;
class ScrollPan;
class TextArea;

// The read-only balance history report: one line per period of a sheet with its first date,
// its total and the change from the previous period in percent, in a scrollable text area,
// under a title that names the sheet and the period. The close button (Alt+O, Enter) closes
// it; the second button switches between the text and the chart of the same periods (income
// and expense bars, the running balance as a line); Print (Alt+P) tells the print listener.
class BalanceHistoryFrame : public Frame {
public:
    BalanceHistoryFrame();
    ~BalanceHistoryFrame() override;

    // Shows the report of the rows.
    void setReport(std::span<const BalanceHistory::Row> rows);
    // The report text the window shows for the rows.
    static std::string reportText(std::span<const BalanceHistory::Row> rows);
    // The same from a list of PeriodTotal, which is emptied (each total destroyed).
    void setReport(ObjLinkList& totals);
    static std::string reportText(ObjLinkList& totals);

    // The chart the second button shows.
    void setChart(Chart::Picture picture);
    // Switches between the text and the chart.
    void switchView();
    bool showsChart() const;
    // Told after the view was switched, so that the owner draws the window again.
    void setRepaintListener(std::function<void()> listener) { redraw = std::move(listener); }
    const Chart::Picture& getChart() const;

    using Frame::paint;
    void repaint(Graphics& g) override;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

    // Told when Print is pressed; the owner prints the history.
    void setPrintListener(std::function<void()> listener) { printer = std::move(listener); }

    Button* getCloseButton() const { return closeButton.get(); }
    Button* getPrintButton() const { return printButton.get(); }
    Button* getSecondButton() const { return secondButton.get(); }
    TextArea* getTextArea() const { return textArea.get(); }

private:
    String name;
    std::unique_ptr<Button> closeButton;
    std::unique_ptr<Button> secondButton;
    std::unique_ptr<Button> printButton;
    std::function<void()> printer;
    std::unique_ptr<ScrollPan> scrollPane;
    std::unique_ptr<TextArea> textArea;
    std::unique_ptr<ChartView> chartView;
    // The view was switched: the next repaint draws the window whole.
    bool switched = false;
    std::function<void()> redraw;
    std::unique_ptr<Panel> panel;
};
