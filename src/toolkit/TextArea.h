#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/String.h"
#include "graphics/Point.h"
#include "toolkit/LineParameter.h"
#include "toolkit/TextComponent.h"

class Graphics;

// A multi-line text (a report, the manual, the configuration text) in a white sunken box. The
// text is one string of any length; its lines are described by a list of line records built by
// addText. The area keeps a scroll offset in pixels and draws only the lines that fall inside its
// view; it sits inside a scroll pane, which calls scroll. When editable it appends characters,
// line breaks, tabs and Backspace at the end of the text, up to `editLimit` characters (what the
// configuration's String holds); extended keys are left to the scroll pane and the other control
// keys (Escape, Ctrl+letters) to the window.
class TextArea : public TextComponent {
public:
    TextArea();
    ~TextArea() override;

    // A zeroed line record, or null (with a message) when memory is short.
    static LineParameter* newLineParameter();

    // The longest text typing makes.
    static constexpr std::size_t editLimit = String::maxLength;

    // Sets the text and describes its lines afresh.
    void addText(std::string_view newText);
    void addText(const String& newText) { addText(std::string_view(newText.data())); }
    const std::string& getText() const { return text; }
    // A read-only area takes no key and shows no cursor.
    void setEditable(int16_t flag);
    int16_t isEditable() const { return editable; }

    using Component::setPosition;
    void setPosition(int16_t newX, int16_t newY) override;
    // Ignored unless both are 0 or more; the view is the box less its border.
    void setSize(int16_t newWidth, int16_t newHeight);
    Point getPosition() const;
    Point getSize() const;
    // Moves the view by dx, dy pixels, within the text's extent.
    void scroll(int16_t dx, int16_t dy) override;

    int16_t keyTyped(uint16_t key) override;
    int16_t mouseClicked(MouseState* state) override;
    int16_t mousePressed(MouseState* state) override;
    int16_t mouseReleased(MouseState* state) override;
    using Component::paint;
    void paint(Graphics& g) override;
    void repaint(Graphics& g) override;
    // Draws the visible lines and puts the cursor after the last one.
    void paintLinklist(Graphics& g);

    int32_t getScrollX() const { return scrollX; }
    int32_t getScrollY() const { return scrollY; }
    int16_t getViewWidth() const { return viewWidth; }
    int16_t getViewHeight() const { return viewHeight; }
    int32_t getTextWidth() const { return textWidth; }
    int32_t getTextHeight() const { return textHeight; }
    // Down, the text scrolls until its last line stands at the top (the last one with text, when
    // the text ends in a line break); across, until its right end is in view.
    bool scrollView(ScrollView& view) const override;

private:
    bool cursorVisible() const { return showCursor != 0 && editable != 0; }
    // Where the first line's first character is drawn with the current scroll offset (a
    // screen position: far above the screen it stands at the edge of the 16-bit range).
    int16_t textLeft() const { return onScreen(x + leftMargin - scrollX); }
    int16_t textTop() const { return onScreen(y + topMargin - scrollY); }
    static int16_t onScreen(int32_t position);

    std::string text;
    int16_t showCursor = 1;
    int16_t editable = 1;
    // Pixels, 32-bit: a text of many lines reaches far past 16 bits.
    int32_t scrollX = 1;
    int32_t scrollY = 1;
    int16_t viewWidth = 0;
    int16_t viewHeight = 0;
    int32_t textWidth = 0;
    int32_t textHeight = 0;
};
