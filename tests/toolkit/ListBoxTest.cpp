#include <gtest/gtest.h>

#include <string>

#include "WidgetTestSupport.h"
#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "toolkit/ListBox.h"

namespace {

// A box of 10 rows (12-pixel lines under a 14-pixel header, 4 pixels in) over `count` lines.
struct Fixture {
    explicit Fixture(int32_t count) {
        list.setPosition(10, 20);
        list.setSize(300, 14 + 8 + 10 * ListBox::kLinePitch);
        list.setHeader("Header");
        list.setLines(count, [](int32_t i) { return "line " + std::to_string(i); });
        list.setChosenAction([this] { ++chosen; });
        list.setFocus(1);
    }
    // Screen y of the middle of shown row `row`; its band starts 6 pixels higher.
    static int16_t rowY(int row) { return static_cast<int16_t>(20 + 14 + 4 + 12 * row + 4); }
    int16_t click(int16_t x, int16_t y) {
        MouseState state = mouseAt(x, y);
        const int16_t taken = list.mouseClicked(&state);
        list.actionPerformed();
        return taken;
    }
    ListBox list;
    int chosen = 0;
};

TEST(ListBox, KeysMoveTheHighlightAndKeepItInView) {
    struct Case {
        uint16_t key;
        int32_t selected;
        int32_t first;
    };
    // One after the other on a list of 25 lines, 10 shown.
    const Case steps[] = {
        {0x4800, 0, 0},                      // Up at the top stays
        {0x5000, 1, 0},                      // Down
        {0x5100, 10, 1},                     // PgDn: a box less one line, the view follows
        {0x5100, 19, 10}, {0x5100, 24, 15},  // up to the last line, not past it
        {0x4900, 15, 15},                    // PgUp within the view
        {0x4700, 0, 0},                      // Home
        {0x4F00, 24, 15},                    // End
    };
    Fixture f(25);
    EXPECT_EQ(f.list.rowsShown(), 10);
    for (const Case& c : steps) {
        EXPECT_EQ(f.list.keyTyped(c.key), 1) << std::hex << c.key;
        EXPECT_EQ(f.list.getSelected(), c.selected) << std::hex << c.key;
        EXPECT_EQ(f.list.getFirstShown(), c.first) << std::hex << c.key;
    }
    // Other keys travel on; without the focus nothing is taken.
    EXPECT_EQ(f.list.keyTyped('a'), 0);
    EXPECT_EQ(f.list.keyTyped(KeyCode::kTab), 0);
    f.list.setFocus(0);
    EXPECT_EQ(f.list.keyTyped(0x5000), 0);
    EXPECT_EQ(f.list.getSelected(), 24);
}

TEST(ListBox, EnterOrADoubleClickChoosesOnceTheEventIsOver) {
    Clock::setEmulated(true);
    Fixture f(25);
    EXPECT_EQ(f.list.keyTyped(KeyCode::kEnter), 1);
    EXPECT_EQ(f.chosen, 0);  // told in actionPerformed, after the event
    f.list.actionPerformed();
    EXPECT_EQ(f.chosen, 1);
    f.list.actionPerformed();
    EXPECT_EQ(f.chosen, 1);

    // A click highlights the line under the pointer; a second one soon after chooses it.
    EXPECT_EQ(f.click(50, Fixture::rowY(3)), 1);
    EXPECT_EQ(f.list.getSelected(), 3);
    EXPECT_EQ(f.chosen, 1);
    Clock::advance(100);
    f.click(50, Fixture::rowY(3));
    EXPECT_EQ(f.chosen, 2);
    // Too slow, or on another line: only a highlight.
    f.click(50, Fixture::rowY(5));
    Clock::advance(ListBox::kDoubleClickMs + 1);
    f.click(50, Fixture::rowY(5));
    f.click(50, Fixture::rowY(6));
    EXPECT_EQ(f.chosen, 2);
    EXPECT_EQ(f.list.getSelected(), 6);
    // The header, the bar and the outside choose no line; outside the click is not taken.
    EXPECT_EQ(f.list.lineAt(Point(50, 25)), -1);
    EXPECT_EQ(f.click(50, 5), 0);
    // An empty list chooses nothing.
    Fixture empty(0);
    EXPECT_EQ(empty.list.getSelected(), -1);
    EXPECT_EQ(empty.list.keyTyped(KeyCode::kEnter), 0);
    empty.list.actionPerformed();
    EXPECT_EQ(empty.chosen, 0);
    Clock::setEmulated(false);
}

// A list whose choice books or pays keeps it for Enter: a double click only highlights.
TEST(ListBox, ADoubleClickOnlyHighlightsWhereTheOwnerKeepsTheChoiceForEnter) {
    Clock::setEmulated(true);
    Fixture f(25);
    f.list.setDoubleClickChooses(false);
    f.click(50, Fixture::rowY(4));
    Clock::advance(100);
    f.click(50, Fixture::rowY(4));
    EXPECT_EQ(f.chosen, 0);
    EXPECT_EQ(f.list.getSelected(), 4);
    f.list.keyTyped(KeyCode::kEnter);
    f.list.actionPerformed();
    EXPECT_EQ(f.chosen, 1);
    Clock::setEmulated(false);
}

TEST(ListBox, AClickOnTheBarPagesTowardsIt) {
    Fixture f(100);
    const int16_t barX = static_cast<int16_t>(10 + 300 - 5);
    f.click(barX, Fixture::rowY(9));
    EXPECT_EQ(f.list.getSelected(), 9);
    EXPECT_EQ(f.chosen, 0);
    f.click(barX, Fixture::rowY(9));
    EXPECT_EQ(f.list.getSelected(), 18);
    EXPECT_EQ(f.list.getFirstShown(), 9);
    f.click(barX, Fixture::rowY(0));
    EXPECT_EQ(f.list.getSelected(), 9);
}

TEST(ListBox, PaintShowsTheShownLinesAndTheHighlight) {
    Graphics& g = widgetScreen();
    Fixture f(3);
    f.list.select(1);
    f.list.paint(g);
    // The highlighted row is navy with white text, the others white with black text, and the
    // rows below the last line stay white.
    const int navy = Graphics::mapColor(Color::navy);
    const int white = Graphics::mapColor(Color::white);
    const int black = Graphics::mapColor(Color::black);
    EXPECT_GT(pixelsOf(12, Fixture::rowY(1) - 6, 280, 12, navy), 0);
    EXPECT_GT(pixelsOf(12, Fixture::rowY(1) - 6, 280, 12, white), 0);
    EXPECT_EQ(pixelsOf(12, Fixture::rowY(0) - 6, 280, 12, navy), 0);
    EXPECT_GT(pixelsOf(12, Fixture::rowY(0) - 6, 280, 12, black), 0);
    EXPECT_EQ(pixelsNot(12, Fixture::rowY(4) - 6, 280, 12, white), 0);
    // Without the focus the highlight turns grey.
    f.list.setFocus(0);
    f.list.repaint(g);
    EXPECT_EQ(pixelsOf(12, Fixture::rowY(1) - 6, 280, 12, navy), 0);
}

// The thumb stands where the view does; taken with a press it moves the view with the pointer,
// to either end of the list and no further, and leaves the highlight where it was.
TEST(ListBox, TheThumbShowsTheViewAndDragsIt) {
    Graphics& g = widgetScreen();
    Fixture f(100);
    const int16_t barX = static_cast<int16_t>(10 + 300 - 5);
    const int grey = Graphics::mapColor(Color::gray);
    // The bar runs from y 35 for 125 pixels; ten lines of a hundred make a 12-pixel thumb.
    const auto thumbTop = [&] {
        f.list.paint(g);
        for (int y = 35; y < 160; ++y)
            if (pixelAt(barX, y) == grey) return y;
        return -1;
    };
    EXPECT_EQ(thumbTop(), 35);
    f.list.keyTyped(0x4F00);  // End: the last ten lines shown, the thumb at the bottom
    EXPECT_EQ(thumbTop(), 35 + 125 - 12);
    f.list.keyTyped(0x4700);

    MouseState press = mouseAt(barX, 40);
    EXPECT_EQ(f.list.mousePressed(&press), 1);
    struct Step {
        int16_t y;
        int32_t first;
    } steps[] = {
        // The thumb's top 56 of the 113 pixels it can move down: 44 of the 90 lines the view
        // can move (the pointer took the thumb 5 pixels below its top).
        {5 + 35 + 56, 44},
        {300, 90},  // far below: the last page
        {0, 0},     // far above: the first
        {5 + 35 + 38, 30},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.y);
        MouseState at = mouseAt(barX, step.y);
        EXPECT_EQ(f.list.mouseDragged(&at), 1);
        EXPECT_EQ(f.list.getFirstShown(), step.first);
        EXPECT_EQ(f.list.getSelected(), 0);
    }
    EXPECT_EQ(thumbTop(), 35 + 113 * 30 / 90);
    MouseState release = mouseAt(barX, 80);
    EXPECT_EQ(f.list.mouseReleased(&release), 1);
    MouseState later = mouseAt(barX, 150);
    EXPECT_EQ(f.list.mouseDragged(&later), 0);
    EXPECT_EQ(f.list.getFirstShown(), 30);

    // A press beside the thumb takes nothing, and a click on the thumb does not page.
    MouseState beside = mouseAt(barX, 150);
    EXPECT_EQ(f.list.mousePressed(&beside), 0);
    EXPECT_EQ(f.list.mouseDragged(&later), 0);
    f.click(barX, static_cast<int16_t>(35 + 113 * 30 / 90 + 5));
    EXPECT_EQ(f.list.getFirstShown(), 30);
    EXPECT_EQ(f.list.getSelected(), 0);
}

}  // namespace
