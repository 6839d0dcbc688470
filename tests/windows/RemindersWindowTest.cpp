#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/ListBox.h"
#include "windows/RemindersWindow.h"

namespace {

// A weekly entry due on day 8 and a monthly one due on day 15, listed while due by day 21; a
// payment moves the entry on by its period, as paying a repeating due entry does.
struct Reminders {
    Reminders() {
        Clock::setEmulated(true);
        window = std::make_unique<RemindersWindow>(
            [this] {
                std::vector<RemindersWindow::Line> lines;
                for (int16_t k = 0; k < 2; ++k) {
                    if (due[k] <= 21) lines.push_back({k, names[k] + " " + std::to_string(due[k])});
                }
                return lines;
            },
            [this](int16_t index) {
                paid.push_back(names[index]);
                due[index] += index == 0 ? 7 : 30;
                return true;
            },
            [](const Date&) { return std::string(); }, Date(5, 2, 2004), [] {});
    }
    ~Reminders() { Clock::setEmulated(false); }
    // A click as the input loop hands it on: the press, the release and the click, each
    // followed by the after-event step.
    static void click(Component& c, int16_t x, int16_t y) {
        clickAt(c, x, y);
        MouseState state;
        state.x = x;
        state.y = y;
        if (c.mouseClicked(&state) == 1) c.actionPerformed();
    }
    // Two clicks 100 ms apart.
    static void doubleClick(Component& c, int16_t x, int16_t y) {
        click(c, x, y);
        Clock::advance(100);
        click(c, x, y);
    }

    int due[2] = {8, 15};
    const std::string names[2] = {"Phone", "Rent"};
    std::vector<std::string> paid;
    std::unique_ptr<RemindersWindow> window;
};

TEST(RemindersWindow, ADoubleClickOnPayPaysOnce) {
    ASSERT_TRUE(loadLanguage()) << "language.dat not found";
    Reminders r;
    Button& pay = *r.window->getPayButton();
    const int16_t x = static_cast<int16_t>(pay.getX() + 5),
                  y = static_cast<int16_t>(pay.getY() + 5);
    Reminders::doubleClick(pay, x, y);
    // Phone moved on to day 15, still listed first: the second click did not pay it again.
    EXPECT_EQ(r.paid, (std::vector<std::string>{"Phone"}));
    // A click after the double click time pays the chosen line as the first did.
    Clock::advance(Button::kDoubleClickMs + 1);
    Reminders::click(pay, x, y);
    EXPECT_EQ(r.paid, (std::vector<std::string>{"Phone", "Phone"}));
}

TEST(RemindersWindow, ADoubleClickOnALineChoosesItAndEnterPaysIt) {
    ASSERT_TRUE(loadLanguage()) << "language.dat not found";
    Reminders r;
    ListBox& list = *r.window->getList();
    // The second line, under the header.
    const int16_t x = 50, y = static_cast<int16_t>(list.getY() + 14 + 4 + 12 + 4);
    ASSERT_EQ(list.lineAt(Point(x, y)), 1);
    Reminders::doubleClick(list, x, y);
    EXPECT_TRUE(r.paid.empty());
    EXPECT_EQ(list.getSelected(), 1);
    press(*r.window, KeyCode::kEnter);
    EXPECT_EQ(r.paid, (std::vector<std::string>{"Rent"}));
}

}  // namespace
