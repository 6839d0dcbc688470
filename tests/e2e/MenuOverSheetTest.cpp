// A menu dropped down over a sheet in scripted sessions: keys typed meanwhile belong to the menu,
// not to the cell under it, and closing the menu reports no memory fault that is none.

#include <gtest/gtest.h>

#include <string>

#include "Session.h"

namespace menu_over_sheet_test {

const char kFalseLeak[] = "CanvasMenu::goUp(): Error! Not all memory was freed correctly!";

TEST(MenuOverSheet, DigitsTypedWhileAMenuIsDownReachNoCell) {
    for (const char* sheet : {"F5", "F6", "F7", "F8"}) {
        SCOPED_TRACE(sheet);
        Session typed, quiet;
        const std::string open = std::string("key ") + sheet + "\nkey Alt+E\n";
        auto r = typed.run(open +
                           "type 123\nscreenshot open.png\nkey Esc\n"
                           "screenshot closed.png\nkey Ctrl+Q\nscreenshot running.png\n");
        EXPECT_EQ(r.status, 0);
        r = quiet.run(open + "screenshot open.png\nkey Esc\nscreenshot closed.png\n");
        EXPECT_EQ(r.status, 0);
        const Picture a = typed.picture("open.png"), b = quiet.picture("open.png");
        const Picture c = typed.picture("closed.png"), d = quiet.picture("closed.png");
        ASSERT_TRUE(a.loaded() && b.loaded() && c.loaded() && d.loaded());
        // Nothing was drawn over the menu, and the cell under it holds nothing afterwards.
        EXPECT_EQ(a.differences(b), 0);
        EXPECT_EQ(c.differences(d), 0);
        // Nothing was typed: Exit ends the program without asking.
        EXPECT_FALSE(typed.exists("running.png"));
    }
}

TEST(MenuOverSheet, ClosingAMenuAfterASheetWasShownReportsNoLeak) {
    struct Case {
        const char* name;
        std::string keys;
    };
    const Case cases[] = {
        {"cashbook, Escape", "key F5\nkey Alt+F\nkey Esc\n"},
        {"after a booked row", "key F5\n" + steps::cashRow("1.1.2003", "", "5", "", "A") +
                                   "key Alt+S\nkey Esc\nkey Alt+E\nkey Esc\n"},
        {"sheet chosen from the menu",
         "click 140 12\nmove 150 40\nclick 150 40\n"
         "key Alt+H\nkey Esc\n"},
        {"bank account", "key F6\nkey Alt+F\nkey Esc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const auto r = s.run(c.keys + "key Ctrl+Q\nkey Alt+N\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(s.logHas(kFalseLeak)) << s.read("errors.log");
    }
}

}  // namespace menu_over_sheet_test
