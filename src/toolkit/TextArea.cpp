#include "toolkit/TextArea.h"

#include <algorithm>
#include <iostream>
#include <new>

#include "graphics/Graphics.h"
#include "platform/KeyCodes.h"

namespace {
constexpr int16_t kCell = 8;
constexpr int16_t kLinePitch = 10;
}  // namespace

TextArea::TextArea() : TextComponent("TextArea", 8) {
    cursorNeedsDrawing = 1;
    firstLine.reset(newLineParameter());
}

TextArea::~TextArea() {
    if (!isValid()) reportDestroyed("TextArea::~TextArea(): The instance is already destroyed!");
}

LineParameter* TextArea::newLineParameter() {
    LineParameter* line = new (std::nothrow) LineParameter();
    if (line == nullptr)
        std::cerr << "TextArea::newLineParameter(): Error, Out of memory!\n" << std::endl;
    return line;
}

int16_t TextArea::onScreen(int32_t position) {
    return static_cast<int16_t>(std::clamp<int32_t>(position, INT16_MIN, INT16_MAX));
}

void TextArea::addText(std::string_view newText) {
    if (!checkValid("TextArea::addText(): The instance is already destroyed\n")) return;
    // A second text replaces the first one completely: its lines and its extent.
    if (!firstLine) firstLine.reset(newLineParameter());
    textWidth = 0;
    textHeight = 0;
    try {
        text.assign(newText);
    } catch (const std::bad_alloc&) {
        text = "Out of memory!";
        std::cerr << "TextArea::addText(): Error! Out of memory." << std::endl;
    }
    if (!firstLine) return;
    firstLine->next.reset();
    firstLine->index = 0;
    LineParameter* line = firstLine.get();
    const auto total = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX - 1));
    int32_t start = 0;
    for (;;) {
        const std::size_t found = text.find('\n', static_cast<std::size_t>(start));
        const int32_t end = found == std::string::npos
                                ? total
                                : static_cast<int32_t>(std::min<std::size_t>(found, total));
        line->length = end - start;
        line->endOffset = end + 1;
        textWidth = std::max(textWidth, line->length);
        if (end >= total) break;
        LineParameter* next = newLineParameter();
        if (next == nullptr) break;
        next->index = line->index + 1;
        line->next.reset(next);
        line = next;
        start = end + 1;
    }
    fullRepaint = 1;
    textWidth *= kCell;
    // The view may move until the last line reaches its top, so the extent is reckoned in
    // whole line steps.
    textHeight = line->index * kLinePitch;
}

void TextArea::setEditable(int16_t flag) {
    editable = flag;
    cursorNeedsDrawing = 0;
}

void TextArea::setPosition(int16_t newX, int16_t newY) {
    if (!checkValid("TextArea::setPosition(): The instance is already destroyed\n")) return;
    placeBox(newX, newY);
}

void TextArea::setSize(int16_t newWidth, int16_t newHeight) {
    if (!checkValid("TextArea::setSize(): The instance is already destroyed\n")) return;
    if (newWidth < 0 || newHeight < 0) return;
    sizeBox(newWidth, newHeight);
    viewWidth = static_cast<int16_t>(newWidth - 2);
    viewHeight = static_cast<int16_t>(newHeight - 2);
}

Point TextArea::getPosition() const {
    checkValid("TextArea::getPosition(): The instance is already destroyed!");
    return Point(savedX, savedY);
}

Point TextArea::getSize() const {
    checkValid("TextArea::getSize(): The instance is already destroyed!");
    return Point(savedWidth, savedHeight);
}

bool TextArea::scrollView(ScrollView& view) const {
    view.pageX = viewWidth;
    view.rangeX = std::max(textWidth - viewWidth, 0);
    view.offsetX = std::clamp<int32_t>(scrollX, 0, view.rangeX);
    view.pageY = viewHeight;
    // The empty line after a text's final line break holds nothing to see: at the end of the
    // range the last line with text stands at the top.
    const LineParameter* last = firstLine ? firstLine->last() : nullptr;
    const bool emptyEnd = last != nullptr && last->index > 0 && last->length == 0;
    view.rangeY = std::max(textHeight - (emptyEnd ? kLinePitch : 0), 0);
    view.offsetY = std::clamp<int32_t>(scrollY, 0, view.rangeY);
    return true;
}

void TextArea::scroll(int16_t dx, int16_t dy) {
    if (scrollX + viewWidth + dx <= textWidth && scrollX + dx >= 0) {
        scrollX += dx;
        fullRepaint = 1;
    }
    if (scrollY + dy <= textHeight) {
        const int32_t sum = scrollY + dy;
        scrollY = sum < 0 ? 1 : sum;
        fullRepaint = 1;
    }
}

int16_t TextArea::keyTyped(uint16_t key) {
    if (editable == 0) return 0;
    const uint8_t low = static_cast<uint8_t>(key & 0xFF);
    if (low == 0) return 0;
    // Line breaks, Backspace and Tab (the configuration text separates its values with tabs)
    // are the control keys the area uses; Escape, Ctrl+letters and the rest would end up in
    // the edited file as raw control bytes, so they travel on to the window instead.
    if (low < 32 && low != KeyCode::kBackspace && low != KeyCode::kTab && low != KeyCode::kEnter)
        return 0;
    if (!firstLine) firstLine.reset(newLineParameter());
    if (!firstLine) return 0;
    lastKey = low;
    LineParameter* last = firstLine->last();
    if (low == KeyCode::kBackspace) {
        removeLastCharacter(static_cast<int32_t>(text.size()), text.empty() ? '\0' : text.back(),
                            *firstLine, [this] {
                                text.pop_back();
                                return true;
                            });
        characterPending = 1;
        return 1;
    }
    // A full text takes nothing more; the key is still used, so it reaches nothing else.
    if (text.size() >= editLimit) return 1;
    // Out of memory the key adds nothing and there is nothing to echo.
    auto append = [this](char c) {
        try {
            text += c;
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    };
    if (low == KeyCode::kEnter) {
        // The record first: without it the line break is not added either.
        LineParameter* next = newLineParameter();
        if (next == nullptr) return 0;
        if (!append('\n')) {
            delete next;
            return 0;
        }
        last->endOffset++;
        next->endOffset = last->endOffset;
        next->index = last->index + 1;
        last->next.reset(next);
        textHeight = std::max(textHeight, next->index * kLinePitch);
    } else {
        if (!append(static_cast<char>(low))) return 1;
        last->length++;
        last->endOffset++;
        textWidth = std::max(textWidth, last->length * kCell);
    }
    characterPending = 1;
    return 1;
}

int16_t TextArea::mouseClicked(MouseState*) {
    checkValid("TextArea::mouseClicked(): Error! The instance is already destroyed!");
    return 0;
}

int16_t TextArea::mousePressed(MouseState*) {
    checkValid("TextArea::mousePressed(): Error! The instance is already destroyed!");
    return 0;
}

int16_t TextArea::mouseReleased(MouseState*) {
    checkValid("TextArea::mouseReleased(): Error! The instance is already destroyed!");
    return 0;
}

void TextArea::paintLinklist(Graphics& g) {
    g.setColor(Color::black);
    const int16_t left = textLeft();
    // Characters are drawn only where their whole cell lies inside the box's border, so that
    // a line scrolled sideways is cut at the edges instead of running over its neighbours.
    const int innerLeft = x + 1;
    const int innerRight = x + width - 1;
    // Line positions are reckoned in 32 bits: a text of many short lines reaches past 16 bits.
    int32_t lineY = topMargin;  // relative to the box
    int32_t start = 0;
    int32_t lastLength = 0;
    int32_t lastY = topMargin;
    for (const LineParameter* line = firstLine.get(); line != nullptr; line = line->next.get()) {
        // Likewise a line is drawn only when its whole row of cells lies inside the border:
        // one that started in the view but reached past its bottom edge used to be drawn
        // over the border and under the scroll pane's bar.
        const int32_t offset = lineY - scrollY;
        if (lineY >= scrollY && lineY < scrollY + viewHeight && offset >= 1 &&
            offset + kCell <= height) {
            int32_t first = 0;
            while (first < line->length && left + kCell * first < innerLeft) ++first;
            int32_t count = 0;
            while (first + count < line->length && left + kCell * (first + count + 1) <= innerRight)
                ++count;
            if (count > 0) {
                std::string part;
                try {
                    part = text.substr(static_cast<std::size_t>(start + first),
                                       static_cast<std::size_t>(count));
                } catch (const std::bad_alloc&) {
                    std::cerr << "TextArea::paintLinklist(): Error! Out of memory." << std::endl;
                    return;
                }
                // A tab keeps its one cell but shows as a blank, not as the code page's
                // picture of byte 9.
                std::replace(part.begin(), part.end(), '\t', ' ');
                g.drawString(static_cast<int16_t>(left + kCell * first),
                             static_cast<int16_t>(y + offset), part.c_str());
            }
        }
        lastLength = line->length;
        lastY = lineY;
        // The next line starts after this line's terminator.
        start += line->length + 1;
        lineY += kLinePitch;
    }
    cursorX = onScreen(left + kCell * lastLength);
    cursorY = onScreen(y + lastY - scrollY);
}

void TextArea::paint(Graphics& g) {
    if (!checkValid("TextArea::paint(): The instance is already destroyed\n")) return;
    Component::paint(g);
    paintLinklist(g);
    if (cursorVisible() && cursorNeedsDrawing) {
        g.drawString(cursorX, cursorY, "_");
    } else {
        cursorNeedsDrawing = 0;
    }
    fullRepaint = 0;
    characterPending = 0;
}

void TextArea::repaint(Graphics& g) {
    if (!checkValid("TextArea::repaint(): The instance is already destroyed\n")) return;
    if (fullRepaint) {
        // The whole inside of the border, every row and column a line may be drawn in: a
        // narrower fill left the lowest line and the right edge of the old view standing
        // under the new one after a scroll.
        g.setColor(background);
        g.fillRect(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1),
                   static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1));
        paintLinklist(g);
        fullRepaint = 0;
        // The redrawn lines already show the key last accepted.
        characterPending = 0;
    }
    finishRepaint(g, textLeft(), textTop(), cursorVisible());
}
