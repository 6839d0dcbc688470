#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "foundation/CodePage.h"
#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "windows/CodeTableWindow.h"

namespace {

using Kind = CodeNames::Kind;

class CodeTableWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(loadLanguage()) << "language.dat not found"; }

    std::unique_ptr<CodeTableWindow> open(const CodeNames& names) {
        auto window = std::make_unique<CodeTableWindow>(names);
        window->setChangeListener([this](const CodeNames& all) {
            ++changes;
            latest = all;
        });
        return window;
    }
    static void key(CodeTableWindow& w, uint16_t code) {
        w.keyTyped(code);
        w.actionPerformed();
    }
    static void type(CodeTableWindow& w, const std::string& text) {
        for (char c : text) key(w, static_cast<uint8_t>(c));
    }
    // The code's number, Tab, its name, and Enter.
    static void name(CodeTableWindow& w, const std::string& code, const std::string& text) {
        type(w, code);
        key(w, KeyCode::kTab);
        type(w, text);
        key(w, KeyCode::kEnter);
    }

    int changes = 0;
    CodeNames latest;
};

TEST_F(CodeTableWindowTest, NamesRenamesSwitchesAndDeletesCodes) {
    auto w = open(CodeNames{});
    name(*w, "3", "Groceries");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(latest.name(3), "Groceries");
    EXPECT_FALSE(latest.isIncome(3));
    // The fields are empty for the next code, the cursor in the number.
    EXPECT_EQ(w->fieldText(0), "");
    EXPECT_EQ(w->fieldText(1), "");

    // The kind key before Enter books an income code; the same number renames.
    type(*w, "9");
    key(*w, KeyCode::kTab);
    type(*w, "Wages");
    key(*w, static_cast<uint16_t>(languageKey(TextSlot::kKindLabel)));
    EXPECT_EQ(w->getKind(), Kind::Income);
    key(*w, KeyCode::kEnter);
    name(*w, "9", "Salary");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(latest.name(9), "Salary");
    EXPECT_FALSE(latest.isIncome(9)) << "renamed with the kind the fields showed";
    EXPECT_EQ(latest.size(), 2u);

    // The list is by number; choosing shows the code in the fields; Delete takes it away.
    w->select(0);
    EXPECT_EQ(w->fieldText(0), "3");
    EXPECT_EQ(w->fieldText(1), "Groceries");
    key(*w, static_cast<uint16_t>(languageKey(TextSlot::kDeleteAddress)));
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(latest.has(3));
    EXPECT_TRUE(latest.has(9));
    EXPECT_EQ(w->getSelected(), 0);
    EXPECT_EQ(w->fieldText(0), "9");
}

TEST_F(CodeTableWindowTest, RefusesNumbersOutsideTheCodesAndEmptyNames) {
    auto w = open(CodeNames{});
    const char* numbers[] = {"256", "-1", "", "1x"};
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        name(*w, number, "Anything");
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(w->noticeText(), languageText(TextSlot::kCodesAccepted));
        // Back to an empty number field for the next try.
        while (!w->fieldText(0).empty()) key(*w, KeyCode::kBackspace);
        key(*w, KeyCode::kTab);
        while (!w->fieldText(1).empty()) key(*w, KeyCode::kBackspace);
        key(*w, KeyCode::kTab);
    }
    // A name of blanks names nothing.
    name(*w, "4", "   ");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(w->getNames().empty());
    // Typing takes the notice away.
    name(*w, "300", "x");
    type(*w, "1");
    EXPECT_EQ(w->noticeText(), "");
}

TEST_F(CodeTableWindowTest, PrintsTheTableInUtf8) {
    CodeNames names;
    names.set(12, "Caf\xC3\xA9", Kind::Expense);
    names.set(1, "Salary", Kind::Income);
    auto w = open(names);
    std::string printed;
    w->setPrintListener([&printed](const std::string& text) { printed = text; });
    key(*w, static_cast<uint16_t>(languageKey(TextSlot::kPrintAddresses)));
    const std::string income = "Income", expense = "Expense";
    EXPECT_NE(printed.find("    1  Salary"), std::string::npos) << printed;
    EXPECT_NE(printed.find("   12  Caf\xC3\xA9"), std::string::npos) << printed;
    EXPECT_LT(printed.find("Salary"), printed.find("Caf"));
    EXPECT_NE(printed.find(income), std::string::npos);
    EXPECT_NE(printed.find(expense), std::string::npos);
    // Shown in the screen's code page: é is one byte there.
    w->select(1);
    EXPECT_EQ(w->fieldText(1), CodePage::fromUtf8(CodePage::current(), "Caf\xC3\xA9"));
}

// A name takes as many characters as the file keeps of it (CodeNames::maxNameLength bytes of
// UTF-8), more than its box shows; the next one is refused with a notice and the name stored
// is the one shown. In code page 437 "\x82" is é, two bytes of UTF-8.
TEST_F(CodeTableWindowTest, ANameTakesWhatTheFileKeepsAndRefusesMoreWithANotice) {
    const std::size_t limit = CodeNames::maxNameLength;
    struct Case {
        std::string typed;
        std::size_t kept;  // characters the field takes
    } cases[] = {
        {std::string(limit - 1, 'a'), limit - 1},
        {std::string(limit + 5, 'a'), limit},
        {std::string(limit, '\x82'), limit / 2},
        {"a" + std::string(limit, '\x82'), 1 + (limit - 1) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        changes = 0;
        auto w = open(CodeNames{});
        const bool refused = c.kept < c.typed.size();
        type(*w, "7");
        key(*w, KeyCode::kTab);
        type(*w, c.typed);
        EXPECT_EQ(w->fieldText(1), c.typed.substr(0, c.kept));
        EXPECT_EQ(w->noticeText(), refused ? languageText(TextSlot::kNameTooLong) : "");
        key(*w, KeyCode::kEnter);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(latest.name(7), CodePage::toUtf8(CodePage::current(), c.typed.substr(0, c.kept)));
    }
}

// Enter adds the code and the list shows it: the window asks for the screen to be drawn once
// the key's event is over (a repaint asked for during the event itself would be lost).
TEST_F(CodeTableWindowTest, EnterAsksForTheListToBeDrawnAfterItsEvent) {
    auto w = open(CodeNames{});
    int asked = 0;
    w->setRepaintListener([&asked] { ++asked; });
    type(*w, "3");
    key(*w, KeyCode::kTab);
    type(*w, "Energy");
    asked = 0;
    w->keyTyped(KeyCode::kEnter);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(changes, 1);
    w->actionPerformed();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w->getSelected(), 0);
}

// As in the sheets' cells, the first character typed into a field reached afresh -- at
// opening, by Tab, or refilled by choosing in the list -- replaces the text it shows;
// Backspace keeps the text, erasing its last character, and what follows is added to it.
TEST_F(CodeTableWindowTest, TypingIntoAFieldReachedAfreshReplacesItsText) {
    CodeNames table;
    table.set(3, "Groceries", Kind::Expense);
    table.set(9, "Salary", Kind::Income);
    constexpr char kDown = '\x01';  // stands for the Down key in the keys below
    const struct {
        const char* keys;
        int code;
        const char* name;
    } cases[] = {
        {"7\tTravel\n", 7, "Travel"},
        {"\tFood\n", 3, "Food"},
        {"\t\bz\n", 3, "Groceriez"},
        {"\b4\tTrips\n", 4, "Trips"},
        {"\t\t5\tGifts\n", 5, "Gifts"},
        {"\x01\tWages\n", 9, "Wages"},
        {"\x01"
         "12\t\bs\n",
         12, "Salars"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto w = open(table);
        ASSERT_EQ(w->fieldText(0), "3");
        ASSERT_EQ(w->fieldText(1), "Groceries");
        for (const char* k = c.keys; *k; ++k) {
            const char ch = *k;
            key(*w, ch == '\t'    ? KeyCode::kTab
                    : ch == '\n'  ? KeyCode::kEnter
                    : ch == '\b'  ? KeyCode::kBackspace
                    : ch == kDown ? KeyCode::kDown
                                  : static_cast<uint16_t>(static_cast<uint8_t>(ch)));
        }
        ASSERT_EQ(changes, 1);
        changes = 0;
        EXPECT_EQ(latest.name(c.code), c.name);
        // The codes not typed keep their names.
        EXPECT_EQ(latest.size(), c.code == 3 || c.code == 9 ? 2u : 3u);
        if (c.code != 3) {
            EXPECT_EQ(latest.name(3), "Groceries");
        }
        if (c.code != 9) {
            EXPECT_EQ(latest.name(9), "Salary");
        }
    }
}

// A double click on Add or Delete acts once; a click after the double click acts again.
TEST_F(CodeTableWindowTest, ADoubleClickOnAButtonActsOnce) {
    Clock::setEmulated(true);
    CodeNames table;
    for (int code : {1, 2, 3, 4}) table.set(code, "Code " + std::to_string(code), Kind::Expense);
    auto w = open(table);
    Button* remove = w->findButton(TextSlot::kDeleteAddress);
    ASSERT_NE(remove, nullptr);
    const Point at(static_cast<int16_t>(remove->getX() + 5),
                   static_cast<int16_t>(remove->getY() + 5));
    clickAt(*remove, at.x, at.y);
    w->actionPerformed();
    Clock::advance(100);
    clickAt(*remove, at.x, at.y);
    w->actionPerformed();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(latest.size(), 3u);
    Clock::advance(Button::kDoubleClickMs + 1);
    clickAt(*remove, at.x, at.y);
    w->actionPerformed();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(latest.size(), 2u);
    Clock::setEmulated(false);
}

}  // namespace
