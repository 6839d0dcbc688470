#pragma once

#include <memory>
#include <string>

#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class ObjLinkList;
class Panel;
class ScrollPan;
class TextArea;

// The read-only balance history report: one line per period of the cashbook with its first
// date, its total and the change from the previous period in percent, in a scrollable text
// area. The close button (Alt+O, Enter) closes it; the second button does nothing.
class BalanceHistoryFrame : public Frame {
public:
    BalanceHistoryFrame();
    ~BalanceHistoryFrame() override;

    // Builds the report from a list of PeriodTotal, empties the list (destroying each total)
    // and shows the report.
    void setReport(ObjLinkList& totals);
    // The report text of a list of PeriodTotal; the list is emptied the same way.
    static std::string reportText(ObjLinkList& totals);

    String getActionCommand() override { return name; }
    String getName() override { return name; }

    Button* getCloseButton() const { return closeButton.get(); }
    Button* getSecondButton() const { return secondButton.get(); }
    TextArea* getTextArea() const { return textArea.get(); }

private:
    String name;
    std::unique_ptr<Button> closeButton;
    std::unique_ptr<Button> secondButton;
    std::unique_ptr<ScrollPan> scrollPane;
    std::unique_ptr<TextArea> textArea;
    std::unique_ptr<Panel> panel;
};
