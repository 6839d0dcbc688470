#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "format/BalanceHistory.h"
#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class ObjLinkList;
class Panel;
class ScrollPan;
class TextArea;

// The read-only balance history report: one line per period of a sheet with its first date,
// its total and the change from the previous period in percent, in a scrollable text area,
// under a title that names the sheet and the period. The close button (Alt+O, Enter) closes
// it; the second button (Print, Alt+P) tells the print listener.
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

    String getActionCommand() override { return name; }
    String getName() override { return name; }

    // Told when Print is pressed; the owner prints the history.
    void setPrintListener(std::function<void()> listener) { printer = std::move(listener); }

    Button* getCloseButton() const { return closeButton.get(); }
    Button* getSecondButton() const { return secondButton.get(); }
    TextArea* getTextArea() const { return textArea.get(); }

private:
    String name;
    std::function<void()> printer;
    std::unique_ptr<Button> closeButton;
    std::unique_ptr<Button> secondButton;
    std::unique_ptr<ScrollPan> scrollPane;
    std::unique_ptr<TextArea> textArea;
    std::unique_ptr<Panel> panel;
};
