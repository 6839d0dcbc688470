#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "support/StreamCapture.h"
#include "toolkit/CanvasMenu.h"
#include "toolkit/CanvasMenuItem.h"
#include "toolkit/MenuBar.h"
#include "toolkit/WindowListener.h"

namespace menu_bar_test {

// Records the bar's command each time the bar tells its listener.
class CommandRecorder : public WindowListener {
public:
    explicit CommandRecorder(MenuBar& bar) : bar(bar) {}
    void actionPerformed() override { commands.emplace_back(bar.getName().data()); }
    MenuBar& bar;
    std::vector<std::string> commands;
};

std::vector<uint8_t> screenCopy() {
    const FrameBuffer& fb = FrameBuffer::screen();
    return std::vector<uint8_t>(fb.data(), fb.data() + fb.width() * fb.height());
}

// The main window's bar: two menus of two items each, painted on a striped screen.
class MenuBarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Graphics& screen = widgetScreen();
        g = &screen;
        for (int16_t i = 0; i < 48; ++i) {
            screen.setColor(Color::predefined(i % 19 + 1));
            screen.fillRect(0, static_cast<int16_t>(10 * i), 640, 10);
        }
        bar.setEnabled(1);
        bar.setSize(639, 26);
        bar.setSpacing(12, 3);
        ASSERT_EQ(bar.addMenu(&file), 0);
        ASSERT_EQ(bar.addMenu(&sheets), 0);
        file.addItem(&open);
        file.addItem(&exitItem);
        sheets.addItem(&cash);
        sheets.addItem(&bank);
        bar.setWindowListener(&recorder);
        bar.paint(screen);
        painted = screenCopy();
    }

    // What the input manager does with an event the bar took.
    void afterEvent() {
        bar.repaint(*g);
        bar.actionPerformed();
    }
    int16_t press(int16_t x, int16_t y) {
        MouseState m = mouseAt(x, y);
        const int16_t taken = bar.mousePressed(&m);
        if (taken) afterEvent();
        return taken;
    }
    int16_t click(int16_t x, int16_t y) {
        MouseState m = mouseAt(x, y);
        const int16_t taken = bar.mouseClicked(&m);
        if (taken) afterEvent();
        return taken;
    }
    int16_t move(int16_t x, int16_t y) {
        MouseState m = mouseAt(x, y);
        const int16_t taken = bar.mouseMoved(&m);
        if (taken) afterEvent();
        return taken;
    }
    int16_t key(uint16_t code) {
        const int16_t taken = bar.keyTyped(code);
        if (taken) afterEvent();
        return taken;
    }
    // Pixels that differ from the painted bar, outside the title boxes (a title is drawn
    // raised again when its menu closes).
    int changedOutsideTitles() const {
        const std::vector<uint8_t> now = screenCopy();
        int count = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (y <= 3 + 18 && ((x >= 12 && x <= 12 + 40) || (x >= 64 && x <= 64 + 56)))
                    continue;
                if (now[y * 640 + x] != painted[y * 640 + x]) ++count;
            }
        return count;
    }

    Graphics* g = nullptr;
    MenuBar bar;
    CanvasMenu file{String("~F~ile"), 3, 0x2100};
    CanvasMenu sheets{String("~S~heets"), 2, 0x1F00};
    CanvasMenuItem open{String("Open      F3"), 0x3D00, 0};
    CanvasMenuItem exitItem{String("Exit      Alt+X"), 0x2D00, 1};
    CanvasMenuItem cash{String("Cashbook   F5"), 0x3F00, 0};
    CanvasMenuItem bank{String("Bank account   F6"), 0x4000, 0};
    CommandRecorder recorder{bar};
    std::vector<uint8_t> painted;
};

TEST(MenuBarTest, TitlesArePlacedAndRefusedWhenTheyDoNotFit) {
    MenuBar bar;
    bar.setSize(150, 26);
    bar.setSpacing(12, 3);
    CanvasMenu a(String("~F~ile"), 1, 1), b(String("~E~dit"), 1, 2), c(String("~S~heets"), 1, 3);
    EXPECT_EQ(bar.addMenu(&a), 0);
    EXPECT_EQ(a.getPosition(), Point(12, 3));
    EXPECT_EQ(bar.addMenu(&b), 0);
    EXPECT_EQ(b.getPosition(), Point(64, 3));
    // 116 + 56 + 12 would pass the bar's 150 pixels.
    EXPECT_EQ(bar.addMenu(&c), -1);
    EXPECT_EQ(bar.getMenuCount(), 2);
    EXPECT_EQ(bar.isEnabled(), 0);
    EXPECT_EQ(bar.isClosed(), 0);
}

TEST_F(MenuBarFixture, PressOnATitleOpensAndClosesItsMenu) {
    EXPECT_EQ(press(20, 10), 1);
    EXPECT_EQ(bar.getDroppedMenu(), &file);
    EXPECT_EQ(bar.isMenuOpen(), 1);
    EXPECT_EQ(file.isOpen(), 1);
    EXPECT_EQ(bar.getPendingAction(), MenuBar::NONE);
    EXPECT_GT(changedOutsideTitles(), 0);
    EXPECT_EQ(pixelAt(14, 3 + 25 + 3), 7);
    // The release and the click on the title change nothing.
    MouseState m = mouseAt(20, 10);
    EXPECT_EQ(bar.mouseReleased(&m), 1);
    EXPECT_EQ(bar.getPendingAction(), MenuBar::RELEASE);
    afterEvent();
    EXPECT_EQ(click(20, 10), 0);
    EXPECT_EQ(bar.getDroppedMenu(), &file);
    // A second press on the same title closes it and gives the screen back.
    EXPECT_EQ(press(20, 10), 1);
    EXPECT_EQ(bar.getDroppedMenu(), nullptr);
    EXPECT_EQ(bar.isMenuOpen(), 0);
    EXPECT_EQ(changedOutsideTitles(), 0);
    EXPECT_EQ(screenCopy(), painted);
    EXPECT_EQ(recorder.commands, (std::vector<std::string>{"", "", ""}));
}

TEST_F(MenuBarFixture, PressOnAnotherTitleSwitchesAndElsewhereCloses) {
    press(20, 10);
    press(70, 10);
    EXPECT_EQ(bar.getDroppedMenu(), &sheets);
    EXPECT_EQ(file.isOpen(), 0);
    EXPECT_EQ(bar.getTitleUnderPointer(), 1);
    // The File box is gone: its area below the Sheets box is as painted.
    const std::vector<uint8_t> now = screenCopy();
    EXPECT_EQ(now[100 * 640 + 14], painted[100 * 640 + 14]);
    // A press in the bar but not on a title closes the menu.
    EXPECT_EQ(press(400, 10), 1);
    EXPECT_EQ(bar.getDroppedMenu(), nullptr);
    EXPECT_EQ(bar.getTitleUnderPointer(), -1);
    EXPECT_EQ(changedOutsideTitles(), 0);
    // Below the bar a press is not the bar's.
    EXPECT_EQ(press(20, 200), 0);
}

TEST_F(MenuBarFixture, PointerHighlightAndClickChooseTheItem) {
    press(70, 10);
    // Over the second item of Sheets.
    const int16_t itemY = static_cast<int16_t>(bank.getY() + 5);
    EXPECT_EQ(move(80, itemY), 1);
    EXPECT_EQ(bank.isHighlighted(), 1);
    EXPECT_EQ(pixelAt(bank.getX() + 2, bank.getY() + 2), 9);
    EXPECT_EQ(move(80, static_cast<int16_t>(cash.getY() + 5)), 1);
    EXPECT_EQ(bank.isHighlighted(), 0);
    EXPECT_EQ(cash.isHighlighted(), 1);
    EXPECT_EQ(move(80, itemY), 1);
    EXPECT_EQ(click(80, itemY), 1);
    EXPECT_EQ(recorder.commands.back(), "Bank account   F6");
    EXPECT_STREQ(bar.getName().data(), "");
    EXPECT_EQ(bar.getDroppedMenu(), nullptr);
    EXPECT_EQ(changedOutsideTitles(), 0);
}

TEST_F(MenuBarFixture, ClickOnAnItemNoMovementMarkedChoosesIt) {
    // Dropped by its key, clicked without a movement first; then a click on another item
    // than the one a movement marked last (the move and the click of one pass).
    struct Case {
        const char* name;
        bool byKey;
        CanvasMenuItem* movedTo;
        CanvasMenuItem* clicked;
        const char* command;
    };
    const Case cases[] = {
        {"key, no move", true, nullptr, &exitItem, "Exit      Alt+X"},
        {"press, no move", false, nullptr, &open, "Open      F3"},
        {"moved to the other item", false, &open, &exitItem, "Exit      Alt+X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.byKey) {
            key(0x2100);
        } else {
            press(20, 10);
        }
        ASSERT_EQ(bar.getDroppedMenu(), &file);
        if (c.movedTo != nullptr) {
            MouseState m = mouseAt(20, static_cast<int16_t>(c.movedTo->getY() + 5));
            bar.mouseMoved(&m);
        }
        recorder.commands.clear();
        EXPECT_EQ(click(20, static_cast<int16_t>(c.clicked->getY() + 5)), 1);
        EXPECT_EQ(recorder.commands, (std::vector<std::string>{c.command}));
        EXPECT_EQ(bar.getDroppedMenu(), nullptr);
        EXPECT_EQ(changedOutsideTitles(), 0);
    }
}

TEST_F(MenuBarFixture, ClickOutsideWithoutHighlightGivesTheEmptyCommand) {
    press(20, 10);
    recorder.commands.clear();
    // Far from the box: the pointer marks nothing.
    EXPECT_EQ(move(500, 300), 0);
    EXPECT_EQ(click(500, 300), 1);
    EXPECT_EQ(recorder.commands, (std::vector<std::string>{""}));
    EXPECT_EQ(bar.getDroppedMenu(), nullptr);
    EXPECT_EQ(changedOutsideTitles(), 0);
    // With no menu down, clicks and movements are not the bar's.
    EXPECT_EQ(click(500, 300), 0);
    EXPECT_EQ(move(20, 10), 0);
}

TEST_F(MenuBarFixture, ItemKeyWhileClosedRunsTheCommandAtOnce) {
    EXPECT_EQ(key(0x2D00), 1);
    EXPECT_EQ(recorder.commands, (std::vector<std::string>{"Exit      Alt+X"}));
    EXPECT_EQ(bar.getDroppedMenu(), nullptr);
    EXPECT_EQ(file.isOpen(), 0);
    EXPECT_EQ(screenCopy(), painted);
    EXPECT_EQ(key('z'), 0);
}

TEST_F(MenuBarFixture, ItemKeyOfAnotherMenuClosesTheOpenOne) {
    press(20, 10);
    recorder.commands.clear();
    EXPECT_EQ(key(0x3F00), 1);
    EXPECT_EQ(recorder.commands, (std::vector<std::string>{"Cashbook   F5"}));
    EXPECT_EQ(bar.getDroppedMenu(), nullptr);
    EXPECT_EQ(file.isOpen(), 0);
    EXPECT_EQ(sheets.isOpen(), 0);
    EXPECT_EQ(changedOutsideTitles(), 0);
}

TEST_F(MenuBarFixture, TitleKeyOpensTheMenuWithNothingMarked) {
    key(0x2D00);  // leaves Exit marked
    EXPECT_EQ(key(0x2100), 1);
    EXPECT_EQ(bar.getDroppedMenu(), &file);
    recorder.commands.clear();
    // Closing by a click outside, without moving, must not choose the earlier item.
    click(500, 300);
    EXPECT_EQ(recorder.commands, (std::vector<std::string>{""}));
}

TEST_F(MenuBarFixture, EscapePutsTheDroppedMenuAwayWithoutChoosing) {
    EXPECT_EQ(key(27), 0);  // nothing down: the key is for someone else
    struct Case {
        const char* how;
        bool byKey;
    } cases[] = {{"pressed on the title, item highlighted", false}, {"title key", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        recorder.commands.clear();
        if (c.byKey) {
            ASSERT_EQ(key(0x2100), 1);
        } else {
            ASSERT_EQ(press(20, 10), 1);
            move(30, 3 + 25 + 12);
        }
        ASSERT_EQ(bar.getDroppedMenu(), &file);
        EXPECT_EQ(key(27), 1);
        EXPECT_EQ(bar.getDroppedMenu(), nullptr);
        EXPECT_EQ(bar.isMenuOpen(), 0);
        EXPECT_EQ(file.isOpen(), 0);
        EXPECT_EQ(screenCopy(), painted);
        for (const std::string& command : recorder.commands) EXPECT_EQ(command, "");
        EXPECT_EQ(key(27), 0);
        // The next click below the bar is not taken for a menu choice either.
        EXPECT_EQ(click(30, 3 + 25 + 12), 0);
    }
}

TEST_F(MenuBarFixture, DisabledBarOpensNothing) {
    bar.setEnabled(0);
    EXPECT_EQ(press(20, 10), 1);
    EXPECT_EQ(bar.getDroppedMenu(), nullptr);
    EXPECT_EQ(screenCopy(), painted);
}

TEST_F(MenuBarFixture, PaintDrawsTheGroovesAndTitles) {
    // Grooves alternate mid grey (7) and near white (15) between the titles.
    EXPECT_EQ(pixelAt(300, 6), 7);
    EXPECT_EQ(pixelAt(300, 7), 15);
    EXPECT_EQ(pixelAt(300, 18), 7);
    EXPECT_EQ(pixelAt(300, 19), 15);
    EXPECT_EQ(pixelAt(5, 6), pixelAt(5, 8));
    // Titles: raised light grey boxes with a white top line.
    EXPECT_EQ(pixelAt(30, 3), 15);
    EXPECT_EQ(pixelAt(12 + 40, 10), 0);
    EXPECT_GT(pixelsOf(17, 9, 32, 8, 4), 0);  // the dark red hot key F
}

}  // namespace menu_bar_test
