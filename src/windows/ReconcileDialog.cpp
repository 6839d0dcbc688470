/*
 * Compares a bank account's cleared entries with a typed statement date and balance, and has the
 * account reconcile them on OK. Both showFigures and reconcile depend on readFields, which turns
 * the two texts into values or shows what is wrong with them. OK runs showFigures first, so the
 * figures are on show even when the sheet then refuses. Tab and Enter do not calculate at once:
 * keyTyped sets figuresPending and the next actionPerformed does the work. The sheet is held by
 * reference and must outlive the dialog.
 */
#include "windows/ReconcileDialog.h"

#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "sheets/BankAccount.h"
#include "sheets/TypedInput.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"
#include "windows/ButtonAction.h"
#include "windows/DialogParts.h"

namespace {

// Typing limits that keyTyped applies; text set by the program is not checked against them.
constexpr int16_t kDateCells = 10;
constexpr int16_t kAmountCells = 13;

}  // namespace

ReconcileDialog::ReconcileDialog(BankAccount& bank, const Date& closing, std::function<void()> done,
                                 std::function<void()> repaint)
    : sheet(bank), reconciled(std::move(done)), repaintRequest(std::move(repaint)) {
    using namespace DialogParts;
    setTitle(String(languageText(TextSlot::kBankAccountTitle)));
    statementLabel = makeLabel(languageText(TextSlot::kStatementLabel), 10, 8, 250);
    dateField = makeField(closing.toShortText().data(), 10, 33, 110);
    balanceField = makeField("", 130, 33, 130);
    figuresLabel = makeLabel("", 10, 60, 380);
    // The date is already filled in, so typing starts in the balance.
    balanceField->setFocus(1);

    okButton = makeButton(languageText(TextSlot::kOk),
                          static_cast<uint16_t>(languageKey(TextSlot::kOk)), 230, 90, 60);
    okButton->setActionListener(new ButtonAction([this] { reconcile(); }));
    cancelButton = makeButton(languageText(TextSlot::kCancel),
                              static_cast<uint16_t>(languageKey(TextSlot::kCancel)), 300, 90, 80);
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    cancelButton->setActionListener(new ButtonAction([this] { close(); }));

    panel = std::make_unique<Panel>();
    for (Component* child : std::initializer_list<Component*>{
             okButton.get(), cancelButton.get(), dateField.get(), balanceField.get(),
             statementLabel.get(), figuresLabel.get()}) {
        panel->add(child);
    }
    add(panel.get());
    setPosition(110, 150);
    Frame::setSize(400, 140);
    panel->setPosition(5, 0);
}

ReconcileDialog::~ReconcileDialog() {
    // The panel was given plain pointers to the controls, so it goes while they still exist; they
    // follow as members after this body.
    panel.reset();
}

// The balance is read only once the date is good, so one problem is shown at a time and `balance`
// stays untouched when the date fails. The field at fault takes the focus, ready to be corrected.
bool ReconcileDialog::readFields(Date& closing, double& balance) {
    TypedInput::Problem problem = TypedInput::date(dateField->getText().data(), closing);
    TextField* wrong = dateField.get();
    if (problem == TypedInput::Problem::none) {
        problem = TypedInput::amount(balanceField->getText().data(), true, balance);
        wrong = balanceField.get();
    }
    if (problem == TypedInput::Problem::none) return true;
    figuresLabel->setLabel(String(languageText(TypedInput::problemSlot(problem))));
    dateField->setFocus(wrong == dateField.get() ? 1 : 0);
    balanceField->setFocus(wrong == balanceField.get() ? 1 : 0);
    if (repaintRequest) repaintRequest();
    return false;
}

bool ReconcileDialog::showFigures() {
    Date closing;
    double balance = 0.0;
    if (!readFields(closing, balance)) return false;
    const BankAccount::Reconciling figures = sheet.reconciling(closing, balance);
    const std::string text = std::string(languageText(TextSlot::kClearedDifference)) + " " +
                             DialogParts::amountText(figures.clearedTotal) + "  " +
                             DialogParts::amountText(figures.difference);
    figuresLabel->setLabel(String(text.c_str()));
    figuresLabel->setForeground(BankAccount::agrees(figures) ? Color::black : Color::maroon);
    if (repaintRequest) repaintRequest();
    return true;
}

bool ReconcileDialog::reconcile() {
    if (!showFigures()) return false;
    Date closing;
    double balance = 0.0;
    // showFigures keeps its values to itself, so the fields, just read without a problem, are read
    // again here.
    readFields(closing, balance);
    // A negative result leaves the dialog open with the figures on show; zero or more tells the
    // owner and closes.
    if (sheet.reconcile(closing, balance) < 0) return false;
    if (reconciled) reconciled();
    close();
    return true;
}

void ReconcileDialog::actionPerformed() {
    Frame::actionPerformed();
    if (figuresPending) {
        // Cleared before the work, so one request is served once.
        figuresPending = false;
        showFigures();
    }
}

int16_t ReconcileDialog::keyTyped(uint16_t key) {
    if (!checkValid("ReconcileDialog::keyTyped(): The instance is already destroyed")) return 0;
    if (key == KeyCode::kTab || key == KeyCode::kShiftTab || key == KeyCode::kEnter) {
        // With two fields, Tab and Shift+Tab both mean the other one; Enter leaves the focus where
        // it is.
        if (key != KeyCode::kEnter) {
            const bool toBalance = dateField->getFocus() == 1;
            dateField->setFocus(toBalance ? 0 : 1);
            balanceField->setFocus(toBalance ? 1 : 0);
        }
        // Shown once the key's event is over, as the buttons act, so that the screen is drawn
        // afresh with them.
        figuresPending = true;
        return 1;
    }
    TextField* focused = dateField->getFocus() == 1 ? dateField.get() : balanceField.get();
    const int16_t cells = focused == dateField.get() ? kDateCells : kAmountCells;
    // A full field swallows further characters: with 10 in the date, an eleventh counts as handled
    // and is dropped. Codes outside 32 to 255 still go on to the frame.
    if (key >= 32 && key < 256 && focused->getText().length() >= cells) return 1;
    return Frame::keyTyped(key);
}
