/*
 * Checks the window widget through its public calls: geometry, stacking of children, mouse and key
 * dispatch, focus, closing and painting. Each test builds its own Frame and adds local objects to
 * it by pointer. Recording probes serve as children where the order and coordinates of offered
 * events matter, and real fields, buttons and panels where focus or commands do. Unless a test
 * moves the frame, the expected numbers start from its default place at (40, 50) and size of 560
 * by 410.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeComponent.h"
#include "WidgetTestSupport.h"
#include "platform/KeyCodes.h"
#include "toolkit/Button.h"
#include "toolkit/Frame.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"

namespace {

// Counts through a pointer because the listener is handed over to the frame; the counter stays in
// the test and can be read after the close.
struct CountingWindowListener : WindowListener {
    explicit CountingWindowListener(int* calls) : calls(calls) {}
    void actionPerformed() override { ++*calls; }
    int* calls;
};

// These defaults are the base for the mouse tests below: with a title bar the client area starts
// at (40 + 5, 50 + 20) = (45, 70), without one at (40 + 0, 50 + 5) = (40, 55).
TEST(FrameTest, NewFrameGeometry) {
    Frame frame;
    EXPECT_EQ(frame.getX(), 40);
    EXPECT_EQ(frame.getY(), 50);
    EXPECT_EQ(frame.getWidth(), 560);
    EXPECT_EQ(frame.getHeight(), 410);
    EXPECT_EQ(frame.getTitleHeight(), 20);
    EXPECT_EQ(frame.getLeftInset(), 5);
    EXPECT_EQ(frame.isOpen(), 1);
    EXPECT_EQ(frame.isClosed(), 0);
    frame.setTitleBar(0);
    EXPECT_EQ(frame.getTitleHeight(), 5);
    EXPECT_EQ(frame.getLeftInset(), 0);
    // Switching it on again does not give the height back.
    frame.setTitleBar(1);
    EXPECT_EQ(frame.getTitleHeight(), 5);
    EXPECT_EQ(frame.getLeftInset(), 5);
}

// The child width is the frame width less 4 and less twice the border inset: 560 - 4 - 2 = 554, or
// 300 - 4 - 4 = 292 with inset 2. The row height is the frame height less the title height and 5
// more, divided among the children and rounded down: (410 - 20 - 5) / 2 gives 192, and without a
// title bar (105 - 5 - 5) / 2 gives 47.
TEST(FrameTest, SetSizeStacksChildren) {
    struct Case {
        int16_t children, width, height, inset, titleBar;
        int16_t childWidth, rowHeight;
    } cases[] = {
        {2, 560, 410, 1, 1, 554, 192}, {1, 400, 150, 1, 1, 394, 125}, {3, 300, 100, 2, 1, 292, 25},
        {5, 480, 250, 1, 1, 474, 45},  {2, 300, 105, 1, 0, 294, 47},
    };
    for (const Case& c : cases) {
        Frame frame;
        frame.setBorderInset(c.inset);
        if (!c.titleBar) frame.setTitleBar(0);
        std::vector<ProbeComponent> probes(static_cast<size_t>(c.children));
        // The children go in before the resize, which is the step expected to lay them out.
        for (ProbeComponent& p : probes) frame.add(&p);
        frame.setSize(c.width, c.height);
        SCOPED_TRACE(c.children);
        EXPECT_EQ(frame.getWidth(), c.width);
        for (int16_t k = 0; k < c.children; ++k) {
            EXPECT_EQ(probes[k].getWidth(), c.childWidth);
            EXPECT_EQ(probes[k].getHeight(), c.rowHeight);
            // The rows follow each other without gaps, relative to the client area: three rows of
            // 25 start at 0, 25 and 50.
            EXPECT_EQ(probes[k].getPosition(), Point(0, static_cast<int16_t>(k * c.rowHeight)));
        }
    }
    // With no children there is no count to divide the height by; the new size must still be
    // accepted.
    Frame empty;
    empty.setSize(100, 60);
    EXPECT_EQ(empty.getWidth(), 100);
    // A negative width is refused and the previous 100 stays.
    empty.setSize(-1, 60);
    EXPECT_EQ(empty.getWidth(), 100);
}

// Runs the same checks on six handlers through member pointers, with and without a title bar.
// Children are offered the event in the order they were added, up to the first that takes it, and
// the taker's name becomes the frame's action command.
TEST(FrameTest, MouseReachesChildrenInClientCoordinates) {
    using Slot = int16_t (Frame::*)(MouseState*);
    const struct {
        Slot slot;
        const char* event;
    } slots[] = {{&Frame::mouseClicked, "clicked"},   {&Frame::mousePressed, "pressed"},
                 {&Frame::mouseReleased, "released"}, {&Frame::mouseEntered, "entered"},
                 {&Frame::mouseExited, "exited"},     {&Frame::mouseMoved, "moved"}};
    for (const auto& s : slots) {
        for (int16_t titleBar : {1, 0}) {
            Frame frame;
            if (!titleBar) frame.setTitleBar(0);
            ProbeComponent refuses("first", 0), takes("second", 1), never("third", 1);
            frame.add(&refuses);
            frame.add(&takes);
            frame.add(&never);
            MouseState state = mouseAt(100, 100, 1, 2);
            SCOPED_TRACE(std::string(s.event) + (titleBar ? " titled" : " untitled"));
            EXPECT_EQ((frame.*s.slot)(&state), 1);
            ASSERT_EQ(takes.events, std::vector<std::string>{s.event});
            // The child gets the point less the frame's position and its insets: 100 - 40 - 5 = 55
            // and 100 - 50 - 20 = 30 with a title bar, 100 - 40 - 0 = 60 and 100 - 50 - 5 = 45
            // without.
            EXPECT_EQ(takes.last.x, titleBar ? 55 : 60);
            EXPECT_EQ(takes.last.y, titleBar ? 30 : 45);
            EXPECT_EQ(takes.last.buttons, 1);
            EXPECT_EQ(takes.last.clickCount, 2);
            EXPECT_EQ(refuses.events.size(), 1u);
            EXPECT_TRUE(never.events.empty());
            EXPECT_STREQ(frame.getActionCommand().data(), "second");
            // The caller's record is not changed.
            EXPECT_EQ(state.x, 100);
        }
    }
}

// Both edges belong to the frame: x runs from 40 to 40 + 560 = 600 and y from 50 to 50 + 410 =
// 460, so 601 and 461 are the first values outside.
TEST(FrameTest, MovementOutsideTheFrameIsNotOffered) {
    struct Case {
        int16_t x, y, taken;
    } cases[] = {{40, 50, 1}, {600, 460, 1}, {39, 100, 0}, {601, 100, 0}, {100, 461, 0}};
    for (const Case& c : cases) {
        Frame frame;
        ProbeComponent child("c", 1);
        frame.add(&child);
        MouseState state = mouseAt(c.x, c.y);
        EXPECT_EQ(frame.mouseMoved(&state), c.taken);
        // This has to be checked before the click below, which adds an event to the same probe.
        EXPECT_EQ(child.events.size(), static_cast<size_t>(c.taken));
        // Clicks are not bounded.
        EXPECT_EQ(frame.mouseClicked(&state), 1);
    }
}

TEST(FrameTest, TabMovesFocusRound) {
    Frame frame;
    TextField a, b, c;
    frame.add(&a);
    frame.add(&b);
    frame.add(&c);
    EXPECT_EQ(frame.keyTyped(KeyCode::kTab), 1);  // nobody had it: the first child
    EXPECT_EQ(a.getFocus(), 1);
    EXPECT_EQ(frame.keyTyped(KeyCode::kTab), 1);
    EXPECT_EQ(a.getFocus(), 0);
    EXPECT_EQ(b.getFocus(), 1);
    frame.keyTyped(KeyCode::kTab);
    EXPECT_EQ(c.getFocus(), 1);
    frame.keyTyped(KeyCode::kTab);  // from the last child back to the first
    EXPECT_EQ(c.getFocus(), 0);
    EXPECT_EQ(a.getFocus(), 1);
    EXPECT_EQ(b.getFocus(), 0);
    EXPECT_EQ(frame.keyTyped('q'), 1);  // the focused field takes it
    EXPECT_STREQ(a.getText().data(), "q");
    // The focused field refuses this key, and the frame passes the refusal on to its caller.
    EXPECT_EQ(frame.keyTyped(0x4800), 0);

    Frame empty;
    // Tab counts as taken even with no child to give the focus to; Enter does not.
    EXPECT_EQ(empty.keyTyped(KeyCode::kTab), 1);
    EXPECT_EQ(empty.keyTyped(KeyCode::kEnter), 0);
}

// No child has the focus here, so the shortcut has to find the button behind the field that was
// added first. The frame then answers with the button's label for both its command and its name.
TEST(FrameTest, KeyTakenByButtonGivesItsCommand) {
    Frame frame;
    TextField field;
    Button ok{String("OK")};
    ok.setShortcut(0x1800);
    frame.add(&field);
    frame.add(&ok);
    EXPECT_EQ(frame.keyTyped(0x1800), 1);
    EXPECT_STREQ(frame.getActionCommand().data(), "OK");
    EXPECT_STREQ(frame.getName().data(), "OK");
}

TEST(FrameTest, TabLeavesPanelToNextFrameChild) {
    Frame frame;
    Panel panel;
    TextField first, last;
    Button after{String("After")};
    panel.add(&first);
    panel.add(&last);
    frame.add(&panel);
    frame.add(&after);
    // The window puts the focus on its panel, and with it on the panel's first field.
    panel.setFocus(1);
    EXPECT_EQ(first.getFocus(), 1);
    frame.keyTyped(KeyCode::kTab);  // inside the panel
    EXPECT_EQ(first.getFocus(), 0);
    EXPECT_EQ(last.getFocus(), 1);
    frame.keyTyped(
        KeyCode::kTab);  // the last field: the panel lets the focus go, the frame moves it on
    EXPECT_EQ(last.getFocus(), 0);
    EXPECT_EQ(panel.getFocus(), 0);
    EXPECT_EQ(after.getFocus(), 1);
}

// Closing must work with no listener set. Setting the same listener again must neither drop it nor
// register it twice, so the count ends at exactly 1.
TEST(FrameTest, CloseTellsListenerOnce) {
    int calls = 0;
    Frame frame;
    frame.close();  // without a listener
    EXPECT_EQ(frame.isClosed(), 1);
    Frame other;
    other.setWindowListener(new CountingWindowListener(&calls));
    other.setWindowListener(other.getWindowListener());  // the same one again stays
    other.close();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other.isOpen(), 0);
    EXPECT_EQ(other.isClosed(), 1);
}

TEST(FrameTest, ActionPerformedReachesEveryChild) {
    Frame frame;
    ProbeComponent a, b;
    frame.add(&a);
    frame.add(&b);
    frame.actionPerformed();
    EXPECT_EQ(a.actions, 1);
    EXPECT_EQ(b.actions, 1);
}

TEST(FrameTest, PaintDrawsTitleBarAndClipsChildren) {
    Graphics& g = widgetScreen();
    Frame frame;
    frame.setPosition(100, 100);
    // The size is set before the label is added, because resizing a frame lays out its children
    // and would replace the label's own place and size.
    frame.setSize(200, 100);
    Label child{"x"};
    child.setBorderType(0);
    child.setBackground(Color::blue);
    // The label reaches past the client area on every side: from the client origin (105, 120) it
    // would cover x from 85 and y from 110, and run on beyond the frame's right and bottom edges
    // at 300 and 200.
    child.setPosition(-20, -10);
    child.setSize(400, 300);
    frame.add(&child);
    frame.paint(g);
    const int W = 200;
    EXPECT_EQ(pixelAt(100, 100), 15);  // raised border, light top-left
    EXPECT_EQ(pixelAt(102, 102), 7);   // grey background
    EXPECT_EQ(pixelAt(105, 105), 0);   // window-menu box corner
    EXPECT_EQ(pixelAt(109, 109), 0);   // innermost box
    EXPECT_EQ(pixelAt(110, 110), 7);
    EXPECT_EQ(pixelAt(106, 106), 7);
    EXPECT_EQ(pixelAt(131 + 100, 105), 0);     // title field top line
    EXPECT_EQ(pixelAt(100 + W - 43, 110), 0);  // title field right side
    EXPECT_EQ(pixelAt(100 + W - 36, 112), 0);  // minimise bar
    EXPECT_EQ(pixelAt(100 + W - 12, 110), 0);  // centre of the close cross
    EXPECT_EQ(pixelAt(100 + W - 24, 110), 7);  // inside the maximise box
    // The child fills the client area from (105, 120) to the frame's right and bottom edges
    // and nothing outside it.
    EXPECT_EQ(pixelAt(105, 120), 9);
    EXPECT_EQ(pixelAt(299, 199), 9);
    EXPECT_EQ(pixelAt(104, 150), 7);
    EXPECT_EQ(pixelAt(100, 150), 15);  // the frame's left border
    // No blue may show in the title strip, nor in the strips to the right of the frame and below
    // it.
    EXPECT_EQ(pixelsOf(100, 100, 200, 20, 9), 0);
    EXPECT_EQ(pixelsOf(300, 100, 20, 120, 9), 0);
    EXPECT_EQ(pixelsOf(100, 200, 220, 10, 9), 0);
    // The clip is the whole screen again.
    EXPECT_EQ(g.getClip(), Rectangle(Point(0, 0), 640, 480));
}

}  // namespace
