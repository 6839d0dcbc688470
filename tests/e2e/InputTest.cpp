// Pointer and key handling of the whole program in scripted sessions: moving with a button
// held, and Escape on a dropped-down menu.

#include <gtest/gtest.h>

#include <string>

#include "Session.h"

namespace input_test {

// A drag is recorded but never dispatched; it used to keep the event loop busy for good, so a
// headless run never read its next script line. Each run must end by itself, and the lines
// after the drag must still be carried out.
TEST(Input, MovingWithAButtonHeldDoesNotStopTheProgram) {
    struct Case {
        const char* name;
        std::string drag;
    } cases[] = {
        {"from a menu title", "press 140 13\nmove 150 40\n"},
        {"one pixel", "press 140 13\nmove 141 14\n"},
        {"on the cashbook", "key F5\npress 300 300\nmove 310 310\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.setTimeout(60);
        const auto r = s.run(c.drag +
                             "screenshot dragged.png\nrelease 310 310\nkey Esc\nkey F6\n"
                             "screenshot after.png\n");
        EXPECT_EQ(r.status, 0) << r.err;
        const Picture dragged = s.picture("dragged.png"), after = s.picture("after.png");
        ASSERT_TRUE(dragged.loaded() && after.loaded());
        EXPECT_GT(dragged.differences(after), 0);  // F6 still opened the bank account
    }
}

TEST(Input, EscapeClosesADroppedDownMenu) {
    struct Case {
        const char* name;
        std::string open;
    } cases[] = {
        {"title key", "key Alt+F\n"},
        {"click on the title", "click 30 12\n"},
        {"item highlighted", "click 30 12\nmove 45 58\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const auto r = s.run("key F5\nscreenshot start.png\n" + c.open +
                             "screenshot open.png\nkey Esc\nscreenshot closed.png\n"
                             "click 300 300\nscreenshot clicked.png\n");
        EXPECT_EQ(r.status, 0) << r.err;
        const Picture start = s.picture("start.png"), open = s.picture("open.png"),
                      closed = s.picture("closed.png"), clicked = s.picture("clicked.png");
        ASSERT_TRUE(start.loaded() && open.loaded() && closed.loaded() && clicked.loaded());
        EXPECT_GT(start.differences(open), 0);
        EXPECT_EQ(start.differences(closed), 0);  // the screen under the menu is back
        // The next click below the bar is the sheet's, not a menu choice: no window opened.
        EXPECT_EQ(clicked.count(0xAAAAAA, 40, 100, 600, 400),
                  start.count(0xAAAAAA, 40, 100, 600, 400));
    }
}

}  // namespace input_test
