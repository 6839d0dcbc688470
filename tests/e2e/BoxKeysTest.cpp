// The question boxes by Enter and Escape, as desktop users answer them: Enter gives the default
// answer (save), Escape cancels the command that asked.

#include <gtest/gtest.h>

#include <string>

#include "Session.h"

namespace {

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

}  // namespace
