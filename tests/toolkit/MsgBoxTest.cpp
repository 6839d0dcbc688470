/*
 * Checks the message box from its flags to its closing: which buttons exist, where they stand, and
 * how a choice travels. A key or a mouse release first records a command in the box; a later
 * actionPerformed closes the box and tells the window listener, which reads the command back. Some
 * tests make these two steps themselves, while the modal one lets an InputManager run them. The
 * last test builds the box under failing allocations.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "platform/KeyCodes.h"
#include "platform/Keyboard.h"
#include "services/DataFiles.h"
#include "services/HeapBudget.h"
#include "services/LanguageTable.h"
#include "toolkit/InputManager.h"
#include "toolkit/MsgBox.h"

namespace msg_box_test {

// Copies the closing command at the moment of the call into a variable of the test. The box may be
// gone when the result is checked, as in the modal test, so nothing may be read from it then.
struct CountingWindowListener : WindowListener {
    CountingWindowListener(int* calls, MsgBox* box, std::string* seen)
        : calls(calls), box(box), seen(seen) {}
    void actionPerformed() override {
        ++*calls;
        *seen = box->getClosingCommand().data();
    }
    int* calls;
    MsgBox* box;
    std::string* seen;
};

class MsgBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(findDataFile("language.dat"), std::ios::binary);
        ASSERT_TRUE(in.is_open());
        ASSERT_EQ(LanguageTable::readRecords(in, LanguageTable::English), 0);
    }
    // The table is static, so records left in it would reach the next test.
    void TearDown() override { LanguageTable::clear(); }

    // Where a button of the box stands on the screen: the panel is the frame's second row.
    static MouseState insideButton(MsgBox& box, Button* button) {
        // Adds up the nested origins: the frame, its insets of 5 pixels left and 20 on top, the
        // panel, the button, then 5 pixels into its face. For OK this gives x 150 + 5 + 150 + 5 =
        // 310 and y 200 + 20 + 37 + 10 + 5 = 272.
        const int16_t panelY = box.getButtonPanel()->getY();
        return mouseAt(static_cast<int16_t>(box.getX() + 5 + button->getX() + 5),
                       static_cast<int16_t>(box.getY() + 20 + panelY + button->getY() + 5));
    }
};

TEST_F(MsgBoxTest, FlagsChooseTheButtons) {
    struct Case {
        // A set of bits: 4 asks for OK and 2 for Cancel, so 6 gives both; Apply and Retry take the
        // bits of 9, which is 8 + 1.
        uint8_t flags;
        std::vector<const char*> commands;  // OK, Cancel, Apply, Retry; nullptr = absent
    } cases[] = {
        {0, {nullptr, nullptr, nullptr, nullptr}}, {4, {"OK", nullptr, nullptr, nullptr}},
        {6, {"OK", "Cancel", nullptr, nullptr}},   {9, {nullptr, nullptr, "Apply", "Retry"}},
        {15, {"OK", "Cancel", "Apply", "Retry"}},
    };
    for (const Case& c : cases) {
        MsgBox box(String("Something happened"), c.flags);
        SCOPED_TRACE(static_cast<int>(c.flags));
        Button* buttons[] = {box.getOkButton(), box.getCancelButton(), box.getApplyButton(),
                             box.getRetryButton()};
        int present = 0;
        // Right edge of the last button present; absent ones are skipped, so neighbours are
        // compared across the gap and an overlap fails.
        int right = 0;
        for (int k = 0; k < 4; ++k) {
            if (c.commands[k] == nullptr) {
                EXPECT_EQ(buttons[k], nullptr);
                continue;
            }
            ASSERT_NE(buttons[k], nullptr);
            ++present;
            EXPECT_STREQ(buttons[k]->getName().data(), c.commands[k]);
            // One row, left to right, inside the box.
            EXPECT_EQ(buttons[k]->getY(), 10);
            EXPECT_GT(buttons[k]->getX(), right);
            right = buttons[k]->getX() + buttons[k]->getWidth();
            EXPECT_LE(right, 344);
        }
        EXPECT_EQ(box.getButtonPanel()->getChildCount(), present);
        EXPECT_EQ(box.getPosition(), Point(150, 200));
        EXPECT_EQ(box.getWidth(), 350);
        EXPECT_EQ(box.getHeight(), 100);
        EXPECT_EQ(box.getChildCount(), 2);
    }
}

TEST_F(MsgBoxTest, OkButtonAloneStandsAt150) {
    MsgBox box(String("Note"), MsgBox::OK);
    Button* ok = box.getOkButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPosition(), Point(150, 10));
    EXPECT_EQ(ok->getSize(), Point(60, 18));
    EXPECT_EQ(ok->getShortcut(), 0x1800);
    EXPECT_EQ(ok->getAlternateShortcut(), 10);
    // Message in the first row, buttons in the second.
    EXPECT_EQ(box.getMessage().getPosition(), Point(0, 0));
    EXPECT_EQ(box.getMessage().getWidth(), 344);
    EXPECT_EQ(box.getButtonPanel()->getPosition(), Point(0, 37));
    MsgBox two(String("Note"), MsgBox::OK | MsgBox::CANCEL);
    // OK does not move when Cancel joins it; Cancel starts 10 pixels after it, at 150 + 60 + 10 =
    // 220.
    EXPECT_EQ(two.getOkButton()->getPosition(), Point(150, 10));
    EXPECT_EQ(two.getCancelButton()->getPosition(), Point(220, 10));
}

TEST_F(MsgBoxTest, EnterClosesAndTellsOwnerOnce) {
    int calls = 0;
    std::string seen;
    MsgBox box(String("Fatal"), MsgBox::OK);
    box.setWindowListener(new CountingWindowListener(&calls, &box, &seen));
    EXPECT_EQ(box.keyTyped(KeyCode::kEnter), 1);
    EXPECT_STREQ(box.getActionCommand().data(), "OK");
    // The key has only recorded its command; the box stays open until actionPerformed.
    EXPECT_EQ(box.isClosed(), 0);
    box.actionPerformed();
    EXPECT_EQ(box.isClosed(), 1);
    EXPECT_EQ(box.isOpen(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "OK");
    box.actionPerformed();  // a later pass does not close it again
    EXPECT_EQ(calls, 1);
}

TEST_F(MsgBoxTest, EveryButtonClosesAndIsRecorded) {
    for (const char* which : {"OK", "Cancel", "Apply", "Retry"}) {
        int calls = 0;
        std::string seen;
        MsgBox box(String("Choose"), 15);
        box.setWindowListener(new CountingWindowListener(&calls, &box, &seen));
        // Compared as std::string, since == on two const char* would compare addresses.
        Button* button = std::string(which) == "OK"       ? box.getOkButton()
                         : std::string(which) == "Cancel" ? box.getCancelButton()
                         : std::string(which) == "Apply"  ? box.getApplyButton()
                                                          : box.getRetryButton();
        MouseState at = insideButton(box, button);
        SCOPED_TRACE(which);
        EXPECT_EQ(box.mousePressed(&at), 1);
        box.actionPerformed();
        // A press alone chooses nothing, so a pass between press and release must leave the box
        // open.
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(box.mouseReleased(&at), 1);
        EXPECT_STREQ(box.getActionCommand().data(), which);
        box.actionPerformed();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, which);
        EXPECT_EQ(box.isClosed(), 1);
    }
}

TEST_F(MsgBoxTest, WithoutButtonsOnlyTheOwnerCloses) {
    MsgBox box(String("Please wait"), 0);
    EXPECT_EQ(box.keyTyped(KeyCode::kEnter), 0);
    EXPECT_EQ(box.keyTyped(0x1800), 0);
    // Inside the frame and in the button row, which starts at y 200 + 20 + 37 = 257, so only the
    // lack of buttons leaves the release untaken.
    MouseState anywhere = mouseAt(300, 260);
    EXPECT_EQ(box.mouseReleased(&anywhere), 0);
    box.actionPerformed();
    EXPECT_EQ(box.isClosed(), 0);
    EXPECT_STREQ(box.getClosingCommand().data(), "");
    box.close();
    EXPECT_EQ(box.isClosed(), 1);
}

TEST_F(MsgBoxTest, MessageIsCentredAboveTheButtons) {
    Graphics& g = widgetScreen();
    MsgBox box(String("Hi"), MsgBox::OK);
    box.paint(g);
    // The label spans 344 pixels from x 155: "Hi" starts at 155 + 172 - 8, 14 pixels down.
    EXPECT_GT(pixelsOf(319, 234, 16, 8, 15), 0);
    // A message set at the left edge would put white pixels here.
    EXPECT_EQ(pixelsOf(160, 234, 150, 8, 15), 0);
    // The OK button's face: light grey, raised, at (155 + 150, 220 + 37 + 10).
    EXPECT_EQ(pixelAt(305, 267), 15);
    EXPECT_EQ(pixelAt(310, 272), 7);
    // The dark right edge, at 305 + 60.
    EXPECT_EQ(pixelAt(365, 275), 0);
}

TEST_F(MsgBoxTest, ModalBoxClosedByItsShortcutIsDestroyedAfterTellingOwner) {
    Graphics& g = widgetScreen();
    int calls = 0;
    std::string seen;
    InputManager manager;
    MsgBox* box = new MsgBox(String("Fatal error"), MsgBox::OK | MsgBox::CANCEL);
    box->setWindowListener(new CountingWindowListener(&calls, box, &seen));
    box->paint(g);
    manager.addModal(box);
    // Keys left over from earlier would be read before the ones pushed here.
    Keyboard::flushKeys();
    Keyboard::pushKey('x');  // taken by nobody
    // The result is 1 even for a key nobody takes, so the untouched modal box and the zero calls
    // below are the real check.
    EXPECT_EQ(manager.keyTyped(), 1);
    manager.repaintAfterEvent(g);
    manager.dispatchActions();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager.getModal(), box);

    Keyboard::pushKey(0x1800);  // Alt+O, the OK text's key
    EXPECT_EQ(manager.keyTyped(), 1);
    EXPECT_EQ(manager.getKeyTarget(), InputManager::WINDOW);
    manager.repaintAfterEvent(g);
    // The key drew the button pressed.
    EXPECT_EQ(pixelAt(155 + 150, 220 + 37 + 10), 0);
    // Tells the listener and then lets go of the box, so from here on only calls and seen may be
    // read.
    manager.dispatchActions();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "OK");
    ErrorCapture quiet;
    EXPECT_EQ(manager.getModal(), nullptr);
}

}  // namespace msg_box_test

namespace msg_box_test {

TEST_F(MsgBoxTest, EveryAllocationFailureIsSurvived) {
    // Fail each allocation of building the box in turn: the box still works as far as it was
    // built, and using and destroying it is safe.
    std::size_t failingSteps = 0;
    for (std::size_t k = 1; k < 300; ++k) {
        ErrorCapture errors;
        // Armed just before the build and cleared just after it, so the painting and events below
        // run with a working heap.
        heapFailAllocation(k, false);
        auto* box = new (std::nothrow) MsgBox(String("Out of memory?"), 15);
        const bool failed = heapInjectedFailures() > 0;
        heapClearFailure();
        // Once k exceeds the number of allocations the build makes, none fails and every step has
        // been tried.
        if (!failed) {
            delete box;
            break;
        }
        failingSteps = k;
        if (box == nullptr) continue;
        Graphics& g = widgetScreen();
        box->paint(g);
        box->keyTyped(KeyCode::kEnter);
        // Within the OK button, which spans x 305 to 365 and y 267 to 285, so the press and
        // release reach it if it was built.
        MouseState at = mouseAt(320, 270);
        box->mousePressed(&at);
        box->mouseReleased(&at);
        box->repaint(g);
        box->actionPerformed();
        delete box;
    }
    // Without this the test would pass even if no failure was ever injected, as the loop would end
    // at k = 1.
    EXPECT_GT(failingSteps, 10u);
}

}  // namespace msg_box_test
