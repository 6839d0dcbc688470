#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "graphics/MouseState.h"
#include "services/LanguageTable.h"
#include "windows/AddressBookWindow.h"

namespace address_book_window_test {

using Address = AddressBook::Address;
using Change = AddressBookWindow::Change;

constexpr uint16_t kTab = 9, kBackspace = 8, kDown = 0x5000, kUp = 0x4800, kShiftTab = 0x0F00;

class AddressBookWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(loadLanguage()) << "language.dat not found"; }

    std::unique_ptr<AddressBookWindow> open(std::vector<Address> list) {
        auto window = std::make_unique<AddressBookWindow>(std::move(list));
        window->setChangeListener([this](const Change& c, const std::vector<Address>& all) {
            changes.push_back(c);
            latest = all;
        });
        return window;
    }
    static void key(AddressBookWindow& w, uint16_t code) {
        w.keyTyped(code);
        w.actionPerformed();
    }
    static void type(AddressBookWindow& w, const std::string& text) {
        for (char c : text) key(w, static_cast<uint8_t>(c));
    }
    static void button(AddressBookWindow& w, int16_t slot) {
        key(w, static_cast<uint16_t>(languageKey(slot)));
    }
    static std::vector<std::string> names(const AddressBookWindow& w) {
        std::vector<std::string> out;
        for (std::size_t k : w.getMatches()) out.push_back(w.getAddresses()[k].name);
        return out;
    }

    std::vector<Change> changes;
    std::vector<Address> latest;
};

const std::vector<Address> kThree = {
    {"Smith, Anna", "Oak St 1", "Leeds", "UK", "0113", "anna@example.uk", ""},
    {"Brown & Co", "", "York", "", "", "", "printer"},
    {"adams, joe", "", "", "", "555", "", ""},
};

TEST_F(AddressBookWindowTest, ListsByNameAndNarrowsWhileTheSearchIsTyped) {
    auto w = open(kThree);
    EXPECT_EQ(names(*w), (std::vector<std::string>{"adams, joe", "Brown & Co", "Smith, Anna"}));
    EXPECT_EQ(w->getSelected(), 0);
    EXPECT_EQ(w->fieldText(5), "555");  // the phone of the first one
    type(*w, "AN");
    EXPECT_EQ(names(*w), (std::vector<std::string>{"Smith, Anna"}));
    EXPECT_EQ(w->fieldText(1), "Smith, Anna");
    key(*w, kBackspace);
    key(*w, kBackspace);
    type(*w, "o");
    EXPECT_EQ(names(*w), (std::vector<std::string>{"adams, joe", "Brown & Co"}));
    key(*w, kDown);
    EXPECT_EQ(w->fieldText(7), "printer");
    key(*w, kDown);  // stays on the last one
    EXPECT_EQ(w->getSelected(), 1);
    key(*w, kUp);
    EXPECT_EQ(w->getSelected(), 0);
    type(*w, "zz");
    EXPECT_TRUE(w->getMatches().empty());
    EXPECT_EQ(w->getSelected(), -1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(AddressBookWindowTest, AddChangeAndDeleteTellTheOwnerWhatChanged) {
    auto w = open(kThree);
    // Add first gives an empty form with the focus on the name.
    button(*w, 99);
    EXPECT_EQ(w->getFocusedField(), 1);
    EXPECT_EQ(w->fieldText(1), "");
    EXPECT_TRUE(changes.empty());
    type(*w, "Carter");
    key(*w, kTab);
    type(*w, "Elm Rd 2");
    key(*w, kTab);
    key(*w, kTab);
    key(*w, kShiftTab);
    type(*w, "Bath");
    button(*w, 99);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, Change::Kind::Add);
    EXPECT_EQ(changes[0].after, (Address{"Carter", "Elm Rd 2", "Bath", "", "", "", ""}));
    EXPECT_EQ(latest.size(), 4u);
    EXPECT_EQ(w->getAddresses()[w->getMatches()[static_cast<std::size_t>(w->getSelected())]].name,
              "Carter");

    // Change the chosen one: its phone.
    w->focusField(5);
    type(*w, "01225");
    button(*w, 100);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].kind, Change::Kind::Change);
    EXPECT_EQ(changes[1].before.phone, "");
    EXPECT_EQ(changes[1].after.phone, "01225");
    // Changing nothing tells nothing.
    button(*w, 100);
    EXPECT_EQ(changes.size(), 2u);

    button(*w, 101);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2].kind, Change::Kind::Delete);
    EXPECT_EQ(changes[2].before.name, "Carter");
    EXPECT_EQ(latest.size(), 3u);
    EXPECT_EQ(names(*w), (std::vector<std::string>{"adams, joe", "Brown & Co", "Smith, Anna"}));
}

TEST_F(AddressBookWindowTest, AnAddressWithoutANameIsNotStored) {
    auto w = open({});
    EXPECT_EQ(w->getSelected(), -1);
    button(*w, 100);  // nothing chosen: nothing to change
    button(*w, 101);
    w->focusField(3);
    type(*w, "Nowhere");
    button(*w, 99);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(w->getFocusedField(), 1);
    // A field takes more than its box shows: the name is stored whole.
    const std::string longName(120, 'x');
    type(*w, longName);
    EXPECT_EQ(w->fieldText(1), longName);
    button(*w, 99);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].after.city, "Nowhere");
    EXPECT_EQ(changes[0].after.name, longName);
}

TEST_F(AddressBookWindowTest, TextsAreKeptInUtf8AndShownInTheCodePage) {
    ASSERT_TRUE(loadLanguage(LanguageTable::Czech));
    auto w = open({{"Řehoř", "", "Plzeň", "", "", "", ""}});
    EXPECT_EQ(w->fieldText(1),
              "\x9E"
              "eho\xA9");  // Ř and ř in Kamenicky
    w->focusField(7);
    type(*w, "\xA9");  // ř typed
    button(*w, 100);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].after.note, "ř");
    EXPECT_NE(w->listText().find("Řehoř\n    Plzeň\n"), std::string::npos) << w->listText();
    ASSERT_TRUE(loadLanguage());
}

TEST_F(AddressBookWindowTest, TheListPrintsEveryAddress) {
    auto w = open(kThree);
    std::string printed;
    w->setPrintListener([&printed](const std::string& text) { printed = text; });
    type(*w, "smith");  // the search does not narrow the printed list
    button(*w, 102);
    EXPECT_NE(printed.find("adams, joe\n    Phone: 555\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Brown & Co\n    York\n    Note: printer\n"), std::string::npos);
    EXPECT_NE(printed.find("Smith, Anna\n    Oak St 1, Leeds, UK\n    Phone: 0113\n    E-mail: "
                           "anna@example.uk\n"),
              std::string::npos);
}

TEST_F(AddressBookWindowTest, AClickChoosesARowOrAField) {
    auto w = open(kThree);
    MouseState at{};
    // The second list row: panel at (5, 0) in the client area at (15, 60).
    at.x = static_cast<int16_t>(10 + 5 + 5 + 20);
    at.y = static_cast<int16_t>(40 + 20 + 34 + 16 + 5);
    w->mouseClicked(&at);
    EXPECT_EQ(w->getSelected(), 1);
    // The city field.
    at.x = static_cast<int16_t>(10 + 5 + 5 + 400);
    at.y = static_cast<int16_t>(40 + 20 + 6 + 28 * 2 + 5);
    w->mouseClicked(&at);
    EXPECT_EQ(w->getFocusedField(), 3);
}

// A field keeps what the file keeps of it: UTF-8 up to the length of a field. In code page
// 437 a box-drawing character takes three bytes of UTF-8, a letter one.
TEST_F(AddressBookWindowTest, AFieldTakesWhatTheFileKeepsWhole) {
    const std::size_t limit = AddressBook::maxFieldLength;
    struct Case {
        std::size_t count;
        char character;
        bool kept;
    } cases[] = {
        {limit / 3, '\xC4', true},
        {limit / 3 + 1, '\xC4', false},
        {String::maxLength, 'a', true},
        {0, 'a', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(AddressBookWindow::keptWhole(std::string(c.count, c.character)), c.kept);
    }
}

// What a key changes is drawn once its event is over, when the program draws the screen
// afresh for it: a repaint asked for during the key's event itself would be lost.
TEST_F(AddressBookWindowTest, AKeysChangesAreDrawnAfterItsEvent) {
    auto w = open(kThree);
    int asked = 0;
    w->setRepaintListener([&asked] { ++asked; });
    for (uint16_t code : {uint16_t{'s'}, kDown, kTab, kBackspace}) {
        SCOPED_TRACE(code);
        asked = 0;
        w->keyTyped(code);
        EXPECT_EQ(asked, 0);
        w->actionPerformed();
        EXPECT_EQ(asked, 1);
    }
}

// As in the sheets' cells, the first character typed into an address field reached afresh
// (by Tab, a click, or refilled by choosing in the list) replaces the text it shows; Backspace
// keeps the text. The search field keeps what is typed into it while the list is walked.
TEST_F(AddressBookWindowTest, TypingIntoAFieldReachedAfreshReplacesItsText) {
    const struct {
        std::vector<uint16_t> keys;
        std::string typed;
        Address after;
    } cases[] = {
        {{kTab}, "Jones, Ann", {"Jones, Ann", "", "", "", "555", "", ""}},
        {{kTab, kTab, kTab, kTab, kTab}, "556", {"adams, joe", "", "", "", "556", "", ""}},
        {{kTab, kTab, kTab, kTab, kTab, kBackspace},
         "6",
         {"adams, joe", "", "", "", "556", "", ""}},
        {{kTab, kTab, kTab, kTab, kTab, kDown},
         "0114",
         {"Brown & Co", "", "York", "", "0114", "", "printer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        changes.clear();
        auto w = open(kThree);
        for (uint16_t k : c.keys) key(*w, k);
        type(*w, c.typed);
        button(*w, TextSlot::kChangeAddress);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].after, c.after);
    }
    auto w = open(kThree);
    type(*w, "s");
    key(*w, kDown);
    type(*w, "m");
    EXPECT_EQ(w->fieldText(0), "sm");
    // A second click on the focused field keeps its text; a click that moves there does not.
    MouseState at{};
    at.x = static_cast<int16_t>(10 + 5 + 5 + 400);
    at.y = static_cast<int16_t>(40 + 20 + 6 + 28 * 2 + 5);
    w->mouseClicked(&at);
    ASSERT_EQ(w->getFocusedField(), 3);
    const std::string city = w->fieldText(3);
    w->mouseClicked(&at);
    type(*w, "x");
    EXPECT_EQ(w->fieldText(3), city + "x");
    key(*w, kTab);
    key(*w, kShiftTab);
    type(*w, "Hull");
    EXPECT_EQ(w->fieldText(3), "Hull");
}

}  // namespace address_book_window_test
