/*
 * Shows a summary of entries per code as a scrollable text report, with two date fields that limit
 * it. The choice of sheets, period and dates is the shared state: buttons and fields change it,
 * and recompute() then gets a new result, rewrites the text and updates the title. The result is
 * kept, so printing uses the figures on screen. The report is composed in UTF-8 and converted to
 * the screen's code page just for display. Enter and Escape set flags in keyTyped() that
 * actionPerformed() acts on.
 */
#include "windows/SummaryFrame.h"

#include <algorithm>

#include "foundation/CodePage.h"
#include "graphics/MouseState.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "sheets/TypedInput.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollPan.h"
#include "toolkit/TextArea.h"
#include "toolkit/TextField.h"
#include "windows/DialogParts.h"
#include "windows/FieldKeys.h"
#include "windows/SlotButton.h"

namespace {

constexpr std::size_t kDateLength = 10;
// Used both to place the panel and to turn a click into panel coordinates in mouseClicked(), so
// the two cannot drift apart.
constexpr int16_t kPanelX = 5;
// The sheet switch shows the name of any of the three choices.
constexpr int16_t kSheetButtonWidth = 156;
// The date fields are the search dialog's: as wide as a date and the cursor after it, with a
// dash between them.
constexpr int16_t kFieldY = 4, kFieldHeight = 19, kFromX = 64, kDashX = 174, kToX = 185,
                  kFieldWidth = 105, kNoticeX = 296;

std::string utf8(const char* text) {
    return CodePage::toUtf8(CodePage::current(), text ? text : "");
}

// A language text without blanks at its ends, or a colon at its end, as a column title.
std::string columnTitle(int16_t slot) {
    // Blanks and colons are removed from the end in any mixture, so "Name : " becomes "Name"; at
    // the front just blanks go.
    std::string text = utf8(languageText(slot));
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The menu item's text without the key that stands beside it.
std::string menuText(int16_t slot) {
    const std::string text = languageText(slot) ? languageText(slot) : "";
    return text.substr(0, text.find("  "));
}

// UTF-8 lines in the screen's code page, the line ends kept.
std::string shownLines(const std::string& text) {
    // Converts the text between the line ends and puts the ends back itself. For "ab\ncd" the
    // first round ends at 2 and adds the line end, the second starts at 3 and ends at the text's
    // size, 5, where none is added. A line end that closes the text is kept.
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out += CodePage::fromUtf8(CodePage::current(), text.substr(start, end - start));
        if (end < text.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

// Cash and Card have their own titles; anything else is taken as both together.
int16_t sheetSlot(CodeSummary::Sheets sheets) {
    return sheets == CodeSummary::Sheets::Cash   ? TextSlot::kCashbookTitle
           : sheets == CodeSummary::Sheets::Card ? TextSlot::kCreditCardTitle
                                                 : TextSlot::kCashAndCard;
}

}  // namespace

SummaryFrame::SummaryFrame(Compute computeFigures, const CodeNames& codeNames, Sheets sheets)
    : compute(std::move(computeFigures)), names(codeNames) {
    choice.sheets = sheets;
    panel = std::make_unique<Panel>();
    datesLabel =
        DialogParts::makeLabel(languageText(TextSlot::kSearchDatesLabel), 4, kFieldY, kFromX - 6);
    panel->add(datesLabel.get());
    dashLabel = DialogParts::makeLabel("-", kDashX, kFieldY, kToX - kDashX);
    panel->add(dashLabel.get());
    fromField = DialogParts::makeField("", kFromX, kFieldY, kFieldWidth);
    panel->add(fromField.get());
    toField = DialogParts::makeField("", kToX, kFieldY, kFieldWidth);
    panel->add(toField.get());
    // The notice reaches to the scroll pane's right edge: 549 - 296 leaves 253 pixels.
    notice = DialogParts::makeLabel("", kNoticeX, kFieldY, 549 - kNoticeX);
    notice->setForeground(Color::red);
    panel->add(notice.get());

    addSlotButtons(
        *panel, buttons,
        {
            {TextSlot::kCashAndCard, slotKey(TextSlot::kCashAndCard), 10, 375, kSheetButtonWidth,
             [this] { switchSheets(); }},
            {TextSlot::kMonthYearButton, slotKey(TextSlot::kMonthYearButton), 172, 375, 100,
             [this] { switchPeriod(); }},
            {TextSlot::kChartButton, slotKey(TextSlot::kChartButton), 278, 375, 74,
             [this] { showChart(); }},
            {TextSlot::kPrintButton, KeyCode::altKey('p'), 358, 375, 74, [this] { print(); }},
            {TextSlot::kCloseButton, KeyCode::altKey('o'), 438, 375, 60, [this] { close(); }},
        });
    // showTitle() relabels this button, so the sheet switch has to stay first in the list above.
    sheetButton = buttons.front().get();

    textArea = std::make_unique<TextArea>();
    textArea->setEditable(0);
    textArea->setSize(534, 335);
    scrollPane = std::make_unique<ScrollPan>(1);
    scrollPane->setContent(textArea.get());
    scrollPane->setSize(549, 345);
    scrollPane->setPosition(0, 28);
    panel->add(scrollPane.get());

    add(panel.get());
    setPosition(40, 50);
    Frame::setSize(560, 420);
    panel->setPosition(kPanelX, 0);
    focusField(0);
    // Needs the text area and the sheet button, which it fills and labels, so it runs after both
    // exist.
    recompute();
}

// Takes the parts down from the inside out: the text area before the scroll pane that shows it,
// and the panel after everything placed on it.
SummaryFrame::~SummaryFrame() {
    buttons.clear();
    textArea.reset();
    scrollPane.reset();
    fromField.reset();
    toField.reset();
    datesLabel.reset();
    dashLabel.reset();
    notice.reset();
    panel.reset();
}

// Compares with the slot's text in the language table and gives the first match, or null when no
// button has that name.
Button* SummaryFrame::findButton(int16_t slot) const {
    for (const auto& button : buttons) {
        if (button->getName().equals(languageText(slot))) return button.get();
    }
    return nullptr;
}

std::string SummaryFrame::noticeText() const {
    return notice->getLabel().data();
}

// Any value but 1 means the first field. Both flags are written each time, so exactly one of the
// two fields has the focus.
void SummaryFrame::focusField(int16_t field) {
    focused = field == 1 ? 1 : 0;
    fromField->setFocus(focused == 0 ? 1 : 0);
    toField->setFocus(focused == 1 ? 1 : 0);
    if (redraw) redraw();
}

// Static, so that the statistics window can print a summary of its own with the same column
// titles. The titles are converted to UTF-8 before they go in.
std::string SummaryFrame::reportText(const CodeSummary::Result& result, const CodeNames& names) {
    const std::string period = columnTitle(TextSlot::kHistoryDateColumn),
                      code = columnTitle(TextSlot::kCodeColumn),
                      name = columnTitle(TextSlot::kAddressNameLabel),
                      count = columnTitle(TextSlot::kEntriesColumn),
                      total = columnTitle(TextSlot::kTotalColumn),
                      share = columnTitle(TextSlot::kShareColumn);
    // English where the table has no text.
    auto or_ = [](const std::string& text, const char* english) {
        return text.empty() ? english : text.c_str();
    };
    const CodeSummary::Headers headers{
        or_(period, CodeSummary::english.period), or_(code, CodeSummary::english.code),
        or_(name, CodeSummary::english.name),     or_(count, CodeSummary::english.count),
        or_(total, CodeSummary::english.total),   or_(share, CodeSummary::english.share),
        or_(total, CodeSummary::english.sumLine)};
    return CodeSummary::text(result, names, headers);
}

std::string SummaryFrame::reportText() const {
    return reportText(result, names);
}

// Names the sheets in both the title and the switch, so the button shows the current state and not
// the one a press leads to.
void SummaryFrame::showTitle() {
    std::string text =
        menuText(TextSlot::kSummaryItem) + " - " +
        (languageText(sheetSlot(choice.sheets)) ? languageText(sheetSlot(choice.sheets)) : "");
    setTitle(String(text.c_str()));
    // The sheet switch names the sheets summed.
    sheetButton->setLabel(languageText(sheetSlot(choice.sheets)));
}

// The common end of each change to the choice: figures, text, title, redraw, in that order, since
// the text is made from the new result.
void SummaryFrame::recompute() {
    result = compute ? compute(choice) : CodeSummary::Result{};
    // Sets the period from the choice, so the report is laid out by it even when there is no
    // compute callback and the result is empty.
    result.period = choice.period;
    textArea->addText(shownLines(reportText()));
    showTitle();
    if (redraw) redraw();
}

// Writes the dates back into the fields so that they agree with the choice; an end that is not set
// shows as an empty field.
void SummaryFrame::setChoice(const Choice& next) {
    choice = next;
    fromField->addText(choice.from ? choice.from->toShortText() : String(""));
    toField->addText(choice.to ? choice.to->toShortText() : String(""));
    recompute();
}

// Goes round Cash, Card, Both and back to Cash.
void SummaryFrame::switchSheets() {
    choice.sheets = choice.sheets == Sheets::Cash   ? Sheets::Card
                    : choice.sheets == Sheets::Card ? Sheets::Both
                                                    : Sheets::Cash;
    recompute();
}

void SummaryFrame::switchPeriod() {
    choice.period = choice.period == Period::Month ? Period::Year : Period::Month;
    recompute();
}

// Reads both fields before it changes the choice. If the first date is good and the second is not,
// neither is applied, the report stays as it was, and the focus goes to the second field.
bool SummaryFrame::applyDates() {
    std::optional<Date> ends[2];
    TextField* fields[2] = {fromField.get(), toField.get()};
    for (int i = 0; i < 2; ++i) {
        const String text = fields[i]->getText();
        // An empty field is not an error; its end stays unset and the range is open on that side.
        if (text.length() == 0) continue;
        Date date;
        if (TypedInput::date(text.data(), date) != TypedInput::Problem::none) {
            notice->setLabel(languageText(TextSlot::kDatesAccepted));
            focusField(static_cast<int16_t>(i));
            return false;
        }
        ends[i] = date;
    }
    // Removes the notice of an earlier refusal before recompute() asks for the redraw.
    notice->setLabel("");
    choice.from = ends[0];
    choice.to = ends[1];
    recompute();
    return true;
}

// Hands over the UTF-8 text, not the converted lines that the text area shows.
void SummaryFrame::print() {
    if (printer) printer(reportText());
}

// Passes the whole choice, dates and period included, to whoever draws the chart.
void SummaryFrame::showChart() {
    if (chart) chart(choice);
}

int16_t SummaryFrame::keyTyped(uint16_t key) {
    switch (key) {
        case KeyCode::kEscape:
            escapePending = true;
            return 1;
        case KeyCode::kTab:
        case KeyCode::kShiftTab:
            // With two fields, forward and backward are the same step: 1 - 0 is 1 and 1 - 1 is 0.
            focusField(static_cast<int16_t>(1 - focused));
            return 1;
        case KeyCode::kEnter:
            // After the key, as a button's action: the notice of a refused date (or its
            // removal) is then drawn with the rest of the window.
            applyPending = true;
            return 1;
        default:
            break;
    }
    // The focused field is offered the key before Frame; what it does not take goes on to Frame.
    if (FieldKeys::typeInto(focused == 0 ? *fromField : *toField, key, kDateLength)) {
        if (redraw) redraw();
        return 1;
    }
    return Frame::keyTyped(key);
}

// Runs the steps put off by keyTyped() once the base class is done. Dates are applied before
// closing if both are pending, and each flag is cleared before its step so that it runs once.
void SummaryFrame::actionPerformed() {
    Frame::actionPerformed();
    if (applyPending) {
        applyPending = false;
        applyDates();
    }
    if (escapePending) {
        escapePending = false;
        close();
    }
}

int16_t SummaryFrame::mouseClicked(MouseState* state) {
    if (state) {
        // Brings the click from screen to panel coordinates. Across, the panel's own offset is
        // taken off too; down there is none, as the panel sits at 0.
        const int px = state->x - getX() - getLeftInset() - kPanelX;
        const int py = state->y - getY() - getTitleHeight();
        // The edges do not count: the rows are 5 to 22, and the columns 65 to 168 for the first
        // field and 186 to 289 for the second. A click there is used up here; all others, and a
        // null state, go to Frame.
        if (py > kFieldY && py < kFieldY + kFieldHeight) {
            if (px > kFromX && px < kFromX + kFieldWidth) {
                focusField(0);
                return 1;
            }
            if (px > kToX && px < kToX + kFieldWidth) {
                focusField(1);
                return 1;
            }
        }
    }
    return Frame::mouseClicked(state);
}
