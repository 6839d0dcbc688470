// bmpgen: draws the program's pictures and writes them as 16-colour (4-bit) bitmaps.
//
//   bmpgen SOURCE-DIR OUTPUT-DIR
//
// SOURCE-DIR is data/pictures: letters.txt (our own 5 x 7 pixel font) and scrollpane.txt
// (the raised pictures of the scroll pane's buttons). OUTPUT-DIR receives image5.bmp, the
// start picture, and the twelve arrow and page pictures.
//
// We draw in the screen's palette order (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, 8 dark grey, 9..14 the light colours, 15 white). Bitmap files
// number their 16 colours in the Windows order, and the program's bitmap painter turns
// them back into the palette order, so each pixel is stored as its Windows number and the
// file carries the Windows colour table; any picture viewer then shows the same colours.

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

enum Colour : uint8_t {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    LightGrey = 7,
    DarkGrey = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    White = 15,
};

// Palette order -> Windows order. The mapping swaps 1/4, 3/6, 9/12 and 11/14, so it is its
// own inverse, the same table the painter applies when it reads the file.
constexpr std::array<uint8_t, 16> kToWindows = {0, 4,  2,  6,  1, 5,  3,  7,
                                                8, 12, 10, 14, 9, 13, 11, 15};

// The Windows 16-colour table, as blue, green, red.
constexpr std::array<std::array<uint8_t, 3>, 16> kWindowsColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x80},
    {0x00, 0x80, 0x00},
    {0x00, 0x80, 0x80},
    {0x80, 0x00, 0x00},
    {0x80, 0x00, 0x80},
    {0x80, 0x80, 0x00},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0x00, 0x00, 0xFF},
    {0x00, 0xFF, 0x00},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00},
    {0xFF, 0x00, 0xFF},
    {0xFF, 0xFF, 0x00},
    {0xFF, 0xFF, 0xFF},
}};

class Canvas {
public:
    Canvas(int w, int h, uint8_t background)
        : width(w), height(h), pixels(static_cast<size_t>(w * h), background) {}

    void set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<size_t>(y * width + x)] = c;
        }
    }
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    void fill(int x, int y, int w, int h, uint8_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) set(i, j, c);
    }
    void hline(int x1, int x2, int y, uint8_t c) {
        for (int x = x1; x <= x2; ++x) set(x, y, c);
    }
    void vline(int x, int y1, int y2, uint8_t c) {
        for (int y = y1; y <= y2; ++y) set(x, y, c);
    }
    // A raised (or, with the colours swapped, sunken) frame one pixel wide.
    void bevel(int x, int y, int w, int h, uint8_t light, uint8_t dark) {
        hline(x, x + w - 1, y, light);
        vline(x, y, y + h - 1, light);
        hline(x, x + w - 1, y + h - 1, dark);
        vline(x + w - 1, y, y + h - 1, dark);
    }
    // A filled ellipse inside the box (x, y, w, h).
    void ellipse(int x, int y, int w, int h, uint8_t c) {
        const double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) set(i, j, c);
            }
        }
    }

    int width;
    int height;
    std::vector<uint8_t> pixels;
};

struct Font {
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 7;
    std::map<char, std::array<std::string, kHeight>> glyphs;

    // Width in pixels of a text drawn at the scale, one blank column between characters.
    int textWidth(const std::string& text, int scale) const {
        if (text.empty()) return 0;
        return static_cast<int>(text.size()) * (kWidth + 1) * scale - scale;
    }
    // Draws the text; a character without a glyph (the blank among them) leaves a gap.
    void draw(Canvas& canvas, int x, int y, const std::string& text, int scale,
              uint8_t colour) const {
        for (char ch : text) {
            auto found = glyphs.find(ch);
            if (found != glyphs.end()) {
                for (int row = 0; row < kHeight; ++row) {
                    for (int col = 0; col < kWidth; ++col) {
                        if (found->second[static_cast<size_t>(row)][static_cast<size_t>(col)] ==
                            '#') {
                            canvas.fill(x + col * scale, y + row * scale, scale, scale, colour);
                        }
                    }
                }
            }
            x += (kWidth + 1) * scale;
        }
    }
    void drawCentred(Canvas& canvas, int y, const std::string& text, int scale,
                     uint8_t colour) const {
        draw(canvas, (canvas.width - textWidth(text, scale)) / 2, y, text, scale, colour);
    }
};

struct Picture {
    std::string name;
    std::string pressedName;
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;
    int line = 0;
};

bool fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": " << what << '\n';
    return false;
}

std::vector<std::string> readLines(const std::string& path, bool& ok) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool readFont(const std::string& path, Font& font) {
    bool ok = false;
    const std::vector<std::string> lines = readLines(path, ok);
    if (!ok) return fail(path, "cannot be opened");
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(i + 1);
        if (line.rfind("glyph ", 0) != 0 || line.size() != 7) {
            return fail(where, "expected \"glyph C\"");
        }
        const char ch = line[6];
        if (font.glyphs.count(ch) != 0) return fail(where, "the glyph is already defined");
        std::array<std::string, Font::kHeight> rows;
        for (int r = 0; r < Font::kHeight; ++r) {
            const size_t at = i + 1 + static_cast<size_t>(r);
            if (at >= lines.size() || lines[at].size() != Font::kWidth ||
                lines[at].find_first_not_of("#.") != std::string::npos) {
                return fail(path + ":" + std::to_string(at + 1),
                            "expected a row of 5 pixels of '#' and '.'");
            }
            rows[static_cast<size_t>(r)] = lines[at];
        }
        font.glyphs[ch] = rows;
        i += Font::kHeight;
    }
    return true;
}

bool readPictures(const std::string& path, std::vector<Picture>& pictures) {
    bool ok = false;
    const std::vector<std::string> lines = readLines(path, ok);
    if (!ok) return fail(path, "cannot be opened");
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(i + 1);
        char name[64] = {0}, pressed[64] = {0};
        int w = 0, h = 0;
        if (std::sscanf(line.c_str(), "picture %63s %d %d %63s", name, &w, &h, pressed) != 4 ||
            w <= 0 || h <= 0 || w > 64 || h > 64) {
            return fail(where, "expected \"picture NAME WIDTH HEIGHT PRESSED-NAME\"");
        }
        Picture picture{name, pressed, w, h, {}, static_cast<int>(i + 1)};
        for (int r = 0; r < h; ++r) {
            const size_t at = i + 1 + static_cast<size_t>(r);
            if (at >= lines.size() || static_cast<int>(lines[at].size()) != w ||
                lines[at].find_first_not_of(".#o-") != std::string::npos) {
                return fail(path + ":" + std::to_string(at + 1),
                            "expected a row of " + std::to_string(w) + " pixels of . # o -");
            }
            picture.rows.push_back(lines[at]);
        }
        pictures.push_back(picture);
        i += static_cast<size_t>(h);
    }
    return true;
}

uint8_t raisedColour(char c) {
    switch (c) {
        case '#':
            return Black;
        case 'o':
            return White;
        case '-':
            return DarkGrey;
        default:
            return LightGrey;
    }
}

Canvas drawRaised(const Picture& p) {
    Canvas canvas(p.width, p.height, LightGrey);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            canvas.set(x, y, raisedColour(p.rows[static_cast<size_t>(y)][static_cast<size_t>(x)]));
    return canvas;
}

// The pushed face: darker, shadowed along the top and left edge, the symbol moved one pixel
// right and down.
Canvas drawPressed(const Picture& p) {
    Canvas canvas(p.width, p.height, DarkGrey);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const char c = p.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (c == '#') canvas.set(x + 1, y + 1, Black);
            if (c == 'o') canvas.set(x + 1, y + 1, LightGrey);
        }
    }
    canvas.hline(0, p.width - 1, 0, Black);
    canvas.vline(0, 0, p.height - 1, Black);
    return canvas;
}

// The start picture: the program's name over an open cash book with a few coins, and the
// line "personal accounting" below.
Canvas drawStartPicture(const Font& font) {
    Canvas c(264, 252, Blue);
    // Window-like raised border.
    c.fill(0, 0, 264, 252, LightGrey);
    c.bevel(0, 0, 264, 252, White, Black);
    c.bevel(1, 1, 262, 250, White, DarkGrey);
    c.fill(6, 6, 252, 240, Blue);
    c.bevel(5, 5, 254, 242, DarkGrey, White);
    c.bevel(9, 9, 246, 234, Cyan, Cyan);

    // The name, with a drop shadow.
    const std::string name = "VELLICOR";
    const int nameX = (c.width - font.textWidth(name, 5)) / 2;
    font.draw(c, nameX + 3, 23, name, 5, Black);
    font.draw(c, nameX, 20, name, 5, Yellow);
    // A thin highlight on the top row of every letter block keeps the big letters crisp.
    for (int x = 0; x < c.width; ++x)
        if (c.at(x, 20) == Yellow) c.set(x, 20, White);
    c.hline(24, 239, 64, LightCyan);

    // The open book: two ruled pages with amounts, the spine in the middle.
    const int top = 78, pageH = 92, left = 44, pageW = 86, spine = left + pageW;
    c.fill(left + 4, top + 4, 2 * pageW + 4, pageH, Black);  // shadow
    c.fill(left, top, pageW, pageH, White);
    c.fill(spine + 4, top, pageW, pageH, White);
    c.fill(spine, top - 2, 4, pageH + 4, Brown);
    c.bevel(left, top, pageW, pageH, White, DarkGrey);
    c.bevel(spine + 4, top, pageW, pageH, White, DarkGrey);
    for (int y = top + 14; y < top + pageH - 4; y += 11) {
        c.hline(left + 3, spine - 3, y, LightCyan);
        c.hline(spine + 7, spine + pageW + 1, y, LightCyan);
    }
    c.vline(left + 14, top + 3, top + pageH - 4, LightRed);
    c.vline(spine + 18, top + 3, top + pageH - 4, LightRed);
    font.draw(c, left + 18, top + 4, "CASH", 1, Blue);
    font.draw(c, spine + 22, top + 4, "BANK", 1, Blue);
    const char* leftAmounts[] = {"120.00", "-35.50", "-12.90", "250.00", "-80.00", "-8.40"};
    const char* rightAmounts[] = {"900.00", "-450.00", "-61.20", "75.00", "", ""};
    for (int i = 0; i < 6; ++i) {
        const int y = top + 17 + 11 * i;
        const std::string a = leftAmounts[i], b = rightAmounts[i];
        font.draw(c, spine - 4 - font.textWidth(a, 1), y, a, 1, a[0] == '-' ? Red : Blue);
        font.draw(c, spine + pageW + 1 - font.textWidth(b, 1), y, b, 1, b[0] == '-' ? Red : Green);
        c.hline(left + 3, left + 11, y + 3, DarkGrey);
        c.hline(spine + 7, spine + 15, y + 3, DarkGrey);
    }

    // A stack of coins in front of the book's right corner.
    for (int i = 0; i < 4; ++i) {
        const int y = top + pageH - 8 - 6 * i;
        c.ellipse(190, y + 2, 40, 14, Brown);
        c.ellipse(190, y, 40, 14, Yellow);
        c.ellipse(197, y + 3, 26, 8, Brown);
        c.ellipse(198, y + 3, 24, 7, Yellow);
    }

    font.drawCentred(c, 186, "PERSONAL", 2, LightCyan);
    font.drawCentred(c, 206, "ACCOUNTING", 2, LightCyan);
    font.drawCentred(c, 230, "VERSION 0.08", 1, LightGrey);
    return c;
}

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

bool writeBitmap(const std::string& path, const Canvas& canvas) {
    const uint32_t rowBytes = static_cast<uint32_t>((canvas.width + 1) / 2);
    const uint32_t stride = (rowBytes + 3) / 4 * 4;
    const uint32_t dataOffset = 14 + 40 + 16 * 4;
    const uint32_t dataSize = stride * static_cast<uint32_t>(canvas.height);
    std::vector<uint8_t> b(dataOffset + dataSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, dataOffset);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(canvas.width));
    put32(b, 22, static_cast<uint32_t>(canvas.height));
    put16(b, 26, 1);  // planes
    put16(b, 28, 4);  // bits per pixel
    put32(b, 30, 0);  // no compression
    put32(b, 34, dataSize);
    put32(b, 38, 2835);  // 72 dots per inch
    put32(b, 42, 2835);
    put32(b, 46, 16);
    put32(b, 50, 16);
    for (size_t i = 0; i < 16; ++i) {
        b[54 + 4 * i] = kWindowsColours[i][0];
        b[55 + 4 * i] = kWindowsColours[i][1];
        b[56 + 4 * i] = kWindowsColours[i][2];
    }
    // Rows bottom-up, two pixels a byte with the left one in the high nibble.
    for (int y = 0; y < canvas.height; ++y) {
        const size_t row = dataOffset + static_cast<size_t>(canvas.height - 1 - y) * stride;
        for (int x = 0; x < canvas.width; ++x) {
            const uint8_t v = kToWindows[canvas.at(x, y) & 0x0F];
            b[row + static_cast<size_t>(x / 2)] |= static_cast<uint8_t>(x % 2 == 0 ? v << 4 : v);
        }
    }
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail(path, "cannot be written");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bmpgen SOURCE-DIR OUTPUT-DIR\n";
        return 2;
    }
    const std::string source = argv[1], output = argv[2];
    Font font;
    std::vector<Picture> pictures;
    if (!readFont(source + "/letters.txt", font)) return 1;
    if (!readPictures(source + "/scrollpane.txt", pictures)) return 1;
    for (char ch : std::string("VELICORPSNATUG0123456789.-+")) {
        if (font.glyphs.count(ch) == 0) {
            fail(source + "/letters.txt", std::string("the glyph ") + ch + " is missing");
            return 1;
        }
    }
    bool ok = writeBitmap(output + "/image5.bmp", drawStartPicture(font));
    for (const Picture& p : pictures) {
        ok = writeBitmap(output + "/" + p.name, drawRaised(p)) && ok;
        ok = writeBitmap(output + "/" + p.pressedName, drawPressed(p)) && ok;
    }
    return ok ? 0 : 1;
}
