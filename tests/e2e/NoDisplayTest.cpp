// Without a display the window cannot be shown: the program says so in one line and ends with
// status 1 at once, instead of falling back to a window nobody sees and waiting for keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Session.h"

namespace no_display_test {

TEST(NoDisplay, OneLineAndStatusOneAtOnce) {
    struct Case {
        const char* what;
        const char* display;  // "" = not set
        const char* driver;   // SDL_VIDEODRIVER, "" = not set
    };
    const Case cases[] = {
        {"no DISPLAY", "", ""},
        // A display number no X server answers on.
        {"an X server that is not there", ":7391", ""},
        {"the X driver named, no DISPLAY", "", "x11"},
        {"the X driver named, no server", ":7391", "x11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        s.setEnv("DISPLAY", c.display);
        s.setEnv("WAYLAND_DISPLAY", "");
        s.setEnv("SDL_VIDEODRIVER", c.driver);
        // The D-Bus library SDL starts keeps a block until exit, which the leak checker of
        // the sanitizer build would report on the terminal; the program's own leaks are
        // checked by the other sessions.
        s.setEnv("ASAN_OPTIONS", "detect_leaks=0");
        // A program that waits for input in an invisible window is killed and fails here.
        s.setTimeout(2);
        const auto r = s.runArgs({});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("vellicor: cannot open the screen: no display", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace no_display_test
