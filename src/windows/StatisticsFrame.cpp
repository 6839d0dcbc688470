/*
 * Shows a sheet's figures as a chart, by period or by code, and prints the same figures as text.
 * The current choice drives it: a key makes a changed copy, choose() stores it, and update()
 * fetches the figures through the callbacks, keeps them and hands a new picture to the view.
 * Printing works from the kept figures, so it matches the chart on screen. Escape is only noted in
 * keyTyped() and carried out in actionPerformed().
 */
#include "windows/StatisticsFrame.h"

#include "foundation/CodePage.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Panel.h"
#include "windows/ChartView.h"
#include "windows/SlotButton.h"
#include "windows/SummaryFrame.h"

namespace {

// Turns a null table text into an empty string, as a std::string must not be built from null.
std::string text(int16_t slot) {
    return languageText(slot) ? languageText(slot) : "";
}

// Strips blanks at both ends. For "  Income " the first letter is at 2 and the last at 7, so 6
// characters are kept. A text of nothing but blanks gives an empty string.
std::string trimmed(int16_t slot) {
    std::string t = text(slot);
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

// The menu item's text without the key that stands beside it.
std::string menuText(int16_t slot) {
    const std::string t = text(slot);
    // Without a double blank, find() gives npos and substr() keeps the whole text.
    return t.substr(0, t.find("  "));
}

// Table texts are in the current code page, while the printed figures are UTF-8.
std::string utf8(const std::string& bytes) {
    return CodePage::toUtf8(CodePage::current(), bytes);
}

uint16_t keyOf(int16_t slot) {
    return static_cast<uint16_t>(languageKey(slot));
}

}  // namespace

// The words stay in the screen's code page; figuresText() converts the title itself.
Chart::Words StatisticsFrame::words(const Choice& choice) {
    Chart::Words w;
    const int16_t sheetSlot = choice.sheet == Sheet::Bank   ? TextSlot::kBankAccountTitle
                              : choice.sheet == Sheet::Card ? TextSlot::kCreditCardTitle
                              : choice.sheet == Sheet::Both ? TextSlot::kCashAndCard
                                                            : TextSlot::kCashbookTitle;
    // Any number of days other than 1, 7 or 30 gets the yearly title.
    const int16_t periodSlot = choice.days == 1    ? TextSlot::kByDayTitle
                               : choice.days == 7  ? TextSlot::kByWeekTitle
                               : choice.days == 30 ? TextSlot::kByMonthTitle
                                                   : TextSlot::kByYearTitle;
    // The period title is joined on directly, whereas the summary's name gets a dash in between.
    w.title = text(sheetSlot) +
              (choice.byCode ? " - " + menuText(TextSlot::kSummaryItem) : text(periodSlot));
    w.income = trimmed(TextSlot::kIncomeColumn);
    w.expense = trimmed(TextSlot::kExpenseColumn);
    w.balance = trimmed(TextSlot::kBalanceColumn);
    return w;
}

StatisticsFrame::StatisticsFrame(Flows flowsOf, Summary summaryOf, const CodeNames& codeNames,
                                 Choice first)
    : flows(std::move(flowsOf)), summary(std::move(summaryOf)), names(codeNames), choice(first) {
    panel = std::make_unique<Panel>();
    view = std::make_unique<ChartView>();
    view->setPosition(2, 2);
    view->setSize(chartWidth, chartHeight);
    panel->add(view.get());
    addSlotButtons(
        *panel, buttons,
        {
            {TextSlot::kPrintButton, KeyCode::altKey('p'), 200, 375, 60, [this] { print(); }},
            {TextSlot::kCloseButton, KeyCode::altKey('o'), 290, 375, 60, [this] { close(); }},
        });
    // Relies on the close button being the last in the list above; a button added after it would
    // take over Enter.
    buttons.back()->setAlternateShortcut(KeyCode::kEnter);
    add(panel.get());
    setPosition(40, 50);
    Frame::setSize(560, 420);
    name.set(menuText(TextSlot::kStatisticsItem).c_str());
    setTitle(name);
    // Comes last because it draws into the view. No repaint listener is set yet, so update() skips
    // that call.
    update();
}

// The view and the buttons go before the panel that was given pointers to them; the members'
// reverse order would drop the panel first.
StatisticsFrame::~StatisticsFrame() {
    view.reset();
    buttons.clear();
    panel.reset();
}

const Chart::Picture& StatisticsFrame::getPicture() const {
    return view->getPicture();
}

void StatisticsFrame::choose(const Choice& next) {
    choice = next;
    update();
}

// Fetches just the figures the choice needs, and a missing callback counts as no figures. The
// other set keeps its older content, so readers must look at `byCode` first, as figuresText()
// does.
void StatisticsFrame::update() {
    // The window's title stays; the chart's own title names the sheet and the period.
    const Chart::Words w = words(choice);
    if (choice.byCode) {
        // The bank account has no codes: its summary is the cashbook's.
        shownSummary = summary ? summary(choice.sheet) : CodeSummary::Result{};
        view->setPicture(
            Chart::codes(shownSummary, names, CodePage::current(), w, chartWidth, chartHeight));
    } else {
        shownFlows = flows ? flows(choice.sheet, choice.days) : std::vector<PeriodFlows::Flow>{};
        view->setPicture(Chart::periods(shownFlows, choice.days, w, chartWidth, chartHeight));
    }
    if (redraw) redraw();
}

std::string StatisticsFrame::figuresText() const {
    std::string out = utf8(words(choice).title) + "\n\n";
    if (choice.byCode) return out + SummaryFrame::reportText(shownSummary, names);
    // These need to be named variables: the call below passes their c_str() pointers, which would
    // dangle if the strings were temporaries.
    const std::string date = utf8(trimmed(TextSlot::kHistoryDateColumn)),
                      income = utf8(trimmed(TextSlot::kIncomeColumn)),
                      expense = utf8(trimmed(TextSlot::kExpenseColumn)),
                      total = utf8(trimmed(TextSlot::kTotalColumn)),
                      balance = utf8(trimmed(TextSlot::kBalanceColumn));
    return out + PeriodFlows::text(shownFlows, {date.c_str(), income.c_str(), expense.c_str(),
                                                total.c_str(), balance.c_str()});
}

void StatisticsFrame::print() {
    if (printer) printer(figuresText());
}

// Works on a copy of the choice and hands it to choose(), so each key that is taken redraws the
// chart, even if nothing changed.
int16_t StatisticsFrame::keyTyped(uint16_t key) {
    if (key == KeyCode::kEscape) {
        escapePending = true;
        return 1;
    }
    Choice next = choice;
    const struct {
        int16_t slot;
        int16_t days;
    } periods[] = {{TextSlot::kBalanceByDayItem, 1},
                   {TextSlot::kBalanceByWeekItem, 7},
                   {TextSlot::kBalanceByMonthItem, 30},
                   {TextSlot::kBalanceByYearItem, 365}};
    for (const auto& p : periods) {
        // The test for 0 keeps a text without a key in the table from matching. A period key also
        // leaves the summary by code.
        if (key != 0 && key == keyOf(p.slot)) {
            next.days = p.days;
            next.byCode = false;
            choose(next);
            return 1;
        }
    }
    const struct {
        int16_t slot;
        Sheet sheet;
    } sheets[] = {{TextSlot::kCashbookItem, Sheet::Cash},
                  {TextSlot::kBankAccountItem, Sheet::Bank},
                  {TextSlot::kCreditCardItem, Sheet::Card},
                  {TextSlot::kCashAndCard, Sheet::Both}};
    for (const auto& s : sheets) {
        if (key != 0 && key == keyOf(s.slot)) {
            next.sheet = s.sheet;
            // The bank account has no codes: its chart is the balance history's.
            if (s.sheet == Sheet::Bank) next.byCode = false;
            choose(next);
            return 1;
        }
    }
    // Switching from the bank account to the codes moves to the cashbook, and switching back stays
    // there: Bank by month, Cash by code, Cash by month.
    if (key != 0 && key == keyOf(TextSlot::kSummaryItem)) {
        next.byCode = !next.byCode;
        if (next.byCode && next.sheet == Sheet::Bank) next.sheet = Sheet::Cash;
        choose(next);
        return 1;
    }
    return Frame::keyTyped(key);
}

// Closes after the base class has done its part. The flag is cleared first, so one Escape closes
// once.
void StatisticsFrame::actionPerformed() {
    Frame::actionPerformed();
    if (escapePending) {
        escapePending = false;
        close();
    }
}
