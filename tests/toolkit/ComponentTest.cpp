/*
 * Checks the base class of the toolkit's widgets together with the colour, alignment and border
 * types it is drawn with. The value tests need no screen: they build an object, change it and
 * compare what its getters and the captured error text say. The paint tests draw through a
 * Graphics in VGA mode and read the result back from the one screen buffer that they share. The
 * fixture therefore sets the mode and wipes the screen before each of them, and a test that draws
 * twice wipes it again in between.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "graphics/Graphics.h"
#include "platform/FrameBuffer.h"
#include "support/StreamCapture.h"
#include "toolkit/Alignment.h"
#include "toolkit/Border.h"
#include "toolkit/Component.h"

namespace {

// The smallest concrete component; `retire` marks it as destroyed the way the destructor does,
// without ending the object's life.
class PlainComponent : public Component {
public:
    int16_t keyTyped(uint16_t) override { return 0; }
    int16_t mouseClicked(MouseState*) override { return 0; }
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    int16_t mousePressed(MouseState*) override { return 0; }
    int16_t mouseReleased(MouseState*) override { return 0; }
    String getName() override { return String("plain"); }
    // Calls on an object whose destructor has really run would be undefined behaviour, so this is
    // how the "already destroyed" reports can be reached at all.
    void retire() { setValid(0); }
};

uint8_t pixel(int x, int y) {
    return FrameBuffer::screen().at(x, y);
}

// Both corners belong to the rectangle, so 11, 11, 29, 19 covers 19 x 9 = 171 pixels. A result of
// 0 means that the whole area has the given colour.
int countNot(int left, int top, int right, int bottom, uint8_t color) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += pixel(x, y) != color;
    return n;
}

// Colour 1 serves as the untouched ground because the drawings checked here leave only 0, 7 and 15
// behind. If the mode cannot be set, the ASSERT ends SetUp and the test body does not run.
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(g.setGraphicsMode(String("VGA"), String(""), String("")), 0);
        FrameBuffer::screen().fill(1);
    }
    Graphics g{0};
};

TEST(ComponentTest, NewComponentHasTheDefaults) {
    PlainComponent c;
    EXPECT_EQ(c.isValid(), 1);
    EXPECT_EQ(c.getPosition(), Point(0, 0));
    EXPECT_EQ(c.getWidth(), 0);
    EXPECT_EQ(c.getHeight(), 0);
    EXPECT_EQ(c.getBackground(), Color(190, 190, 190));
    EXPECT_EQ(c.getForeground(), Color::white);
    EXPECT_EQ(c.getBorderType(), 7);
    EXPECT_EQ(c.getBorder().sunken, 0);
    EXPECT_EQ(c.getBorder().thickness, 1);
    EXPECT_EQ(c.getBorder().light, Color::white);
    EXPECT_EQ(c.getBorder().dark, Color::black);
    EXPECT_EQ(c.getTransparent(), 0);
    EXPECT_EQ(c.getFocus(), 0);
    EXPECT_EQ(c.getFontSize(), 16);
    EXPECT_EQ(c.getBorderInset(), 1);
    EXPECT_EQ(c.getActionCommand().length(), 0);
    EXPECT_EQ(c.isClosed(), 0);
    // PlainComponent does not override these three, so the zeros are the base class's own answers;
    // the mouse handler also has to cope with a null state.
    EXPECT_EQ(c.mouseMoved(nullptr), 0);
    EXPECT_EQ(c.scrollBy(3), 0);
    EXPECT_EQ(c.listenerCallback(), 0);
}

TEST(ComponentTest, SizeAndPosition) {
    PlainComponent c;
    c.setSize(30, 20);
    // One negative side rejects the whole call: the valid 50 beside it is not taken over either,
    // and 30 x 20 stays. Zero is a legal size, as the call further down shows.
    c.setSize(-1, 50);
    c.setSize(50, -1);
    EXPECT_EQ(c.getWidth(), 30);
    EXPECT_EQ(c.getHeight(), 20);
    c.setSize(0, 0);
    EXPECT_EQ(c.getWidth(), 0);
    c.setPosition(7, 8);
    EXPECT_EQ(c.getPosition(), Point(7, 8));
    // Unlike sizes, coordinates may be negative.
    c.setPosition(Point(-3, 4));
    EXPECT_EQ(c.getPosition(), Point(-3, 4));
    EXPECT_EQ(c.setFocus(1), 1);
    EXPECT_EQ(c.getFocus(), 1);
}

TEST(ComponentTest, ContainsIsStrictOnAllSides) {
    PlainComponent c;
    c.setPosition(10, 20);
    c.setSize(30, 40);
    struct Case {
        Point p;
        int16_t inside;
    };
    // With the corner at (10, 20) and a size of 30 x 40, a point is inside when 10 < x < 40 and 20
    // < y < 60. So (39, 59) just counts, while x = 10 and x = 40 are both out.
    const Case cases[] = {{{11, 21}, 1}, {{39, 59}, 1}, {{10, 30}, 0}, {{40, 30}, 0},
                          {{20, 20}, 0}, {{20, 60}, 0}, {{25, 35}, 1}, {{0, 0}, 0}};
    for (const Case& k : cases) EXPECT_EQ(c.contains(k.p), k.inside) << k.p.x << "," << k.p.y;
}

TEST(ComponentTest, DestroyedInstanceReportsAndChangesNothing) {
    PlainComponent c;
    c.setPosition(5, 6);
    c.setSize(10, 10);
    c.retire();
    ErrorCapture errors;
    c.setPosition(1, 1);
    c.setPosition(Point(2, 2));
    c.setSize(99, 99);
    const Point p = c.getPosition();
    EXPECT_EQ(p, Point(5, 6));
    EXPECT_EQ(c.getWidth(), 10);
    // Both setPosition overloads report, hence the doubled first line. getPosition reports too but
    // still hands out the old point, and getWidth answers without a message.
    EXPECT_EQ(errors.text(),
              "Component::setPosition(): The instance is already destroyed\n"
              "Component::setPosition(): The instance is already destroyed\n"
              "Component::setSize(): The instance is already destroyed\n"
              "Component::getPosition(): The instance is already destroyed\n");
}

// A successful split yields two texts that fit over each other: the label without its tildes and
// with a blank for the marked letter, and that letter behind as many blanks as its column. "Sa~v~e
// as" becomes "Sa e as" and two blanks plus "v".
TEST(ComponentTest, SplitsHotkeyLabels) {
    struct Case {
        const char* label;
        int16_t result;
        const char* plain;
        const char* key;
    };
    const Case cases[] = {
        {"E~x~it", 1, "E it", " x"},
        {"~F~ile", 1, " ile", "F"},
        {"Sa~v~e as", 1, "Sa e as", "  v"},
        {"~O~pen data file...", 1, " pen data file...", "O"},
    };
    for (const Case& c : cases) {
        String plain("untouched");
        String key("untouched");
        EXPECT_EQ(Component::splitHotkey(String(c.label), plain, key), c.result) << c.label;
        EXPECT_STREQ(plain.data(), c.plain) << c.label;
        EXPECT_STREQ(key.data(), c.key) << c.label;
    }
    String plain("untouched");
    String key("untouched");
    // Without a tilde the result is 0 and neither output is written, so a caller has to go on with
    // the original label.
    EXPECT_EQ(Component::splitHotkey(String("Open"), plain, key), 0);
    EXPECT_STREQ(plain.data(), "untouched");
    EXPECT_STREQ(key.data(), "untouched");
    // 21 characters with a marked key: refused.
    EXPECT_EQ(Component::splitHotkey(String("~A~bcdefghijklmnopqrs"), plain, key), 0);
    // The limit counts the tildes: 3 characters for the marked A and 17 more make 20, which still
    // passes.
    EXPECT_EQ(Component::splitHotkey(String("~A~bcdefghijklmnopqr"), plain, key), 1);
    // A lone tilde at the start leaves nothing to drop.
    EXPECT_EQ(Component::splitHotkey(String("~"), plain, key), 1);
    EXPECT_STREQ(key.data(), "");
}

TEST(ColorTest, ComponentsAndPackedValue) {
    const Color c(10, 20, 30, 40);
    // Packed from the top byte down as alpha, red, green, blue: 40, 10, 20, 30 are 0x28, 0x0A,
    // 0x14, 0x1E.
    EXPECT_EQ(c.getRGB(), 0x280A141Eu);
    EXPECT_EQ(c.getRed(), 10);
    EXPECT_EQ(c.getGreen(), 20);
    EXPECT_EQ(c.getBlue(), 30);
    EXPECT_EQ(c.getAlpha(), 40);
    // One component outside 0 to 255 turns the whole value into 0, alpha included.
    EXPECT_EQ(Color(300, 0, 0, 255).getRGB(), 0u);
    EXPECT_EQ(Color(0, 0, 0, -1).getRGB(), 0u);
    // The top byte of a packed value is ignored: 0x12 is dropped and alpha becomes 255.
    const Color packed(0x12345678u);
    EXPECT_EQ(packed.getAlpha(), 255);
    EXPECT_EQ(packed.getRed(), 0x34);
    EXPECT_EQ(packed.getBlue(), 0x78);
}

TEST(ColorTest, SetRgba) {
    Color c(1, 2, 3, 4);
    // A refused colour is cleared, not kept. Success returns the low word, green and blue, so 0x12
    // and 0x34 give 0x1234 below.
    EXPECT_EQ(c.setRGBA(0, 256, 0, 255), -1);
    EXPECT_EQ(c.getRGB(), 0u);
    EXPECT_EQ(c.setRGBA(9, 0x12, 0x34, 200), 0x1234);
    EXPECT_EQ(c.getRGB(), 0xC8091234u);
    // Keeps the alpha; a colour whose low word is all ones is still a success.
    EXPECT_EQ(c.setRGB(1, 255, 255), 0xFFFF);
    EXPECT_EQ(c.getAlpha(), 200);
    EXPECT_EQ(c.setRGB(-1, 0, 0), -1);
    Color d;
    d = Color(5, 6, 7, 8);
    EXPECT_EQ(d, Color(5, 6, 7, 8));
    EXPECT_EQ(d.getAlpha(), 8);
}

// The table counts from 1 and its numbers are not the screen's pixel values: white is entry 19
// here but reads back as pixel 15.
TEST(ColorTest, PredefinedTableOrder) {
    const int rgb[19][3] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},    {0, 128, 128},
                            {128, 0, 0},     {128, 0, 128}, {160, 110, 10}, {128, 128, 128},
                            {192, 192, 192}, {0, 0, 255},   {0, 255, 0},    {0, 255, 255},
                            {255, 0, 0},     {255, 0, 255}, {255, 255, 0},  {255, 175, 175},
                            {255, 200, 0},   {64, 64, 64},  {255, 255, 255}};
    for (int n = 1; n <= 19; ++n) {
        const Color c = Color::predefined(n);
        EXPECT_EQ(c.getRed(), rgb[n - 1][0]) << n;
        EXPECT_EQ(c.getGreen(), rgb[n - 1][1]) << n;
        EXPECT_EQ(c.getBlue(), rgb[n - 1][2]) << n;
        EXPECT_EQ(c.getAlpha(), 255) << n;
    }
    EXPECT_EQ(Color::predefined(8), Color::gray);
    EXPECT_EQ(Color::predefined(18), Color::darkGray);
}

TEST(AlignmentTest, TextOrigin) {
    struct Case {
        int16_t horizontal, vertical, width, height, characters;
        Point origin;
    };
    // A character cell is 8 x 8. Five characters centred in 100 start at 50 - 20 = 30, and the
    // middle of 20 rows gives 10 - 4 = 6. Text larger than its box gets a negative origin, rounded
    // down: three characters in a width of 7 give 3 - 12 = -9, where halving -17 in C++ would give
    // -8. A vertical 0 or a horizontal 2 leaves that coordinate at 0.
    const Case cases[] = {
        {Alignment::LEFT, Alignment::MIDDLE, 100, 20, 5, {0, 6}},
        {Alignment::CENTER, Alignment::TOP, 100, 20, 5, {30, 0}},
        {Alignment::CENTER, Alignment::MIDDLE, 7, 5, 3, {-9, -2}},
        {Alignment::LEFT, 0, 100, 20, 5, {0, 0}},
        {2, Alignment::TOP, 100, 20, 5, {0, 0}},
    };
    for (const Case& c : cases) {
        const Alignment a(c.horizontal, c.vertical);
        EXPECT_EQ(a.getXYLocation(c.width, c.height, c.characters), c.origin)
            << c.horizontal << "/" << c.vertical;
    }
    const Alignment standard;
    EXPECT_EQ(standard.getHorizontal(), Alignment::LEFT);
    EXPECT_EQ(standard.getVertical(), Alignment::MIDDLE);
}

TEST(AlignmentTest, VerticalCenterIsReportedAndTakenAsMiddle) {
    ErrorCapture errors;
    const Alignment a(Alignment::LEFT, Alignment::CENTER);
    EXPECT_EQ(a.getXYLocation(100, 20, 5), Point(0, 6));
    EXPECT_EQ(errors.text(),
              "Alignment::getXYLocation(): Using incorrect alignment option CENTER, assuming "
              "MIDDLE is requested.\n");
}

// The bevel's right and bottom edges lie at x + w = 30 and y + h = 20, so a 20 x 10 component
// touches 21 x 11 pixels. The fill covers what is left inside, from (11, 11) to (29, 19).
TEST_F(PaintTest, FillsInsideTheInsetAndDrawsTheBevel) {
    PlainComponent c;
    c.setPosition(10, 10);
    c.setSize(20, 10);
    c.paint(g);
    // Raised bevel: white top and left, black bottom (y + h) and right (x + w).
    EXPECT_EQ(pixel(10, 10), 15);
    EXPECT_EQ(pixel(29, 10), 15);
    EXPECT_EQ(pixel(10, 19), 15);
    EXPECT_EQ(pixel(30, 12), 0);
    EXPECT_EQ(pixel(12, 20), 0);
    // Background (190,190,190) is light grey inside.
    EXPECT_EQ(pixel(11, 11), 7);
    EXPECT_EQ(pixel(29, 19), 7);
    EXPECT_EQ(countNot(11, 11, 29, 19, 7), 0);
    // Nothing outside the box and its bevel edges.
    EXPECT_EQ(countNot(0, 0, 50, 9, 1), 0);
    EXPECT_EQ(countNot(31, 0, 50, 40, 1), 0);
    EXPECT_EQ(countNot(0, 21, 50, 40, 1), 0);
}

TEST_F(PaintTest, TransparentComponentDrawsOnlyItsBorder) {
    PlainComponent c;
    c.setPosition(10, 10);
    c.setSize(20, 10);
    c.setTransparent(100);
    c.paint(g);
    EXPECT_EQ(countNot(11, 11, 29, 19, 1), 0);
    EXPECT_EQ(pixel(10, 10), 15);
    c.setBorderType(0);
    // The first paint left its border on the screen, which would spoil the count for the
    // borderless one.
    FrameBuffer::screen().fill(1);
    c.paint(g);
    EXPECT_EQ(countNot(0, 0, 60, 40, 1), 0);
}

TEST_F(PaintTest, FlatBorderTypesUseOneColour) {
    for (int16_t sunken : {0, 1}) {
        FrameBuffer::screen().fill(1);
        Border flat(2, sunken, 2);
        flat.draw(g, 10, 10, 20, 10);
        const uint8_t edge = sunken ? 0 : 15;
        // Left and right edges two pixels thick, the right one ending at x + w - 1.
        for (int y = 12; y <= 18; ++y) {
            EXPECT_EQ(pixel(10, y), edge);
            EXPECT_EQ(pixel(11, y), edge);
            EXPECT_EQ(pixel(28, y), edge);
            EXPECT_EQ(pixel(29, y), edge);
            // Column x + w stays free here, whereas the bevel of type 7 draws its right edge
            // there.
            EXPECT_EQ(pixel(30, y), 1);
        }
        EXPECT_EQ(pixel(20, 10), edge);
        // The bottom edge takes rows 19 and 20, thus reaching y + h although the right edge stops
        // one short of x + w.
        EXPECT_EQ(pixel(20, 20), edge);
        EXPECT_EQ(pixel(20, 19), edge);
        EXPECT_EQ(countNot(12, 12, 27, 18, 1), 0);
    }
}

// With thickness 2 the inner edges lie two pixels in, at x + 2 = 12 and x + w - 2 = 28. Their
// softer shades end up as the same screen colours as the outer edges, so only the position tells
// them apart.
TEST_F(PaintTest, ThickBevelHasSofterInnerEdges) {
    Border bevel(7, 0, 2);
    bevel.draw(g, 10, 10, 20, 20);
    EXPECT_EQ(pixel(10, 20), 15);  // outer left, light
    EXPECT_EQ(pixel(12, 20), 15);  // inner left (230,230,230)
    EXPECT_EQ(pixel(30, 20), 0);   // outer right, dark
    EXPECT_EQ(pixel(28, 20), 0);   // inner right, dark grey (64,64,64)
    EXPECT_EQ(pixel(20, 14), 1);   // nothing further in
    // Sunken swaps light and dark and leaves the edges where they are: column 10 turns black and
    // column 30 white.
    Border sunken(7, 1, 1);
    FrameBuffer::screen().fill(1);
    sunken.draw(g, 10, 10, 20, 20);
    EXPECT_EQ(pixel(10, 20), 0);
    EXPECT_EQ(pixel(30, 20), 15);
}

}  // namespace
