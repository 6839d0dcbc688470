#include "windows/BalanceHistoryFrame.h"

#include "format/BalanceHistory.h"
#include "format/PeriodTotal.h"
#include "foundation/ObjLinkList.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "toolkit/Button.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollPan.h"
#include "toolkit/TextArea.h"
#include "windows/ButtonAction.h"
#include "windows/TextLimit.h"

namespace {

// Code page 437: vertical bar, horizontal bar, and the bar joining from above.
constexpr char kBar = '\xB3';
constexpr char kRule = '\xC4';
constexpr char kJoin = '\xC1';

std::string headerLines() {
    std::string text = "       Date        ";
    text += kBar;
    text += "        Balance       ";
    text += kBar;
    text += "     Change [100%]\n";
    text.append(19, kRule);
    text += kJoin;
    text.append(22, kRule);
    text += kJoin;
    text.append(21, kRule);
    text += "\n";
    return text;
}

}  // namespace

BalanceHistoryFrame::BalanceHistoryFrame() {
    closeButton = std::make_unique<Button>();
    closeButton->setLabel(languageText(176));
    closeButton->setActionCommand(languageText(176));
    closeButton->setShortcut(0x1800);
    closeButton->setAlternateShortcut(10);
    closeButton->setPosition(290, 375);
    closeButton->setSize(60, 18);
    closeButton->setActionListener(new ButtonAction([this] { close(); }));

    // The second button has no action of its own yet.
    secondButton = std::make_unique<Button>();
    secondButton->setLabel(languageText(177));
    secondButton->setActionCommand(languageText(177));
    secondButton->setShortcut(0x1900);
    secondButton->setPosition(200, 375);
    secondButton->setSize(60, 18);
    secondButton->setActionListener(new ButtonAction({}));

    textArea = std::make_unique<TextArea>();
    textArea->setEditable(0);
    textArea->setSize(534, 355);

    scrollPane = std::make_unique<ScrollPan>(1);
    scrollPane->setContent(textArea.get());
    scrollPane->setSize(549, 370);

    panel = std::make_unique<Panel>();
    panel->add(closeButton.get());
    panel->add(secondButton.get());
    panel->add(scrollPane.get());
    add(panel.get());

    setPosition(40, 50);
    Frame::setSize(560, 420);
}

BalanceHistoryFrame::~BalanceHistoryFrame() {
    closeButton.reset();
    textArea.reset();
    scrollPane.reset();
    secondButton.reset();
    panel.reset();
}

std::string BalanceHistoryFrame::reportText(ObjLinkList& totals) {
    std::string report = headerLines();
    double previous = 0.0;
    while (totals.hasNodes()) {
        auto* node = static_cast<PeriodTotal*>(totals.getNode());
        const double total = node->getTotal();
        const double change = BalanceHistory::change(previous, total);
        report += "    ";
        char date[BalanceHistory::shortDateSize];
        report.append(date, BalanceHistory::shortDateText(node->getDate(), date));
        report += "      ";
        report += kBar;
        report += "       ";
        // The totals and changes in full precision, as the sheets keep them: a 32-bit float
        // showed totals past about 131,072 a cent or more off (999999.99 as 1000000.00).
        char amount[kAmountTextSize];
        floatToText(total, amount, 9);
        report += amount;
        report += "      ";
        report += kBar;
        report += "     ";
        floatToText(change, amount, 9);
        report += amount;
        report += "\n";
        previous = total;
        totals.removeNode(node);
        delete node;
    }
    return report;
}

void BalanceHistoryFrame::setReport(ObjLinkList& totals) {
    textArea->addText(limitedText(reportText(totals)));
}
