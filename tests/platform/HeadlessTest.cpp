// Scripted headless runs: the script feeds the devices line by line on the emulated clock, and
// the screen comes out as a PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/CodePage.h"
#include "platform/Bgi.h"
#include "platform/Clock.h"
#include "platform/FrameBuffer.h"
#include "platform/Keyboard.h"
#include "platform/MouseDriver.h"
#include "platform/Platform.h"
#include "platform/TextWindow.h"
#include "services/HeapBudget.h"
#include "support/PngFile.h"

namespace fs = std::filesystem;

namespace headless_test {

// Gives an empty path when the directory cannot be created.
fs::path tempDir() {
    char tmpl[] = "/tmp/vellicor-headless-XXXXXX";
    return mkdtemp(tmpl) ? fs::path(tmpl) : fs::path();
}

// Draws the same picture on each call, from bars, lines, clipped output, both code pages, a text
// window and a copied image. It sets the viewport, code page and text window back to their full or
// usual values after use, so that later drawing is not affected.
void drawPrimitives() {
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    // The bars start 38 pixels apart and include both edges, so each is 31 wide; the last spans
    // 580 to 610 and still fits the 640 columns.
    for (int c = 0; c < 16; ++c) {
        setfillstyle(SOLID_FILL, c);
        bar(10 + c * 38, 10, 10 + c * 38 + 30, 40);
    }
    setcolor(15);
    // A fan from one point: the far end moves from (20,200) in steps of 40 right and 15 up to
    // (300,95).
    for (int i = 0; i < 8; ++i) line(20, 60, 20 + i * 40, 200 - i * 15);
    // Coordinates now count from (400,60), and the viewport is 200 by 100 pixels. The bar to
    // (300,300) is larger on purpose, so it fills the viewport and must stop at its edges.
    setviewport(400, 60, 599, 159, 1);
    setfillstyle(SOLID_FILL, 1);
    bar(0, 0, 300, 300);
    setcolor(14);
    line(-50, -50, 250, 150);  // cut at the viewport's edges
    outtextxy(150, 90, "clipped text");
    setviewport(0, 0, 639, 479, 1);
    setcolor(15);
    outtextxy(20, 220, "Vellicor: \xC9\xCD\xCB\xCD\xBB \xA4 \x81 \xE1 \xB0\xB1\xB2\xDB");
    // The bytes of a string are drawn by the current page: 0x80 is Č here but Ç under 437. The
    // page has to be set before the text and put back after it.
    CodePage::setCurrent(895);
    setcolor(10);
    outtextxy(20, 236, "\x80\x87\x88\x9B\xA8\x9E\xA9\x91\x92 P\x9F\xA1li\xA8 \x9El\x9D\x9D");
    CodePage::setCurrent(437);
    // Text cells are 8 by 16 pixels, so column 3 and row 17 put the window's corner at pixel
    // (16,256), below the line of text at 236.
    window(3, 17, 40, 20);
    textbackground(1);
    textcolor(7);
    clrscr();
    cputs("\xC9\xCD\xCD\xD1\xCD\xCD\xBB text window\r\n\xBA  \xB3  \xBA 8x16 cells");
    window(1, 1, 80, 25);
    // The copied area is 40 by 31 pixels: the first bar, the gap, and the first two columns of the
    // second bar, which starts at 48.
    std::vector<uint8_t> saved(imagesize(10, 10, 49, 40));
    getimage(10, 10, 49, 40, saved.data());
    putimage(560, 400, saved.data(), COPY_PUT);
}

// A screenshot taken when memory has run out is refused with its reason; nothing escapes.
TEST(Headless, ScreenshotShortOfMemoryIsRefused) {
    drawPrimitives();
    const fs::path dir = tempDir();
    ASSERT_FALSE(dir.empty());
    const std::string shot = (dir / "low.png").string();
    for (const bool forever : {false, true}) {
        // Moves the failing allocation one further each round, first as a single failure and then
        // with the later ones failing too. The loop has no upper limit; it ends at the first k
        // that the writing never reaches.
        for (size_t k = 1;; ++k) {
            SCOPED_TRACE(std::to_string(k) + (forever ? ",forever" : ""));
            std::string error;
            heapFailAllocation(k, forever);
            const bool written = FrameBuffer::screen().writePng(shot, error);
            const size_t failed = heapInjectedFailures();
            // The failure is switched off before the checks, which allocate memory themselves. The
            // count of failures is read before that.
            heapClearFailure();
            // When memory stays exhausted there may be none left for the message either, so an
            // empty error is accepted in that case only. After a single failure the full text is
            // required.
            if (!written && (!forever || !error.empty())) {
                EXPECT_EQ(error, "out of memory writing " + shot);
            }
            // Nothing failed, so k lies beyond the last allocation: the file must now be written
            // and readable.
            if (failed == 0) {
                ASSERT_TRUE(written) << error;
                Png got;
                ASSERT_TRUE(readPng(shot, got));
                EXPECT_EQ(got.width, 640);
                break;
            }
        }
    }
    fs::remove_all(dir);
}

// The golden picture is tests/platform/data/primitives.png. After an intended change of the
// drawing, refresh it with
//   VELLICOR_UPDATE_GOLDEN=1 build-plat/tests/platform_tests --gtest_filter=Headless.Primitives*
// and look at the new picture before committing it.
TEST(Headless, PrimitivesMatchTheGoldenPicture) {
    drawPrimitives();
    const fs::path dir = tempDir();
    ASSERT_FALSE(dir.empty());
    const std::string shot = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(FrameBuffer::screen().writePng(shot, error)) << error;
    const std::string golden = std::string(VELLICOR_TEST_DATA) + "/primitives.png";
    // With the variable set, the new picture replaces the golden one before the comparison, so the
    // two then agree and only the fixed checks still tell something.
    if (std::getenv("VELLICOR_UPDATE_GOLDEN"))
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
    Png got, want;
    ASSERT_TRUE(readPng(shot, got));
    ASSERT_TRUE(readPng(golden, want)) << "missing " << golden;
    EXPECT_EQ(got.width, 640);
    EXPECT_EQ(got.height, 480);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    size_t differing = 0;
    // Counts differing pixels, three bytes each. The size checks above do not stop the test, so
    // the shorter of the two buffers sets the limit.
    for (size_t i = 0; i < std::min(got.rgb.size(), want.rgb.size()); i += 3)
        differing += got.rgb[i] != want.rgb[i] || got.rgb[i + 1] != want.rgb[i + 1] ||
                     got.rgb[i + 2] != want.rgb[i + 2];
    EXPECT_EQ(differing, 0u);
    // The palette reaches the file: the fifth bar is red (AA0000).
    const size_t at = (20 * 640 + 10 + 4 * 38 + 5) * 3;
    // The point is x = 10 + 4 * 38 + 5 = 167 and y = 20, inside the bar of colour 4. These values
    // are fixed numbers, so they hold even for a golden picture that was just refreshed.
    EXPECT_EQ(got.rgb[at], 0xAA);
    EXPECT_EQ(got.rgb[at + 1], 0x00);
    EXPECT_EQ(got.rgb[at + 2], 0x00);
    fs::remove_all(dir);
}

// One call of the handler, together with the tick count at that moment, so that the test can
// measure the time between events.
struct MouseCall {
    uint16_t mask, buttons;
    int16_t x, y;
    uint32_t ticks;
};
// Filled by onMouse and read by index in the script test, whose counts of 3 and 5 start from an
// empty list.
std::vector<MouseCall> mouseCalls;
void onMouse(uint16_t mask, uint16_t buttons, int16_t x, int16_t y) {
    mouseCalls.push_back({mask, buttons, x, y, Clock::biosTicks()});
}

TEST(Headless, ScriptFeedsOneLinePerIdleCall) {
    const fs::path dir = tempDir();
    const std::string script = (dir / "input.txt").string();
    const std::string shot = (dir / "screen.png").string();
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before Platform::start reads it.
    std::ofstream(script) << "type ab\n"
                             "key Up 2\n"
                             "# nothing\n"
                             "click 100 50\n"
                             "wait 1000\n"
                             "press 200 60 right\n"
                             "screenshot "
                          << shot << "\n";
    std::string message;
    ASSERT_EQ(Platform::start({true, script, 0, false}, message), 0) << message;
    EXPECT_TRUE(Platform::headless());
    EXPECT_TRUE(Clock::emulated());
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    MouseDriver::reset();
    // Installed before the first waitEvent, since the script's mouse events are reported from
    // inside that call.
    MouseDriver::setEventHandler(MouseDriver::kAllEvents, onMouse);
    const uint64_t t0 = Clock::milliseconds();

    // Line 1: both characters are waiting before the next line is read, 10 ms each.
    EXPECT_EQ(Platform::waitEvent(), Platform::Wait::Input);
    EXPECT_EQ(Keyboard::pending(), 2);
    EXPECT_EQ(Clock::milliseconds(), t0 + 20);
    EXPECT_EQ(Keyboard::readKey(), 'a');
    EXPECT_EQ(Keyboard::readKey(), 'b');
    EXPECT_EQ(Platform::waitEvent(), Platform::Wait::Input);
    // Up has no character, so its key is the scan code 0x48 in the high byte with a zero low byte.
    EXPECT_EQ(Keyboard::readKey(), 0x4800);
    EXPECT_EQ(Keyboard::readKey(), 0x4800);
    EXPECT_EQ(Keyboard::readKey(), 0);
    EXPECT_EQ(Clock::milliseconds(), t0 + 40);

    // The click: the pointer moves there, the button goes down and comes up 50 ms later.
    EXPECT_EQ(Platform::waitEvent(), Platform::Wait::Input);
    // The comment line of the script used up no call: this third waitEvent already ran the click.
    ASSERT_EQ(mouseCalls.size(), 3u);
    EXPECT_EQ(mouseCalls[0].mask, MouseDriver::kMoved);
    EXPECT_EQ(mouseCalls[0].x, 100);
    EXPECT_EQ(mouseCalls[0].y, 50);
    EXPECT_EQ(mouseCalls[1].mask, MouseDriver::kLeftPressed);
    EXPECT_EQ(mouseCalls[2].mask, MouseDriver::kLeftReleased);
    EXPECT_EQ(mouseCalls[2].buttons, 0);
    // The click takes 70 ms in all, 50 of them with the button held, which brings the total to
    // 110.
    EXPECT_EQ(Clock::milliseconds(), t0 + 40 + 10 + 50 + 10);

    EXPECT_EQ(Platform::waitEvent(), Platform::Wait::Input);  // wait 1000
    EXPECT_EQ(Clock::milliseconds(), t0 + 1110);
    EXPECT_EQ(Platform::waitEvent(), Platform::Wait::Input);  // press right at 200 60
    // A press adds two calls, the move and the button going down, and no release.
    ASSERT_EQ(mouseCalls.size(), 5u);
    EXPECT_EQ(mouseCalls[4].mask, MouseDriver::kRightPressed);
    EXPECT_EQ(mouseCalls[4].buttons, MouseDriver::kRight);
    EXPECT_EQ(mouseCalls[4].x, 200);
    // 1.1 s after the start the handler sees about 20 more ticks.
    EXPECT_GE(mouseCalls[4].ticks - mouseCalls[0].ticks, 19u);
    // About 1070 ms lie between the two calls, or 19.5 ticks at 18.2 a second; the counter shows
    // whole ticks, hence the range.
    EXPECT_LE(mouseCalls[4].ticks - mouseCalls[0].ticks, 21u);

    // The picture must come from its own script line and not ahead of it.
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_EQ(Platform::waitEvent(), Platform::Wait::Input);
    EXPECT_TRUE(fs::exists(shot));

    // Out of lines: the headless run is over, and stays over.
    EXPECT_EQ(Platform::waitEvent(), Platform::Wait::ScriptEnded);
    EXPECT_FALSE(Platform::scriptRunning());
    EXPECT_EQ(Platform::waitEvent(), Platform::Wait::ScriptEnded);
    Platform::stop();
    fs::remove_all(dir);
}

// A line of more keys than the keyboard buffer holds is delivered whole: the buffer is filled,
// and the rest follows as the program takes the keys, before the next line.
TEST(Headless, LongLinesArriveWholeAsTheKeysAreTaken) {
    // Both counts are well above the 256 keys that the buffer holds, so neither line can be
    // delivered in one go.
    const struct {
        const char* name;
        std::string line;
        uint16_t key;
        int count;
    } cases[] = {
        {"type", "type " + std::string(600, 'q') + "\n", 'q', 600},
        {"key with a count", "key Down 3000\n", 0x5000, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = tempDir();
        const std::string script = (dir / "input.txt").string();
        // The Up key after the long line marks its end: it may appear only when all the keys
        // before it have been taken.
        std::ofstream(script) << c.line << "key Up\n";
        std::string message;
        ASSERT_EQ(Platform::start({true, script, 0, false}, message), 0) << message;
        // Keys left over from before would be counted as delivered.
        Keyboard::flushKeys();
        // At 10 ms a key, the 600 characters and the final Up take 6010 ms, and the 3000 Down keys
        // with it take 30010.
        const uint64_t t0 = Clock::milliseconds();
        int delivered = 0;
        bool fullAtOnce = false;
        while (Platform::waitEvent() == Platform::Wait::Input) {
            // Looked at before the keys are taken, and remembered once it was true, because the
            // last part of a line need not fill the buffer.
            fullAtOnce = fullAtOnce || Keyboard::pending() == 256;
            uint16_t key = 0;
            while ((key = Keyboard::readKey()) == c.key) ++delivered;
            // Zero means that the buffer is empty, and the outer loop goes on to fetch more;
            // another key has to be the Up that ends the script.
            if (key != 0) {
                // The next line comes only after the whole of this one.
                EXPECT_EQ(key, 0x4800);
                break;
            }
        }
        EXPECT_EQ(delivered, c.count);
        EXPECT_TRUE(fullAtOnce);
        // Each key takes its time, as when the line fitted into the buffer.
        EXPECT_EQ(Clock::milliseconds(), t0 + 10u * static_cast<unsigned>(c.count + 1));
        Platform::stop();
        fs::remove_all(dir);
    }
}

TEST(Headless, StartRefusesBadScripts) {
    const fs::path dir = tempDir();
    const std::string script = (dir / "bad.txt").string();
    // The first line is good and the second is not, so the refusal shows that start checks beyond
    // the first line and counts lines from 1.
    std::ofstream(script) << "key Enter\nkey Nowhere\n";
    std::string message;
    EXPECT_EQ(Platform::start({true, script, 0, false}, message), 2);
    EXPECT_EQ(message, script + ": line 2: unknown key \"Nowhere\"");
    EXPECT_EQ(Platform::start({true, (dir / "none.txt").string(), 0, false}, message), 2);
    // The path stands twice, once as the prefix naming the script and once in the reason.
    EXPECT_EQ(message,
              (dir / "none.txt").string() + ": cannot read " + (dir / "none.txt").string());
    EXPECT_EQ(Platform::start({true, "", 0, false}, message), 2);
    EXPECT_EQ(message, "--headless needs --script");
    fs::remove_all(dir);
}

// The statement runs in a child process, because endAsKilled ends the process it is called in. The
// child must exit normally with 0, and its stderr must contain the text written just before.
TEST(HeadlessDeathTest, EndAsKilledExitsWithZeroAndKeepsOutput) {
    EXPECT_EXIT(
        {
            std::fputs("written before the end", stderr);
            Platform::endAsKilled();
        },
        ::testing::ExitedWithCode(0), "written before the end");
}

TEST(HeadlessDeathTest, FailedScreenshotStopsWithStatus2) {
    const fs::path dir = tempDir();
    const std::string script = (dir / "s.txt").string();
    std::ofstream(script) << "wait 5\nscreenshot " << (dir / "no/such/dir/x.png").string() << "\n";
    EXPECT_EXIT(
        {
            std::string message;
            Platform::start({true, script, 0, false}, message);
            int driver = VGA;
            int mode = VGAHI;
            initgraph(&driver, &mode, "");
            Platform::waitEvent();
            Platform::waitEvent();
        },
        ::testing::ExitedWithCode(2), "script line 2: cannot write .*x.png");
    fs::remove_all(dir);
}

}  // namespace headless_test
