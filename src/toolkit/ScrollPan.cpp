/*
 * Shows a content component in a pane and moves its view with arrow buttons, page buttons and two
 * draggable thumbs, all kept in one button array. Keys, presses and clicks are offered to the
 * buttons first and reach the content only when no button takes them. Scrolling is asked of the
 * content, which holds the offset; the thumbs are worked out anew from the view it reports, and
 * repaint redraws the bars when they have moved. A press on a thumb starts a drag that lasts until
 * the next release. Buttons and content both work in coordinates relative to the pane.
 */
#include "toolkit/ScrollPan.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>

#include "graphics/BmpImage.h"
#include "graphics/Graphics.h"
#include "platform/KeyCodes.h"
#include "services/DataFiles.h"

namespace {

// A shortcut of 0 and null pictures mean none, and the constructor then skips those calls. The two
// blocks have neither, so no key is set for them.
struct ButtonSetup {
    int16_t width, height;
    uint16_t shortcut;
    const char* upPicture;
    const char* downPicture;
};

// In ScrollPan::ButtonIndex order.
constexpr ButtonSetup kSetup[ScrollPan::BUTTON_COUNT] = {
    {13, 13, KeyCode::kUp, "arrow-up.bmp", "arrowupr.bmp"},
    {13, 13, KeyCode::kDown, "arrowdwn.bmp", "arrowdnr.bmp"},
    {13, 13, KeyCode::kRight, "arrowrgh.bmp", "arrowrgr.bmp"},
    {13, 13, KeyCode::kLeft, "arrowlft.bmp", "arrowlfr.bmp"},
    {13, 80, 0, nullptr, nullptr},
    {80, 13, 0, nullptr, nullptr},
    {13, 15, KeyCode::kPgUp, "pg-up.bmp", "pgupprsd.bmp"},
    {13, 15, KeyCode::kPgDn, "pg-down.bmp", "pgdwnprd.bmp"},
};

// Returns null when memory runs out, whether for the object itself (the nothrow new) or for
// something allocated while its name and picture are built (the catch). Other exceptions pass
// through.
BmpImage* loadPicture(const char* name) {
    // A picture that is missing simply does not draw; one that finds no memory is left out.
    try {
        return new (std::nothrow) BmpImage(String(findDataFile(name).c_str()));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void warn(const char* message) {
    std::cerr << message << std::endl;
}

}  // namespace

ScrollPan::ScrollPan(int16_t mode) : mode(mode), name("ScrollPan") {
    transparent = 100;
    border.type = 0;
    for (int16_t k = 0; k < BUTTON_COUNT; ++k) {
        Button& button = buttons[k];
        const ButtonSetup& setup = kSetup[k];
        button.setLabel("");
        button.setSize(setup.width, setup.height);
        if (setup.shortcut != 0) button.setShortcut(setup.shortcut);
        if (setup.upPicture) button.setUpImage(loadPicture(setup.upPicture));
        if (setup.downPicture) button.setDownImage(loadPicture(setup.downPicture));
    }
}

ScrollPan::~ScrollPan() {
    if (!isValid()) reportDestroyed("ScrollPan::~ScrollPan(): Instance is already destroyed!");
}

// The pane keeps a bare pointer and its destructor does not delete it, so the content has to live
// as long as the pane uses it. It is stored before the focus is set, because setFocus hands the
// focus on to it.
void ScrollPan::setContent(Component* newContent, int16_t takeFocus) {
    content = newContent;
    if (takeFocus) setFocus(1);
}

void ScrollPan::setSize(int16_t w, int16_t h) {
    if (!checkValid("ScrollPan::setSize(): Instance is already destroyed!")) return;
    // A negative size is refused whole: neither the pane nor its buttons change.
    if (w < 0 || h < 0) return;
    Component::setSize(w, h);
    auto place = [this](ButtonIndex index, int bx, int by) {
        buttons[index].setPosition(static_cast<int16_t>(bx), static_cast<int16_t>(by));
    };
    place(UP_ARROW, w - 13, 0);
    place(PAGE_UP, w - 13, 14);
    // The two blocks get only a starting place here; placeThumbs moves and resizes them once the
    // content reports its view.
    place(VERTICAL_BLOCK, w - 13, 39);
    place(PAGE_DOWN, w - 13, h - 42);
    place(DOWN_ARROW, w - 13, h - 26);
    place(LEFT_ARROW, 0, h - 13);
    place(HORIZONTAL_BLOCK, 20, h - 13);
    place(RIGHT_ARROW, w - 26, h - 13);
}

int16_t ScrollPan::setFocus(int16_t flag) {
    focus = flag;
    if (content) {
        content->setFocus(flag);
    } else {
        warn("ScrollPan::repaint(): Warning! Empty component.");
    }
    return flag;
}

// How far one press moves the view, negative being up or left. A page is the height above the
// bottom bar rounded down to whole steps of 10: a pane 200 high gives (200 - 13) / 10 * 10 = 180.
// The blocks give no step, since they are dragged.
Point ScrollPan::stepOf(ButtonIndex index) const {
    const int16_t page = static_cast<int16_t>(((height - 13) / 10) * 10);
    switch (index) {
        case UP_ARROW:
            return Point(0, -10);
        case DOWN_ARROW:
            return Point(0, 10);
        case RIGHT_ARROW:
            return Point(8, 0);
        case LEFT_ARROW:
            return Point(-8, 0);
        case PAGE_UP:
            return Point(0, static_cast<int16_t>(-page));
        case PAGE_DOWN:
            return Point(0, page);
        default:
            return Point(0, 0);
    }
}

void ScrollPan::scrollContent(ButtonIndex index) {
    if (!content) return;
    const Point step = stepOf(index);
    content->scroll(step.x, step.y);
}

// Puts the clip's corner at the pane's, which is what lets buttons and content draw at
// pane-relative places. Callers save the clip first and set it back when done.
void ScrollPan::clipToPane(Graphics& g, const Rectangle& saved) const {
    g.setClip(static_cast<int16_t>(saved.point.x + x), static_cast<int16_t>(saved.point.y + y),
              saved.width, saved.height);
}

// Gives nothing when there is no content or it reports no view; callers then leave the thumb
// alone. In a pane 200 high the vertical track starts at 29, below the page-up button, and its 129
// pixels end at 158, where the page-down button begins.
std::optional<ScrollThumb> ScrollPan::thumbOf(bool down) const {
    ScrollView view;
    if (!content || !content->scrollView(view)) return std::nullopt;
    // Between the page buttons down the right, between the arrows along the bottom.
    return ScrollThumb(down ? 29 : 13, down ? height - 71 : width - 39,
                       down ? view.offsetY : view.offsetX, down ? view.rangeY : view.rangeX,
                       down ? view.pageY : view.pageX, 12);
}

// Fits both block buttons to the content's current view, so that hit tests and drawing use the
// same rectangle. Returns whether either one changed, which tells repaint to draw the bars again.
bool ScrollPan::placeThumbs() {
    bool changed = false;
    for (const bool down : {true, false}) {
        const std::optional<ScrollThumb> t = thumbOf(down);
        if (!t) continue;
        Button& b = buttons[down ? VERTICAL_BLOCK : HORIZONTAL_BLOCK];
        const auto at = static_cast<int16_t>(t->at()), length = static_cast<int16_t>(t->length());
        const int16_t bx = down ? static_cast<int16_t>(width - 13) : at;
        const int16_t by = down ? at : static_cast<int16_t>(height - 13);
        const int16_t bw = down ? 13 : length, bh = down ? length : 13;
        if (b.getX() == bx && b.getY() == by && b.getWidth() == bw && b.getHeight() == bh) continue;
        b.setPosition(bx, by);
        b.setSize(bw, bh);
        changed = true;
    }
    return changed;
}

// The tracks are filled before the buttons are drawn, which wipes a thumb from its old place when
// it has moved.
void ScrollPan::paintBars(Graphics& g) {
    const int16_t w = width;
    const int16_t h = height;
    g.setColor(Color::brown);
    g.fillRect(static_cast<int16_t>(w - 13), 26, 13, static_cast<int16_t>(h - 65));
    g.fillRect(13, static_cast<int16_t>(h - 13), static_cast<int16_t>(w - 39), 13);
    g.setColor(Color::gray);
    g.drawLine(static_cast<int16_t>(w - 13), 26, static_cast<int16_t>(w - 13),
               static_cast<int16_t>(h - 39));
    g.drawLine(13, static_cast<int16_t>(h - 13), static_cast<int16_t>(w - 26),
               static_cast<int16_t>(h - 13));
    g.setColor(Color::white);
    g.drawLine(w, 26, w, static_cast<int16_t>(h - 39));
    g.drawLine(13, h, static_cast<int16_t>(w - 26), h);
    const ButtonIndex order[] = {UP_ARROW,         DOWN_ARROW,     RIGHT_ARROW, LEFT_ARROW,
                                 HORIZONTAL_BLOCK, VERTICAL_BLOCK, PAGE_UP,     PAGE_DOWN};
    for (ButtonIndex index : order) buttons[index].paint(g);
}

void ScrollPan::paint(Graphics& g) {
    if (!checkValid("ScrollPan::paint(): Instance is already destroyed!")) return;
    Component::paint(g);
    const Rectangle saved = g.getClip();
    clipToPane(g, saved);
    if (hasBars()) {
        // The result is not needed here, as the bars are drawn in any case; the call makes them
        // match the view.
        placeThumbs();
        paintBars(g);
    }
    if (content) {
        content->paint(g);
    } else {
        warn("ScrollPan::paint(): Warning! Empty component.");
    }
    g.setClip(saved);
}

void ScrollPan::repaint(Graphics& g) {
    if (!checkValid("ScrollPan::repaint(): Instance is already destroyed!")) return;
    const Rectangle saved = g.getClip();
    clipToPane(g, saved);
    if (hasBars()) {
        // This has to come before the key-pressed button is let up below, or its pressed look
        // would never be drawn.
        for (Button& button : buttons) button.repaint(g);
        // A button pressed by its key has now been shown pressed; it comes up at the next
        // repaint, since no release over it will follow.
        if (keyPressedButton >= 0) {
            MouseState none;
            buttons[keyPressedButton].mouseMoved(&none);
            keyPressedButton = -1;
        }
        // The view moved: the thumbs follow it.
        if (placeThumbs()) paintBars(g);
    }
    if (content) content->repaint(g);
    g.setClip(saved);
}

int16_t ScrollPan::keyTyped(uint16_t key) {
    if (!checkValid("ScrollPan::keyTyped(): Instance is already destroyed!")) return 0;
    // Without the focus the pane takes no key, not even for its scroll buttons.
    if (focus == 0) return 0;
    if (hasBars()) {
        // The buttons come before the content, so an arrow or page key that a button takes scrolls
        // the view and is not seen by the content. The index is kept for repaint, which lets the
        // button up again.
        for (int16_t k = 0; k < BUTTON_COUNT; ++k) {
            if (buttons[k].keyTyped(key) == 1) {
                keyPressedButton = k;
                scrollContent(static_cast<ButtonIndex>(k));
                return 1;
            }
        }
    }
    if (!content) {
        warn("ScrollPan::keyTyped(): Warning! Empty component.");
        return 0;
    }
    if (content->keyTyped(key) == 1) {
        lastCommand = content->getActionCommand();
        return 1;
    }
    // Tab that the content did not use lets the focus move on to the next component.
    if (key == KeyCode::kTab) content->setFocus(0);
    return 0;
}

// Needs a state that is not null; the callers check. The caller's own state stays in the outer
// coordinates.
MouseState ScrollPan::relative(const MouseState* state) const {
    MouseState local = *state;
    local.x = static_cast<int16_t>(state->x - x);
    local.y = static_cast<int16_t>(state->y - y);
    return local;
}

// Returns the index of the first button that took the event, or -1 when none did or the pane has
// no bars. Later buttons are not asked.
int16_t ScrollPan::offerButtons(MouseState* local, int16_t (Button::*slot)(MouseState*)) {
    if (!hasBars()) return -1;
    for (int16_t k = 0; k < BUTTON_COUNT; ++k) {
        if ((buttons[k].*slot)(local) == 1) return k;
    }
    return -1;
}

// Needs content, which the callers check. The content's command is copied only when it took the
// event, so a refused event leaves the last command standing.
int16_t ScrollPan::forward(MouseState* local, int16_t (Component::*slot)(MouseState*)) {
    if ((content->*slot)(local) != 1) return 0;
    lastCommand = content->getActionCommand();
    return 1;
}

int16_t ScrollPan::mousePressed(MouseState* state) {
    if (!checkValid("ScrollPan::mousePressed(): Error! The instance is already destroyed!"))
        return 0;
    if (state == nullptr) return 0;
    MouseState local = relative(state);
    const int16_t hit = offerButtons(&local, &Button::mousePressed);
    if (hit == VERTICAL_BLOCK || hit == HORIZONTAL_BLOCK) {
        // The thumb is taken: it follows the pointer until the button is let go.
        if (const std::optional<ScrollThumb> t = thumbOf(hit == VERTICAL_BLOCK)) {
            dragging = hit;
            // Remembers where on the thumb the pointer took it, so that the thumb does not jump:
            // taken at 57 with the thumb at 50, grab is 7, and a pointer at 90 later asks for a
            // thumb at 83.
            grab = static_cast<int16_t>((hit == VERTICAL_BLOCK ? local.y : local.x) - t->at());
        }
        return 1;
    }
    if (hit >= 0) {
        // Scrolling happens on the press; the click that follows on the button is only taken,
        // without a second step.
        scrollContent(static_cast<ButtonIndex>(hit));
        return 1;
    }
    if (!content) {
        warn("ScrollPan::Pressed(): Warning! Empty component.");
        return 0;
    }
    return forward(&local, &Component::mousePressed);
}

int16_t ScrollPan::mouseReleased(MouseState* state) {
    if (!checkValid("ScrollPan::mouseReleased(): Error! The instance is already destroyed!"))
        return 0;
    if (state == nullptr) return 0;
    // Cleared before anything else, so that a drag ends wherever the pointer is let go, outside
    // the thumb too.
    dragging = -1;
    MouseState local = relative(state);
    const int16_t hit = offerButtons(&local, &Button::mouseReleased);
    if (hasBars()) {
        // A button pressed and then left with the mouse comes up when the button is let go.
        MouseState none;
        for (int16_t k = 0; k < BUTTON_COUNT; ++k) {
            if (k != hit && buttons[k].isUp() == 0) buttons[k].mouseMoved(&none);
        }
    }
    if (hit >= 0) return 1;
    if (!content) {
        warn("ScrollPan::Released(): Warning! Empty component.");
        return 0;
    }
    return forward(&local, &Component::mouseReleased);
}

int16_t ScrollPan::mouseClicked(MouseState* state) {
    if (!checkValid("ScrollPan::mouseClicked(): Error! The instance is already destroyed!"))
        return 0;
    if (state == nullptr) return 0;
    MouseState local = relative(state);
    if (offerButtons(&local, &Button::mouseClicked) >= 0) return 1;
    if (!content) {
        warn("ScrollPan::Clicked(): Warning! Empty component.");
        return 0;
    }
    return forward(&local, &Component::mouseClicked);
}

int16_t ScrollPan::mouseMoved(MouseState* state) {
    if (!content || state == nullptr) return 0;
    MouseState local = relative(state);
    return forward(&local, &Component::mouseMoved);
}

int16_t ScrollPan::mouseDragged(MouseState* state) {
    // Only a drag begun on a thumb is handled; other drags are refused and not passed to the
    // content.
    if (dragging < 0 || state == nullptr) return 0;
    const bool down = dragging == VERTICAL_BLOCK;
    const std::optional<ScrollThumb> t = thumbOf(down);
    if (!t) return 0;
    const MouseState local = relative(state);
    const int32_t target = t->offsetAt((down ? local.y : local.x) - grab);
    // A content's scroll takes 16-bit steps; a long text goes its way in several.
    for (int32_t rest = target - t->offset(); rest != 0;) {
        // A distance of 70000 goes as 32000, 32000 and 6000. The rest is counted down by the step
        // asked for, not by how far the content really moved, so the loop ends even if the content
        // stops early.
        const auto step = static_cast<int16_t>(std::clamp<int32_t>(rest, -32000, 32000));
        content->scroll(down ? 0 : step, down ? step : 0);
        rest -= step;
    }
    return 1;
}

int16_t ScrollPan::mouseWheel(MouseState* state) {
    if (!content || state == nullptr) return 0;
    MouseState local = relative(state);
    // The wheel counts only with the pointer over the pane, edges included.
    if (local.x < 0 || local.x > width || local.y < 0 || local.y > height) return 0;
    // Content that uses the wheel itself goes first; only a refused notch scrolls the view.
    if (forward(&local, &Component::mouseWheel)) return 1;
    if (!hasBars()) return 0;
    // Three lines a notch, a line at a time as the arrow buttons go, so that the view stops
    // at the end of the text rather than short of it.
    const ButtonIndex arrow = state->wheel < 0 ? UP_ARROW : DOWN_ARROW;
    // A wheel value of -2 makes six upward steps of 10 each.
    for (int n = 3 * std::abs(static_cast<int>(state->wheel)); n > 0; --n) scrollContent(arrow);
    return 1;
}

int16_t ScrollPan::mouseEntered(MouseState* state) {
    if (!content || state == nullptr) return 0;
    MouseState local = relative(state);
    return forward(&local, &Component::mouseEntered);
}

int16_t ScrollPan::mouseExited(MouseState* state) {
    if (!content || state == nullptr) return 0;
    MouseState local = relative(state);
    return forward(&local, &Component::mouseExited);
}

void ScrollPan::actionPerformed() {
    if (!checkValid("ScrollPan::actionPerformed(): Instance is already destroyed!")) return;
    // The pane's own buttons need nothing here, as their scrolling was done during the event; only
    // the content may have an action waiting.
    if (content) content->actionPerformed();
}
