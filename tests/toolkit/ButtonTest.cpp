#include <gtest/gtest.h>

#include <string>

#include "WidgetTestSupport.h"
#include "platform/Clock.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"

namespace {

// Counts what a button tells its listener.
struct CountingListener : ActionListener {
    explicit CountingListener(int* actions, int* presses = nullptr, int* releases = nullptr)
        : actions(actions), presses(presses), releases(releases) {}
    void actionPerformed() override { ++*actions; }
    int16_t buttonPressed(MouseState*) override {
        if (presses) ++*presses;
        return 0;
    }
    int16_t buttonReleased(MouseState*) override {
        if (releases) ++*releases;
        return 0;
    }
    int* actions;
    int* presses;
    int* releases;
};

struct LabelCase {
    const char* text;
    const char* shown;
    int16_t width;
    int16_t mnemonic;
};

TEST(ButtonTest, TextConstructorParsesMnemonicAndWidens) {
    const LabelCase cases[] = {
        {"E~xit", "Exit", 70, 1},  // 5 characters: 46 < 70
        {"~", "", 70, 0},          // only the marker
        {"0123456789", "0123456789", 86, -1},
        {"~Save all data", "Save all data", 118, 0},  // width counted with the marker
        {"a~b~c", "ab~c", 70, 1},                     // only the first tilde marks
    };
    for (const LabelCase& c : cases) {
        Button button{String(c.text)};
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(button.getLabel().data(), c.shown);
        EXPECT_STREQ(button.getName().data(), c.shown);
        EXPECT_EQ(button.getWidth(), c.width);
        EXPECT_EQ(button.getHeight(), 18);
        EXPECT_EQ(button.getSize(), Point(c.width, 18));
        EXPECT_EQ(button.getMnemonicIndex(), c.mnemonic);
    }
    Button plain;
    EXPECT_STREQ(plain.getLabel().data(), "Button");
    EXPECT_EQ(plain.getSize(), Point(70, 18));
    EXPECT_EQ(plain.getMnemonicIndex(), -1);
}

TEST(ButtonTest, SetLabelKeepsTildeAndCommand) {
    Button button{String("Open")};
    button.setLabel("a~b");
    EXPECT_STREQ(button.getLabel().data(), "a~b");
    EXPECT_EQ(button.getMnemonicIndex(), -1);
    EXPECT_STREQ(button.getName().data(), "Open");
    button.setActionCommand("go");
    EXPECT_STREQ(button.getName().data(), "go");
}

TEST(ButtonTest, SizeAndPositionAreRemembered) {
    Button button;
    button.setSize(-1, 20);
    EXPECT_EQ(button.getSize(), Point(70, 18));
    EXPECT_EQ(button.getHeight(), 18);
    button.setSize(60, 20);
    EXPECT_EQ(button.getSize(), Point(60, 20));
    EXPECT_EQ(button.getWidth(), 60);
    button.setPosition(150, 10);
    EXPECT_EQ(button.getPosition(), Point(150, 10));
    EXPECT_EQ(button.getX(), 150);
}

TEST(ButtonTest, HitTestExcludesTheOutline) {
    struct Case {
        int16_t x, y;
        int16_t taken;
    } cases[] = {
        {100, 50, 0},  // top-left corner
        {101, 51, 1},  // first inner pixel
        {100, 55, 0},  // left outline
        {169, 67, 1},  // last inner pixel
        {170, 60, 0},  // right outline
        {120, 68, 0},  // bottom outline
        {50, 20, 0},   // far away
    };
    for (const Case& c : cases) {
        Button button;
        button.setPosition(100, 50);
        MouseState state = mouseAt(c.x, c.y);
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(button.mousePressed(&state), c.taken);
        EXPECT_EQ(button.isUp(), c.taken ? 0 : 1);
        EXPECT_EQ(button.mouseClicked(&state), c.taken);
        EXPECT_EQ(button.mouseReleased(&state), c.taken);
        EXPECT_EQ(button.isClicked(), c.taken);
    }
}

TEST(ButtonTest, ClickNotifiesListenerOnce) {
    int actions = 0, presses = 0, releases = 0;
    Button button{String("OK")};
    button.setPosition(10, 10);
    button.setActionListener(new CountingListener(&actions, &presses, &releases));
    MouseState in = mouseAt(20, 15);

    EXPECT_EQ(button.mousePressed(&in), 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(button.isUp(), 0);
    EXPECT_STREQ(button.getActionCommand().data(), "");  // not clicked yet
    button.actionPerformed();
    EXPECT_EQ(actions, 0);

    EXPECT_EQ(button.mouseReleased(&in), 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(button.isUp(), 1);
    EXPECT_STREQ(button.getActionCommand().data(), "OK");
    button.actionPerformed();
    EXPECT_EQ(actions, 1);
    // A container calls actionPerformed on all its children after every event: the click
    // that was already reported must not be reported again.
    button.actionPerformed();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(button.isActionPending(), 0);
    EXPECT_STREQ(button.getActionCommand().data(), "");
}

// Two quick clicks on a button act twice, unless the button acts once for a double click;
// then a click after the double click time acts again.
TEST(ButtonTest, ADoubleClickActsOnceOnlyWhereTheButtonSaysSo) {
    Clock::setEmulated(true);
    const struct {
        bool once;
        uint64_t pause;
        int actions;
    } cases[] = {
        {false, 100, 2},
        {true, 100, 1},
        {true, Button::kDoubleClickMs, 1},
        {true, Button::kDoubleClickMs + 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.once) + " " + std::to_string(c.pause));
        int actions = 0, presses = 0, releases = 0;
        Button button{String("Pay")};
        button.setPosition(10, 10);
        button.setOncePerDoubleClick(c.once);
        button.setActionListener(new CountingListener(&actions, &presses, &releases));
        MouseState in = mouseAt(20, 15);
        for (int click = 0; click < 2; ++click) {
            if (click == 1) Clock::advance(c.pause);
            EXPECT_EQ(button.mousePressed(&in), 1);
            EXPECT_EQ(button.mouseReleased(&in), 1);
            EXPECT_EQ(button.isUp(), 1);
            button.actionPerformed();
        }
        EXPECT_EQ(actions, c.actions);
        // A click after the double click time acts.
        Clock::advance(Button::kDoubleClickMs + 1);
        button.mousePressed(&in);
        button.mouseReleased(&in);
        button.actionPerformed();
        EXPECT_EQ(actions, c.actions + 1);
    }
    Clock::setEmulated(false);
}

TEST(ButtonTest, ListenerSeesCommandWhileItRuns) {
    struct CommandReader : ActionListener {
        CommandReader(Button* b, std::string* seen) : button(b), seen(seen) {}
        void actionPerformed() override { *seen = button->getActionCommand().data(); }
        Button* button;
        std::string* seen;
    };
    std::string seen;
    Button button{String("Yes")};
    button.setActionListener(new CommandReader(&button, &seen));
    button.setShortcut('y');
    ASSERT_EQ(button.keyTyped('y'), 1);
    button.actionPerformed();
    EXPECT_EQ(seen, "Yes");
}

TEST(ButtonTest, ShortcutKeysPressAndMovementPopsUp) {
    struct Case {
        uint16_t key;
        int16_t taken;
    } cases[] = {{0x1800, 1}, {10, 1}, {'o', 0}, {0x4800, 0}, {0, 0}};
    for (const Case& c : cases) {
        Button button;
        button.setShortcut(0x1800);
        button.setAlternateShortcut(10);
        SCOPED_TRACE(c.key);
        EXPECT_EQ(button.keyTyped(c.key), c.taken);
        EXPECT_EQ(button.isUp(), c.taken ? 0 : 1);
        EXPECT_EQ(button.isActionPending(), c.taken);
        MouseState anywhere = mouseAt(500, 400);
        EXPECT_EQ(button.mouseMoved(&anywhere), c.taken);
        EXPECT_EQ(button.isUp(), 1);
    }
    // Without shortcuts no key presses the button, not even the code 0.
    Button bare;
    EXPECT_EQ(bare.keyTyped(0), 0);
    EXPECT_EQ(bare.mouseEntered(nullptr), 0);
    EXPECT_EQ(bare.mouseExited(nullptr), 0);
}

TEST(ButtonTest, RaisedFaceWithMnemonic) {
    Graphics& g = widgetScreen();
    Button button{String("E~xit")};
    button.setPosition(10, 10);
    button.paint(g);
    // Light grey face with white top and left edges, black right and bottom edges.
    EXPECT_EQ(pixelAt(10, 10), 15);
    EXPECT_EQ(pixelAt(40, 10), 15);
    EXPECT_EQ(pixelAt(10, 20), 15);
    EXPECT_EQ(pixelAt(80, 20), 0);
    EXPECT_EQ(pixelAt(40, 28), 0);
    EXPECT_EQ(pixelAt(12, 12), 7);
    // Label "Exit" from x 10 + (70 - 32) / 2 = 29, y 10 + (18 - 9) / 2 + 2 = 16, in black.
    EXPECT_GT(pixelsOf(29, 16, 32, 8, 0), 10);
    EXPECT_EQ(pixelsOf(12, 16, 16, 8, 0), 0);
    // The dark red mark over the x, one row above the text.
    EXPECT_EQ(pixelsOf(37, 15, 9, 1, 4), 9);
    EXPECT_EQ(pixelsOf(29, 15, 8, 1, 4), 0);
}

// Dialog buttons get their labels from the language texts, without a mark: the letter of an
// Alt shortcut is underlined instead, where the label has it.
TEST(ButtonTest, AltShortcutLetterIsUnderlinedWhenTheLabelHasNoMark) {
    struct Case {
        const char* label;
        uint16_t shortcut;
        int16_t shown;
    } cases[] = {
        {"OK", 0x1800, 0},                           // Alt+O
        {"Cancel", 0x2E00, 0},                       // Alt+C
        {"Zahodit", 0x2C00, 0},                      // Alt+Z
        {"Anular", 0x2E00, -1},                      // Alt+C names no letter of it
        {"Unlock", 0x2600, 2},                       // Alt+L: the first l
        {"No", 0x3100, 0},                           // Alt+N
        {"Print", 0x3B00, -1},                       // F1 is no letter
        {"Save", 0x0013, -1},                        // Ctrl+S neither
        {"Yes", 0, -1},         {"yes", 0x1500, 0},  // Alt+Y, in either case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Button button;
        button.setLabel(c.label);
        button.setShortcut(c.shortcut);
        EXPECT_EQ(button.getShownMnemonic(), c.shown);
        EXPECT_EQ(button.getMnemonicIndex(), -1);
        Graphics& g = widgetScreen();
        button.setPosition(10, 10);
        button.setSize(60, 18);
        button.paint(g);
        // The label starts at 10 + (60 - 8n) / 2; the mark is one row above the text.
        const int n = static_cast<int>(std::string(c.label).size());
        const int left = 10 + (60 - 8 * n) / 2;
        const int16_t top = 10 + (18 - 9) / 2 + 2 - 1;
        EXPECT_EQ(pixelsOf(left - 1, top, 8 * n + 2, 1, 4), c.shown == -1 ? 0 : 9);
        if (c.shown != -1) {
            EXPECT_EQ(pixelsOf(left + 8 * c.shown, top, 9, 1, 4), 9);
        }
    }
    // A marked label keeps its own mark.
    Button marked{String("E~xit")};
    marked.setShortcut(0x1200);  // Alt+E
    EXPECT_EQ(marked.getShownMnemonic(), 1);
}

TEST(ButtonTest, PressedFaceSwapsEdgesAndRepaintsOnlyWhenChanged) {
    Graphics& g = widgetScreen();
    Button button{String("OK")};
    button.setPosition(10, 10);
    button.repaint(g);  // nothing changed since construction
    EXPECT_EQ(pixelsNot(0, 0, 100, 40, 0), 0);

    MouseState in = mouseAt(20, 15);
    button.mousePressed(&in);
    button.repaint(g);
    EXPECT_EQ(pixelAt(40, 10), 0);   // top edge black
    EXPECT_EQ(pixelAt(10, 20), 0);   // left edge black
    EXPECT_EQ(pixelAt(80, 20), 15);  // right edge white
    EXPECT_EQ(pixelAt(40, 28), 15);  // bottom edge white
    EXPECT_EQ(button.needsRepaint(), 0);

    widgetScreen();
    button.repaint(g);
    EXPECT_EQ(pixelsNot(0, 0, 100, 40, 0), 0);
}

TEST(ButtonTest, WideLabelStartsAtScreenEdgeNotBeyond) {
    Graphics& g = widgetScreen();
    Button button{String("A label far wider than its button")};
    button.setSize(40, 18);
    button.setPosition(0, 0);
    button.paint(g);
    // The origin is clamped to 0: the first character's pixels are at the far left.
    EXPECT_GT(pixelsOf(0, 6, 8, 8, 0), 0);
}

TEST(LabelTest, AlignmentAndClamping) {
    Graphics& g = widgetScreen();
    Label left{"Hi"};
    left.setPosition(100, 100);
    left.setSize(80, 20);
    left.setForeground(Color::black);
    left.paint(g);
    // Background fill and no border; text at the left, vertically at 20 / 2 - 4 = 6.
    EXPECT_EQ(pixelAt(100, 100), 0);  // no fill at the inset, no border
    EXPECT_EQ(pixelAt(150, 101), 7);
    EXPECT_GT(pixelsOf(100, 106, 16, 8, 0), 0);
    EXPECT_EQ(pixelsOf(101, 101, 79, 5, 0), 0);

    widgetScreen();
    Label centred{"Hi"};
    centred.setPosition(100, 100);
    centred.setSize(80, 20);
    centred.setForeground(Color::black);
    centred.getAlignment().setHorizontal(Alignment::CENTER);
    centred.paint(g);
    // x = 80 / 2 - 16 / 2 = 32.
    EXPECT_EQ(pixelsOf(101, 106, 31, 8, 0), 0);
    EXPECT_GT(pixelsOf(132, 106, 16, 8, 0), 0);

    widgetScreen();
    Label wide{"Much too long for the box"};
    wide.setPosition(100, 100);
    wide.setSize(40, 20);
    wide.setForeground(Color::black);
    wide.getAlignment().setHorizontal(Alignment::CENTER);
    wide.paint(g);
    EXPECT_EQ(pixelsOf(60, 106, 40, 8, 0), 40 * 8);  // nothing left of the box
    EXPECT_GT(pixelsOf(100, 106, 8, 8, 0), 0);
}

TEST(LabelTest, TakesNoEvents) {
    Label label{String("text")};
    label.setSize(100, 20);
    MouseState state = mouseAt(5, 5);
    EXPECT_EQ(label.keyTyped('a'), 0);
    EXPECT_EQ(label.mousePressed(&state), 0);
    EXPECT_EQ(label.mouseClicked(&state), 0);
    EXPECT_STREQ(label.getName().data(), "");
    EXPECT_EQ(label.getBorderType(), 0);
    label.setLabel(String("new"));
    EXPECT_STREQ(label.getLabel().data(), "new");
}

}  // namespace
