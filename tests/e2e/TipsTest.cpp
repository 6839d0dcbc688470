// Tips in scripted sessions: one at start unless the box's switch turned it off (kept as the
// line "Tips at start = no;" in Vellic.cfg), and again from Help / Tips (Ctrl+T) at any time.
// A scripted run shows no tip at start unless Vellic.cfg asks for it, so that scripts find the
// start screen they were written for.

#include <gtest/gtest.h>

#include <string>

#include "Session.h"

namespace tips_test {

constexpr uint32_t kGrey = 0xAAAAAA;
constexpr uint32_t kBlack = 0x000000;

// The box stands at (85, 120), 470 x 215; its tip text in the rows below the header.
bool boxShown(const Picture& p) {
    return p.count(kGrey, 90, 145, 550, 330) > 40000;
}
int tipInk(const Picture& p) {
    return p.count(kBlack, 95, 165, 550, 260);
}

TEST(Tips, OneIsShownAtStartInEachLanguageUntilTheSwitchTurnsItOff) {
    struct Case {
        const char* language;
        const char* switchKey;  // the switch's Alt key in that language
    } cases[] = {{"English", "Alt+S"}, {"Cesky", "Alt+Z"}, {"Espanol", "Alt+M"}};
    Picture firstTips[3];
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Session s;
        const std::string settings = std::string("Display {\n\tdriver = VGA;\n}\n") + c.language +
                                     "\nTips at start = yes;\n";
        s.write("Vellic.cfg", settings);
        // Keys go to the box, not to the menus: F5 does not open the cashbook under it.
        auto r = s.run("screenshot tip.png\nkey F5\nkey Right\nscreenshot next.png\nkey " +
                       std::string(c.switchKey) + "\nkey Enter\nscreenshot closed.png\n");
        EXPECT_EQ(r.status, 0) << r.err;
        const Picture tip = s.picture("tip.png"), next = s.picture("next.png"),
                      closed = s.picture("closed.png");
        ASSERT_TRUE(tip.loaded() && next.loaded() && closed.loaded());
        EXPECT_TRUE(boxShown(tip));
        EXPECT_GT(tipInk(tip), 200);
        EXPECT_GT(next.differences(tip, 95, 165, 550, 260), 0);  // another tip
        EXPECT_FALSE(boxShown(closed));
        firstTips[k++] = next;
        // The switch went off: the line changed in place, the rest of the file is as it was.
        std::string expected = settings;
        expected.replace(expected.find("= yes;"), 6, "= no;");
        EXPECT_EQ(s.read("Vellic.cfg"), expected);

        // The next start shows no tip; Help / Tips still does.
        r = s.run(
            "screenshot start.png\nkey Ctrl+T\nscreenshot again.png\nkey Esc\n"
            "screenshot gone.png\n");
        EXPECT_EQ(r.status, 0) << r.err;
        const Picture start = s.picture("start.png"), again = s.picture("again.png"),
                      gone = s.picture("gone.png");
        EXPECT_FALSE(boxShown(start));
        EXPECT_TRUE(boxShown(again));
        EXPECT_EQ(gone.differences(start), 0);
    }
    // The three languages show texts of their own.
    EXPECT_GT(firstTips[0].differences(firstTips[1], 95, 165, 550, 260), 0);
    EXPECT_GT(firstTips[0].differences(firstTips[2], 95, 165, 550, 260), 0);
}

TEST(Tips, TheMouseTurnsTheSwitchOnAgainFromTheHelpMenu) {
    Session s;
    s.write("Vellic.cfg", "English\nTips at start = no;\n");
    // Help / Tips by mouse, the switch clicked, then OK clicked.
    auto r = s.run(steps::menuClick(425, 440, 58) +
                   "screenshot shown.png\nclick 150 285\n"
                   "click 455 315\nscreenshot closed.png\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(boxShown(s.picture("shown.png")));
    EXPECT_FALSE(boxShown(s.picture("closed.png")));
    EXPECT_EQ(s.read("Vellic.cfg"), "English\nTips at start = yes;\n");
    r = s.run("screenshot start.png\n");
    EXPECT_TRUE(boxShown(s.picture("start.png")));
}

TEST(Tips, AScriptedRunStartsWithoutATipUnlessAsked) {
    Session s;
    auto r = s.run("screenshot plain.png\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(boxShown(s.picture("plain.png")));
    EXPECT_FALSE(s.exists("Vellic.cfg"));
    // Closing the box unchanged writes nothing.
    r = s.run("key Ctrl+T\nkey Enter\nscreenshot after.png\n");
    EXPECT_EQ(s.picture("after.png").differences(s.picture("plain.png")), 0);
    EXPECT_FALSE(s.exists("Vellic.cfg"));
}

}  // namespace tips_test
