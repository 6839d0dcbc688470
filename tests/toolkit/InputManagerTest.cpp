/*
 * Checks how input travels from the key queue and the mouse device through the manager to the menu
 * bar, pop-up, modal window, application and component list. A query such as isPressed takes an
 * event from the device, the matching offer call such as mousePressed finds a taker and records it
 * as the target, and repaintAfterEvent and dispatchActions then act on that target. Probes write
 * their calls into one shared list, so most tests compare the exact order of calls. The key queue
 * and that list outlive a single test and are cleared by the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/Keyboard.h"
#include "graphics/MouseDevice.h"
#include "platform/Keyboard.h"
#include "platform/MouseDriver.h"
#include "support/StreamCapture.h"
#include "toolkit/ApplicationBase.h"
#include "toolkit/Component.h"
#include "toolkit/InputManager.h"

namespace {

// Shared by all probes so that calls on different objects end up in one sequence; tests clear it
// between steps to look at a single phase.
std::vector<std::string> events;

// A component that logs every call as "<name>.<operation>" and takes the events it is told to.
class Probe : public Component {
public:
    // One flag sets the answer for keys and mouse alike; tests change takesKeys or takesMouse
    // afterwards when only one should differ.
    explicit Probe(std::string n, bool takes = false) : name(std::move(n)) {
        takesKeys = takesMouse = takes;
    }
    int16_t keyTyped(uint16_t key) override {
        log("keyTyped");
        lastKey = key;
        return takesKeys;
    }
    // The comma expression logs first and then yields the answer, since log itself returns
    // nothing.
    int16_t mouseMoved(MouseState*) override { return log("mouseMoved"), takesMouse; }
    int16_t mouseClicked(MouseState* s) override {
        // Copies the count at the moment of the call, because the manager may reset the device's
        // count right after it.
        clicksSeen = s->clickCount;
        return log("mouseClicked"), takesMouse;
    }
    // Entering and leaving are refused without a log entry, so they never show up in the expected
    // lists.
    int16_t mouseEntered(MouseState*) override { return 0; }
    int16_t mouseExited(MouseState*) override { return 0; }
    int16_t mousePressed(MouseState*) override { return log("mousePressed"), takesMouse; }
    int16_t mouseReleased(MouseState*) override { return log("mouseReleased"), takesMouse; }
    void actionPerformed() override { log("actionPerformed"); }
    String getName() override { return String(name.c_str()); }
    void paint(Graphics&) override { log("paint"); }
    void repaint(Graphics&) override { log("repaint"); }
    // Marks the component as no longer valid while the object itself still lives, so a test can
    // present a destroyed list element without a dangling pointer.
    void retire() { setValid(0); }

    void log(const char* what) { events.push_back(name + "." + what); }

    std::string name;
    int16_t takesKeys = 0;
    int16_t takesMouse = 0;
    uint16_t lastKey = 0;
    // -1 means that no click has arrived yet, which no real count can be mistaken for.
    int16_t clicksSeen = -1;
};

// A window that closes in its actionPerformed when told to; its destructor logs.
class ProbeWindow : public Probe {
public:
    using Probe::Probe;
    // The log entry shows when the manager deletes a window. The name is still usable here,
    // because the base part is destroyed only after this body.
    ~ProbeWindow() override { events.push_back(name + ".destroyed"); }
    void actionPerformed() override {
        Probe::actionPerformed();
        // The window only marks itself closed; the manager finds out through isClosed afterwards
        // and does the deleting. Such windows must therefore come from new.
        if (closeOnAction) closed = 1;
    }
    int16_t isClosed() override { return closed; }
    bool closeOnAction = false;
    int16_t closed = 0;
};

// Logs movements and painting only. The answer to a movement can be set, even to a value that is
// not a valid boolean.
class ProbeApplication : public ApplicationBase {
public:
    int16_t listenerCallback() override { return 0; }
    int16_t scrollBy(int16_t) override { return 1; }
    int16_t keyTyped(uint16_t) override { return 1; }
    int16_t mouseMoved(MouseState*) override { return events.push_back("app.mouseMoved"), answer; }
    int16_t mouseClicked(MouseState*) override { return 1; }
    int16_t mouseEntered(MouseState*) override { return 1; }
    int16_t mouseExited(MouseState*) override { return 1; }
    int16_t mousePressed(MouseState*) override { return 1; }
    int16_t mouseReleased(MouseState*) override { return 1; }
    void paint(Graphics&) override { events.push_back("app.paint"); }
    void repaint(Graphics&) override { events.push_back("app.repaint"); }
    int16_t answer = 1;
};

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        ::flushKeys();
        // The device is declared before the manager, so it is built first and still exists while
        // the manager is destroyed.
        manager.setMouse(&mouse);
        // Nothing left over from the device's start.
        mouse.isMoved();
        mouse.isDragged();
    }
    void TearDown() override {
        ::flushKeys();
        for (Probe* p : registered) manager.removeComponent(p);
    }
    // Remembers the probe so that TearDown can take it out of the manager. A test that removes one
    // itself must also drop it from the registered list.
    void add(Probe& p) {
        manager.addComponent(&p);
        registered.push_back(&p);
    }
    // Feeds the device directly, as the mouse driver would: the second argument is 1 while the
    // button is held and 0 when it is up.
    static void press(int16_t x, int16_t y) { MouseDevice::eventHandler(0, 1, x, y); }
    static void release(int16_t x, int16_t y) { MouseDevice::eventHandler(0, 0, x, y); }

    MouseDevice mouse;
    InputManager manager;
    std::vector<Probe*> registered;
    Graphics g{0};
};

// The menu bar and the list component would both take the key, so a single entry in the log proves
// that the modal window shuts them out. A refused key still counts as handled, with 1 as the
// result, but leaves no target.
TEST_F(InputManagerTest, ModalWindowAloneSeesKeysEvenWhenItRefusesThem) {
    Probe bar("bar", true), item("item", true);
    auto* modal = new ProbeWindow("modal");
    manager.setMenuBar(&bar);
    add(item);
    manager.addModal(modal);
    Keyboard::pushKey('k');
    EXPECT_EQ(manager.keyTyped(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"modal.keyTyped"}));
    EXPECT_EQ(manager.getKeyTarget(), InputManager::NOBODY);
    modal->takesKeys = 1;
    Keyboard::pushKey('k');
    EXPECT_EQ(manager.keyTyped(), 1);
    EXPECT_EQ(manager.getKeyTarget(), InputManager::WINDOW);
    // The window never closed, so the manager has not deleted it; the test takes it out and frees
    // it itself.
    manager.removeModal(modal);
    delete modal;
}

// The bar comes first and ends the round if it takes the key. A pop-up that takes it does not: the
// list is still asked, and a taker there replaces the pop-up as target. Within the list the first
// taker ends the round. The target is a list index, here 0 or 1, or one of the named constants.
TEST_F(InputManagerTest, KeyOfferOrderWithoutModalWindow) {
    struct Case {
        bool barTakes, popupTakes, firstTakes, secondTakes;
        std::vector<std::string> offered;
        int16_t target;
    };
    const Case cases[] = {
        {true, true, true, true, {"bar.keyTyped"}, InputManager::MENU_BAR},
        {false,
         true,
         false,
         false,
         {"bar.keyTyped", "popup.keyTyped", "first.keyTyped", "second.keyTyped"},
         InputManager::WINDOW},
        {false,
         true,
         false,
         true,
         {"bar.keyTyped", "popup.keyTyped", "first.keyTyped", "second.keyTyped"},
         1},
        {false, false, true, true, {"bar.keyTyped", "popup.keyTyped", "first.keyTyped"}, 0},
        {false,
         false,
         false,
         false,
         {"bar.keyTyped", "popup.keyTyped", "first.keyTyped", "second.keyTyped"},
         InputManager::NOBODY},
    };
    for (const Case& c : cases) {
        Probe bar("bar", c.barTakes), popup("popup", c.popupTakes);
        Probe first("first", c.firstTakes), second("second", c.secondTakes);
        // A fresh manager for each case, so that no target or registration is left from the case
        // before.
        InputManager m;
        m.setMenuBar(&bar);
        m.addPopup(&popup);
        m.addComponent(&first);
        m.addComponent(&second);
        events.clear();
        Keyboard::pushKey(0x4800);
        // The result says that a key was read, not that someone took it: it is 1 in the last case
        // too, where the target is NOBODY.
        EXPECT_EQ(m.keyTyped(), 1);
        EXPECT_EQ(events, c.offered);
        EXPECT_EQ(m.getKeyTarget(), c.target);
        EXPECT_EQ(m.getLastKey(), 0x4800);
        m.removePopup(&popup);
        m.removeComponent(&first);
        m.removeComponent(&second);
    }
}

// Both take the key, but only the last recorded target is repainted and acted on, so the pop-up
// gets neither call. Dispatching also clears the target, which keeps one key from acting twice.
TEST_F(InputManagerTest, KeyTakenByPopupAndListGoesToTheListComponentOnly) {
    Probe popup("popup", true), item("item", true);
    manager.addPopup(&popup);
    add(item);
    Keyboard::pushKey('x');
    ASSERT_EQ(manager.keyTyped(), 1);
    events.clear();
    manager.repaintAfterEvent(g);
    manager.dispatchActions();
    EXPECT_EQ(events, (std::vector<std::string>{"item.repaint", "item.actionPerformed"}));
    EXPECT_EQ(manager.getKeyTarget(), InputManager::NOBODY);
    manager.removePopup(&popup);
}

TEST_F(InputManagerTest, NoKeyMeansNoEvent) {
    Probe item("item", true);
    add(item);
    EXPECT_EQ(manager.hasPendingInput(), 0);
    EXPECT_EQ(manager.keyTyped(), 0);
    EXPECT_TRUE(events.empty());
    Keyboard::pushKey('q');
    // Asking does not read the key; it stays queued until TearDown flushes it.
    EXPECT_EQ(manager.hasPendingInput(), 1);
}

// The loop waits for input only when nothing it takes is pending; a drag is never taken, so
// after the pointer moved with a button held only the press and the release count.
TEST_F(InputManagerTest, ADragAloneIsNoPendingInput) {
    press(100, 100);
    EXPECT_EQ(manager.hasPendingInput(), 1);
    // Asking takes the press from the device, so what is pending afterwards can only come from the
    // movement that follows.
    ASSERT_EQ(manager.isPressed(), 1);
    MouseDevice::eventHandler(0, 1, 120, 130);  // moved with the button still held
    EXPECT_EQ(manager.hasPendingInput(), 0);
    EXPECT_EQ(manager.isMoved(), 0);
    release(120, 130);
    EXPECT_EQ(manager.hasPendingInput(), 1);
    ASSERT_EQ(manager.isReleased(), 1);
    // Takes the click that the press and release may have left, which would otherwise still count
    // as pending.
    manager.isClicked();
    EXPECT_EQ(manager.hasPendingInput(), 0);
    EXPECT_EQ(manager.isDragged(), 1);  // still recorded for whoever asks
}

// A press ends at the pop-up, unlike a key or a release: the list component would take it but is
// not asked.
TEST_F(InputManagerTest, PressOfferOrderStopsAtThePopup) {
    Probe bar("bar"), popup("popup", true), item("item", true);
    manager.setMenuBar(&bar);
    manager.addPopup(&popup);
    add(item);
    press(10, 10);
    ASSERT_EQ(manager.isPressed(), 1);
    EXPECT_EQ(manager.mousePressed(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"bar.mousePressed", "popup.mousePressed"}));
    EXPECT_EQ(manager.getMouseTarget(), InputManager::WINDOW);
    events.clear();
    // A release taken by the pop-up is still offered to the list, which then wins.
    release(10, 10);
    ASSERT_EQ(manager.isReleased(), 1);
    EXPECT_EQ(manager.mouseReleased(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"bar.mouseReleased", "popup.mouseReleased",
                                                "item.mouseReleased"}));
    // The list component at index 0 replaces the pop-up as target.
    EXPECT_EQ(manager.getMouseTarget(), 0);
    manager.removePopup(&popup);
}

// The skipped element keeps its place, so the component behind it is still reported as index 1.
// Only the error text tells that index 0 was passed over.
TEST_F(InputManagerTest, DestroyedListElementIsSkippedWithItsIndex) {
    Probe gone("gone", true), item("item", true);
    add(gone);
    add(item);
    gone.retire();
    press(3, 3);
    manager.isPressed();
    ErrorCapture errors;
    EXPECT_EQ(manager.mousePressed(), 1);
    EXPECT_EQ(manager.getMouseTarget(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"item.mousePressed"}));
    EXPECT_EQ(errors.text(),
              "InputManager::mousePressed(): Error! Instance does not exist in index0\n");
}

// A list component sees 1 on both rounds because the device's count goes back to 0 after each
// click it takes. A modal window leaves the count alone, so clicks on the same spot add up to 1, 2
// and 3; that run starts at 1 because the list component left 0 behind.
TEST_F(InputManagerTest, ClickCountIsResetByListComponentsOnly) {
    Probe item("item", true);
    add(item);
    for (int i = 0; i < 2; ++i) {
        press(50, 50);
        release(50, 50);
        ASSERT_EQ(manager.isClicked(), 1);
        EXPECT_EQ(manager.mouseClicked(), 1);
        EXPECT_EQ(item.clicksSeen, 1);
        EXPECT_EQ(mouse.clickCount, 0);
    }
    auto* modal = new ProbeWindow("modal", true);
    manager.addModal(modal);
    for (int16_t expected = 1; expected <= 3; ++expected) {
        press(50, 50);
        release(50, 50);
        ASSERT_EQ(manager.isClicked(), 1);
        EXPECT_EQ(manager.mouseClicked(), 1);
        EXPECT_EQ(modal->clicksSeen, expected);
        EXPECT_EQ(mouse.clickCount, expected);
    }
    manager.removeModal(modal);
    delete modal;
}

// Modal windows queue up: the one added first is active and the second waits. The first closes
// during its action and is deleted by the manager, so the test must not delete it, while the
// second stays the test's own to free.
TEST_F(InputManagerTest, ClosedModalWindowIsDestroyedAndTheNextTakesOver) {
    Probe item("item", true);
    add(item);
    auto* first = new ProbeWindow("first", true);
    auto* second = new ProbeWindow("second", true);
    first->closeOnAction = true;
    manager.addModal(first);
    manager.addModal(second);
    press(20, 20);
    ASSERT_EQ(manager.isPressed(), 1);
    ASSERT_EQ(manager.mousePressed(), 1);
    release(20, 20);
    ASSERT_EQ(manager.isReleased(), 1);
    ASSERT_EQ(manager.mouseReleased(), 1);
    events.clear();
    // Repainting comes before the action, since the action may close the window and have it
    // deleted.
    manager.repaintAfterEvent(g);
    manager.dispatchActions();
    EXPECT_EQ(events, (std::vector<std::string>{"first.repaint", "first.actionPerformed",
                                                "first.destroyed"}));
    EXPECT_EQ(manager.getModal(), second);
    // The click of that press and release was swallowed with the window.
    EXPECT_EQ(manager.isClicked(), 0);
    events.clear();
    Keyboard::pushKey('a');
    EXPECT_EQ(manager.keyTyped(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"second.keyTyped"}));
    manager.removeModal(second);
    delete second;
    EXPECT_EQ(manager.getModal(), nullptr);
}

// The action alone does not remove a pop-up. The first key leaves it in place because isClosed
// still answers 0; the second closes it, and the manager deletes it and forgets the pointer.
TEST_F(InputManagerTest, ClosedPopupIsDestroyedButAnOpenOneStays) {
    auto* popup = new ProbeWindow("popup", true);
    manager.addPopup(popup);
    Keyboard::pushKey('a');
    ASSERT_EQ(manager.keyTyped(), 1);
    manager.dispatchActions();
    EXPECT_EQ(manager.getPopup(), popup);
    popup->closeOnAction = true;
    Keyboard::pushKey('a');
    ASSERT_EQ(manager.keyTyped(), 1);
    manager.dispatchActions();
    EXPECT_EQ(manager.getPopup(), nullptr);
    EXPECT_EQ(events.back(), "popup.destroyed");
}

TEST_F(InputManagerTest, MovementsGoToTheApplicationAndTheMenuBar) {
    // With neither application nor menu bar set there is nobody to ask, and the result is 0.
    EXPECT_EQ(manager.mouseMoved(), 0);
    ProbeApplication app;
    Probe bar("bar"), item("item", true), popup("popup", true);
    manager.setApplication(&app);
    manager.setMenuBar(&bar);
    manager.addPopup(&popup);
    add(item);
    EXPECT_EQ(manager.mouseMoved(), 1);
    // Both are asked even though the application already answered 1. The pop-up and the list
    // component would take the movement but are left out.
    EXPECT_EQ(events, (std::vector<std::string>{"app.mouseMoved", "bar.mouseMoved"}));
    // An application that takes the movement does not become a target; only the menu bar does.
    EXPECT_EQ(manager.getMouseTarget(), InputManager::NOBODY);
    app.answer = 0;
    bar.takesMouse = 1;
    EXPECT_EQ(manager.mouseMoved(), 1);
    EXPECT_EQ(manager.getMouseTarget(), InputManager::MENU_BAR);
    bar.takesMouse = 0;
    app.answer = 2;
    ErrorCapture errors;
    // The invalid answer 2 is reported but still passed on unchanged as the result.
    EXPECT_EQ(manager.mouseMoved(), 2);
    EXPECT_EQ(errors.text(),
              "InputManager::mouseMoved(): Error! The application did not return a valid "
              "boolean value.\n");
    manager.removePopup(&popup);
}

// Later painting covers earlier painting, so the modal window comes last and lies on top. List
// components are painted in the order they were added.
TEST_F(InputManagerTest, PaintAllOrder) {
    ProbeApplication app;
    Probe bar("bar"), a("a"), b("b"), popup("popup");
    auto* modal = new ProbeWindow("modal");
    manager.setApplication(&app);
    manager.setMenuBar(&bar);
    manager.addPopup(&popup);
    manager.addModal(modal);
    add(a);
    add(b);
    manager.paintAll(g);
    EXPECT_EQ(events, (std::vector<std::string>{"app.paint", "popup.paint", "bar.paint", "a.paint",
                                                "b.paint", "modal.paint"}));
    manager.removePopup(&popup);
    manager.removeModal(modal);
    delete modal;
}

// With the menu bar as target the application is repainted first and the bar after it, then the
// bar acts. The call to repaintPopup adds nothing, as no pop-up is set.
TEST_F(InputManagerTest, MenuBarKeyIsRepaintedAndActedOn) {
    ProbeApplication app;
    Probe bar("bar", true);
    manager.setApplication(&app);
    manager.setMenuBar(&bar);
    Keyboard::pushKey(0x1800);
    ASSERT_EQ(manager.keyTyped(), 1);
    events.clear();
    manager.repaintAfterEvent(g);
    manager.dispatchActions();
    manager.repaintPopup(g);
    EXPECT_EQ(events,
              (std::vector<std::string>{"app.repaint", "bar.repaint", "bar.actionPerformed"}));
    EXPECT_EQ(manager.getKeyTarget(), InputManager::NOBODY);
}

TEST_F(InputManagerTest, TargetRemovedBeforeItsActionIsLeftAlone) {
    Probe a("a", true), b("b", true);
    add(a);
    add(b);
    // Makes the first component refuse, so that the target becomes index 1, the element removed
    // below.
    a.takesKeys = 0;
    Keyboard::pushKey('z');
    ASSERT_EQ(manager.keyTyped(), 1);
    ASSERT_EQ(manager.getKeyTarget(), 1);
    manager.removeComponent(&b);
    // Already removed by hand, so TearDown must not remove it a second time.
    registered.pop_back();
    events.clear();
    manager.repaintAfterEvent(g);
    manager.dispatchActions();
    // The recorded index 1 now lies past the end of a list with one element; both calls must
    // notice that and touch nothing, and the target is still cleared.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager.getKeyTarget(), InputManager::NOBODY);
}

// Uses no fixture, because the fixture would set a mouse. Each of the five queries answers 0 and
// writes its own error line, while mousePressed answers 0 without writing one.
TEST(InputManagerWithoutMouse, QueriesReportTheMissingDevice) {
    InputManager manager;
    ErrorCapture errors;
    EXPECT_EQ(manager.isMoved(), 0);
    EXPECT_EQ(manager.isDragged(), 0);
    EXPECT_EQ(manager.isPressed(), 0);
    EXPECT_EQ(manager.isReleased(), 0);
    EXPECT_EQ(manager.isClicked(), 0);
    EXPECT_EQ(manager.mousePressed(), 0);
    EXPECT_EQ(errors.text(),
              "InputManager::isMoved(): Error! Mouse driver was not defined!\n"
              "InputManager::isDragged(): Error! Mouse driver was not defined!\n"
              "InputManager::isPressed(): Error! Mouse driver was not defined!\n"
              "InputManager::isReleased(): Error! Mouse driver was not defined!\n"
              "InputManager::isClicked(): Error! Mouse driver was not defined!\n");
}

}  // namespace
