/*
 * Shows a balance history as read-only text, with a chart of it that can be laid over the text.
 * Rows are turned into one report string for the text area; a linked list of totals is first
 * drained into a vector and converted to rows, then takes the same path. The text and the chart
 * are set separately and both stay loaded, so switching only flips the chart's visibility. A
 * switch also marks the next repaint as a full one, because the area under the chart has to be
 * drawn again.
 */
#include "windows/BalanceHistoryFrame.h"

#include <vector>

#include "format/PeriodTotal.h"
#include "foundation/ObjLinkList.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "toolkit/Button.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollPan.h"
#include "toolkit/TextArea.h"
#include "windows/ButtonAction.h"
#include "windows/ChartView.h"

namespace {

// Stops the build if the amount size of BalanceHistory drops below kAmountTextSize; floatToText is
// handed to it below to write the amounts.
static_assert(BalanceHistory::amountTextSize >= kAmountTextSize);

// The totals a list holds, taken out of it in its order; the list is left empty.
std::vector<PeriodTotal> takeTotals(ObjLinkList& list) {
    std::vector<PeriodTotal> totals;
    while (list.hasNodes()) {
        // The cast is unchecked, so the list may hold PeriodTotal nodes only. The order matters:
        // copy the node, unlink it, then delete it, since the list must not keep a pointer to a
        // destroyed node.
        auto* node = static_cast<PeriodTotal*>(list.getNode());
        totals.push_back(*node);
        list.removeNode(node);
        delete node;
    }
    return totals;
}

}  // namespace

BalanceHistoryFrame::BalanceHistoryFrame() {
    closeButton = std::make_unique<Button>();
    closeButton->setLabel(languageText(TextSlot::kCloseButton));
    closeButton->setActionCommand(languageText(TextSlot::kCloseButton));
    closeButton->setShortcut(KeyCode::altKey('o'));
    closeButton->setAlternateShortcut(KeyCode::kEnter);
    closeButton->setPosition(290, 375);
    closeButton->setSize(60, 18);
    closeButton->setActionListener(new ButtonAction([this] { close(); }));

    // The second button switches between the text and the chart.
    secondButton = std::make_unique<Button>();
    secondButton->setLabel(languageText(TextSlot::kChartButton));
    secondButton->setActionCommand(languageText(TextSlot::kChartButton));
    secondButton->setShortcut(static_cast<uint16_t>(languageKey(TextSlot::kChartButton)));
    secondButton->setPosition(200, 375);
    secondButton->setSize(60, 18);
    secondButton->setActionListener(new ButtonAction([this] { switchView(); }));

    printButton = std::make_unique<Button>();
    printButton->setLabel(languageText(TextSlot::kPrintButton));
    printButton->setActionCommand(languageText(TextSlot::kPrintButton));
    printButton->setShortcut(KeyCode::altKey('p'));
    printButton->setPosition(110, 375);
    printButton->setSize(60, 18);
    printButton->setActionListener(new ButtonAction([this] {
        // The listener is looked up at each press, so it may be set after construction; without
        // one the button does nothing.
        if (printer) printer();
    }));

    textArea = std::make_unique<TextArea>();
    textArea->setEditable(0);
    // The pane below is 549 by 370, which leaves 15 pixels in each direction beside the text.
    textArea->setSize(534, 355);

    scrollPane = std::make_unique<ScrollPan>(1);
    scrollPane->setContent(textArea.get());
    scrollPane->setSize(549, 370);

    panel = std::make_unique<Panel>();
    panel->add(closeButton.get());
    panel->add(secondButton.get());
    panel->add(printButton.get());
    panel->add(scrollPane.get());
    // Over the text, drawn only while it is switched on.
    chartView = std::make_unique<ChartView>();
    // The text and its scroll bars are covered whole.
    chartView->setSize(552, 372);
    chartView->setVisible(false);
    panel->add(chartView.get());
    add(panel.get());

    setPosition(40, 50);
    Frame::setSize(560, 420);
}

// The panel holds raw pointers to the parts and is destroyed last. As the last member declared, it
// would go first without this explicit order.
BalanceHistoryFrame::~BalanceHistoryFrame() {
    closeButton.reset();
    chartView.reset();
    textArea.reset();
    scrollPane.reset();
    secondButton.reset();
    printButton.reset();
    panel.reset();
}

std::string BalanceHistoryFrame::reportText(std::span<const BalanceHistory::Row> rows) {
    // The column titles of the shown language; English where the table has none.
    const auto text = [](int16_t slot, const char* english) {
        // Each title falls back by itself, on null as well as on empty text, so one missing entry
        // does not turn the other columns to English.
        const char* shown = languageText(slot);
        return shown && *shown ? shown : english;
    };
    const BalanceHistory::Headers headers{
        text(TextSlot::kHistoryDateColumn, BalanceHistory::english.date),
        text(TextSlot::kTotalColumn, BalanceHistory::english.total),
        text(TextSlot::kChangeColumn, BalanceHistory::english.change)};
    return BalanceHistory::reportText(rows, BalanceHistory::screen, floatToText, headers);
}

std::string BalanceHistoryFrame::reportText(ObjLinkList& totals) {
    return reportText(BalanceHistory::rows(takeTotals(totals)));
}

void BalanceHistoryFrame::setReport(std::span<const BalanceHistory::Row> rows) {
    textArea->addText(reportText(rows));
}

// The caller's list is empty afterwards, so the same list cannot be used for a second report.
void BalanceHistoryFrame::setReport(ObjLinkList& totals) {
    setReport(BalanceHistory::rows(takeTotals(totals)));
}

// Asks for no repaint through the listener; only switchView() does that.
void BalanceHistoryFrame::setChart(Chart::Picture picture) {
    chartView->setPicture(std::move(picture));
}

const Chart::Picture& BalanceHistoryFrame::getChart() const {
    return chartView->getPicture();
}

bool BalanceHistoryFrame::showsChart() const {
    return chartView->isVisible();
}

void BalanceHistoryFrame::switchView() {
    const bool chart = !chartView->isVisible();
    chartView->setVisible(chart);
    // The button names the view the next press brings, so it offers the text while the chart is
    // shown. Its shortcut changes with the label.
    const int16_t label = chart ? TextSlot::kTextButton : TextSlot::kChartButton;
    secondButton->setLabel(languageText(label));
    secondButton->setShortcut(static_cast<uint16_t>(languageKey(label)));
    // Set before the listener is called, because the listener may repaint at once.
    switched = true;
    if (redraw) redraw();
}

void BalanceHistoryFrame::repaint(Graphics& g) {
    // The text comes back whole where the chart covered it, and the button shows its new label.
    if (switched) {
        // Cleared first, so one switch causes one full paint and later repaints go through the
        // Frame again.
        switched = false;
        paint(g);
        return;
    }
    Frame::repaint(g);
}
