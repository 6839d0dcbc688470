/*
 * Lists due payments, pays the chosen one and shows a balance projected to a typed date. The data
 * comes through callbacks given to the constructor: refresh copies the owner's lines into `shown`,
 * and the list takes its row texts from there. After a payment, payChosen fetches both the lines
 * and the projection again, since either may have changed. Each callback may be empty; its step is
 * then skipped or its place left blank.
 */
#include "windows/RemindersWindow.h"

#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "sheets/TypedInput.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"
#include "windows/ButtonAction.h"
#include "windows/DialogParts.h"

namespace {

// kDateCells is the width of the list's date column and kDateFieldCells the typing limit of the
// date field; they are equal but serve different ends.
constexpr size_t kDateCells = 10;
constexpr int16_t kAmountCells = 11;
constexpr int16_t kDateFieldCells = 10;

}  // namespace

// Shares its column widths with lineText, so a change to one needs the same change in the other.
// The date takes 10 cells, a space follows, the amount takes 11, then two spaces, so the text
// starts after 10 + 1 + 11 + 2 = 24 cells.
std::string RemindersWindow::headerLine() {
    using namespace DialogParts;
    return padded(languageText(TextSlot::kDueDateColumn), kDateCells) + " " +
           rightAligned(languageText(TextSlot::kAmountColumn), static_cast<size_t>(kAmountCells)) +
           "  " + languageText(TextSlot::kTextColumn);
}

std::string RemindersWindow::lineText(const Date& due, double amount, const std::string& text) {
    std::string line = DialogParts::padded(due.format("dd.mm.yyyy").data(), kDateCells) + " ";
    char figure[kAmountTextSize];
    floatToText(amount, figure, kAmountCells);
    return line + figure + "  " + text;
}

RemindersWindow::RemindersWindow(Lines source, Pay payer, Projection projector,
                                 const Date& projectOn, std::function<void()> repaint)
    : lines(std::move(source)),
      pay(std::move(payer)),
      projection(std::move(projector)),
      repaintRequest(std::move(repaint)) {
    using namespace DialogParts;
    setTitle(String(languageText(TextSlot::kDueSoonTitle)));
    list = std::make_unique<ListBox>();
    list->setPosition(10, 8);
    list->setSize(570, 230);
    list->setHeader(headerLine());
    list->setChosenAction([this] { payChosen(); });
    // A double click on a line chooses it; it pays nothing without Enter or Pay.
    list->setDoubleClickChooses(false);
    list->setFocus(1);

    dateLabel = makeLabel(languageText(TextSlot::kBalanceOn), 10, 250, 150);
    dateField = makeField(projectOn.toShortText().data(), 170, 250, 110);
    projectionLabel = makeLabel("", 10, 275, 570);

    const std::string payText = languageText(TextSlot::kPayButton);
    payButton = makeButton(payText, altOfFirstLetter(payText), 10, 305, 120);
    payButton->setActionListener(new ButtonAction([this] { payChosen(); }));
    // The list stays open after a payment, so a double click on Pay pays once.
    payButton->setOncePerDoubleClick(true);
    const std::string balanceText = languageText(TextSlot::kBalanceOn);
    projectButton = makeButton(balanceText, altOfFirstLetter(balanceText), 290, 250, 150);
    projectButton->setActionListener(new ButtonAction([this] { showProjection(); }));
    okButton = makeButton(languageText(TextSlot::kOk),
                          static_cast<uint16_t>(languageKey(TextSlot::kOk)), 500, 305, 80);
    okButton->setAlternateShortcut(KeyCode::kEscape);
    // Closing takes nothing back: a payment goes to the owner as soon as it is chosen.
    okButton->setActionListener(new ButtonAction([this] { close(); }));

    panel = std::make_unique<Panel>();
    for (Component* child : std::initializer_list<Component*>{
             payButton.get(), projectButton.get(), okButton.get(), list.get(), dateField.get(),
             dateLabel.get(), projectionLabel.get()}) {
        panel->add(child);
    }
    add(panel.get());
    setPosition(20, 60);
    Frame::setSize(600, 360);
    panel->setPosition(5, 0);
    // Both calls need the list, date field and projection label made above. They also call the
    // repaint callback while the constructor is still running, so that callback must not count on
    // a finished window.
    refresh();
    showProjection();
}

RemindersWindow::~RemindersWindow() {
    list.reset();
    panel.reset();
}

bool RemindersWindow::refresh() {
    // The snapshot is replaced before setLines, because the row callback reads `shown` and the
    // count must match it.
    shown = lines ? lines() : std::vector<Line>();
    list->setLines(static_cast<int32_t>(shown.size()),
                   [this](int32_t line) { return shown[static_cast<size_t>(line)].text; });
    if (repaintRequest) repaintRequest();
    return !shown.empty();
}

void RemindersWindow::payChosen() {
    const int32_t line = list->getSelected();
    // Nothing is paid without a row that is in the snapshot.
    if (line < 0 || static_cast<size_t>(line) >= shown.size() || !pay) return;
    const int32_t keep = line;
    // The owner gets the entry's own index, not the row number, as the two may differ. When it
    // returns false the window closes without fetching the lines again.
    if (!pay(shown[static_cast<size_t>(line)].index)) {
        close();
        return;
    }
    refresh();
    // The selection stays at the same row, or moves to the new last one: if row 4 was paid and 5
    // lines became 4, min(4, 3) selects row 3. An empty list is left out, as the sum would give
    // -1.
    if (!shown.empty())
        list->select(std::min<int32_t>(keep, static_cast<int32_t>(shown.size()) - 1));
    showProjection();
}

bool RemindersWindow::showProjection() {
    Date day;
    if (TypedInput::date(dateField->getText().data(), day) != TypedInput::Problem::none) {
        // The date is read a second time to learn which problem to name, since the first result
        // was only compared.
        projectionLabel->setLabel(String(languageText(
            TypedInput::problemSlot(TypedInput::date(dateField->getText().data(), day)))));
        if (repaintRequest) repaintRequest();
        return false;
    }
    projectionLabel->setLabel(String(projection ? projection(day).c_str() : ""));
    if (repaintRequest) repaintRequest();
    return true;
}

int16_t RemindersWindow::keyTyped(uint16_t key) {
    if (!checkValid("RemindersWindow::keyTyped(): The instance is already destroyed")) return 0;
    if (key == KeyCode::kTab || key == KeyCode::kShiftTab) {
        const bool toField = list->getFocus() == 1;
        list->setFocus(toField ? 0 : 1);
        dateField->setFocus(toField ? 1 : 0);
        return 1;
    }
    if (dateField->getFocus() == 1) {
        // Enter in the date field is used up here and does not reach the frame; the comma drops
        // the result of showProjection, so the key counts as handled even when the date does not
        // read.
        if (key == KeyCode::kEnter) return showProjection(), 1;
        // Once the field holds 10 characters, further ones are dropped as handled, while codes
        // outside 32 to 255 pass on.
        if (key >= 32 && key < 256 && dateField->getText().length() >= kDateFieldCells) return 1;
    }
    return Frame::keyTyped(key);
}
