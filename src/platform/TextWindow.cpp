/*
 * Paints console text as glyph pixels into the shared frame buffer. No character grid is kept, so
 * scrolling has to copy pixels. Formatted text passes from cprintf through cputs to putch, which
 * draws the cell, advances the cursor and wraps or scrolls at the window's edges. Window, cursor
 * and colours are one shared state, so changing them affects only later drawing.
 */
#include "platform/TextWindow.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "foundation/CodePage.h"
#include "platform/Font.h"
#include "platform/FrameBuffer.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// Both edges are inclusive, so the width is right - left + 1. Between calls x and y stay inside
// the window.
struct Console {
    int left = 1, top = 1, right = kColumns, bottom = kRows;  // absolute, 1-based
    int x = 1, y = 1;                                         // window-relative
    int foreground = 7;
    int background = 0;
};

Console& console() {
    static Console c;
    return c;
}

// Draws one cell at an absolute column and row.
void drawCell(int column, int row, uint8_t byte, int fg, int bg) {
    FrameBuffer& fb = FrameBuffer::screen();
    const uint8_t* glyph = Font::byteGlyph8x16(CodePage::current(), byte);
    const int px = (column - 1) * kCellWidth;
    const int py = (row - 1) * kCellHeight;
    for (int r = 0; r < kCellHeight; ++r) {
        for (int c = 0; c < kCellWidth; ++c) {
            if (!fb.contains(px + c, py + r)) continue;
            // The high bit of a glyph row is its leftmost pixel.
            fb.set(px + c, py + r, static_cast<uint8_t>((glyph[r] & (0x80 >> c)) ? fg : bg));
        }
    }
}

void clearRow(int row) {
    const Console& k = console();
    for (int col = k.left; col <= k.right; ++col)
        drawCell(col, row, ' ', k.foreground, k.background);
}

// Moves the window's lines up by one and blanks the last.
void scrollUp() {
    const Console& k = console();
    FrameBuffer& fb = FrameBuffer::screen();
    const int x0 = (k.left - 1) * kCellWidth, x1 = k.right * kCellWidth;
    // Runs from the top down, so each row is copied before it is overwritten itself.
    for (int row = k.top; row < k.bottom; ++row) {
        for (int r = 0; r < kCellHeight; ++r) {
            const int dst = (row - 1) * kCellHeight + r, src = dst + kCellHeight;
            for (int x = x0; x < x1; ++x)
                if (fb.contains(x, src) && fb.contains(x, dst)) fb.set(x, dst, fb.at(x, src));
        }
    }
    clearRow(k.bottom);
}

// Leaves the column alone. In a window of rows 5 to 10, y = 6 is absolute row 10, so the text
// scrolls and y stays 6.
void lineFeed() {
    Console& k = console();
    if (k.top + k.y - 1 < k.bottom) {
        ++k.y;
    } else {
        scrollUp();
    }
}

}  // namespace

// Bounds that don't fit the grid leave the old window and cursor in place. Nothing is redrawn.
void window(int left, int top, int right, int bottom) {
    Console& k = console();
    if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom)
        return;
    k.left = left;
    k.top = top;
    k.right = right;
    k.bottom = bottom;
    k.x = 1;
    k.y = 1;
}

void clrscr() {
    Console& k = console();
    for (int row = k.top; row <= k.bottom; ++row) clearRow(row);
    k.x = 1;
    k.y = 1;
}

void gotoxy(int x, int y) {
    Console& k = console();
    if (x < 1 || y < 1 || x > k.right - k.left + 1 || y > k.bottom - k.top + 1) return;
    k.x = x;
    k.y = y;
}

int wherex() {
    return console().x;
}
int wherey() {
    return console().y;
}

void textcolor(int color) {
    console().foreground = color & 15;
}
void textbackground(int color) {
    console().background = color & 7;
}

int putch(int ch) {
    Console& k = console();
    const uint8_t byte = static_cast<uint8_t>(ch);
    switch (byte) {
        case '\n':
            lineFeed();
            return ch;
        case '\r':
            k.x = 1;
            return ch;
        case '\b':
            if (k.x > 1) --k.x;
            return ch;
        case '\a':
            return ch;
        default:
            break;
    }
    drawCell(k.left + k.x - 1, k.top + k.y - 1, byte, k.foreground, k.background);
    // Wraps as soon as the last column is filled, so a character in the bottom right cell scrolls
    // the window at once.
    if (++k.x > k.right - k.left + 1) {
        k.x = 1;
        lineFeed();
    }
    return ch;
}

int cputs(const char* text) {
    if (!text) return 0;
    int last = 0;
    for (const char* p = text; *p; ++p) last = putch(static_cast<unsigned char>(*p));
    return last;
}

int cprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it gets the copy and the real formatting keeps args.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(args);
        return n;
    }
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    cputs(buffer.data());
    // The formatted length, unlike cputs, which returns the last character.
    return n;
}
