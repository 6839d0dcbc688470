// The question boxes by Enter and Escape, as desktop users answer them: Enter gives the default
// answer (save), Escape cancels the command that asked.

#include <gtest/gtest.h>

#include <string>

#include "Session.h"

namespace box_keys_test {

using steps::fileName;

const std::string kOpenHome = "key Ctrl+O\n" + fileName("home") + "key F5\n";
const std::string kRow = steps::cashRow("05.12.2003", "", "7", "", "Tea");

TEST(BoxKeys, EnterSavesAndEscapeCancelsTheExitQuestion) {
    Session s;
    s.importCash("home.vcd", "2003-12-01,,100,,A\n");
    const std::string before = s.read("home.vcd");
    // Escape: the program goes on with its changes, nothing is written.
    auto r = s.run(kOpenHome + kRow + "key Ctrl+Q\nkey Esc\nscreenshot running.png\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(s.exists("running.png"));
    EXPECT_EQ(s.read("home.vcd"), before);
    // Enter: saved, and the program ends.
    r = s.run(kOpenHome + kRow + "key Ctrl+Q\nkey Enter\nscreenshot still.png\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(s.exists("still.png"));
    EXPECT_EQ(s.exportRows("home.vcd", "cash").size(), 2u);
}

}  // namespace box_keys_test

namespace box_keys_test {

// The close box at the right end of a window's title bar answers as Escape: a question is
// cancelled, a box closed; the bank account window closes with its typed row booked.
TEST(BoxKeys, TheCloseBoxOfATitleBarClosesTheWindowAsEscape) {
    Session s;
    s.importCash("home.vcd", "2003-12-01,,100,,A\n");
    const std::string before = s.read("home.vcd");
    // The About box at (80, 100), 480 wide: its close box is at x 543 to 553, y 105 to 115.
    auto r = s.run("screenshot start.png\nkey Ctrl+A\nclick 548 110\nscreenshot closed.png\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.picture("closed.png").differences(s.picture("start.png")), 0);
    // The exit question at (120, 100), 400 wide: cancelled, the program goes on unsaved.
    r = s.run(kOpenHome + kRow + "key Ctrl+Q\nclick 508 110\nscreenshot running.png\n");
    EXPECT_TRUE(s.exists("running.png"));
    EXPECT_EQ(s.read("home.vcd"), before);
    // The bank account window, 640 wide at y 38.
    r = s.run(kOpenHome + "key F6\n" + steps::row({"7", "06.12.2003", "Shop", "20.00"}, "") +
              "click 628 48\nkey Ctrl+S\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.exportRows("home.vcd", "bank").size(), 1u);
}

}  // namespace box_keys_test
