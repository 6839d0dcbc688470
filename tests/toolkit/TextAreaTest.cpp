#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "platform/KeyCodes.h"
#include "toolkit/TextArea.h"

namespace {

struct LineShape {
    int32_t index, length, endOffset;
    bool operator==(const LineShape&) const = default;
};

std::vector<LineShape> shapes(const TextArea& area) {
    std::vector<LineShape> out;
    for (const LineParameter* l = area.getFirstLine(); l; l = l->next.get())
        out.push_back({l->index, l->length, l->endOffset});
    return out;
}

TEST(TextAreaTest, AddTextDescribesLines) {
    struct Case {
        const char* text;
        std::vector<LineShape> lines;
        int32_t width, height;
    } cases[] = {
        {"a\nbb\nccc", {{0, 1, 2}, {1, 2, 5}, {2, 3, 9}}, 24, 20},
        {"one\n", {{0, 3, 4}, {1, 0, 5}}, 24, 10},
        {"", {{0, 0, 1}}, 0, 0},
        {"\n\n", {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}}, 0, 20},
        {"longest line\nx", {{0, 12, 13}, {1, 1, 15}}, 96, 10},
    };
    for (const Case& c : cases) {
        TextArea area;
        area.addText(String(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shapes(area), c.lines);
        EXPECT_EQ(area.getTextWidth(), c.width);
        EXPECT_EQ(area.getTextHeight(), c.height);
        EXPECT_EQ(area.getFullRepaint(), 1);
        EXPECT_STREQ(area.getText().data(), c.text);
    }
}

TEST(TextAreaTest, SecondTextStartsAfresh) {
    TextArea area;
    area.addText(String("a much longer first line\nsecond\nthird"));
    area.addText(String("x\ny"));
    EXPECT_EQ(shapes(area), (std::vector<LineShape>{{0, 1, 2}, {1, 1, 4}}));
    EXPECT_EQ(area.getTextWidth(), 8);
    EXPECT_EQ(area.getTextHeight(), 10);
}

TEST(TextAreaTest, ScrollStaysWithinTheText) {
    struct Case {
        int16_t boxWidth;
        int16_t dx, dy;
        int16_t scrollX, scrollY;
    } cases[] = {
        {200, 0, -100, 1, 1},                       // above the top: back to 1
        {10, -8, 0, 1, 1},                          // left of the start: refused
        {10, 8, 0, 9, 1},                           // 1 + 8 + 8 <= 24
        {20, 8, 0, 1, 1},                           // 1 + 18 + 8 > 24: refused
        {200, 0, 10, 1, 11},  {200, 0, 19, 1, 20},  // exactly the text height
        {200, 0, 20, 1, 1},                         // past it: refused
    };
    for (const Case& c : cases) {
        TextArea area;
        area.setSize(c.boxWidth, 100);
        area.addText(String("a\nbb\nccc"));
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        area.scroll(c.dx, c.dy);
        EXPECT_EQ(area.getScrollX(), c.scrollX);
        EXPECT_EQ(area.getScrollY(), c.scrollY);
    }
    TextArea area;
    area.setSize(200, 100);
    area.addText(String("a\nbb\nccc"));
    area.scroll(0, 10);
    area.scroll(0, 10);  // 21 > 20
    EXPECT_EQ(area.getScrollY(), 11);
    area.scroll(0, -30);
    EXPECT_EQ(area.getScrollY(), 1);
}

TEST(TextAreaTest, KeysAcceptedWhileEditable) {
    TextArea area;
    area.addText(String("a"));
    EXPECT_EQ(area.keyTyped(0x4800), 0);  // extended keys go to the scroll pane
    EXPECT_EQ(area.keyTyped(0x5100), 0);
    EXPECT_EQ(area.keyTyped('b'), 1);
    EXPECT_EQ(area.keyTyped(KeyCode::kTab), 1);  // Tab is text here
    EXPECT_EQ(area.keyTyped(KeyCode::kEnter), 1);
    EXPECT_EQ(area.keyTyped('c'), 1);
    EXPECT_STREQ(area.getText().data(), "ab\t\nc");
    EXPECT_EQ(shapes(area), (std::vector<LineShape>{{0, 3, 5}, {1, 1, 6}}));
    EXPECT_EQ(area.getCharacterPending(), 1);
    // Backspace takes the c, then the line break together with its line.
    EXPECT_EQ(area.keyTyped(KeyCode::kBackspace), 1);
    EXPECT_EQ(shapes(area), (std::vector<LineShape>{{0, 3, 5}, {1, 0, 5}}));
    EXPECT_EQ(area.keyTyped(KeyCode::kBackspace), 1);
    EXPECT_EQ(shapes(area), (std::vector<LineShape>{{0, 3, 4}}));
    EXPECT_STREQ(area.getText().data(), "ab\t");

    // Escape, Ctrl+letters and the other control codes are not text: they are left to the
    // window (Escape cancels it) and never reach the edited file.
    for (uint16_t key : {uint16_t(27), uint16_t(1), uint16_t(5), uint16_t(13), uint16_t(31)})
        EXPECT_EQ(area.keyTyped(key), 0) << key;
    EXPECT_STREQ(area.getText().data(), "ab\t");
    EXPECT_EQ(shapes(area), (std::vector<LineShape>{{0, 3, 4}}));

    area.setEditable(0);
    EXPECT_EQ(area.getCursorNeedsDrawing(), 0);
    for (uint16_t key : {uint16_t('x'), uint16_t(8), uint16_t(10), uint16_t(0x4800)})
        EXPECT_EQ(area.keyTyped(key), 0);
    EXPECT_STREQ(area.getText().data(), "ab\t");
}

TEST(TextAreaTest, OnlyLinesInsideTheViewAreDrawn) {
    TextArea area;
    area.setPosition(50, 50);
    area.setSize(200, 40);  // view height 38: lines at 8, 18, 28 and 38 would start inside
    area.addText(String("ab\ncd\nef\ngh\nij"));
    area.setEditable(0);
    const std::string cd = textOnWhite(57, 57, "cd", 16, 8);
    const std::string ef = textOnWhite(57, 67, "ef", 16, 8);
    const std::string ab = textOnWhite(57, 57, "ab", 16, 8);

    Graphics& g = widgetScreen();
    area.paint(g);
    EXPECT_EQ(pixelBlock(57, 57, 16, 8), ab);
    area.scroll(0, 10);
    area.repaint(g);
    EXPECT_EQ(area.getFullRepaint(), 0);
    // ab has left the view; cd and ef moved up one line.
    EXPECT_EQ(pixelBlock(57, 57, 16, 8), cd);
    EXPECT_EQ(pixelBlock(57, 67, 16, 8), ef);
    // The fill keeps the border: dark top and left, light bottom and right.
    EXPECT_EQ(pixelAt(50, 70), 0);
    EXPECT_EQ(pixelAt(250, 70), 15);
    EXPECT_EQ(pixelAt(150, 90), 15);
}

// A line whose cells would reach past the bottom border is not drawn at all: in a scroll pane
// its lower half would run over the border and under the pane's bar.
TEST(TextAreaTest, LinesThatDoNotFitAboveTheBottomBorderAreLeftOut) {
    Graphics& g = widgetScreen();
    struct Case {
        int16_t scrollBy;
        int16_t lastTop;  // top of the lowest line drawn, relative to the box
    } cases[] = {{0, 27}, {3, 24}, {7, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrollBy);
        TextArea area;
        area.setPosition(50, 50);
        area.setSize(200, 40);
        area.addText(String("ab\ncd\nef\ngh\nij\nkl"));
        area.setEditable(0);
        area.scroll(0, c.scrollBy);
        FrameBuffer::screen().fill(2);
        area.paint(g);
        // Ink right above the lowest drawn line's row is white, nothing below it but white
        // cells, the light border and the untouched screen.
        EXPECT_GT(pixelsOf(57, 50 + c.lastTop, 16, 8, 0), 0);
        EXPECT_EQ(pixelsOf(51, 50 + c.lastTop + 8, 198, 40 - c.lastTop - 8, 0), 0);
        EXPECT_EQ(pixelsNot(51, 90, 199, 1, 15), 0);
        EXPECT_EQ(pixelsNot(40, 91, 220, 20, 2), 0);
    }
}

TEST(TextAreaTest, SidewaysScrollCutsLinesAtTheBorder) {
    TextArea area;
    area.setPosition(100, 100);
    area.setSize(40, 30);
    area.addText(String("abcdefghij"));
    area.setEditable(0);
    area.scroll(8, 0);
    ASSERT_EQ(area.getScrollX(), 9);
    const std::string expected = textOnWhite(107, 107, "bcde", 32, 8);
    Graphics& g = widgetScreen();
    FrameBuffer::screen().fill(2);
    area.paint(g);
    EXPECT_EQ(pixelBlock(107, 107, 32, 8), expected);
    EXPECT_EQ(pixelsOf(101, 101, 6, 20, 0), 0);    // nothing left of b
    EXPECT_EQ(pixelsNot(141, 100, 40, 30, 2), 0);  // nothing right of the box
}

TEST(TextAreaTest, EchoMatchesFullRedraw) {
    TextArea area;
    area.setPosition(20, 20);
    area.setSize(300, 100);
    area.addText(String("ab"));
    Graphics& g = widgetScreen();
    area.paint(g);
    EXPECT_EQ(area.getCursor(), Point(20 + 7 + 16, 27));
    for (uint16_t key : {uint16_t('x'), uint16_t(10), uint16_t('y'), uint16_t('z'), uint16_t(8),
                         uint16_t(10), uint16_t(8)}) {
        ASSERT_EQ(area.keyTyped(key), 1);
        area.repaint(g);
    }
    EXPECT_STREQ(area.getText().data(), "abx\ny");
    EXPECT_EQ(area.getCursor(), Point(20 + 7 + 8, 37));
    const std::string echoed = pixelBlock(21, 21, 200, 40);
    area.addText(String("abx\ny"));
    area.repaint(g);
    EXPECT_EQ(pixelBlock(21, 21, 200, 40), echoed);
}

// The configuration text separates its values with tabs: on screen a tab is one blank cell,
// whether the line is redrawn or the tab was just typed.
TEST(TextAreaTest, TabShowsAsABlankCell) {
    Graphics& g = widgetScreen();
    TextArea blank;
    blank.setPosition(20, 20);
    blank.setSize(300, 100);
    blank.addText(String("name value"));
    blank.setEditable(0);
    blank.paint(g);
    const std::string expected = pixelBlock(21, 21, 86, 20);

    TextArea tabbed;
    tabbed.setPosition(20, 20);
    tabbed.setSize(300, 100);
    tabbed.addText(String("name\tvalue"));
    tabbed.setEditable(0);
    widgetScreen();
    tabbed.paint(g);
    EXPECT_EQ(pixelBlock(21, 21, 86, 20), expected);

    TextArea typed;
    typed.setPosition(20, 20);
    typed.setSize(300, 100);
    widgetScreen();
    typed.paint(g);
    for (char c : std::string("name\tvalue")) {
        ASSERT_EQ(typed.keyTyped(static_cast<uint8_t>(c)), 1);
        typed.repaint(g);
    }
    EXPECT_STREQ(typed.getText().data(), "name\tvalue");
    EXPECT_EQ(pixelBlock(21, 21, 86, 20), expected);
}

TEST(TextAreaTest, ReadOnlyAreaShowsNoCursor) {
    TextArea area;
    area.setPosition(20, 20);
    area.setSize(300, 100);
    area.addText(String("ab"));
    area.setEditable(0);
    area.setFocus(1);
    Graphics& g = widgetScreen();
    area.paint(g);
    area.repaint(g);
    EXPECT_EQ(pixelsOf(43, 27, 8, 8, 0), 0);

    TextArea editable;
    editable.setPosition(20, 20);
    editable.setSize(300, 100);
    editable.addText(String("ab"));
    widgetScreen();
    editable.paint(g);
    EXPECT_GT(pixelsOf(43, 27, 8, 8, 0), 0);
}

}  // namespace

namespace {

TEST(TextAreaTest, ManyLinesKeepTheirPlaces) {
    // The last line's position, 8 + 10 x 6557, is 42 beyond 16 bits: it must not be taken for
    // a line 42 pixels down, and the view still reaches it.
    std::string text(6557, '\n');
    text += "end";
    TextArea area;
    area.setPosition(10, 10);
    area.setSize(200, 100);
    area.addText(String(text.c_str()));
    EXPECT_EQ(area.getTextHeight(), 65570);
    EXPECT_EQ(area.getTextWidth(), 24);
    Graphics& g = widgetScreen();
    area.paint(g);
    // Only the white box; none of the far lines wraps round into view.
    EXPECT_EQ(pixelsOf(11, 11, 190, 90, 0), 0);
    EXPECT_GT(area.getCursor().y, 480);

    // Scrolled as far as it goes, the last line stands in the view's second row.
    for (int step = 0; step < 6557; ++step) area.scroll(0, 10);
    EXPECT_EQ(area.getScrollY(), 65561);
    area.scroll(0, 10);
    EXPECT_EQ(area.getScrollY(), 65561);
    const std::string end = textOnWhite(17, 27, "end", 24, 8);
    widgetScreen();
    area.paint(g);
    EXPECT_EQ(pixelBlock(17, 27, 24, 8), end);
}

// A text longer than a String holds (the manuals are) is kept whole: every line is described
// and the last one is drawn when the view reaches it.
TEST(TextAreaTest, TextsLongerThan32767CharactersAreKeptWhole) {
    std::string text;
    for (int i = 0; text.size() < 40000; ++i)
        text += "line " + std::to_string(i) + " of a long text\n";
    text += "the very last line";
    TextArea area;
    area.setPosition(10, 10);
    area.setSize(300, 100);
    area.setEditable(0);
    area.addText(text);
    EXPECT_EQ(area.getText(), text);
    const std::vector<LineShape> lines = shapes(area);
    ASSERT_EQ(lines.size(), static_cast<size_t>(std::count(text.begin(), text.end(), '\n') + 1));
    EXPECT_EQ(lines.back().length, 18);
    EXPECT_EQ(lines.back().endOffset, static_cast<int32_t>(text.size()) + 1);
    EXPECT_EQ(area.getTextHeight(), lines.back().index * 10);
    while (area.getScrollY() + 10 <= area.getTextHeight()) area.scroll(0, 10);
    const std::string last = textOnWhite(17, 27, "the very last line", 144, 8);
    Graphics& g = widgetScreen();
    area.paint(g);
    EXPECT_EQ(pixelBlock(17, 27, 144, 8), last);
}

}  // namespace

// A scroll followed by the incremental repaint leaves the box as a full paint of the new view
// draws it: no line of the old view stays behind at the bottom or at the right edge.
TEST(TextAreaTest, RepaintAfterAScrollMatchesAFreshPaint) {
    struct Case {
        int16_t dx, dy;
    } cases[] = {{0, 3}, {0, 10}, {0, 27}, {8, 0}, {16, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        Graphics& g = widgetScreen();
        auto make = [](TextArea& area) {
            area.setPosition(50, 50);
            // The lowest line of the first view ends on the box's last row inside the border,
            // and letters with descenders ink the lowest rows of their cells.
            area.setSize(205, 45);
            area.addText(
                String("gypsy quip gypsy quip gypsy quip\njpg\ngypsy quip\nyqpg_gjqy_pgyq\n"
                       "pygmy jig pygmy jig pygmy jig pygmy jig pygmy jig\nqqqq\n"
                       "yyyy\ngggg"));
            area.setEditable(0);
        };
        TextArea scrolled;
        make(scrolled);
        FrameBuffer::screen().fill(2);
        scrolled.paint(g);
        scrolled.scroll(c.dx, c.dy);
        scrolled.repaint(g);
        const std::string afterScroll = pixelBlock(50, 50, 206, 46);

        TextArea fresh;
        make(fresh);
        fresh.scroll(c.dx, c.dy);
        FrameBuffer::screen().fill(2);
        fresh.paint(g);
        EXPECT_EQ(afterScroll, pixelBlock(50, 50, 206, 46));
    }
}
