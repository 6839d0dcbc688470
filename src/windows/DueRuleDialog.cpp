/*
 * Edits a private copy of one entry's repeat rule. The three choice buttons change that copy at
 * once and relabel themselves, while the two text fields stay plain text until the user confirms.
 * Then accept() has readRule() check the fields: a problem goes to the status line and the dialog
 * stays, otherwise the finished rule goes to the callback and the dialog closes. Cancel closes
 * without calling the callback, so the caller's rule stays as it was.
 */
#include "windows/DueRuleDialog.h"

#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "sheets/TypedInput.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"
#include "windows/ButtonAction.h"
#include "windows/DialogParts.h"

namespace {

// The longest texts the two fields take, in characters; keyTyped() holds typing to them.
constexpr int16_t kEveryCells = 3;
constexpr int16_t kDateCells = 10;

// The units in the order the unit button goes round them.
constexpr RepeatRule::Unit kUnits[] = {RepeatRule::Unit::none, RepeatRule::Unit::day,
                                       RepeatRule::Unit::week, RepeatRule::Unit::month,
                                       RepeatRule::Unit::year};

}  // namespace

// The language text holds all unit names in one string, split by slashes and in the order of the
// enum's values. The loop skips one slash per value: with "a/b/c" and value 1, start becomes 2 and
// the answer is "b".
std::string DueRuleDialog::unitLabel(RepeatRule::Unit unit) {
    const std::string names = languageText(TextSlot::kRepeatUnits);
    size_t start = 0;
    for (int k = 0; k < static_cast<int>(unit); ++k) {
        const size_t slash = names.find('/', start);
        // A text with too few names falls back to the rule's own unit name, or to an empty string
        // where that is null.
        if (slash == std::string::npos)
            return RepeatRule::unitName(unit) ? RepeatRule::unitName(unit) : "";
        start = slash + 1;
    }
    // After the last name find() answers npos; the length is then still more than what is left, so
    // substr() runs to the end of the text.
    return names.substr(start, names.find('/', start) - start);
}

std::string DueRuleDialog::payIntoLabel(RepeatRule::PayInto into) {
    switch (into) {
        case RepeatRule::PayInto::cash:
            return languageText(TextSlot::kCashbookTitle);
        case RepeatRule::PayInto::bank:
            return languageText(TextSlot::kBankAccountTitle);
        case RepeatRule::PayInto::card:
            return languageText(TextSlot::kCreditCardTitle);
        default:
            return "?";
    }
}

DueRuleDialog::DueRuleDialog(const std::string& title, const Date& due, const RepeatRule& start,
                             std::function<void(const RepeatRule&)> onAccepted,
                             std::function<void()> repaint)
    : dueDate(due),
      rule(start),
      accepted(std::move(onAccepted)),
      repaintRequest(std::move(repaint)) {
    using namespace DialogParts;
    setTitle(String(title.c_str()));
    everyLabel = makeLabel(languageText(TextSlot::kRepeatEveryLabel), 10, 8, 160);
    untilLabel = makeLabel(languageText(TextSlot::kRepeatUntilLabel), 10, 33, 160);
    payLabel = makeLabel(languageText(TextSlot::kPayIntoLabel), 10, 58, 160);
    statusLabel = makeLabel("", 10, 108, 380);

    // An entry that does not repeat yet starts with 1 here, so picking a unit is enough for a rule
    // that reads.
    everyField = makeField(rule.repeats() ? std::to_string(rule.every) : "1", 180, 8, 40);
    untilField = makeField(rule.hasUntil() ? rule.until.toShortText().data() : "", 180, 33, 110);
    everyField->setFocus(1);

    unitButton =
        makeButton("", altOfFirstLetter(languageText(TextSlot::kRepeatEveryLabel)), 230, 8, 120);
    unitButton->setActionListener(new ButtonAction([this] {
        size_t k = 0;
        while (k < std::size(kUnits) && kUnits[k] != rule.unit) ++k;
        // Year, at index 4, gives (4 + 1) % 5 = 0, so the round begins again at none.
        rule.unit = kUnits[(k + 1) % std::size(kUnits)];
        showChoices();
    }));
    payButton =
        makeButton("", altOfFirstLetter(languageText(TextSlot::kPayIntoLabel)), 180, 58, 170);
    payButton->setActionListener(new ButtonAction([this] {
        using P = RepeatRule::PayInto;
        // Whatever is neither cash nor bank goes to cash, so a rule with no sheet chosen starts
        // its round there.
        rule.payInto = rule.payInto == P::cash   ? P::bank
                       : rule.payInto == P::bank ? P::card
                                                 : P::cash;
        showChoices();
    }));
    dueDateButton =
        makeButton("", altOfFirstLetter(languageText(TextSlot::kBookOnDueDate)), 10, 83, 340);
    dueDateButton->setActionListener(new ButtonAction([this] {
        rule.onDueDate = !rule.onDueDate;
        showChoices();
    }));
    // Enter is not given to this button as a second shortcut; keyTyped() takes it for the whole
    // dialog.
    okButton = makeButton(languageText(TextSlot::kOk),
                          static_cast<uint16_t>(languageKey(TextSlot::kOk)), 230, 135, 60);
    okButton->setActionListener(new ButtonAction([this] { accept(); }));
    cancelButton = makeButton(languageText(TextSlot::kCancel),
                              static_cast<uint16_t>(languageKey(TextSlot::kCancel)), 300, 135, 80);
    cancelButton->setAlternateShortcut(KeyCode::kEscape);
    cancelButton->setActionListener(new ButtonAction([this] { close(); }));

    // The panel is handed plain pointers; the unique_ptr members remain the owners of the
    // children.
    panel = std::make_unique<Panel>();
    for (Component* child : std::initializer_list<Component*>{
             unitButton.get(), payButton.get(), dueDateButton.get(), okButton.get(),
             cancelButton.get(), everyField.get(), untilField.get(), everyLabel.get(),
             untilLabel.get(), payLabel.get(), statusLabel.get()}) {
        panel->add(child);
    }
    add(panel.get());
    setPosition(110, 120);
    Frame::setSize(400, 185);
    panel->setPosition(5, 0);
    // Gives the three choice buttons, made with empty labels, their first texts. It also calls the
    // repaint callback, which must therefore be usable before the constructor returns.
    showChoices();
}

// The panel goes first, while the children it points to still exist.
DueRuleDialog::~DueRuleDialog() {
    panel.reset();
}

// Run after each change to the rule by a button. The text fields are left alone, so what was typed
// in them survives a change of unit.
void DueRuleDialog::showChoices() {
    unitButton->setLabel(unitLabel(rule.unit).c_str());
    payButton->setLabel(payIntoLabel(rule.payInto).c_str());
    const std::string mark = rule.onDueDate ? " [x] " : " [ ] ";
    dueDateButton->setLabel((mark + languageText(TextSlot::kBookOnDueDate)).c_str());
    if (repaintRequest) repaintRequest();
}

// Starts from the working copy, so the unit, the sheet to pay into and the due date mark come from
// the buttons; only every, day and until are worked out here. The result is written on success
// alone.
bool DueRuleDialog::readRule(RepeatRule& result) {
    RepeatRule read = rule;
    const std::string everyText = everyField->getText().data();
    const std::string untilText = untilField->getText().data();
    long every = 1;
    Date until;
    TypedInput::Problem problem = TypedInput::Problem::none;
    // -1 stands for no problem so far, which relies on slot numbers not being negative.
    int16_t problemSlot = -1;
    // An entry that happens once ignores both fields, so leftover text in them cannot keep the
    // dialog open.
    if (read.unit != RepeatRule::Unit::none) {
        problem = TypedInput::wholeNumber(everyText.c_str(), RepeatRule::maxEvery, every);
        // The upper limit is passed to wholeNumber(); the lower one is tested here, so 0 is
        // refused. The focus goes to the field to correct.
        if (problem != TypedInput::Problem::none || every < 1) {
            problemSlot = TextSlot::kNumberNotValid;
            everyField->setFocus(1);
            untilField->setFocus(0);
        }
    }
    // The date is read only once the number has passed, so one problem is shown at a time. An
    // empty field leaves until at its default, meaning no end.
    if (problemSlot < 0 && read.unit != RepeatRule::Unit::none && !untilText.empty()) {
        problem = TypedInput::date(untilText.c_str(), until);
        if (problem != TypedInput::Problem::none) {
            problemSlot = TypedInput::problemSlot(problem);
            everyField->setFocus(0);
            untilField->setFocus(1);
        }
    }
    if (problemSlot >= 0) {
        statusLabel->setLabel(String(languageText(problemSlot)));
        if (repaintRequest) repaintRequest();
        return false;
    }
    // Clears what a single booking does not use, so a unit chosen and then taken back leaves no
    // interval, day or end behind.
    if (read.unit == RepeatRule::Unit::none) {
        read.every = 1;
        read.day = 0;
        read.until = Date();
    } else {
        // repeating() derives the day from the due date. Copying just these three members keeps
        // the button choices already in read.
        const RepeatRule made =
            RepeatRule::repeating(dueDate, static_cast<int16_t>(every), read.unit, until);
        read.every = made.every;
        read.day = made.day;
        read.until = made.until;
    }
    result = read;
    return true;
}

void DueRuleDialog::accept() {
    RepeatRule read;
    if (!readRule(read)) return;
    // The callback runs before close(), while the dialog is still open.
    if (accepted) accepted(read);
    close();
}

void DueRuleDialog::actionPerformed() {
    Frame::actionPerformed();
    if (acceptPending) {
        // Cleared before the attempt, so one Enter makes one attempt even when a field does not
        // read.
        acceptPending = false;
        accept();
    }
}

int16_t DueRuleDialog::keyTyped(uint16_t key) {
    if (!checkValid("DueRuleDialog::keyTyped(): The instance is already destroyed")) return 0;
    // Enter takes the fields whichever has the focus; the dialog acts on it once the key's
    // event is over, as its buttons do, so that the screen is drawn afresh when it closes.
    if (key == KeyCode::kEnter) {
        acceptPending = true;
        return 1;
    }
    if (key == KeyCode::kTab || key == KeyCode::kShiftTab) {
        // With two fields, Tab and Shift+Tab come to the same. If neither has the focus, the first
        // one gets it.
        const bool toUntil = everyField->getFocus() == 1;
        everyField->setFocus(toUntil ? 0 : 1);
        untilField->setFocus(toUntil ? 1 : 0);
        return 1;
    }
    TextField* focused = everyField->getFocus() == 1   ? everyField.get()
                         : untilField->getFocus() == 1 ? untilField.get()
                                                       : nullptr;
    // With no field focused this limit goes unused, since the test below asks for a focused field
    // first.
    const int16_t cells = focused == everyField.get() ? kEveryCells : kDateCells;
    // A full field takes no more characters: the box shows no more.
    if (focused && key >= 32 && key < 256 && focused->getText().length() >= cells) return 1;
    return Frame::keyTyped(key);
}
