// Notices in scripted sessions: the text of a notice box stands inside the box with a margin
// on both sides, in every language.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Session.h"

namespace notice_test {

struct Extent {
    int left = 10000, right = -1, top = 10000, bottom = -1;
    bool found() const { return right >= 0; }
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// The box is where the screen changed when it opened; its text is the black ink in the band
// below the title bar and above the OK button.
void expectTextInsideTheBox(const Picture& before, const Picture& shown) {
    Extent box;
    for (int y = 60; y < 300; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (shown.at(x, y) != before.at(x, y)) box.add(x, y);
    ASSERT_TRUE(box.found());
    // The frame's own border lines are black too: only the inside counts.
    Extent ink;
    for (int y = box.top + 40; y < box.top + 85; ++y)
        for (int x = box.left + 4; x <= box.right - 4; ++x)
            if (shown.at(x, y) == 0x000000) ink.add(x, y);
    ASSERT_TRUE(ink.found());
    EXPECT_GE(ink.left - box.left, 8) << "box " << box.left << ".." << box.right;
    EXPECT_GE(box.right - ink.right, 8) << "box " << box.left << ".." << box.right;
}

TEST(Notice, TextKeepsAMarginInsideItsBox) {
    struct Case {
        const char* name;
        const char* language;  // the word in Vellic.cfg
        std::string open;      // script lines that open the notice
    } cases[] = {
        {"unreadable file, English", "English", "key Ctrl+O\n" + steps::fileName("junk")},
        {"unreadable file, Czech", "Cesky", "key Ctrl+O\n" + steps::fileName("junk")},
        {"unreadable file, Spanish", "Espanol", "key Ctrl+O\n" + steps::fileName("junk")},
        {"undo", "English", steps::menuClick(85, 100, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.write("Vellic.cfg", std::string(c.language) + "\n");
        s.write("junk.vcd", "this is not a data file\n");
        const auto r = s.run("screenshot before.png\n" + c.open + "screenshot shown.png\n");
        EXPECT_EQ(r.status, 0) << r.err;
        const Picture before = s.picture("before.png"), shown = s.picture("shown.png");
        ASSERT_TRUE(before.loaded() && shown.loaded());
        expectTextInsideTheBox(before, shown);
    }
}

}  // namespace notice_test
