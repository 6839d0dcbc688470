/*
 * Exercises a scrolling pane that wraps one content component, driving it by keys, by mouse and by
 * painting. A probe as content records the scroll steps and events that get through, while a real
 * text area shows the resulting scroll position. Modes 0 and 1 turn arrow and page keys into
 * scrolling; mode 2 hands everything to the content. Later tests use a pane already filled and
 * painted, because the thumb's place is read after painting. One test fails allocations in turn
 * and then goes on using the pane.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProbeComponent.h"
#include "WidgetTestSupport.h"
#include "graphics/BmpImage.h"
#include "platform/KeyCodes.h"
#include "services/DataFiles.h"
#include "services/HeapBudget.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollPan.h"
#include "toolkit/TextArea.h"

namespace {

using Step = std::pair<int16_t, int16_t>;

TEST(ScrollPanTest, SetSizePlacesTheBarButtons) {
    ScrollPan pane(1);
    pane.setSize(610, 370);
    // The bars are 13 pixels thick, so they start at 610 - 13 = 597 and 370 - 13 = 357. The down
    // and right arrows stop short of the corner where the bars meet: 357 - 13 = 344 and 597 - 13 =
    // 584. Page-down is 15 high and ends one pixel above the down arrow, at 344 - 1 - 15 = 328.
    const struct {
        ScrollPan::ButtonIndex index;
        Point position;
        Point size;
    } expected[] = {
        {ScrollPan::UP_ARROW, {597, 0}, {13, 13}},
        {ScrollPan::PAGE_UP, {597, 14}, {13, 15}},
        {ScrollPan::VERTICAL_BLOCK, {597, 39}, {13, 80}},
        {ScrollPan::PAGE_DOWN, {597, 328}, {13, 15}},
        {ScrollPan::DOWN_ARROW, {597, 344}, {13, 13}},
        {ScrollPan::LEFT_ARROW, {0, 357}, {13, 13}},
        {ScrollPan::HORIZONTAL_BLOCK, {20, 357}, {80, 13}},
        {ScrollPan::RIGHT_ARROW, {584, 357}, {13, 13}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(pane.getButton(e.index).getPosition(), e.position);
        EXPECT_EQ(pane.getButton(e.index).getSize(), e.size);
    }
    // A negative width makes the whole call void, so the old width stays.
    pane.setSize(-1, 100);
    EXPECT_EQ(pane.getWidth(), 610);
    EXPECT_EQ(pane.getTransparent(), 100);
    EXPECT_EQ(pane.getBorderType(), 0);
}

TEST(ScrollPanTest, KeysScrollInBarModesAndReachContentInPlainMode) {
    // A line step is 10 pixels down or up, a sideways step 8, and a page 350 for this height. Keys
    // that scroll are not passed to the content as keys. In mode 2 the same codes arrive there as
    // ordinary keys and cause no scroll.
    struct Case {
        int16_t mode;
        uint16_t key;
        std::vector<Step> scrolls;
        bool contentHearsKey;
    } cases[] = {
        {1, 0x4800, {{0, -10}}, false},  {1, 0x5000, {{0, 10}}, false},
        {1, 0x4D00, {{8, 0}}, false},    {1, 0x4B00, {{-8, 0}}, false},
        {1, 0x4900, {{0, -350}}, false}, {1, 0x5100, {{0, 350}}, false},
        {0, 0x5100, {{0, 350}}, false},  {1, 'a', {}, true},
        {2, 0x4800, {}, true},           {2, 0x5100, {}, true},
    };
    for (const Case& c : cases) {
        ScrollPan pane(c.mode);
        pane.setSize(610, 370);
        ProbeComponent content("content", 1);
        pane.setContent(&content);
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.key));
        // Setting the content without a second argument focuses both the pane and the content,
        // which the key handling below depends on.
        EXPECT_EQ(pane.getFocus(), 1);
        EXPECT_EQ(content.getFocus(), 1);
        EXPECT_EQ(pane.keyTyped(c.key), 1);
        EXPECT_EQ(content.scrolls, c.scrolls);
        EXPECT_EQ(content.keys.size(), c.contentHearsKey ? 1u : 0u);
        if (c.contentHearsKey) {
            EXPECT_STREQ(pane.getActionCommand().data(), "content");
        }
    }
}

TEST(ScrollPanTest, PageStepIsVisibleHeightInWholeLines) {
    // The page is the height less the 13-pixel bottom bar, rounded down to whole lines of 10: 370
    // gives 357 and so 350, 100 gives 87 and so 80, 33 gives exactly 20. At 22 just 9 pixels
    // remain, less than a line, and the step is 0.
    struct Case {
        int16_t height, page;
    } cases[] = {{370, 350}, {100, 80}, {33, 20}, {22, 0}};
    for (const Case& c : cases) {
        ScrollPan pane(1);
        pane.setSize(200, c.height);
        EXPECT_EQ(pane.stepOf(ScrollPan::PAGE_DOWN), Point(0, c.page));
        EXPECT_EQ(pane.stepOf(ScrollPan::PAGE_UP), Point(0, static_cast<int16_t>(-c.page)));
    }
}

TEST(ScrollPanTest, KeysNeedFocusAndContent) {
    ScrollPan pane(1);
    pane.setSize(200, 100);
    EXPECT_EQ(pane.keyTyped(0x5000), 0);  // no focus
    ProbeComponent content("c", 0);
    // The second argument 0 sets the content without giving focus, so the key is refused before
    // the content sees it.
    pane.setContent(&content, 0);
    EXPECT_EQ(pane.getFocus(), 0);
    EXPECT_EQ(pane.keyTyped('a'), 0);
    EXPECT_TRUE(content.keys.empty());

    ScrollPan empty(2);
    ErrorCapture errors;
    // Focus is given first because a pane without focus refuses keys anyway. The repaint warning
    // expected below appears although the test never calls repaint itself.
    empty.setFocus(1);
    EXPECT_EQ(empty.keyTyped('a'), 0);
    EXPECT_NE(errors.text().find("ScrollPan::keyTyped(): Warning! Empty component.\n"),
              std::string::npos);
    EXPECT_NE(errors.text().find("ScrollPan::repaint(): Warning! Empty component.\n"),
              std::string::npos);
}

TEST(ScrollPanTest, TabNotTakenLetsFocusGo) {
    ScrollPan pane(1);
    pane.setSize(200, 100);
    ProbeComponent content("c", 0);
    pane.setContent(&content);
    // The probe refuses Tab after recording it. The pane then takes the focus off the content and
    // passes the refusal on, so that an outer container can move the focus along.
    EXPECT_EQ(pane.keyTyped(KeyCode::kTab), 0);
    EXPECT_EQ(content.getFocus(), 0);
    EXPECT_EQ(content.keys, std::vector<uint16_t>{9});
}

TEST(ScrollPanTest, PressOnArrowScrollsAndContentHearsNothing) {
    ScrollPan pane(1);
    pane.setPosition(20, 30);
    pane.setSize(300, 200);
    ProbeComponent content("c", 1);
    pane.setContent(&content);
    // Relative to the pane this is (290, 5), inside the up arrow, which covers x 287 to 299 and y
    // 0 to 12.
    MouseState press = mouseAt(20 + 300 - 10, 30 + 5);
    EXPECT_EQ(pane.mousePressed(&press), 1);
    EXPECT_EQ(content.scrolls, (std::vector<Step>{{0, -10}}));
    EXPECT_TRUE(content.events.empty());
    // The button stays down until a release reaches the pane.
    EXPECT_EQ(pane.getButton(ScrollPan::UP_ARROW).isUp(), 0);
    // Releasing over it brings it up without scrolling again.
    EXPECT_EQ(pane.mouseReleased(&press), 1);
    EXPECT_EQ(pane.getButton(ScrollPan::UP_ARROW).isUp(), 1);
    EXPECT_EQ(content.scrolls.size(), 1u);

    // Pressed, then let go elsewhere: it still comes up.
    MouseState pageDown = mouseAt(20 + 300 - 6, 30 + 200 - 35);
    // Relative to the pane the press is at (294, 165), and page-down starts at 200 - 42 = 158. A
    // height of 200 leaves 187 above the bottom bar, hence the page of 180.
    EXPECT_EQ(pane.mousePressed(&pageDown), 1);
    EXPECT_EQ(content.scrolls.back(), Step(0, 180));
    MouseState elsewhere = mouseAt(100, 100);
    pane.mouseReleased(&elsewhere);
    EXPECT_EQ(pane.getButton(ScrollPan::PAGE_DOWN).isUp(), 1);
}

TEST(ScrollPanTest, MouseInsideReachesContentRelativeToPane) {
    using Slot = int16_t (ScrollPan::*)(MouseState*);
    // Pointers to members let one loop body check all six mouse handlers, each with the event name
    // the probe should have logged.
    const struct {
        Slot slot;
        const char* event;
    } slots[] = {{&ScrollPan::mousePressed, "pressed"}, {&ScrollPan::mouseReleased, "released"},
                 {&ScrollPan::mouseClicked, "clicked"}, {&ScrollPan::mouseMoved, "moved"},
                 {&ScrollPan::mouseEntered, "entered"}, {&ScrollPan::mouseExited, "exited"}};
    for (int16_t mode : {1, 2}) {
        for (const auto& s : slots) {
            // A fresh pane and probe for each handler keep the event list down to the one call
            // being checked.
            ScrollPan pane(mode);
            pane.setPosition(20, 30);
            pane.setSize(300, 200);
            ProbeComponent content("inside", 1);
            pane.setContent(&content);
            MouseState state = mouseAt(70, 90, 1, 1);
            SCOPED_TRACE(s.event);
            EXPECT_EQ((pane.*s.slot)(&state), 1);
            EXPECT_EQ(content.events, std::vector<std::string>{s.event});
            // The pane's position is taken off: 70 - 20 = 50 and 90 - 30 = 60.
            EXPECT_EQ(content.last.x, 50);
            EXPECT_EQ(content.last.y, 60);
            EXPECT_EQ(content.last.clickCount, 1);
            EXPECT_STREQ(pane.getName().data(), "inside");
        }
    }
    // In the plain mode the arrow's place belongs to the content.
    ScrollPan plain(2);
    plain.setSize(300, 200);
    ProbeComponent content("c", 1);
    plain.setContent(&content);
    // In a pane with bars (290, 5) would hit the up arrow, whose column begins at 287.
    MouseState corner = mouseAt(290, 5);
    EXPECT_EQ(plain.mousePressed(&corner), 1);
    EXPECT_TRUE(content.scrolls.empty());
    EXPECT_EQ(content.events.size(), 1u);
}

TEST(ScrollPanTest, PageDownMovesTextArea) {
    ScrollPan pane(1);
    pane.setSize(610, 370);
    TextArea area;
    area.setSize(595, 355);
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
    area.addText(String(text.c_str()));
    area.setEditable(0);
    pane.setContent(&area);
    EXPECT_EQ(pane.keyTyped(0x5100), 1);
    // The view starts at 1, not 0, so one page leads to 1 + 350 = 351 and a line up to 341.
    // Another page up would reach -9 and stops at 1.
    EXPECT_EQ(area.getScrollY(), 351);
    EXPECT_EQ(pane.keyTyped(0x4800), 1);
    EXPECT_EQ(area.getScrollY(), 341);
    EXPECT_EQ(pane.keyTyped(0x4900), 1);
    EXPECT_EQ(area.getScrollY(), 1);
}

TEST(ScrollPanTest, PaintDrawsBarsAroundContent) {
    Graphics& g = widgetScreen();
    ScrollPan pane(1);
    pane.setPosition(100, 50);
    pane.setSize(300, 200);
    Label content{"x"};
    content.setBorderType(0);
    content.setBackground(Color::navy);
    content.setSize(280, 180);
    pane.setContent(&content);
    pane.paint(g);
    // The content is placed relative to the pane.
    EXPECT_EQ(pixelAt(101, 51), 1);
    // The last pixel of the 280 by 180 content, still clear of the bars that begin at 287 and 187.
    EXPECT_EQ(pixelAt(100 + 279, 50 + 179), 1);
    // The vertical track shows between the page-up button and the bar block, the horizontal
    // one between the bar block and the right arrow.
    EXPECT_EQ(pixelAt(100 + 293, 50 + 33), 6);
    // The horizontal block covers x 20 to 99 and the right arrow starts at 300 - 26 = 274, so x
    // 150 lies on bare track.
    EXPECT_EQ(pixelAt(100 + 150, 50 + 193), 6);
    EXPECT_EQ(pixelAt(100 + 287, 50 + 33), 8);    // grey inner edge of the vertical track
    EXPECT_EQ(pixelAt(100 + 300, 50 + 150), 15);  // white outer edge
    // The bar block is a light grey button.
    EXPECT_EQ(pixelAt(100 + 293, 50 + 80), 7);
    EXPECT_EQ(g.getClip(), Rectangle(Point(0, 0), 640, 480));

    // Starts again from a blank screen; otherwise the bars of the first pane would still stand
    // where the plain pane is expected to draw nothing.
    widgetScreen();
    ScrollPan plain(2);
    plain.setPosition(100, 50);
    plain.setSize(300, 200);
    plain.setContent(&content);
    plain.paint(g);
    EXPECT_EQ(pixelAt(101, 51), 1);
    // These columns include the place where the vertical bar would be.
    EXPECT_EQ(pixelsNot(100 + 285, 50, 20, 200, 0), 0);
}

TEST(ScrollPanTest, KeyPressedArrowComesUpAfterBeingShown) {
    Graphics& g = widgetScreen();
    ScrollPan pane(1);
    pane.setSize(300, 200);
    ProbeComponent content("c", 0);
    pane.setContent(&content);
    // The full paint comes first, so the repaints below show what the key press changed.
    pane.paint(g);
    Button& down = pane.getButton(ScrollPan::DOWN_ARROW);
    ASSERT_EQ(pane.keyTyped(0x5000), 1);
    EXPECT_EQ(down.isUp(), 0);
    // This repaint draws the pressed face and then sets the button up again. For a moment the
    // state says up while the screen still shows it pressed, and the next repaint brings the two
    // together. The arrow's top edge is at 200 - 26 = 174.
    pane.repaint(g);
    EXPECT_EQ(pixelAt(287 + 6, 174), 0);  // pressed: black top edge
    EXPECT_EQ(down.isUp(), 1);
    pane.repaint(g);
    EXPECT_EQ(pixelAt(287 + 6, 174), 15);  // raised again: white top edge
}

TEST(ScrollPanTest, ArrowPicturesAreDrawnWhenPresent) {
    // The pictures are made with the program's data; the up arrow's raised picture sits two
    // pixels inside its button.
    const std::string path = findDataFile("arrow-up.bmp");
    BmpImage reference{String(path.c_str())};
    ASSERT_EQ(reference.getErrorState(), 0) << path;
    Graphics& g = widgetScreen();
    // Drawn alone at a free spot, the picture yields the pixel block that the button's picture has
    // to match.
    reference.draw(402, 2);
    const std::string picture = pixelBlock(402, 2, reference.getWidth(), reference.getHeight());
    // An all-blank picture would match an empty button face and prove nothing, so the test stops
    // here if no pixel is set.
    ASSERT_GT(pixelsNot(402, 2, reference.getWidth(), reference.getHeight(), 0), 0);

    widgetScreen();
    ScrollPan pane(1);
    pane.setSize(300, 200);
    pane.paint(g);
    // The up arrow starts at 300 - 13 = 287, and two pixels further in is 289.
    EXPECT_EQ(pixelBlock(289, 2, reference.getWidth(), reference.getHeight()), picture);

    // Without the picture files the buttons show their plain faces.
    const char* old = std::getenv("VELLICOR_DATA_DIR");
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("VELLICOR_DATA_DIR", "/nonexistent-vellicor-data", 1);
    // Built while the data directory points nowhere, so no picture can be found. The variable is
    // put back straight afterwards, before any check, so that later tests see the old environment;
    // an unset variable is unset again, not left empty.
    ScrollPan bare(1);
    if (old) {
        setenv("VELLICOR_DATA_DIR", saved.c_str(), 1);
    } else {
        unsetenv("VELLICOR_DATA_DIR");
    }
    bare.setSize(300, 200);
    {
        ErrorCapture errors;
        widgetScreen();
        bare.paint(g);
    }
    // Without a picture the area that would hold it is a solid face of colour 7.
    EXPECT_EQ(pixelsNot(289, 2, 9, 9, 7), 0);
}

}  // namespace

namespace {

TEST(ScrollPanMemoryTest, EveryAllocationFailureIsSurvived) {
    std::size_t failingSteps = 0;
    // Round k asks for the k-th allocation to fail. The loop ends at the first k for which the
    // setup finishes without an injected failure, which means k has passed its last allocation.
    for (std::size_t k = 1; k < 400; ++k) {
        ErrorCapture errors;
        heapFailAllocation(k, false);
        {
            ScrollPan pane(1);
            TextArea area;
            pane.setSize(300, 200);
            area.setSize(280, 180);
            area.addText(String("one\ntwo\nthree"));
            pane.setContent(&area);
            const bool failed = heapInjectedFailures() > 0;
            // Cleared before the pane is used, so the painting and typing below run with memory
            // available on objects whose setup met a failure.
            heapClearFailure();
            if (!failed) break;
            failingSteps = k;
            Graphics& g = widgetScreen();
            pane.paint(g);
            // Covers a scroll key, a character, Enter and Backspace, which take different ways
            // through the pane and the text area.
            for (uint16_t key : {uint16_t(0x5000), uint16_t('x'), uint16_t(10), uint16_t(8)})
                pane.keyTyped(key);
            pane.repaint(g);
        }
    }
    // Guards against a loop that ends at once because nothing was injected.
    EXPECT_GT(failingSteps, 20u);
}

}  // namespace

namespace {

// A pane of 610 x 370 around a text area of `lines` lines of 10 pixels, painted once.
struct TextPane {
    explicit TextPane(int lines) {
        pane.setSize(610, 370);
        area.setSize(595, 355);
        std::string text;
        for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\n";
        area.addText(String(text.c_str()));
        area.setEditable(0);
        pane.setContent(&area);
        // Painted here so that thumb positions read by the tests already reflect the text's
        // length.
        pane.paint(widgetScreen());
    }
    Button& thumb() { return pane.getButton(ScrollPan::VERTICAL_BLOCK); }
    int top() { return thumb().getPosition().y; }
    int bottom() { return thumb().getPosition().y + thumb().getSize().y; }
    ScrollPan pane{1};
    TextArea area;
};

// The vertical track runs from below the page-up button to the page-down button.
constexpr int kTrackTop = 29, kTrackBottom = 370 - 42;

TEST(ScrollPanTest, TheThumbShowsWhereTheViewStandsAndHowMuchOfTheTextItShows) {
    // Even 40 lines, about 400 pixels, exceed the 350 visible ones, so both panes have something
    // to scroll.
    TextPane shortText(40), longText(400);
    for (TextPane* p : {&shortText, &longText}) {
        EXPECT_LE(p->top(), kTrackTop + 1);
        EXPECT_GE(p->top(), kTrackTop);
    }
    // More text, a shorter thumb.
    EXPECT_LT(longText.thumb().getSize().y, shortText.thumb().getSize().y);
    // However long the text, the thumb keeps a height that can still be grabbed.
    EXPECT_GE(longText.thumb().getSize().y, 12);

    TextPane& p = longText;
    int last = p.top();
    for (int page = 0; page < 3; ++page) {
        p.pane.keyTyped(0x5100);
        // The thumb is compared after a repaint, not straight after the key.
        p.pane.repaint(widgetScreen());
        EXPECT_GT(p.top(), last);
        last = p.top();
    }
    // At the end of the text the thumb stands at the end of the track.
    while (p.area.getScrollY() + 350 <= p.area.getTextHeight()) p.pane.keyTyped(0x5100);
    while (p.area.getScrollY() + 10 <= p.area.getTextHeight()) p.pane.keyTyped(0x5000);
    // The first loop pages down while a whole page still fits before the text's end, and the
    // second covers the rest in lines of 10. Both stop by the scroll position, so they don't
    // depend on the exact text height.
    p.pane.repaint(widgetScreen());
    EXPECT_GE(p.bottom(), kTrackBottom - 1);
    EXPECT_LE(p.bottom(), kTrackBottom);
    // And back at the start, at its start.
    for (int i = 0; i < 20; ++i) p.pane.keyTyped(0x4900);
    // Twenty pages of 350 are 7000 pixels, more than the roughly 4000 of the text, so the view is
    // certain to be back at the start.
    p.pane.repaint(widgetScreen());
    EXPECT_EQ(p.top(), kTrackTop);
}

TEST(ScrollPanTest, ADraggedThumbScrollsTheTextWithIt) {
    TextPane p(400);
    // x 600 lies in the bar, which starts at 597. The thumb is held 3 pixels below its top, and
    // the drag targets below are built from the same grab point.
    const int x = 600, grab = p.top() + 3;
    MouseState at = mouseAt(static_cast<int16_t>(x), static_cast<int16_t>(grab));
    EXPECT_EQ(p.pane.mousePressed(&at), 1);
    // Half way down the track: the view half way down the text.
    const int room = kTrackBottom - kTrackTop - p.thumb().getSize().y;
    MouseState half = mouseAt(static_cast<int16_t>(x), static_cast<int16_t>(grab + room / 2));
    EXPECT_EQ(p.pane.mouseDragged(&half), 1);
    // Measured against the whole text height because the view can scroll until just the last line
    // is left, as the check at the far end shows.
    const double share = static_cast<double>(p.area.getScrollY()) / p.area.getTextHeight();
    EXPECT_NEAR(share, 0.5, 0.03);
    p.pane.repaint(widgetScreen());
    EXPECT_NEAR(p.top(), kTrackTop + room / 2, 2);
    // Far past the end: the view stops at the end of the text.
    MouseState below = mouseAt(static_cast<int16_t>(x), 360);
    // y 360 is below the track's end at 328, and yet the drag goes on: once begun it no longer
    // needs the pointer over the thumb.
    EXPECT_EQ(p.pane.mouseDragged(&below), 1);
    EXPECT_GE(p.area.getScrollY() + 10, p.area.getTextHeight());
    // Back above the start: the top.
    MouseState above = mouseAt(static_cast<int16_t>(x), 0);
    EXPECT_EQ(p.pane.mouseDragged(&above), 1);
    EXPECT_LE(p.area.getScrollY(), 1);
    // Let go, the thumb follows the pointer no more.
    p.pane.mouseReleased(&above);
    const int16_t scrolled = p.area.getScrollY();
    // The same point that scrolled the text during the drag is refused after the release.
    EXPECT_EQ(p.pane.mouseDragged(&half), 0);
    EXPECT_EQ(p.area.getScrollY(), scrolled);
}

TEST(ScrollPanTest, ADragThatDidNotStartOnTheThumbScrollsNothing) {
    TextPane p(400);
    // Twenty pixels below the thumb is bare track. Neither this press nor the drag after it may
    // move the view from its starting position.
    MouseState track = mouseAt(600, static_cast<int16_t>(p.bottom() + 20));
    p.pane.mousePressed(&track);
    MouseState lower = mouseAt(600, 300);
    EXPECT_EQ(p.pane.mouseDragged(&lower), 0);
    EXPECT_LE(p.area.getScrollY(), 1);
}

}  // namespace
