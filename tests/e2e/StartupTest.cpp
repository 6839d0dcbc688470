// Starting the program: the first screen, the command line, and every way start-up can fail.

#include <gtest/gtest.h>

#include <string>

#include "Session.h"

namespace startup_test {

constexpr uint32_t kDarkCyan = 0x00AAAA;
constexpr uint32_t kGrey = 0xAAAAAA;
// The OK button of the fatal error box.
const char* const kErrorBoxOk = "click 335 277\n";

TEST(Startup, FirstScreenShowsMenuBarAndStartPictureWithoutSheet) {
    Session s;
    const auto r = s.run("screenshot start.png\n");
    EXPECT_EQ(r.status, 0);
    const Picture p = s.picture("start.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
    // The work area is dark cyan around the start picture, which covers its own rectangle.
    EXPECT_EQ(p.at(20, 300), kDarkCyan);
    EXPECT_EQ(p.at(630, 470), kDarkCyan);
    EXPECT_LT(p.count(kDarkCyan, 188, 114, 450, 360), (450 - 188) * (360 - 114) / 2);
    // The menu bar across the top is not work area.
    EXPECT_EQ(p.count(kDarkCyan, 0, 0, 639, 26), 0);
    EXPECT_TRUE(
        s.logHas("Application::Application(): Amount of memory available for "
                 "application: "));
}

TEST(Startup, MissingLanguageFileShowsTheBoxAndItsButtonEndsTheProgram) {
    Session s;
    s.setEnv("VELLICOR_DATA_DIR", s.path("nothing-here"));
    const auto r =
        s.run(std::string("screenshot box.png\n") + kErrorBoxOk + "screenshot after.png\n");
    EXPECT_EQ(r.status, 0);
    const Picture box = s.picture("box.png");
    ASSERT_TRUE(box.loaded());
    // A grey box in the middle of the screen, nothing else but the work area.
    EXPECT_GT(box.count(kGrey, 150, 200, 500, 300), 20000);
    EXPECT_EQ(box.at(20, 20), kDarkCyan);
    // The click ended the program: the later screenshot was never taken.
    EXPECT_FALSE(s.exists("after.png"));
    EXPECT_TRUE(s.logHas("Vellicor::Vellicor(): Exiting program!\n"));
    EXPECT_TRUE(
        s.logHas("Vellicor::errDialog(): Error! Not Enough memory to continue the application!\n"));
}

TEST(Startup, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // expected in standard output
        std::string err;  // expected on the terminal
    };
    const Case cases[] = {
        {{"--version"}, 0, "vellicor 0.08", ""},
        {{"--help"}, 0, "Usage: vellicor [--headless] [--script FILE]", ""},
        {{"--bogus"}, 2, "", "unknown option '--bogus'"},
        {{"--headless"}, 2, "", "--headless needs --script"},
        {{"--scale", "0", "--headless", "--script", "x"}, 2, "", "--scale needs a whole number"},
        {{"--scale"}, 2, "", "--scale needs a value"},
        {{"--headless", "--script", "missing.txt"}, 2, "", "cannot read"},
        {{"--headless", "--script", "bad.txt"}, 2, "", "line 2"},
    };
    for (const Case& c : cases) {
        Session s;
        s.write("bad.txt", "key Enter\nfly to the moon\n");
        const auto r = s.runArgs(c.args);
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST(Startup, ScreenThatCannotOpenIsOneLineAndStatusOne) {
    // No display for the window at all.
    {
        Session s;
        s.setEnv("DISPLAY", "");
        s.setEnv("WAYLAND_DISPLAY", "");
        s.setEnv("SDL_VIDEODRIVER", "x11");
        s.write("s.txt", "key Enter\n");
        const auto r = s.runArgs({"--script", "s.txt"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("vellicor: cannot open the screen", 0), 0u) << r.err;
    }
    // A display driver named by the settings that does not exist.
    {
        Session s;
        s.write("Vellic.cfg",
                "Display {\n\tdriver = NOSUCHDRV;\n\tscreen = 800x600;\n"
                "\tcolors = 16;\n\tpath = .;\n}\nEnglish\n");
        const auto r = s.run("screenshot never.png\n");
        EXPECT_EQ(r.status, 1);
        // The message is the last line on the terminal and the only one of the program's own
        // (the free-heap report of the sheets' release goes to the terminal before it).
        const size_t last = r.err.rfind('\n', r.err.size() - 2);
        const std::string lastLine = r.err.substr(last == std::string::npos ? 0 : last + 1);
        EXPECT_EQ(lastLine.rfind("vellicor: cannot open the screen: ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find("vellicor: "), r.err.rfind("vellicor: ")) << r.err;
        EXPECT_FALSE(s.exists("never.png"));
    }
}

}  // namespace startup_test
