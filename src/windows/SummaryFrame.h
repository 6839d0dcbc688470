#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "format/CodeNames.h"
#include "format/CodeSummary.h"
#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;
class ScrollPan;
class TextArea;
class TextField;

// The summary per code: for the cashbook, the credit card or both, the total of each code per
// month or per year over a range of dates, with the code's name, the count of entries and its
// share of the period's spending, in a scrollable text. The two date fields (Tab between
// them, Enter applies them; empty for no limit) choose the range, the sheet key and the
// month/year key switch the sheets and the period; Print prints the text, Chart shows the
// same figures as bars, OK (Escape) closes the window.
class SummaryFrame : public Frame {
public:
    using Sheets = CodeSummary::Sheets;
    using Period = CodeSummary::Period;
    struct Choice {
        Sheets sheets = Sheets::Cash;
        Period period = Period::Month;
        std::optional<Date> from, to;
    };
    // The figures of a choice, from the document's sheets.
    using Compute = std::function<CodeSummary::Result(const Choice& choice)>;

    SummaryFrame(Compute compute, const CodeNames& names, Sheets sheets);
    ~SummaryFrame() override;

    // Told the text to print, UTF-8.
    void setPrintListener(std::function<void(const std::string&)> listener) {
        printer = std::move(listener);
    }
    // Told the choice when Chart is pressed.
    void setChartListener(std::function<void(const Choice&)> listener) {
        chart = std::move(listener);
    }
    void setRepaintListener(std::function<void()> listener) { redraw = std::move(listener); }

    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState* state) override;
    void actionPerformed() override;

    // Shows the figures of the choice, its dates in the two fields.
    void setChoice(const Choice& next);
    void switchSheets();
    void switchPeriod();
    // Takes the date fields; false (the choice kept, a notice shown) when one is no date.
    bool applyDates();
    void print();
    void showChart();

    const Choice& getChoice() const { return choice; }
    const CodeSummary::Result& getResult() const { return result; }
    // The text shown, UTF-8, with the column titles of the shown language.
    std::string reportText() const;
    static std::string reportText(const CodeSummary::Result& result, const CodeNames& names);
    std::string noticeText() const;
    void focusField(int16_t field);
    TextArea* getTextArea() const { return textArea.get(); }
    // The button of a language slot (the sheet switch: kBoth's slot, whatever it shows).
    Button* findButton(int16_t slot) const;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

private:
    void recompute();
    void showTitle();

    String name;
    Compute compute;
    CodeNames names;
    Choice choice;
    CodeSummary::Result result;
    int16_t focused = 0;
    bool escapePending = false;
    bool applyPending = false;
    std::function<void(const std::string&)> printer;
    std::function<void(const Choice&)> chart;
    std::function<void()> redraw;

    std::unique_ptr<Label> datesLabel, dashLabel;
    std::unique_ptr<TextField> fromField, toField;
    std::unique_ptr<Label> notice;
    std::vector<std::unique_ptr<Button>> buttons;
    Button* sheetButton = nullptr;
    std::unique_ptr<ScrollPan> scrollPane;
    std::unique_ptr<TextArea> textArea;
    std::unique_ptr<Panel> panel;
};
