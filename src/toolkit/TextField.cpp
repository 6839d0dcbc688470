#include "toolkit/TextField.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <string>

#include "graphics/Graphics.h"
#include "platform/KeyCodes.h"

namespace {
constexpr int16_t kCell = 8;
}  // namespace

TextField::TextField() : TextComponent("TextField", 10) {
    firstLine.reset(newLineParameter());
}

TextField::~TextField() {
    if (!isValid()) reportDestroyed("TextField::~TextField(): The instance is already destroyed!");
}

LineParameter* TextField::newLineParameter() {
    LineParameter* line = new (std::nothrow) LineParameter();
    if (line == nullptr)
        std::cerr << "TextField::newLineParameter(): Error, Out of memory!" << std::endl;
    return line;
}

void TextField::addText(const String& newText) {
    if (!checkValid("TextField::addText(): The instance is already destroyed\n")) return;
    text = newText;
    suggestion.set("");
    if (!firstLine) firstLine.reset(newLineParameter());
    if (firstLine) {
        // A field describes its whole text with one record.
        firstLine->next.reset();
        firstLine->length = text.length();
        firstLine->endOffset = static_cast<int16_t>(text.length() + 1);
    }
    fullRepaint = 1;
}

void TextField::setPosition(int16_t newX, int16_t newY) {
    if (!checkValid("TextField::setPosition(): The instance is already destroyed\n")) return;
    placeBox(newX, newY);
}

void TextField::setSize(int16_t newWidth, int16_t newHeight) {
    if (!checkValid("TextField::setSize(): The instance is already destroyed\n")) return;
    if (newWidth < 0 || newHeight < 0) return;
    sizeBox(newWidth, newHeight);
}

Point TextField::getPosition() const {
    checkValid("TextField::getPosition(): The instance is already destroyed!");
    return Point(savedX, savedY);
}

Point TextField::getSize() const {
    checkValid("TextField::getSize(): The instance is already destroyed!");
    return Point(savedWidth, savedHeight);
}

void TextField::setSuggestion(const String& rest) {
    if (!checkValid("TextField::setSuggestion(): The instance is already destroyed")) return;
    if (rest.equals(suggestion.data())) return;
    suggestion.set(rest);
    // The old suggestion's cells are cleared with the box.
    fullRepaint = 1;
}

void TextField::drawSuggestion(Graphics& g) const {
    if (suggestion.length() == 0) return;
    const int room = (x + width - 3 - cursorX) / kCell;
    if (room <= 0) return;
    const std::string shown(suggestion.data(),
                            static_cast<size_t>(std::min<int>(room, suggestion.length())));
    g.setColor(Color::gray);
    g.drawString(cursorX, cursorY, shown.c_str());
    g.setColor(Color::black);
}

int16_t TextField::keyTyped(uint16_t key) {
    if (!checkValid("TextField::keyTyped(): The instance is already destroyed!")) return 0;
    if (focus == 0) return 0;
    if (!firstLine) firstLine.reset(newLineParameter());
    if (!firstLine) return 0;
    const uint8_t low = static_cast<uint8_t>(key & 0xFF);
    // Every character from the blank up (the code page's national letters included) and
    // Backspace; everything else is left to the grid or the dialog.
    if (low < 32 && key != KeyCode::kBackspace) return 0;
    lastKey = low;
    const int16_t shownBefore = firstShown();
    if (suggestion.length() > 0) {
        suggestion.set("");
        fullRepaint = 1;
    }
    if (key == KeyCode::kBackspace) {
        removeLastCharacter(text, *firstLine);
    } else {
        const int16_t before = text.length();
        text += static_cast<char>(low);
        if (text.length() == before) return 1;  // out of memory: nothing to echo
        LineParameter* last = firstLine->last();
        last->length++;
        last->endOffset++;
    }
    characterPending = 1;
    // A text that scrolls is drawn afresh: every shown character moves.
    if (shownBefore > 0 || firstShown() > 0) fullRepaint = 1;
    return 1;
}

int16_t TextField::setFocus(int16_t flag) {
    const int16_t shownBefore = firstShown();
    const int16_t result = TextComponent::setFocus(flag);
    if (firstShown() != shownBefore) fullRepaint = 1;
    return result;
}

int16_t TextField::cellsShown() const {
    return static_cast<int16_t>(std::max(1, (width - leftMargin - 3) / kCell));
}

int16_t TextField::firstShown() const {
    if (!scrolling || !focus) return 0;
    // The cursor takes the cell after the last character.
    return static_cast<int16_t>(std::max(0, text.length() - (cellsShown() - 1)));
}

void TextField::drawShownText(Graphics& g, int16_t left, int16_t top) {
    const int16_t from = firstShown();
    int count = text.length() - from;
    if (scrolling) count = std::min<int>(count, cellsShown());
    g.drawString(left, top, std::string(text.data() + from, static_cast<size_t>(count)).c_str());
    cursorX = static_cast<int16_t>(left + kCell * count);
    cursorY = top;
}

int16_t TextField::mouseClicked(MouseState* state) {
    if (!checkValid("TextField::mouseClicked(): The instance is already destroyed!")) return 0;
    const int16_t hit = (state != nullptr && x < state->x && state->x < x + width && y < state->y &&
                         state->y < y + height)
                            ? 1
                            : 0;
    focus = hit;
    cursorNeedsDrawing = hit;
    return hit;
}

int16_t TextField::mousePressed(MouseState*) {
    checkValid("TextField::mousePressed(): The instance is already destroyed!");
    return 0;
}

int16_t TextField::mouseReleased(MouseState*) {
    checkValid("TextField::mouseReleased(): The instance is already destroyed!");
    return 0;
}

void TextField::paint(Graphics& g) {
    if (!checkValid("TextField::paint(): The instance is already destroyed\n")) return;
    Component::paint(g);
    // The border leaves a near-black shade current; the text is drawn in plain black, which is
    // the same screen colour whatever border style the owner chose.
    g.setColor(Color::black);
    drawShownText(g, static_cast<int16_t>(x + leftMargin), static_cast<int16_t>(y + topMargin));
    drawSuggestion(g);
    if (focus) {
        g.drawString(cursorX, cursorY, "_");
    } else {
        cursorNeedsDrawing = 0;
    }
    fullRepaint = 0;
    characterPending = 0;
}

void TextField::repaint(Graphics& g) {
    if (!checkValid("TextField::repaint(): The instance is already destroyed\n")) return;
    const int16_t left = static_cast<int16_t>(x + leftMargin);
    const int16_t top = static_cast<int16_t>(y + topMargin);
    if (fullRepaint) {
        clearInside(g);
        g.setColor(Color::black);
        // A field's text is one line.
        drawShownText(g, left, top);
        drawSuggestion(g);
        // The cleared box holds no cursor to erase.
        if (!focus) cursorNeedsDrawing = 0;
        fullRepaint = 0;
        // The redrawn text already shows the key last accepted; echoing it as well would draw
        // it twice (or, for Backspace, move the cursor off the end of the text).
        characterPending = 0;
    }
    finishRepaint(g, left, top, focus != 0);
}
