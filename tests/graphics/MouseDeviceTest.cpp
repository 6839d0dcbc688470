/*
 * Feeds button and position reports to MouseDevice and checks the moved, dragged, pressed,
 * released and clicked flags that result. Most reports go straight to the static event handler;
 * those about installing the handler go through MouseDriver. A query answers 1 once, copies the
 * state into the device and clears its own flag, so the order of the queries matters. Time comes
 * from a counter the tests set by hand. The last tests draw the software cursor over a patterned
 * screen and check that every covered pixel comes back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/MouseDevice.h"
#include "platform/FrameBuffer.h"
#include "platform/MouseDriver.h"

namespace {

uint32_t fakeTicks = 0;
uint32_t readFakeTicks() {
    return fakeTicks;
}

// Each report claims every event at once, so the flags that rise have to come from comparing
// buttons and position with the report before.
void report(uint16_t buttons, int16_t x, int16_t y) {
    MouseDevice::eventHandler(MouseDriver::kAllEvents, buttons, x, y);
}

class MouseDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        MouseDevice::setTickSource(&readFakeTicks);
        fakeTicks = 1000;
        // No button held in the driver when a device starts (an earlier test may have left one).
        MouseDriver::setEventHandler(0, nullptr);
        // The handler is taken out first, so this report reaches only the driver's own state and
        // raises no flag in MouseDevice.
        MouseDriver::report(320, 240, 0);
    }
    void TearDown() override { MouseDevice::setTickSource(nullptr); }
};

TEST_F(MouseDeviceTest, ClickNeedsAShortPressAtNearlyTheSamePlace) {
    struct Case {
        int16_t releaseX, releaseY;
        uint32_t pressTick, releaseTick;
        bool click;
    };
    // The limits are 10 pixels on each axis and 15 ticks, both still a click. In the wrapping case
    // 65545 is 9 in 16 bits, and 9 - 65530 is 15 modulo 65536; one tick later the difference is 16
    // and the click is lost.
    const Case cases[] = {
        {110, 100, 1000, 1005, true},    {111, 100, 1000, 1005, false},
        {90, 100, 1000, 1005, true},     {89, 100, 1000, 1005, false},
        {100, 90, 1000, 1005, true},     {100, 111, 1000, 1005, false},
        {100, 100, 1000, 1015, true},    {100, 100, 1000, 1016, false},
        {100, 100, 65530, 65545, true},  // the 16-bit tick count wraps between press and release
        {100, 100, 65530, 65546, false},
    };
    for (const Case& c : cases) {
        MouseDevice mouse;
        ASSERT_EQ(mouse.isDriverPresent(), 1);
        // Brings the pointer to the press position with no button down, so the next report differs
        // in its buttons alone.
        report(0, 100, 100);
        fakeTicks = c.pressTick;
        report(MouseDriver::kLeft, 100, 100);
        fakeTicks = c.releaseTick;
        report(0, c.releaseX, c.releaseY);
        // Press and release are reported either way.
        EXPECT_EQ(mouse.isPressed(), 1);
        EXPECT_EQ(mouse.isReleased(), 1);
        EXPECT_EQ(mouse.isClicked(), c.click ? 1 : 0)
            << c.releaseX << "," << c.releaseY << " after " << c.releaseTick - c.pressTick;
        // Asking again gives 0, because the first query used the click up.
        EXPECT_EQ(mouse.isClicked(), 0);
    }
}

TEST_F(MouseDeviceTest, QueriesCopyTheStateAndClearTheirFlag) {
    MouseDevice mouse;
    report(0, 40, 50);
    EXPECT_EQ(mouse.hasPendingEvents(), 1);
    EXPECT_EQ(mouse.isMoved(), 1);
    EXPECT_EQ(mouse.x, 40);
    EXPECT_EQ(mouse.y, 50);
    EXPECT_EQ(mouse.isMoved(), 0);
    EXPECT_EQ(mouse.hasPendingEvents(), 0);

    report(MouseDriver::kRight, 40, 50);
    // The position did not change, so a button report alone is no movement.
    EXPECT_EQ(mouse.isMoved(), 0);
    EXPECT_EQ(mouse.isPressed(), 1);
    EXPECT_EQ(mouse.buttons, MouseState::RIGHT_BUTTON);
    report(0, 40, 50);
    EXPECT_EQ(mouse.isReleased(), 1);
    EXPECT_EQ(mouse.buttons, 0);
    // Press, release and click are separate flags: reading the first two leaves the click waiting.
    // No tick passed in between, so the press was short enough.
    EXPECT_EQ(mouse.isClicked(), 1);
    EXPECT_EQ(mouse.clickCount, 1);
    EXPECT_EQ(mouse.hasPendingEvents(), 0);
}

TEST_F(MouseDeviceTest, ASecondButtonIsAnotherPressAndLettingOneGoIsARelease) {
    MouseDevice mouse;
    report(MouseDriver::kLeft, 10, 10);
    EXPECT_EQ(mouse.isPressed(), 1);
    report(MouseDriver::kLeft | MouseDriver::kRight, 10, 10);
    EXPECT_EQ(mouse.isPressed(), 1);
    // The buttons are bits, left 1 and right 2, so both held give 3.
    EXPECT_EQ(mouse.buttons, 3);
    EXPECT_EQ(mouse.isReleased(), 0);
    report(MouseDriver::kLeft, 10, 10);
    EXPECT_EQ(mouse.isReleased(), 1);
    EXPECT_EQ(mouse.buttons, 1);
    report(0, 10, 10);
    EXPECT_EQ(mouse.isReleased(), 1);
    EXPECT_EQ(mouse.buttons, 0);
}

TEST_F(MouseDeviceTest, MovingWithAButtonHeldIsADrag) {
    MouseDevice mouse;
    report(MouseDriver::kLeft, 5, 5);
    // These three are called only to clear the flags of the press, so that what follows comes from
    // the next report alone.
    mouse.isPressed();
    mouse.isMoved();
    mouse.isDragged();
    report(MouseDriver::kLeft, 9, 12);
    // Waiting, but not one of the events the loop takes.
    EXPECT_EQ(mouse.hasPendingEvents(), 1);
    EXPECT_EQ(mouse.hasPendingLoopEvents(), 0);
    EXPECT_EQ(mouse.isMoved(), 0);
    EXPECT_EQ(mouse.isDragged(), 1);
    EXPECT_EQ(mouse.x, 9);
    EXPECT_EQ(mouse.y, 12);
    report(0, 9, 12);
    // Letting go where the drag ended is no movement; only the next report, one pixel further, is.
    EXPECT_EQ(mouse.isMoved(), 0);
    report(0, 10, 12);
    EXPECT_EQ(mouse.isMoved(), 1);
    EXPECT_EQ(mouse.isDragged(), 0);
}

// The count starts at 0 on a new device and rises by one with each click taken, here three clicks
// of 2 ticks each.
TEST_F(MouseDeviceTest, EveryClickQueryCountsUp) {
    MouseDevice mouse;
    EXPECT_EQ(mouse.clickCount, 0);
    for (int i = 1; i <= 3; ++i) {
        report(MouseDriver::kLeft, 200, 200);
        fakeTicks += 2;
        report(0, 200, 200);
        fakeTicks += 2;
        EXPECT_EQ(mouse.isClicked(), 1);
        EXPECT_EQ(mouse.clickCount, i);
    }
}

TEST_F(MouseDeviceTest, EventsArriveThroughTheInstalledHandlerOnly) {
    MouseDevice mouse;
    mouse.setEventHandler();
    // The driver's own report() takes x, y and then the buttons, unlike the helper above, which
    // takes the buttons first.
    MouseDriver::report(50, 60, MouseDriver::kLeft);
    EXPECT_EQ(mouse.isPressed(), 1);
    EXPECT_EQ(mouse.x, 50);
    EXPECT_EQ(mouse.y, 60);
    MouseDriver::report(50, 60, 0);
    EXPECT_EQ(mouse.isReleased(), 1);
    EXPECT_EQ(mouse.isClicked(), 1);
    // The pointer jumped there with the button down.
    EXPECT_EQ(mouse.isDragged(), 1);
    EXPECT_EQ(mouse.hasPendingEvents(), 0);
    mouse.clearEventHandler();
    MouseDriver::report(70, 80, MouseDriver::kLeft);
    EXPECT_EQ(mouse.hasPendingEvents(), 0);
}

TEST_F(MouseDeviceTest, ANewDeviceForgetsEventsOfTheOldOne) {
    {
        // The inner block ends the old device before the next one starts, leaving a press, a
        // release and a click that nobody read.
        MouseDevice old;
        report(MouseDriver::kLeft, 1, 1);
        report(0, 1, 1);
    }
    MouseDevice fresh;
    EXPECT_EQ(fresh.hasPendingEvents(), 0);
    EXPECT_EQ(fresh.isClicked(), 0);
}

TEST_F(MouseDeviceTest, WithoutADriverNothingHappens) {
    MouseDriver::setPresent(false);
    {
        MouseDevice mouse;
        EXPECT_EQ(mouse.isDriverPresent(), 0);
        mouse.setEventHandler();
        MouseDriver::report(5, 5, MouseDriver::kLeft);
        EXPECT_EQ(mouse.isPressed(), 0);
    }
    // Presence belongs to the driver and not to the device, so it has to be put back or later
    // tests would find no mouse. The checks above do not leave the test on failure, so this line
    // is still reached.
    MouseDriver::setPresent(true);
}

// Fills the screen with a pattern that can be computed again for any point, so pixels left behind
// or not restored can be counted without keeping a copy.
class SoftwareCursorTest : public MouseDeviceTest {
protected:
    void SetUp() override {
        MouseDeviceTest::SetUp();
        FrameBuffer::screen().resize(640, 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) FrameBuffer::screen().set(x, y, pattern(x, y));
    }
    void TearDown() override {
        // Hidden while the software cursor is still in use, so that the pointer is taken off the
        // screen the way it was drawn.
        mouse.hideCursor();
        mouse.setSoftwareCursor(0);
        MouseDeviceTest::TearDown();
    }
    // Values run from 1 to 14, so the pointer's black 0 and white 15 always differ from the
    // ground. At (100, 200) the sum is 500, which leaves 10 and gives 11.
    static uint8_t pattern(int x, int y) { return static_cast<uint8_t>((x * 3 + y) % 14 + 1); }
    static int changedPixels() {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += FrameBuffer::screen().at(x, y) != pattern(x, y);
        return n;
    }
    MouseDevice mouse;
};

TEST_F(SoftwareCursorTest, DrawsThePointerAndHidingRestoresEveryPixel) {
    mouse.setSoftwareCursor(1);
    mouse.setPosition(Point(100, 200));
    mouse.showCursor();
    const FrameBuffer& screen = FrameBuffer::screen();
    EXPECT_EQ(screen.at(100, 200), 0);                  // black outline at the hot spot
    EXPECT_EQ(screen.at(101, 201), 8);                  // dark grey edge
    EXPECT_EQ(screen.at(101, 203), 15);                 // white inside
    EXPECT_EQ(screen.at(102, 203), 7);                  // light grey
    EXPECT_EQ(screen.at(115, 200), pattern(115, 200));  // transparent
    EXPECT_GT(changedPixels(), 40);
    mouse.hideCursor();
    EXPECT_EQ(changedPixels(), 0);
}

TEST_F(SoftwareCursorTest, FollowsThePointerAndSurvivesTheScreenEdge) {
    mouse.setSoftwareCursor(1);
    mouse.setPosition(Point(300, 300));
    mouse.showCursor();
    // Only 10 columns and 5 rows remain to the right and below, so the pointer has to be cut at
    // the edge both when it is drawn and when its background is put back.
    report(0, 630, 475);
    EXPECT_EQ(FrameBuffer::screen().at(300, 300), pattern(300, 300));
    EXPECT_EQ(FrameBuffer::screen().at(630, 475), 0);
    mouse.hideCursor();
    EXPECT_EQ(changedPixels(), 0);
    // Hidden, the cursor is not drawn by movements.
    report(0, 10, 10);
    EXPECT_EQ(changedPixels(), 0);
}

TEST_F(SoftwareCursorTest, ShowingTwiceStillRestoresTheBackground) {
    mouse.setSoftwareCursor(1);
    mouse.setPosition(Point(50, 60));
    mouse.showCursor();
    // A second show must not save the pointer's own pixels as the background, or hiding would
    // leave the pointer on the screen.
    mouse.showCursor();
    mouse.hideCursor();
    mouse.hideCursor();
    EXPECT_EQ(changedPixels(), 0);
}

}  // namespace
