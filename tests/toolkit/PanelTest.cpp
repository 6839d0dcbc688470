/*
 * Checks how a container shares input, focus and painting among its children. Components are added
 * to a panel by pointer, then keys, mouse states or a paint call go in at the panel and the
 * results are read from the children, from the panel's return value and from the screen. Text
 * fields serve where focus matters, and recording probes where it matters what arrived. A return
 * of 1 means the input was taken, 0 that it was refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeComponent.h"
#include "WidgetTestSupport.h"
#include "platform/KeyCodes.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/TextField.h"

namespace {

TEST(PanelTest, NewPanelIsTransparentAndBorderless) {
    Graphics& g = widgetScreen();
    Panel panel;
    EXPECT_EQ(panel.getTransparent(), 100);
    EXPECT_EQ(panel.getBorderType(), 0);
    panel.setPosition(10, 10);
    panel.setSize(100, 100);
    panel.paint(g);
    // Nothing is drawn: the 200 by 200 area around the panel holds only colour 0.
    EXPECT_EQ(pixelsNot(0, 0, 200, 200, 0), 0);
}

TEST(PanelTest, TabWalksChildrenAndLeavesAfterLast) {
    Panel panel;
    TextField a, b, c;
    panel.add(&a);
    panel.add(&b);
    panel.add(&c);
    EXPECT_EQ(panel.keyTyped(KeyCode::kTab), 1);
    EXPECT_EQ(a.getFocus(), 1);
    EXPECT_EQ(panel.keyTyped(KeyCode::kTab), 1);
    EXPECT_EQ(b.getFocus(), 1);
    EXPECT_EQ(a.getFocus(), 0);
    EXPECT_EQ(panel.keyTyped(KeyCode::kTab), 1);
    EXPECT_EQ(c.getFocus(), 1);
    // With the last child focused, Tab clears its focus and is refused instead of going back to
    // the first child.
    EXPECT_EQ(panel.keyTyped(KeyCode::kTab), 0);
    EXPECT_EQ(c.getFocus(), 0);
    EXPECT_EQ(a.getFocus(), 0);

    Panel empty;
    // Without children Tab is still taken, while an ordinary character is refused.
    EXPECT_EQ(empty.keyTyped(KeyCode::kTab), 1);
    EXPECT_EQ(empty.keyTyped('a'), 0);
}

TEST(PanelTest, FocusedChildHearsKeyFirst) {
    Panel panel;
    ProbeComponent first("first", 1), second("second", 1);
    panel.add(&first);
    panel.add(&second);
    second.setFocus(1);
    EXPECT_EQ(panel.isClosed(), 0);
    EXPECT_EQ(panel.keyTyped('k'), 1);
    EXPECT_EQ(second.keys, std::vector<uint16_t>{'k'});
    EXPECT_TRUE(first.keys.empty());
    EXPECT_STREQ(panel.getActionCommand().data(), "second");
    EXPECT_EQ(panel.isClosed(), 1);

    // A key the focused child refuses goes round all children in order.
    second.takenKey = 'z';
    // Both probes now accept a single key, so 'y' is refused by the focused second child and then
    // taken by the first, whose name the panel reports.
    first.takenKey = 'y';
    EXPECT_EQ(panel.keyTyped('y'), 1);
    EXPECT_STREQ(panel.getName().data(), "first");
    EXPECT_EQ(panel.keyTyped('n'), 0);
}

TEST(PanelTest, SetFocusGivesItToFirstChild) {
    Panel panel;
    TextField a, b;
    panel.add(&a);
    panel.add(&b);
    EXPECT_EQ(panel.setFocus(1), 1);
    EXPECT_EQ(a.getFocus(), 1);
    EXPECT_EQ(panel.setFocus(0), 0);
    EXPECT_EQ(panel.getFocus(), 0);
    EXPECT_EQ(a.getFocus(), 1);  // the child keeps it until Tab moves it
}

TEST(PanelTest, MouseIsTranslatedByPanelPosition) {
    Panel panel;
    panel.setPosition(5, 7);
    ProbeComponent refuses("no", 0), takes("yes", 1);
    panel.add(&refuses);
    panel.add(&takes);
    MouseState state = mouseAt(50, 40);
    EXPECT_EQ(panel.mousePressed(&state), 1);
    // The panel's position is subtracted: 50 - 5 = 45 and 40 - 7 = 33.
    EXPECT_EQ(takes.last.x, 45);
    EXPECT_EQ(takes.last.y, 33);
    EXPECT_STREQ(panel.getActionCommand().data(), "yes");
    // No bounds check: far outside still reaches the children.
    MouseState far = mouseAt(-300, 900);
    EXPECT_EQ(panel.mouseMoved(&far), 1);
    EXPECT_EQ(takes.last.x, -305);
}

TEST(PanelTest, ChildrenPaintRelativeToPanelInsideSavedClip) {
    Graphics& g = widgetScreen();
    g.setClip(100, 100, 300, 300);
    Panel panel;
    panel.setPosition(10, 20);
    Label child{""};
    child.setBackground(Color::blue);
    child.setBorderType(0);
    child.setBorderInset(0);
    child.setPosition(0, 0);
    child.setSize(500, 500);
    panel.add(&child);
    panel.paint(g);
    // Painting starts from the clip's corner, so the child begins at 100 + 10 and 100 + 20. The
    // clip's two 300s act as right and bottom edges, which makes 299 the last painted coordinate.
    EXPECT_EQ(pixelAt(110, 120), 9);
    EXPECT_EQ(pixelAt(299, 299), 9);
    EXPECT_EQ(pixelAt(109, 150), 0);
    EXPECT_EQ(pixelAt(150, 119), 0);
    EXPECT_EQ(pixelAt(300, 200), 0);  // the saved right edge still holds
    EXPECT_EQ(g.getClip(), Rectangle(Point(100, 100), 300, 300));
    g.resetClip();
}

TEST(PanelTest, ActionPerformedReachesEveryChild) {
    Panel panel;
    ProbeComponent a, b;
    panel.add(&a);
    panel.add(&b);
    panel.actionPerformed();
    EXPECT_EQ(a.actions + b.actions, 2);
}

}  // namespace
