#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "services/HeapBudget.h"
#include "services/SystemServices.h"
#include "support/StreamCapture.h"
#include "toolkit/CanvasMenu.h"
#include "toolkit/CanvasMenuItem.h"

namespace {

std::vector<uint8_t> screenCopy() {
    const FrameBuffer& fb = FrameBuffer::screen();
    return std::vector<uint8_t>(fb.data(), fb.data() + fb.width() * fb.height());
}

// Something on the screen to save and restore: stripes of every colour.
void drawBackdrop(Graphics& g) {
    for (int16_t i = 0; i < 48; ++i) {
        g.setColor(Color::predefined(i % 19 + 1));
        g.fillRect(0, static_cast<int16_t>(10 * i), 640, 10);
    }
}

TEST(CanvasMenuItemTest, MinimumWidthByLabelLength) {
    struct Case {
        int length;
        int16_t width;
    } cases[] = {{0, 70},   {7, 70},   {8, 85},   {9, 85},   {10, 95},  {11, 110},
                 {12, 110}, {13, 125}, {14, 125}, {15, 135}, {16, 143}, {19, 167},
                 {20, 210}, {22, 210}, {24, 210}, {25, 215}, {30, 255}};
    for (const Case& c : cases) {
        CanvasMenuItem item(String(std::string(c.length, 'x').c_str()), 0, 0);
        EXPECT_EQ(item.getMinimumWidth(), c.width) << c.length;
    }
}

TEST(CanvasMenuItemTest, DisplayTextAndHotKey) {
    struct Case {
        const char* label;
        int16_t mnemonic;
        const char* display;
        char hot;
        int16_t column;
    } cases[] = {
        {"Open", 0, " pen", 'O', 0},
        {"Save as   F12", 5, "Save  s   F12", 'a', 5},
        {"Tips", 1, "T ps", 'i', 1},
        {"~H~elp       F1", 0, " elp       F1", 'H', 0},
        // A mark inside the word: the marked letter is the hot key, drawn where it stands.
        {"E~x~it", 0, "E it", 'x', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanvasMenuItem item(String(c.label), 0x1234, c.mnemonic);
        EXPECT_STREQ(item.getDisplayText().data(), c.display);
        EXPECT_EQ(item.getHotKeyChar(), c.hot);
        EXPECT_EQ(item.getMnemonicPosition(), c.column);
        EXPECT_STREQ(item.getLabel().data(), c.label);
        EXPECT_EQ(item.getBackground(), Color::lightGray);
        EXPECT_EQ(item.getWidth(), 70);
        EXPECT_EQ(item.getHeight(), 18);
    }
}

TEST(CanvasMenuItemTest, KeyAndPointerMarks) {
    CanvasMenuItem item(String("Print"), 0x10, 0);
    item.setPosition(100, 50);
    EXPECT_EQ(item.keyTyped(0x11), 0);
    EXPECT_EQ(item.isHighlighted(), 0);
    // The hit area leaves out the right-hand six columns and ends 20 rows down.
    struct Probe {
        int16_t x, y, inside;
    } probes[] = {{101, 51, 1}, {100, 60, 0}, {163, 60, 1}, {164, 60, 0},
                  {130, 50, 0}, {130, 69, 1}, {130, 70, 0}};
    for (const Probe& p : probes)
        EXPECT_EQ(item.highlightItem(Point(p.x, p.y)), p.inside) << p.x << "," << p.y;
    EXPECT_EQ(item.keyTyped(0x10), 1);
    EXPECT_EQ(item.isHighlighted(), 1);
    // A marked item answers anywhere, so that its mark can be taken away.
    EXPECT_EQ(item.highlightItem(Point(0, 0)), 1);
    CanvasMenuItem noKey(String("Tips"), 0, 1);
    EXPECT_EQ(noKey.keyTyped(0), 0);
}

TEST(CanvasMenuItemTest, HighlightBarFollowsThePointer) {
    Graphics& g = widgetScreen();
    CanvasMenuItem item(String("Cashbook"), 0, 0);
    item.setPosition(100, 50);
    item.setItemWidth(85);
    g.setColor(Color::lightGray);
    g.fillRect(100, 50, 85, 19);
    item.displayItem(g);
    EXPECT_GT(pixelsOf(105, 56, 64, 8, 1), 0);  // navy text
    EXPECT_GT(pixelsOf(105, 56, 8, 8, 4), 0);   // dark red hot key
    item.highlightItem(Point(120, 60));
    item.repaint(g);
    EXPECT_EQ(item.isHighlighted(), 1);
    EXPECT_EQ(pixelAt(102, 52), 9);              // blue bar
    EXPECT_GT(pixelsOf(105, 56, 64, 8, 11), 0);  // cyan text
    EXPECT_GT(pixelsOf(105, 56, 8, 8, 14), 0);   // yellow hot key
    EXPECT_EQ(pixelAt(102, 50), 0);              // black line above
    EXPECT_EQ(pixelAt(102, 68), 15);             // white line below
    item.highlightItem(Point(300, 300));
    item.repaint(g);
    EXPECT_EQ(item.isHighlighted(), 0);
    EXPECT_EQ(pixelsOf(101, 50, 80, 19, 9), 0);
    EXPECT_EQ(pixelAt(102, 52), 7);
}

TEST(CanvasMenuTest, TitleWidths) {
    struct Case {
        const char* title;
        int16_t width;
    } cases[] = {{"File", 40},        {"~F~ile", 40},       {"Tools", 48},
                 {"~T~ools", 48},     {"Reports", 64},      {"~R~eports", 64},
                 {"Oso~b~n\xA1", 56}, {"~U~tilidades", 88}, {"", 40}};
    for (const Case& c : cases) {
        CanvasMenu menu(String(c.title), 3, 0x2100);
        EXPECT_EQ(menu.getTitleWidth(), c.width) << c.title;
        EXPECT_EQ(menu.getTitleHeight(), 18);
        EXPECT_EQ(menu.getWidth(), 70);
        EXPECT_EQ(menu.getHeight(), 0);
    }
}

TEST(CanvasMenuTest, ItemsStackAndWidenTheMenu) {
    CanvasMenu menu(String("~F~ile"), 3, 0x2100);
    menu.setPosition(12, 3);
    CanvasMenuItem a(String("New"), 14, 0), b(String("Save as   F12"), 0x8600, 5),
        c(String("Exit"), 0x2D00, 1);
    menu.addItem(&a);
    EXPECT_EQ(menu.getWidth(), 70);
    EXPECT_EQ(a.getWidth(), 70);
    menu.addItem(&b);
    menu.addItem(&c);
    EXPECT_EQ(menu.getItemCount(), 3);
    EXPECT_EQ(menu.getHeight(), 54);
    EXPECT_EQ(menu.getWidth(), 125);
    for (CanvasMenuItem* item : {&a, &b, &c}) EXPECT_EQ(item->getWidth(), 125);
    EXPECT_EQ(a.getPosition(), Point(14, 30));
    EXPECT_EQ(b.getPosition(), Point(14, 48));
    EXPECT_EQ(c.getPosition(), Point(14, 66));
    // Moving the menu takes its items along.
    menu.setPosition(64, 3);
    EXPECT_EQ(c.getPosition(), Point(66, 66));
}

TEST(CanvasMenuTest, KeysOfTitleAndItems) {
    CanvasMenu menu(String("~E~dit"), 2, 0x1200);
    CanvasMenuItem cut(String("Cut"), 24, 0), paste(String("Paste"), 22, 0);
    menu.addItem(&cut);
    menu.addItem(&paste);
    EXPECT_EQ(menu.keyTyped(0x1200), 1);
    EXPECT_EQ(menu.isOpen(), 0);
    EXPECT_EQ(menu.keyTyped('q'), 0);
    EXPECT_STREQ(menu.getItem().data(), "");
    EXPECT_EQ(menu.keyTyped(24), 1);
    EXPECT_EQ(menu.isOpen(), 1);
    EXPECT_STREQ(menu.getItem().data(), "Cut");
    EXPECT_EQ(menu.keyTyped(22), 1);
    EXPECT_EQ(cut.isHighlighted(), 0);
    EXPECT_STREQ(menu.getItem().data(), "Paste");
    // Open, the title key is no longer the menu's.
    EXPECT_EQ(menu.keyTyped(0x1200), 0);
}

TEST(CanvasMenuTest, DropDownAndCloseRestoreTheScreen) {
    Graphics& g = widgetScreen();
    drawBackdrop(g);
    const std::vector<uint8_t> before = screenCopy();
    CanvasMenu menu(String("~S~heets"), 2, 0x1F00);
    menu.setPosition(116, 3);
    CanvasMenuItem a(String("Cashbook   F5"), 0x3F00, 0), b(String("Bank account   F6"), 0x4000, 0);
    menu.addItem(&a);
    menu.addItem(&b);
    ErrorCapture errors;
    EXPECT_EQ(menu.goDown(g), 1);
    EXPECT_EQ(menu.isOpen(), 1);
    EXPECT_TRUE(CanvasMenu::hasSavedScreen());
    // The box starts 25 rows below the title and is 6 rows taller than the items.
    EXPECT_NE(screenCopy(), before);
    EXPECT_EQ(pixelAt(116 + 60, 3 + 25 + 10), 7);
    EXPECT_EQ(menu.getPosition(), Point(116, 3));
    EXPECT_EQ(menu.getHeight(), 36);
    EXPECT_EQ(menu.goUp(g), 1);
    EXPECT_EQ(menu.isOpen(), 0);
    EXPECT_FALSE(CanvasMenu::hasSavedScreen());
    EXPECT_EQ(errors.text(), "");
    // Everything but the title box (now drawn raised) is as it was.
    std::vector<uint8_t> after = screenCopy();
    const FrameBuffer& fb = FrameBuffer::screen();
    int differing = 0;
    for (int yy = 0; yy < fb.height(); ++yy)
        for (int xx = 0; xx < fb.width(); ++xx) {
            const bool title = xx >= 116 && xx <= 116 + menu.getTitleWidth() && yy >= 3 &&
                               yy <= 3 + menu.getTitleHeight();
            if (!title && after[yy * fb.width() + xx] != before[yy * fb.width() + xx]) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST(CanvasMenuTest, BoxPastTheRightEdgeIsPulledIn) {
    Graphics& g = widgetScreen();
    CanvasMenu menu(String("~H~elp"), 5, 0x3B00);
    menu.setPosition(600, 3);
    CanvasMenuItem a(String("About"), 1, 0), b(String("~H~elp       F1"), 0x3B00, 0);
    menu.addItem(&a);
    menu.addItem(&b);
    const int16_t w = menu.getWidth();
    ASSERT_GT(600 + w, 639);
    menu.goDown(g);
    EXPECT_EQ(menu.getPosition(), Point(600, 3));
    for (CanvasMenuItem* item : {&a, &b}) EXPECT_EQ(item->getX(), 640 - w - 1 + 2);
    // The box's right edge is the last screen column.
    EXPECT_EQ(pixelAt(639, 3 + 25 + 10), 0);
    menu.goUp(g);
    EXPECT_EQ(a.getX(), 640 - w - 1 + 2);
}

// Memory that something else takes while the menu is down (a sheet shown under it, say) is no
// leak of the menu: closing it gives back the screen copy it took and reports nothing.
TEST(CanvasMenuTest, MemoryOthersHoldAcrossTheOpenMenuIsNotReported) {
    Graphics& g = widgetScreen();
    CanvasMenu menu(String("~T~ools"), 1, 0x1400);
    CanvasMenuItem a(String("Browser"), 1, 0);
    menu.addItem(&a);
    ErrorCapture errors;
    const uint32_t before = checkFreeHeap();
    menu.goDown(g);
    EXPECT_LT(checkFreeHeap(), before);  // the copy of the screen under the box
    auto kept = std::make_unique<char[]>(100);
    menu.goUp(g);
    EXPECT_EQ(errors.text(), "");
    kept.reset();
    EXPECT_EQ(checkFreeHeap(), before);
}

TEST(CanvasMenuTest, FailedScreenSaveStillDrawsTheBox) {
    Graphics& g = widgetScreen();
    drawBackdrop(g);
    CanvasMenu menu(String("~T~ools"), 1, 0x1400);
    menu.setPosition(200, 3);
    CanvasMenuItem a(String("Browser"), 1, 0);
    menu.addItem(&a);
    ErrorCapture errors;
    // Room for the small texts of the drawing, not for the saved area.
    heapSetBudget(heapBytesHeld() + 400);
    menu.goDown(g);
    heapSetBudget(0);
    const uint32_t size = g.imageSize(200, 28, menu.getWidth(), menu.getHeight() + 6);
    EXPECT_EQ(errors.text(),
              "CanvasMenu::DisplayMenu(): Not enought memory to save old screen. Memory size "
              "needed is " +
                  std::to_string(size) + "\n");
    EXPECT_FALSE(CanvasMenu::hasSavedScreen());
    EXPECT_EQ(pixelAt(230, 40), 7);
    menu.goUp(g);
    // Nothing was saved, so the box stays until the next full repaint.
    EXPECT_EQ(pixelAt(230, 40), 7);
}

}  // namespace
