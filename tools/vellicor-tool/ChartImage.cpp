/*
 * Turns a laid out chart into the bytes of a PNG or the text of an SVG. Both ways fill the
 * background and then go through the picture's lists in the same order, grid, boxes, segments and
 * texts, so that later shapes cover earlier ones. The PNG way draws pixels into a frame buffer
 * through one clipping function and writes that buffer to a stream in memory. The SVG way writes
 * one element per shape, with colours from the same palette. Text arrives as code page bytes,
 * which become glyphs in the PNG and escaped UTF-8 in the SVG.
 */
#include "ChartImage.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "foundation/CodePage.h"
#include "platform/Font.h"
#include "platform/FrameBuffer.h"
#include "platform/LinePoints.h"

namespace {

// Drops a pixel outside the picture, so callers need not clip: at width 640, x 639 is drawn and
// 640 is not. The coordinates stay long long until the test has passed, since narrowing first
// could wrap a far one into the picture.
void put(FrameBuffer& fb, long long x, long long y, uint8_t ink) {
    if (x >= 0 && y >= 0 && x < fb.width() && y < fb.height()) {
        fb.set(static_cast<int>(x), static_cast<int>(y), ink);
    }
}

// Both ends included, the steps of the screen's own line drawing.
void line(FrameBuffer& fb, const Chart::Segment& s) {
    forEachLinePoint(s.x1, s.y1, s.x2, s.y2,
                     [&](long long x, long long y) { put(fb, x, y, s.ink); });
}

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

// Works byte by byte on UTF-8: the bytes of a multi-byte character are all 0x80 or above and so
// never match one of the four markup characters.
std::string escaped(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string colour(uint8_t ink) {
    char buffer[16];
    // The mask keeps the index within 16 colours (17 becomes 1), and %06X pads with zeros, so 0xAA
    // gives #0000AA.
    std::snprintf(buffer, sizeof buffer, "#%06X",
                  static_cast<unsigned>(FrameBuffer::kPalette[ink & 15]));
    return buffer;
}

}  // namespace

std::string ChartImage::png(const Chart::Picture& picture, int codePage, std::string& error) {
    FrameBuffer fb;
    fb.resize(picture.width, picture.height);
    fb.fill(picture.background);
    for (const Chart::Segment& s : picture.grid) line(fb, s);
    for (const Chart::Box& b : picture.boxes) {
        for (int y = b.y; y < b.y + b.height; ++y) {
            for (int x = b.x; x < b.x + b.width; ++x) put(fb, x, y, b.ink);
        }
    }
    for (const Chart::Segment& s : picture.segments) line(fb, s);
    for (const Chart::Text& t : picture.texts) {
        long long cx = t.x;
        for (char c : t.text) {
            const uint8_t* glyph = Font::byteGlyph8x8(codePage, static_cast<uint8_t>(c));
            for (int row = 0; row < 8; ++row) {
                for (int col = 0; col < 8; ++col) {
                    // Bit 7 is the leftmost pixel of a row. Clear bits draw nothing, so what lies
                    // behind the text stays visible.
                    if (glyph[row] & (0x80 >> col)) put(fb, cx + col, t.y + row, t.ink);
                }
            }
            cx += 8;
        }
    }
    char* bytes = nullptr;
    size_t size = 0;
    // The stream allocates the buffer and leaves it to the caller, hence the free below once the
    // bytes are copied.
    std::unique_ptr<FILE, FileCloser> memory(open_memstream(&bytes, &size));
    if (!memory) {
        error = "out of memory";
        return "";
    }
    const bool written = fb.writePng(memory.get(), "the chart", error);
    memory.reset();  // closing it sets bytes and size
    std::string out = written && bytes ? std::string(bytes, size) : std::string();
    std::free(bytes);
    return out;
}

std::string ChartImage::svg(const Chart::Picture& picture, int codePage) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        std::to_string(picture.width) + "\" height=\"" + std::to_string(picture.height) +
        "\" viewBox=\"0 0 " + std::to_string(picture.width) + " " + std::to_string(picture.height) +
        "\" font-family=\"monospace\" font-size=\"10\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(picture.width) + "\" height=\"" +
           std::to_string(picture.height) + "\" fill=\"" + colour(picture.background) + "\"/>\n";
    auto segment = [&out](const Chart::Segment& s) {
        // Through the pixels' middles, as the PNG's pixels lie.
        out += "<line x1=\"" + std::to_string(s.x1) + ".5\" y1=\"" + std::to_string(s.y1) +
               ".5\" x2=\"" + std::to_string(s.x2) + ".5\" y2=\"" + std::to_string(s.y2) +
               ".5\" stroke=\"" + colour(s.ink) + "\" stroke-width=\"1\"/>\n";
    };
    for (const Chart::Segment& s : picture.grid) segment(s);
    for (const Chart::Box& b : picture.boxes) {
        // No half pixel here, unlike the lines: a rectangle from x to x + width covers just the
        // pixels x to x + width - 1 that the PNG fills.
        out += "<rect x=\"" + std::to_string(b.x) + "\" y=\"" + std::to_string(b.y) +
               "\" width=\"" + std::to_string(b.width) + "\" height=\"" + std::to_string(b.height) +
               "\" fill=\"" + colour(b.ink) + "\"/>\n";
    }
    for (const Chart::Segment& s : picture.segments) segment(s);
    for (const Chart::Text& t : picture.texts) {
        // An 8 x 8 cell's text: its baseline on the seventh row, each character 8 wide.
        out += "<text x=\"" + std::to_string(t.x) + "\" y=\"" + std::to_string(t.y + 7) +
               "\" textLength=\"" + std::to_string(t.width()) + "\" fill=\"" + colour(t.ink) +
               "\">" + escaped(CodePage::toUtf8(codePage, t.text)) + "</text>\n";
    }
    return out + "</svg>\n";
}
