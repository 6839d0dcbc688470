/*
 * Draws a push button and turns its shortcut keys and mouse releases into one pending action. The
 * input handlers record what happened in upState, clicked, actionPending and repaintNeeded;
 * drawing and the listener's action follow in separate calls to repaint() and actionPerformed().
 * Position and size are held twice: the inherited fields serve drawing and hit tests, the saved
 * copies answer getPosition() and getSize(), so both must be set together.
 */
#include "toolkit/Button.h"

#include <algorithm>

#include "graphics/BmpImage.h"
#include "graphics/Graphics.h"
#include "platform/Clock.h"
#include "platform/KeyMap.h"

Button::Button() : label("Button"), command("Button") {
    savedX = x;
    savedY = y;
    Component::setSize(savedWidth, savedHeight);
}

Button::Button(const String& text) : Button() {
    label = text;
    // The width is reckoned with the marker still in the text, which leaves a little air.
    const int16_t wanted = static_cast<int16_t>(text.length() * charWidth + 6);
    // The button only grows for a long text; a short one keeps the default width.
    if (wanted > width) {
        Component::setSize(wanted, height);
        savedWidth = wanted;
    }
    const char* chars = text.data();
    // Only the first marker is taken out: "Sa~ve" gives mnemonicIndex 2 and the label "Save". A
    // later '~' stays in the label as an ordinary character.
    for (int16_t i = 0; i < text.length(); ++i) {
        if (chars[i] != '~') continue;
        mnemonicIndex = i;
        String plain = text.subString(0, i);
        plain.concat(text.subString(static_cast<int16_t>(i + 1)));
        label = plain;
        break;
    }
    // Copied after the marker is gone, so the command equals the label as shown.
    command = label;
}

Button::~Button() {
    if (!isValid()) reportDestroyed("Button::~Button(): The instance is already destroyed!");
    // The listener and the pictures go with their unique_ptr members.
}

// Changes the shown text alone: command, size and mnemonicIndex keep their values, and no repaint
// is requested.
void Button::setLabel(const String& text) {
    if (!checkValid("Button::setLabel(): The instance is already destroyen")) return;
    label = text;
}

void Button::setLabel(const char* text) {
    if (!checkValid("Button::setLabel(): The instance is already destroyed")) return;
    label.set(text);
}

void Button::setActionCommand(const char* text) {
    command.set(text);
}

// Takes ownership and deletes the previous listener at once, so pointers kept to that one go
// stale. The comparison matters because resetting a unique_ptr to the pointer it already holds
// would delete the object and keep its address. The two image setters work the same way.
void Button::setActionListener(ActionListener* newListener) {
    if (newListener != listener.get()) listener.reset(newListener);
}

void Button::setUpImage(BmpImage* image) {
    if (image != upImage.get()) upImage.reset(image);
}

void Button::setDownImage(BmpImage* image) {
    if (image != downImage.get()) downImage.reset(image);
}

void Button::setPosition(int16_t newX, int16_t newY) {
    if (!checkValid("Button::setPosition(): The instance is already destroyed\n")) return;
    Component::setPosition(newX, newY);
    savedX = newX;
    savedY = newY;
}

void Button::setSize(int16_t newWidth, int16_t newHeight) {
    if (!checkValid("Button::setSize(): The instance is already destroyed\n")) return;
    // A negative width or height leaves the old size wholly in place; zero is accepted.
    if (newWidth < 0 || newHeight < 0) return;
    Component::setSize(newWidth, newHeight);
    savedWidth = newWidth;
    savedHeight = newHeight;
}

Point Button::getPosition() const {
    checkValid("Button::getPosition(): The instance is already destroyed");
    return Point(savedX, savedY);
}

Point Button::getSize() const {
    checkValid("Button::getSize(): The instance is already destroyed");
    return Point(savedWidth, savedHeight);
}

Point Button::labelOrigin() const {
    int16_t x0 = x;
    int16_t y0 = y;
    if (centerHorizontally == 1) {
        // With x 10, width 100 and a label 40 pixels wide the text starts at 10 + 30 = 40. A label
        // wider than the button starts left of it, but not below coordinate 0.
        x0 = static_cast<int16_t>(x + (width - charWidth * label.length()) / 2);
        if (x0 < 0) x0 = 0;
    }
    if (centerVertically == 1) y0 = static_cast<int16_t>(y + (height - charHeight) / 2 + 2);
    return Point(x0, y0);
}

// Gives the index of the character to mark, or -1 for none. A marker found by the constructor wins
// over the search by shortcut.
int16_t Button::getShownMnemonic() const {
    if (mnemonicIndex != -1) return mnemonicIndex;
    // The dialogs set their labels from the language texts, which carry no mark; the key that
    // presses the button is shown instead, where the label holds its letter.
    if (shortcut == 0 || (shortcut & 0x00FF) != 0) return -1;
    const char* chars = label.data();
    for (int16_t i = 0; i < label.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(chars[i]);
        // Bytes from 0x80 up are skipped, and the first letter that matches is the one marked. The
        // alternate shortcut is not considered.
        if (c < 0x80 && KeyMap::altCode(static_cast<char>(c)) == shortcut) return i;
    }
    return -1;
}

void Button::drawLabel(Graphics& g, Point origin) {
    g.setColor(Color::black);
    g.drawString(origin.x, origin.y, label);
    const int16_t mnemonic = getShownMnemonic();
    if (mnemonic != -1) {
        g.setColor(Color::maroon);
        const int16_t left = static_cast<int16_t>(origin.x + charWidth * mnemonic);
        // The mark runs one pixel above the text's origin, not beneath the letter.
        const int16_t top = static_cast<int16_t>(origin.y - 1);
        g.drawLine(left, top, static_cast<int16_t>(left + charWidth), top);
    }
}

void Button::buttonUp(Graphics& g) {
    if (!checkValid("Button::buttonUp(): The instance is already destroyed")) return;
    const Point origin = labelOrigin();
    const int16_t right = static_cast<int16_t>(x + width);
    const int16_t bottom = static_cast<int16_t>(y + height);
    g.setColor(Color::lightGray);
    g.fillRect(x, y, width, height);
    g.setColor(Color::white);
    g.drawLine(x, y, right, y);
    g.drawLine(x, y, x, bottom);
    g.setColor(Color::black);
    g.drawLine(right, static_cast<int16_t>(y + 1), right, bottom);
    g.drawLine(static_cast<int16_t>(x + 1), bottom, right, bottom);
    drawLabel(g, origin);
}

void Button::buttonDown(Graphics& g) {
    if (!checkValid("Button::buttonDown(): The instance is already destroyed")) return;
    const Point origin = labelOrigin();
    const int16_t right = static_cast<int16_t>(x + width);
    const int16_t bottom = static_cast<int16_t>(y + height);
    g.setColor(Color::lightGray);
    g.fillRect(x, y, width, height);
    g.setColor(Color::black);
    g.drawLine(x, y, right, y);
    g.drawLine(x, y, x, bottom);
    drawLabel(g, origin);
    g.setColor(Color::white);
    g.drawLine(right, static_cast<int16_t>(y + 1), right, bottom);
    g.drawLine(static_cast<int16_t>(x + 1), bottom, right, bottom);
}

void Button::paint(Graphics& g) {
    if (!checkValid("Button::paint(): The instance is already destroyed")) return;
    g.setColor(Color::blue);
    g.fillRect(x, y, width, height);
    const int16_t imageX = static_cast<int16_t>(x + 2);
    const int16_t imageY = static_cast<int16_t>(y + 2);
    // The picture is drawn after the button's face and label, so it covers them where they
    // overlap.
    if (upState == 1) {
        buttonUp(g);
        if (upImage) upImage->draw(imageX, imageY);
    } else {
        buttonDown(g);
        if (downImage) downImage->draw(imageX, imageY);
    }
}

void Button::repaint(Graphics& g) {
    if (!checkValid("Button::repaint(): The instance is already destroyed!")) return;
    // Costs nothing unless a handler set the flag; clearing it after painting keeps the next call
    // from drawing again.
    if (repaintNeeded != 1) return;
    paint(g);
    repaintNeeded = 0;
}

int16_t Button::inside(const MouseState* state) const {
    if (state == nullptr) return 0;
    // The edges do not count: with x 10 and width 50 the columns 11 to 59 are inside, while the
    // border lines at 10 and 60 are not.
    return (x < state->x && state->x < x + width && y < state->y && state->y < y + height) ? 1 : 0;
}

int16_t Button::keyTyped(uint16_t key) {
    if (!checkValid("Button::keyTyped(): The instance is already destroyed!")) return 0;
    // A button without a shortcut (code 0) must not answer to a key that carries no code.
    const bool matches =
        (shortcut != 0 && key == shortcut) || (alternateShortcut != 0 && key == alternateShortcut);
    if (!matches) return 0;
    // The key shows the button down and arms the action in one go, without telling the listener of
    // a press or release.
    upState = 0;
    clicked = 1;
    repaintNeeded = 1;
    actionPending = 1;
    return 1;
}

int16_t Button::mouseMoved(MouseState*) {
    // A button pressed by its shortcut pops up again at the next movement of the pointer.
    if (upState != 0) return 0;
    // The pointer's position is not looked at, so a movement anywhere that reaches the button
    // raises it.
    upState = 1;
    repaintNeeded = 1;
    return 1;
}

int16_t Button::mouseClicked(MouseState* state) {
    if (!checkValid("Button::mouseClicked(): The instance is already destroyed!")) return 0;
    return inside(state);
}

int16_t Button::mouseEntered(MouseState*) {
    checkValid("Button::mouseEntered(): The instance is already destroyed!");
    return 0;
}

int16_t Button::mouseExited(MouseState*) {
    return 0;
}

int16_t Button::mousePressed(MouseState* state) {
    if (!checkValid("Button::mousePressed(): The instance is already destroyed!")) return 0;
    if (!inside(state)) return 0;
    // A press only shows the button down and tells the listener; the action is armed by the
    // release.
    upState = 0;
    repaintNeeded = 1;
    if (listener) listener->buttonPressed(state);
    return 1;
}

int16_t Button::mouseReleased(MouseState* state) {
    if (!checkValid("Button::mouseReleased(): The instance is already destroyed!")) return 0;
    // A release outside arms nothing and leaves the button drawn down until mouseMoved() raises
    // it.
    if (!inside(state)) return 0;
    upState = 1;
    repaintNeeded = 1;
    if (oncePerDoubleClick) {
        const uint64_t now = Clock::milliseconds();
        // Of two releases within kDoubleClickMs the first acts and the second is swallowed.
        // Swallowing clears releaseActed, so a quick third release acts again. A swallowed release
        // still raises the button and answers 1, but neither arms the action nor reaches the
        // listener.
        const bool second = releaseActed && now - releaseMs <= kDoubleClickMs;
        releaseActed = !second;
        releaseMs = now;
        if (second) return 1;
    }
    clicked = 1;
    actionPending = 1;
    if (listener) listener->buttonReleased(state);
    return 1;
}

void Button::actionPerformed() {
    // Without a listener the action stays pending, and runs at the first call after one is set.
    if (actionPending != 1 || !listener) return;
    // Containers call actionPerformed on every child after any event they took, so the action
    // is consumed here: otherwise one click would run the listener again on every later event.
    // The clicked flag stays up while the listener runs, because listeners read the command.
    actionPending = 0;
    listener->actionPerformed();
    // The button is written to after the listener returns, so it must still exist then.
    clicked = 0;
}

String Button::getActionCommand() {
    // The command is given only from the click until the listener has finished; getName() gives it
    // at any time.
    return clicked == 1 ? command : String();
}

String Button::getName() {
    return command;
}
