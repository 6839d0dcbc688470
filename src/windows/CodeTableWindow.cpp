/*
 * Lets the user edit a private copy of the code names through two text fields, a kind button and a
 * scrolling list. `listed` is a snapshot of that copy, and `selected` and `top` are indexes into
 * it, so it is fetched again after a code is added or deleted. Keys, clicks and buttons change
 * this state and end in refresh(), which rewrites the row labels and asks the owner to redraw.
 * While a key is being handled that request waits for actionPerformed(), as does closing by
 * Escape.
 */
#include "windows/CodeTableWindow.h"

#include <algorithm>

#include "foundation/CodePage.h"
#include "graphics/MouseState.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"
#include "windows/ButtonAction.h"
#include "windows/FieldKeys.h"
#include "windows/SlotButton.h"

namespace {

constexpr int16_t kListX = 10, kListY = 6, kListWidth = 250, kRowHeight = 16;
constexpr int16_t kLabelX = 275, kFieldX = 350, kFieldHeight = 20;
constexpr int16_t kFieldWidths[CodeTableWindow::fieldCount] = {50, 170};
// The number's digits; a name's length is that of its UTF-8 (see nameKept).
constexpr std::size_t kCodeDigits = 3;
constexpr int16_t kPanelX = 5;

// Rows stand 28 pixels apart: 6, 34, 62. The third, past the last text field, is the kind
// button's.
int16_t fieldY(int16_t field) {
    return static_cast<int16_t>(6 + 28 * field);
}

std::string shown(const std::string& utf8) {
    return CodePage::fromUtf8(CodePage::current(), utf8);
}

// A language text without the blanks around it (the column titles are padded).
std::string word(int16_t slot) {
    std::string text = languageText(slot) ? languageText(slot) : "";
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The menu item's text without the key that stands beside it.
std::string titleOf(int16_t slot) {
    const std::string text = languageText(slot) ? languageText(slot) : "";
    // Without a double blank find() gives npos, and substr() then keeps the whole text.
    return text.substr(0, text.find("  "));
}

// The number a code field holds: 0-255, or -1 for anything else.
int codeNumber(const std::string& text) {
    // Three digits at most keep the value under 1000; leading zeros pass, so "007" gives 7, while
    // "256" is turned down at the end.
    if (text.empty() || text.size() > 3) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= 255 ? value : -1;
}

}  // namespace

CodeTableWindow::CodeTableWindow(const CodeNames& table) : names(table) {
    panel = std::make_unique<Panel>();
    // One label more than there are fields: the last stands beside the kind button.
    const int16_t labelSlots[fieldCount + 1] = {TextSlot::kCodeColumn, TextSlot::kAddressNameLabel,
                                                TextSlot::kKindLabel};
    for (int16_t k = 0; k < fieldCount + 1; ++k) {
        auto& label = labels[static_cast<std::size_t>(k)];
        std::string text = languageText(labelSlots[k]) ? languageText(labelSlots[k]) : "";
        // The first text is a column title used as a field label, hence the added colon.
        if (k == 0) text += ":";
        label = std::make_unique<Label>(text.c_str());
        label->setPosition(kLabelX, fieldY(k));
        label->setSize(kFieldX - kLabelX - 4, kFieldHeight);
        label->setForeground(Color::black);
        panel->add(label.get());
    }
    for (int16_t k = 0; k < fieldCount; ++k) {
        auto& field = fields[static_cast<std::size_t>(k)];
        field = std::make_unique<TextField>();
        field->setPosition(kFieldX, fieldY(k));
        field->setSize(kFieldWidths[k], kFieldHeight);
        panel->add(field.get());
    }
    for (int16_t k = 0; k < visibleRows; ++k) {
        auto& row = rows[static_cast<std::size_t>(k)];
        row = std::make_unique<Label>("");
        row->setPosition(kListX, static_cast<int16_t>(kListY + kRowHeight * k));
        row->setSize(kListWidth, kRowHeight);
        panel->add(row.get());
    }
    kindButton = std::make_unique<Button>();
    kindButton->setPosition(kFieldX, fieldY(2));
    kindButton->setSize(100, 18);
    kindButton->setShortcut(static_cast<uint16_t>(languageKey(TextSlot::kKindLabel)));
    kindButton->setActionListener(new ButtonAction([this] { switchKind(); }));
    panel->add(kindButton.get());

    // The order of the entries matters: the loop below takes buttons 0 and 1 for Add and Delete.
    addSlotButtons(*panel, buttons,
                   {
                       {TextSlot::kAddAddress, slotKey(TextSlot::kAddAddress), 275, 100, 80,
                        [this] { addCode(); }},
                       {TextSlot::kDeleteAddress, slotKey(TextSlot::kDeleteAddress), 365, 100, 80,
                        [this] { deleteCode(); }},
                       {TextSlot::kPrintAddresses, slotKey(TextSlot::kPrintAddresses), 275, 130, 80,
                        [this] { print(); }},
                       {TextSlot::kOk, slotKey(TextSlot::kOk), 455, 200, 60, [this] { close(); }},
                   });
    // Add and Delete act once for a double click on them.
    for (std::size_t k = 0; k < 2; ++k) buttons[k]->setOncePerDoubleClick(true);
    notice = std::make_unique<Label>("");
    notice->setPosition(kLabelX, 160);
    notice->setSize(250, kFieldHeight);
    notice->setForeground(Color::red);
    panel->add(notice.get());

    add(panel.get());
    setPosition(50, 60);
    Frame::setSize(540, 260);
    panel->setPosition(kPanelX, 0);
    name.set(titleOf(TextSlot::kCodeTableItem).c_str());
    setTitle(name);
    // Comes after all widgets are made, because focusField() and select() run refresh(), which
    // writes into the rows. No repaint listener is set yet, so only the labels change here.
    listed = names.list();
    showKind();
    focusField(0);
    if (!listed.empty()) select(0);
}

CodeTableWindow::~CodeTableWindow() {
    // The panel holds plain pointers to these widgets, so they go before it. Left to the members'
    // own destruction, which runs backwards through the declarations, the panel would go first.
    for (auto& field : fields) field.reset();
    for (auto& label : labels) label.reset();
    for (auto& row : rows) row.reset();
    notice.reset();
    kindButton.reset();
    buttons.clear();
    panel.reset();
}

Button* CodeTableWindow::findButton(int16_t slot) const {
    // The kind button's label changes with the kind, so it is found by its slot; the others are
    // found by comparing their name with the slot's text.
    if (slot == TextSlot::kKindLabel) return kindButton.get();
    for (const auto& button : buttons) {
        if (button->getName().equals(languageText(slot))) return button.get();
    }
    return nullptr;
}

std::string CodeTableWindow::fieldText(int16_t field) const {
    if (field < 0 || field >= fieldCount) return "";
    return fields[static_cast<std::size_t>(field)]->getText().data();
}

std::string CodeTableWindow::noticeText() const {
    return notice->getLabel().data();
}

void CodeTableWindow::focusField(int16_t field) {
    // A field number out of range is pulled to the nearest field. Focusing also sets `fresh`, so a
    // caller that wants the old text kept must reset it afterwards, as mouseClicked() does.
    focused = static_cast<int16_t>(std::clamp<int>(field, 0, fieldCount - 1));
    for (int16_t k = 0; k < fieldCount; ++k) {
        fields[static_cast<std::size_t>(k)]->setFocus(k == focused ? 1 : 0);
    }
    fresh = true;
    refresh();
}

bool CodeTableWindow::nameKept(const std::string& text) {
    // The limit counts UTF-8 bytes, not letters: a letter outside ASCII is one byte in a
    // single-byte code page but two or more here.
    return CodePage::toUtf8(CodePage::current(), text).size() <= CodeNames::maxNameLength;
}

int16_t CodeTableWindow::keyTyped(uint16_t key) {
    // A repaint asked for during a key's event would be lost: what the key changed is drawn
    // once the event is over (see actionPerformed).
    handlingKey = true;
    // takeKey() returns from many places; wrapping the call here makes sure the flag is cleared
    // after each of them.
    const int16_t taken = takeKey(key);
    handlingKey = false;
    return taken;
}

int16_t CodeTableWindow::takeKey(uint16_t key) {
    switch (key) {
        case KeyCode::kEscape:
            // Closed in actionPerformed, where the owner's close listener may ask for a repaint.
            escapePending = true;
            return 1;
        case KeyCode::kTab:
        case KeyCode::kShiftTab:
            // With two fields a step back and a step forward reach the same one, (0 + 1) % 2 = 1
            // and (1 + 1) % 2 = 0, so both keys share this line. A third field would need them
            // apart.
            focusField(static_cast<int16_t>((focused + 1) % fieldCount));
            return 1;
        case KeyCode::kEnter:
            addCode();
            return 1;
        default:
            break;
    }
    // Keys that move the choice are used up even when the list is empty, so they reach neither the
    // field nor the frame.
    if (FieldKeys::movesChoice(key)) {
        if (!listed.empty())
            select(FieldKeys::movedChoice(key, selected, listed.size(), visibleRows));
        return 1;
    }
    TextField& field = *fields[static_cast<std::size_t>(focused)];
    // Runs before the length check, so that a name about to be replaced does not count against the
    // new one.
    FieldKeys::startTyping(field, key, fresh);
    // A name the file would cut is refused with a notice; the field stays as it is.
    if (focused == 1 && FieldKeys::isCharacter(key) &&
        !nameKept(std::string(field.getText().data()) + static_cast<char>(key))) {
        notice->setLabel(languageText(TextSlot::kNameTooLong));
        refresh();
        return 1;
    }
    // The number field stops at three digits. For the name nameKept() above is the check on length
    // in the file, and String::maxLength is just the string's own bound.
    if (FieldKeys::typeInto(field, key, focused == 0 ? kCodeDigits : String::maxLength)) {
        notice->setLabel("");
        refresh();
        return 1;
    }
    return Frame::keyTyped(key);
}

void CodeTableWindow::actionPerformed() {
    Frame::actionPerformed();
    // keyTyped() has cleared handlingKey by now, so this refresh() gets through to the owner. Each
    // flag is reset before its action, so that a nested call does not repeat it.
    if (refreshPending) {
        refreshPending = false;
        refresh();
    }
    // Closing comes last: the put-off redraw is done before it, and no member is used after it.
    if (escapePending) {
        escapePending = false;
        close();
    }
}

int16_t CodeTableWindow::mouseClicked(MouseState* state) {
    if (state) {
        // Turns the mouse position into panel coordinates, the ones the layout constants use. The
        // panel sits at y = 0, so only the title height comes off vertically.
        const int px = state->x - getX() - getLeftInset() - kPanelX;
        const int py = state->y - getY() - getTitleHeight();
        for (int16_t k = 0; k < fieldCount; ++k) {
            if (px > kFieldX && px < kFieldX + kFieldWidths[k] && py > fieldY(k) &&
                py < fieldY(k) + kFieldHeight) {
                // A second click on the field keeps its text for mending, as in the sheets.
                const bool again = k == focused;
                focusField(k);
                // Must follow focusField(), which has just set `fresh` to true.
                fresh = !again;
                return 1;
            }
        }
        if (px >= kListX && px < kListX + kListWidth && py >= kListY &&
            py < kListY + kRowHeight * visibleRows) {
            // With top = 2, a click at py = 59 gives 2 + (59 - 6) / 16 = 5, the fourth row shown.
            // A click below the last code is used up without changing the choice.
            const int row = top + (py - kListY) / kRowHeight;
            if (row < static_cast<int>(listed.size())) select(static_cast<int16_t>(row));
            return 1;
        }
    }
    return Frame::mouseClicked(state);
}

// A negative code empties both fields but leaves `kind` alone, so addCode() resets that itself.
// The caller has to refresh.
void CodeTableWindow::fillFields(int code) {
    fields[0]->addText(String(code >= 0 ? std::to_string(code).c_str() : ""));
    fields[1]->addText(String(code >= 0 ? shown(names.name(code)).c_str() : ""));
    if (code >= 0) kind = names.kind(code);
    showKind();
}

void CodeTableWindow::select(int16_t row) {
    if (row < 0 || row >= static_cast<int16_t>(listed.size())) return;
    selected = row;
    // Scrolls no further than needed. With 14 rows and top = 0, choosing row 20 gives top = 20 -
    // 14 + 1 = 7, which puts it on the last line.
    if (selected < top) top = selected;
    if (selected >= top + visibleRows) top = static_cast<int16_t>(selected - visibleRows + 1);
    fillFields(listed[static_cast<std::size_t>(selected)].code);
    // The fields show the chosen code: typing replaces the focused one's text.
    fresh = true;
    refresh();
}

void CodeTableWindow::addCode() {
    const int code = codeNumber(fieldText(0));
    if (code < 0) {
        notice->setLabel(languageText(TextSlot::kCodesAccepted));
        focusField(0);
        return;
    }
    const std::string typed = CodePage::toUtf8(CodePage::current(), fieldText(1));
    names.set(code, typed, kind);
    if (!names.has(code)) {
        focusField(1);  // a code is named by its name: an empty one names nothing
        return;
    }
    notice->setLabel("");
    // The snapshot is taken again because a new code may shift the others. Were the code not
    // found, the index would equal the list's size, which select() ignores.
    listed = names.list();
    const auto at = std::find_if(listed.begin(), listed.end(),
                                 [code](const CodeNames::Code& c) { return c.code == code; });
    // Brings the new code into view, but also fills the fields with it, so they can be emptied
    // only afterwards.
    select(static_cast<int16_t>(at - listed.begin()));
    // The code stands in the list; the fields are emptied for the next one.
    fillFields(-1);
    kind = CodeNames::Kind::Expense;
    showKind();
    focusField(0);
    if (changed) changed(names);
}

// Goes by the chosen row, not by the number in the field. Right after addCode() the fields are
// empty but the new code is still chosen, so Delete takes that one away.
void CodeTableWindow::deleteCode() {
    if (selected < 0 || selected >= static_cast<int16_t>(listed.size())) return;
    const int16_t place = selected;
    names.remove(listed[static_cast<std::size_t>(selected)].code);
    listed = names.list();
    selected = -1;
    if (!listed.empty()) {
        // The choice stays at the same place, now held by the following code, or moves to the new
        // last one: deleting row 4 of five gives min(4, 3) = 3.
        select(static_cast<int16_t>(std::min<int>(place, static_cast<int>(listed.size()) - 1)));
    } else {
        fillFields(-1);
        // select() would have refreshed; with nothing left to choose it has to be done here.
        refresh();
    }
    if (changed) changed(names);
}

// Changes just the kind waiting in the window; the table takes it over when addCode() runs.
void CodeTableWindow::switchKind() {
    kind = kind == CodeNames::Kind::Income ? CodeNames::Kind::Expense : CodeNames::Kind::Income;
    showKind();
    refresh();
}

void CodeTableWindow::showKind() {
    kindButton->setLabel(
        word(kind == CodeNames::Kind::Income ? TextSlot::kIncomeColumn : TextSlot::kExpenseColumn)
            .c_str());
}

std::string CodeTableWindow::tableText() const {
    auto utf8 = [](const std::string& text) { return CodePage::toUtf8(CodePage::current(), text); };
    std::string out = utf8(titleOf(TextSlot::kCodeTableItem)) + "\n\n";
    const std::string income = utf8(word(TextSlot::kIncomeColumn)),
                      expense = utf8(word(TextSlot::kExpenseColumn));
    for (const CodeNames::Code& c : listed) {
        std::string number = std::to_string(c.code);
        // Right-aligns the number in five columns, so 42 gets three blanks. The subtraction is
        // unsigned and relies on numbers of at most five digits.
        out += std::string(5 - number.size(), ' ') + number + "  " + c.name;
        std::size_t length = 0;
        // Counts characters rather than bytes by passing over UTF-8 continuation bytes (10xxxxxx),
        // so that names with accented letters still line up.
        for (char ch : c.name) length += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        // The test keeps the unsigned subtraction from wrapping round for a name that fills the
        // column.
        if (length < CodeNames::maxNameLength) out.append(CodeNames::maxNameLength - length, ' ');
        out += "  " + (c.kind == CodeNames::Kind::Income ? income : expense) + "\n";
    }
    return out;
}

void CodeTableWindow::print() {
    if (printer) printer(tableText());
}

void CodeTableWindow::showList() {
    const std::string income = word(TextSlot::kIncomeColumn),
                      expense = word(TextSlot::kExpenseColumn);
    for (int16_t k = 0; k < visibleRows; ++k) {
        Label& row = *rows[static_cast<std::size_t>(k)];
        const int index = top + k;
        const bool used = index < static_cast<int>(listed.size());
        std::string text;
        if (used) {
            const CodeNames::Code& c = listed[static_cast<std::size_t>(index)];
            const std::string number = std::to_string(c.code);
            text = std::string(3 - number.size(), ' ') + number + " " + shown(c.name);
            // 250 / 8 - 2 gives 29 characters: the text is cut to 27, padded to 28, and the mark
            // is the 29th. Number and blank take four, which leaves 23 for the name and at least
            // one blank before the mark.
            const std::size_t width = kListWidth / 8 - 2;
            const std::string mark = c.kind == CodeNames::Kind::Income ? "+" : "-";
            if (text.size() > width - 2) text.resize(width - 2);
            text.append(width - 1 - text.size(), ' ');
            text += mark;
        }
        // Rows past the end of the list are written too, blank and white, which wipes what stood
        // there before scrolling or deleting.
        row.setLabel(String((" " + text).c_str()));
        const bool chosen = used && index == selected;
        row.setBackground(chosen ? Color::navy : Color::white);
        row.setForeground(chosen ? Color::white : Color::black);
    }
}

void CodeTableWindow::refresh() {
    // The labels are brought up to date at once, even during a key; only the owner's redraw is put
    // off.
    showList();
    if (handlingKey) {
        refreshPending = true;
    } else if (redraw) {
        redraw();
    }
}
