/*
 * Keeps a name-sorted copy of an address list, shows the part of it that a search lets through,
 * and edits one address at a time. Data flows from the search field to matches, which holds
 * indexes into addresses, then to selected and top, and on to the row labels and text fields; the
 * buttons carry it back from the fields into addresses. Those indexes go stale once addresses is
 * erased from or sorted again, so each such edit runs search() before the change listener is told.
 * Escape and repaints raised during a key are kept as flags for actionPerformed.
 */
#include "windows/AddressBookWindow.h"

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

// The labels of the search and the seven fields.
constexpr int16_t kLabelSlots[AddressBookWindow::fieldCount] = {
    TextSlot::kAddressSearchLabel, TextSlot::kAddressNameLabel, TextSlot::kAddressField,
    TextSlot::kCityField,          TextSlot::kCountryField,     TextSlot::kPhoneField,
    TextSlot::kEmailField,         TextSlot::kAddressNoteLabel};

// Where the parts stand in the client area (the panel sits 5 pixels in).
constexpr int16_t kListX = 10, kListY = 34, kListWidth = 270, kRowHeight = 16;
constexpr int16_t kFieldX = 390, kFieldWidth = 210, kFieldHeight = 20;
constexpr int16_t kPanelX = 5;

// Field 0 stands level with field 1 but in the left column. Each later field is 28 pixels lower,
// so field 7 is at 6 + 28 * 6 = 174.
int16_t fieldY(int16_t field) {
    return field == 0 ? 6 : static_cast<int16_t>(6 + 28 * (field - 1));
}
int16_t fieldX(int16_t field) {
    return field == 0 ? 80 : kFieldX;
}
int16_t fieldWidth(int16_t field) {
    return field == 0 ? 200 : kFieldWidth;
}

// Addresses hold UTF-8, while the fields and rows hold code page bytes. Text crosses between the
// two forms here and in stored(), so neither form is compared with the other.
std::string shown(const std::string& utf8) {
    return CodePage::fromUtf8(CodePage::current(), utf8);
}
std::string stored(const std::string& bytes) {
    return CodePage::toUtf8(CodePage::current(), bytes);
}

}  // namespace

AddressBookWindow::AddressBookWindow(std::vector<Address> list) : addresses(std::move(list)) {
    AddressBook::sortByName(addresses);
    panel = std::make_unique<Panel>();
    for (int16_t k = 0; k < fieldCount; ++k) {
        auto& field = fields[static_cast<std::size_t>(k)];
        field = std::make_unique<TextField>();
        field->setPosition(fieldX(k), fieldY(k));
        field->setSize(fieldWidth(k), kFieldHeight);
        auto& label = labels[static_cast<std::size_t>(k)];
        label = std::make_unique<Label>(languageText(kLabelSlots[k]));
        // Each label ends where its field begins: 10 + 70 = 80 for the search, 295 + 95 = 390 for
        // the others.
        label->setPosition(k == 0 ? 10 : 295, fieldY(k));
        label->setSize(k == 0 ? 70 : 95, kFieldHeight);
        label->setForeground(Color::black);
        panel->add(field.get());
        panel->add(label.get());
    }
    for (int16_t k = 0; k < visibleRows; ++k) {
        auto& row = rows[static_cast<std::size_t>(k)];
        row = std::make_unique<Label>("");
        row->setPosition(kListX, static_cast<int16_t>(kListY + kRowHeight * k));
        row->setSize(kListWidth, kRowHeight);
        panel->add(row.get());
    }
    // Add, Change and Delete must stay the first three entries, because the loop after this call
    // picks them by index 0 to 2.
    addSlotButtons(*panel, buttons,
                   {
                       {TextSlot::kAddAddress, slotKey(TextSlot::kAddAddress), 300, 214, 90,
                        [this] { addAddress(); }},
                       {TextSlot::kChangeAddress, slotKey(TextSlot::kChangeAddress), 400, 214, 90,
                        [this] { changeAddress(); }},
                       {TextSlot::kDeleteAddress, slotKey(TextSlot::kDeleteAddress), 500, 214, 90,
                        [this] { deleteAddress(); }},
                       {TextSlot::kPrintAddresses, slotKey(TextSlot::kPrintAddresses), 300, 244, 90,
                        [this] { print(); }},
                       {TextSlot::kOk, slotKey(TextSlot::kOk), 530, 244, 60, [this] { close(); }},
                   });
    // Add, Change and Delete act once for a double click on them.
    for (std::size_t k = 0; k < 3; ++k) buttons[k]->setOncePerDoubleClick(true);
    add(panel.get());
    setPosition(10, 40);
    Frame::setSize(620, 330);
    panel->setPosition(kPanelX, 0);
    name.set(languageText(TextSlot::kAddressBookItem));
    // These two calls come last because they write into the fields and rows made above. No repaint
    // listener can be set yet, so refresh() only fills the labels here.
    focusField(0);
    search();
}

// The panel was given raw pointers to these parts, so they go while it still exists. Left to the
// order of the members, the panel, declared last, would be destroyed first.
AddressBookWindow::~AddressBookWindow() {
    for (auto& field : fields) field.reset();
    for (auto& label : labels) label.reset();
    for (auto& row : rows) row.reset();
    buttons.clear();
    panel.reset();
}

// Finds a button by its text in the language table, not by position; null when none matches. The
// window keeps ownership.
Button* AddressBookWindow::findButton(int16_t slot) const {
    for (const auto& button : buttons) {
        if (button->getName().equals(languageText(slot))) return button.get();
    }
    return nullptr;
}

std::string AddressBookWindow::fieldText(int16_t field) const {
    if (field < 0 || field >= fieldCount) return "";
    return fields[static_cast<std::size_t>(field)]->getText().data();
}

// An index out of range is clamped, so 9 focuses field 7. Taking the focus always sets fresh; a
// caller that wants the text kept must reset it afterwards, as mouseClicked does.
void AddressBookWindow::focusField(int16_t field) {
    focused = static_cast<int16_t>(std::clamp<int>(field, 0, fieldCount - 1));
    for (int16_t k = 0; k < fieldCount; ++k) {
        fields[static_cast<std::size_t>(k)]->setFocus(k == focused ? 1 : 0);
    }
    fresh = true;
    refresh();
}

int16_t AddressBookWindow::keyTyped(uint16_t key) {
    // A repaint asked for during a key's event would be lost: what the key changed is drawn
    // once the event is over (see actionPerformed).
    handlingKey = true;
    const int16_t taken = takeKey(key);
    handlingKey = false;
    return taken;
}

int16_t AddressBookWindow::takeKey(uint16_t key) {
    switch (key) {
        case KeyCode::kEscape:
            // Closed in actionPerformed, where the owner's close listener may ask for a repaint.
            escapePending = true;
            return 1;
        case KeyCode::kTab:
            focusField(static_cast<int16_t>((focused + 1) % fieldCount));
            return 1;
        case KeyCode::kShiftTab:
            // Adding fieldCount - 1 steps back without going negative: from field 0, (0 + 7) % 8 =
            // 7.
            focusField(static_cast<int16_t>((focused + fieldCount - 1) % fieldCount));
            return 1;
        default:
            break;
    }
    if (FieldKeys::movesChoice(key)) {
        // With no matches there is nothing to move to, yet the key still counts as taken and never
        // reaches the field.
        if (!matches.empty())
            select(FieldKeys::movedChoice(key, selected, matches.size(), visibleRows));
        return 1;
    }
    TextField& field = *fields[static_cast<std::size_t>(focused)];
    // Must run before the length check below, which measures the text as startTyping leaves it.
    FieldKeys::startTyping(field, key, fresh);
    // A character the file could not keep with the field's text is refused: the field stays as
    // it is, its cursor where it was.
    if (FieldKeys::isCharacter(key) &&
        !keptWhole(std::string(field.getText().data()) + static_cast<char>(key))) {
        return 1;
    }
    if (FieldKeys::typeInto(field, key, String::maxLength)) {
        // Only the search field narrows the list; edits in the other fields stay in the form until
        // Add or Change stores them.
        if (focused == 0) search();
        refresh();
        return 1;
    }
    return Frame::keyTyped(key);
}

// The limit applies to the UTF-8 form, which can be longer than the code page bytes: an accented
// letter takes two bytes there.
bool AddressBookWindow::keptWhole(const std::string& text) {
    return stored(text).size() <= AddressBook::maxFieldLength;
}

void AddressBookWindow::actionPerformed() {
    Frame::actionPerformed();
    if (refreshPending) {
        // Each flag is cleared before its action, so a call that comes back here does not repeat
        // it. By now handlingKey is false, so refresh() reaches the repaint listener.
        refreshPending = false;
        refresh();
    }
    if (escapePending) {
        escapePending = false;
        close();
    }
}

int16_t AddressBookWindow::mouseClicked(MouseState* state) {
    if (state) {
        // Into panel coordinates.
        const int px = state->x - getX() - getLeftInset() - kPanelX;
        const int py = state->y - getY() - getTitleHeight();
        for (int16_t k = 0; k < fieldCount; ++k) {
            if (px > fieldX(k) && px < fieldX(k) + fieldWidth(k) && py > fieldY(k) &&
                py < fieldY(k) + kFieldHeight) {
                // A second click on the field keeps its text for mending, as in the sheets.
                const bool again = k == focused;
                // focusField() sets fresh and focused, so the comparison has to come before it and
                // the correction of fresh after it.
                focusField(k);
                fresh = !again;
                return 1;
            }
        }
        if (px >= kListX && px < kListX + kListWidth && py >= kListY &&
            py < kListY + kRowHeight * visibleRows) {
            // For example, py = 87 gives (87 - 34) / 16 = 3, and with top = 5 that is match 8. A
            // click on a blank row is taken but leaves the choice alone.
            const int row = top + (py - kListY) / kRowHeight;
            if (row < static_cast<int>(matches.size())) select(static_cast<int16_t>(row));
            return 1;
        }
    }
    return Frame::mouseClicked(state);
}

// Field k of an address is window field k + 1, since window field 0 is the search.
// AddressBook::fieldCount is needed in full here: the plain name means the window's own count of
// 8.
AddressBook::Address AddressBookWindow::fromFields() const {
    Address a;
    for (std::size_t k = 0; k < AddressBook::fieldCount; ++k) {
        AddressBook::field(a, k) = stored(fieldText(static_cast<int16_t>(k + 1)));
    }
    return a;
}

void AddressBookWindow::fillFields(const Address& a) {
    for (std::size_t k = 0; k < AddressBook::fieldCount; ++k) {
        fields[k + 1]->addText(String(shown(AddressBook::field(a, k)).c_str()));
    }
}

// Scans addresses in order, so matches stays ascending and the list keeps its name order. If
// nothing matches, selected is -1 and the address fields keep their former text.
void AddressBookWindow::search(std::ptrdiff_t keep) {
    matches.clear();
    const std::string text = stored(fieldText(0));
    for (std::size_t k = 0; k < addresses.size(); ++k) {
        if (AddressBook::nameMatches(addresses[k], text)) matches.push_back(k);
    }
    top = 0;
    selected = -1;
    // The default keep of -1 converts to the largest size_t; the test of keep >= 0 below rules it
    // out.
    const auto kept = std::find(matches.begin(), matches.end(), static_cast<std::size_t>(keep));
    if (keep >= 0 && kept != matches.end()) {
        select(static_cast<int16_t>(kept - matches.begin()));
    } else if (!matches.empty()) {
        select(0);
    } else {
        refresh();
    }
}

// An index outside matches is ignored. Otherwise the fields are overwritten with the chosen
// address, dropping any edits not yet stored.
void AddressBookWindow::select(int16_t match) {
    if (match < 0 || match >= static_cast<int16_t>(matches.size())) return;
    selected = match;
    if (selected < top) top = selected;
    // Scrolls just far enough: choosing match 20 with top = 0 gives top = 20 - 16 + 1 = 5, so rows
    // 5 to 20 show.
    if (selected >= top + visibleRows) top = static_cast<int16_t>(selected - visibleRows + 1);
    fillFields(addresses[matches[static_cast<std::size_t>(selected)]]);
    // An address field now shows the chosen address: typing replaces its text. The search
    // field keeps what is typed into it.
    if (focused != 0) fresh = true;
    refresh();
}

// The listener gets a reference to the window's own list, already updated, so it must copy
// whatever it wants to keep.
void AddressBookWindow::tell(Change::Kind kind, const Address& before, const Address& after) {
    if (changed) changed(Change{kind, before, after}, addresses);
}

void AddressBookWindow::addAddress() {
    const Address a = fromFields();
    // The fields still show the chosen address (or nothing): Add gives an empty form to type
    // the new address into, and the next Add stores it.
    const bool shownAsChosen =
        selected >= 0 && a == addresses[matches[static_cast<std::size_t>(selected)]];
    if (shownAsChosen || a == Address{}) {
        // Only the form is emptied; selected still points to the address chosen before.
        fillFields(Address{});
        focusField(1);
        return;
    }
    if (a.name.empty()) {
        focusField(1);  // an address is found by its name
        return;
    }
    addresses.push_back(a);
    AddressBook::sortByName(addresses);
    // The old search text could filter out the address just stored, so it is emptied before
    // search() runs.
    fields[0]->addText(String(""));
    // Sorting moved the new entry, so it is looked up again, from the back. With 5 addresses and
    // the last equal one at index 3, rend - at is 4, and less 1 gives 3.
    const auto at = std::find(addresses.rbegin(), addresses.rend(), a);
    search(static_cast<std::ptrdiff_t>(addresses.rend() - at - 1));
    tell(Change::Kind::Add, Address{}, a);
}

// Does nothing without a choice, without a name or when the fields equal the stored address, so
// the listener hears of real changes only.
void AddressBookWindow::changeAddress() {
    if (selected < 0) return;
    const Address a = fromFields();
    if (a.name.empty()) return;
    const std::size_t index = matches[static_cast<std::size_t>(selected)];
    const Address before = addresses[index];
    if (before == a) return;
    // The name may have changed, so the entry is taken out and sorted in afresh rather than
    // overwritten in place. The copy in before outlives the erase.
    addresses.erase(addresses.begin() + static_cast<std::ptrdiff_t>(index));
    addresses.push_back(a);
    AddressBook::sortByName(addresses);
    fields[0]->addText(String(""));
    const auto at = std::find(addresses.rbegin(), addresses.rend(), a);
    search(static_cast<std::ptrdiff_t>(addresses.rend() - at - 1));
    tell(Change::Kind::Change, before, a);
}

void AddressBookWindow::deleteAddress() {
    if (selected < 0) return;
    const std::size_t index = matches[static_cast<std::size_t>(selected)];
    const Address before = addresses[index];
    const int16_t place = selected;
    addresses.erase(addresses.begin() + static_cast<std::ptrdiff_t>(index));
    search();
    if (!matches.empty()) {
        // The choice stays at the same place in the list, or moves to the new last match: deleting
        // match 4 of 5 chooses match 3.
        select(static_cast<int16_t>(std::min<int>(place, static_cast<int>(matches.size()) - 1)));
    } else {
        // search() leaves the fields alone when nothing matches, so the deleted address would
        // otherwise still show.
        fillFields(Address{});
        refresh();
    }
    tell(Change::Kind::Delete, before, Address{});
}

// Goes through all addresses, whatever the search has narrowed the list to. Labels are converted
// from the code page so that the whole text is UTF-8.
std::string AddressBookWindow::listText() const {
    auto label = [](int16_t slot) {
        return CodePage::toUtf8(CodePage::current(), languageText(slot));
    };
    // The menu item's text without the key that stands beside it.
    std::string title = label(TextSlot::kAddressBookItem);
    // Without a double space find() returns npos, and substr keeps the whole title.
    title = title.substr(0, title.find("  "));
    std::string out = title + "\n\n";
    for (const Address& a : addresses) {
        out += a.name + "\n";
        std::string place;
        for (const std::string* part : {&a.address, &a.city, &a.country}) {
            // Empty parts are skipped along with their comma: an address and a country without a
            // city give "address, country".
            if (part->empty()) continue;
            if (!place.empty()) place += ", ";
            place += *part;
        }
        if (!place.empty()) out += "    " + place + "\n";
        if (!a.phone.empty()) out += "    " + label(kLabelSlots[5]) + " " + a.phone + "\n";
        if (!a.email.empty()) out += "    " + label(kLabelSlots[6]) + " " + a.email + "\n";
        if (!a.note.empty()) out += "    " + label(kLabelSlots[7]) + " " + a.note + "\n";
        out += "\n";
    }
    return out;
}

void AddressBookWindow::print() {
    if (printer) printer(listText());
}

void AddressBookWindow::showList() {
    for (int16_t k = 0; k < visibleRows; ++k) {
        Label& row = *rows[static_cast<std::size_t>(k)];
        const int index = top + k;
        const bool used = index < static_cast<int>(matches.size());
        std::string text =
            used ? shown(addresses[matches[static_cast<std::size_t>(index)]].name) : "";
        // The limit is 270 / 8 - 1 = 32 bytes, before the leading blank. It is applied after the
        // conversion to the code page, so no UTF-8 sequence is cut.
        if (text.size() > static_cast<std::size_t>(kListWidth / 8 - 1)) {
            text.resize(static_cast<std::size_t>(kListWidth / 8 - 1));
        }
        row.setLabel(String((" " + text).c_str()));
        const bool chosen = used && index == selected;
        row.setBackground(chosen ? Color::navy : Color::white);
        row.setForeground(chosen ? Color::white : Color::black);
    }
}

// The labels are updated at once; only the repaint waits while a key is handled.
void AddressBookWindow::refresh() {
    showList();
    if (handlingKey) {
        refreshPending = true;
    } else if (redraw) {
        redraw();
    }
}
