/*
 * Provides the BGI graphics calls on top of a FrameBuffer and the Platform screen. The calls share
 * one state: whether the screen is open, the driver and mode, the viewport, the colours and the
 * last error. A user driver has to be installed before initgraph can select it, and initgraph or
 * setgraphmode sets the screen size and resets the drawing settings. Drawing calls do nothing
 * until the screen is open; they add the viewport's corner to their coordinates and clip against
 * the viewport and the screen. Errors wait in the state until graphresult fetches them.
 */
#include "platform/Bgi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "foundation/CodePage.h"
#include "platform/Font.h"
#include "platform/FrameBuffer.h"
#include "platform/LinePoints.h"
#include "platform/Platform.h"

namespace {

// A user driver's number is this plus its index in the table, so the numbers run from 10 to 19.
constexpr int kFirstUserDriver = 10;
constexpr int kMaxUserDrivers = 10;

struct UserDriver {
    std::string name;
    int (*detect)() = nullptr;
};

// The sizes and the viewport have usable values before a screen is opened: getmaxx gives 639 at
// the start. Closing the screen leaves them as they were in the last mode.
struct Bgi {
    bool open = false;
    int driver = 0;
    int mode = 0;
    int result = grOk;
    std::string missingFile;  // for the "file not found" text
    int width = 640;
    int height = 480;
    viewporttype view{0, 0, 639, 479, 1};
    int color = 15;
    int fillColor = 15;
    int fillPattern = SOLID_FILL;
    std::vector<UserDriver> users;
    int lastInstalled = -1;
};

// A local static, so the state is constructed on first use and can be reached from other files'
// static initialisers.
Bgi& bgi() {
    static Bgi state;
    return state;
}

bool sameIgnoringCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Size of a mode of a driver; false when the driver has no such mode.
bool modeSize(int driver, int mode, int& width, int& height) {
    Bgi& s = bgi();
    if (driver == VGA || driver == EGA || driver == EGA64) {
        // EGA mode 2 is what a VESA16 setting of 640x480 asks for; the VGA answers it.
        const int heights[] = {200, 350, 480};
        // EGA64 has only the first two heights: its mode 1 is 640x350 and its mode 2 is refused.
        const int modes = driver == EGA64 ? 2 : 3;
        if (mode < 0 || mode >= modes) return false;
        width = 640;
        height = heights[mode];
        return true;
    }
    // A number below 10 gives a negative index and falls through to false. Of the installed
    // drivers only the one named VESA16 has modes, 2 and 3.
    const int index = driver - kFirstUserDriver;
    if (index >= 0 && index < static_cast<int>(s.users.size()) &&
        sameIgnoringCase(s.users[index].name, "VESA16")) {
        if (mode == 2) {
            width = 640;
            height = 480;
            return true;
        }
        if (mode == 3) {
            width = 800;
            height = 600;
            return true;
        }
    }
    return false;
}

// Takes the viewport from the stored width and height, so openMode must set those first.
void resetSettings() {
    Bgi& s = bgi();
    s.view = {0, 0, s.width - 1, s.height - 1, 1};
    s.color = 15;
    s.fillColor = 15;
    s.fillPattern = SOLID_FILL;
}

// Opens (or reopens) the screen in a mode; sets the result code.
bool openMode(int driver, int mode) {
    Bgi& s = bgi();
    int width = 0;
    int height = 0;
    if (!modeSize(driver, mode, width, height)) {
        s.result = grInvalidMode;
        return false;
    }
    if (!Platform::openScreen(width, height)) {
        s.result = grNotDetected;
        return false;
    }
    // Without memory for the pixels the mode is not set: the library's own code says so and
    // the screen is closed again, as after any other failed start.
    try {
        // The pixels are allocated before any mode data is stored, so driver, mode and size change
        // only once the new mode can really be drawn in.
        FrameBuffer::screen().resize(width, height);
    } catch (const std::bad_alloc&) {
        s.open = false;
        Platform::closeScreen();
        s.result = grNoLoadMem;
        return false;
    }
    s.open = true;
    s.driver = driver;
    s.mode = mode;
    s.width = width;
    s.height = height;
    resetSettings();
    return true;
}

// Absolute pixel with clipping against the viewport (when on) and the screen.
inline void plot(int ax, int ay, int color) {
    const Bgi& s = bgi();
    if (s.view.clip &&
        (ax < s.view.left || ax > s.view.right || ay < s.view.top || ay > s.view.bottom))
        return;
    FrameBuffer& fb = FrameBuffer::screen();
    if (fb.contains(ax, ay)) fb.set(ax, ay, static_cast<uint8_t>(color));
}

// The drawable area in absolute coordinates, false when empty.
bool drawArea(int& left, int& top, int& right, int& bottom) {
    const Bgi& s = bgi();
    left = 0;
    top = 0;
    right = s.width - 1;
    bottom = s.height - 1;
    if (s.view.clip) {
        left = std::max(left, s.view.left);
        top = std::max(top, s.view.top);
        right = std::min(right, s.view.right);
        bottom = std::min(bottom, s.view.bottom);
    }
    return left <= right && top <= bottom;
}

// Enters a user driver into the table (installuserdriver without its memory guard).
int installUser(Bgi& s, const char* name, int (*detect)());

}  // namespace

// Never needs to run: its address is what registerbgidriver compares against.
void EGAVGA_driver() {}

// No driver is loaded here, since the drawing code is built in; a refusal is both returned and
// stored for graphresult.
int registerbgidriver(void (*driver)()) {
    if (driver != &EGAVGA_driver) {
        bgi().result = grInvalidDriver;
        return grInvalidDriver;
    }
    return grOk;
}

int installuserdriver(const char* name, int (*detect)()) {
    Bgi& s = bgi();
    // The table keeps its names in the standard library's strings, which throw when memory
    // runs out; the caller then gets the library's memory code instead.
    try {
        return installUser(s, name, detect);
    } catch (const std::bad_alloc&) {
        s.result = grNoLoadMem;
        return grNoLoadMem;
    }
}

namespace {

// Returns the driver number for initgraph, or grError when the table is full. Names are cut to
// eight characters and compared without regard to case, so installing a name again replaces its
// detect function and keeps its number. Entries are never removed, which keeps numbers already
// handed out valid. A null name is stored as an empty one.
int installUser(Bgi& s, const char* name, int (*detect)()) {
    std::string base = name ? std::string(name).substr(0, 8) : std::string();
    for (size_t i = 0; i < s.users.size(); ++i) {
        if (sameIgnoringCase(s.users[i].name, base.c_str())) {
            s.users[i].detect = detect;
            s.lastInstalled = static_cast<int>(i);
            // The third driver installed has index 2 and so the number 12.
            return kFirstUserDriver + static_cast<int>(i);
        }
    }
    if (static_cast<int>(s.users.size()) >= kMaxUserDrivers) {
        s.result = grError;
        return grError;
    }
    s.users.push_back({base, detect});
    s.lastInstalled = static_cast<int>(s.users.size()) - 1;
    return kFirstUserDriver + s.lastInstalled;
}

}  // namespace

// Both pointers are input and output. On success they receive the driver and mode really used,
// which matters after DETECT; on failure the driver variable receives the error code and the mode
// variable is left alone. A null driver pointer means DETECT and a null mode pointer means mode 0.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver) {
    Bgi& s = bgi();
    (void)pathtodriver;
    int driver = graphdriver ? *graphdriver : DETECT;
    int mode = graphmode ? *graphmode : 0;
    if (driver == DETECT) {
        // DETECT prefers the driver installed last and lets its detect function choose the mode,
        // so the caller's mode is ignored. With VESA16 installed first and a detect function that
        // returns 3, this gives driver 10 at 800x600. Without installed drivers it is VGA at
        // 640x480.
        if (s.lastInstalled >= 0) {
            driver = kFirstUserDriver + s.lastInstalled;
            const UserDriver& user = s.users[s.lastInstalled];
            mode = user.detect ? user.detect() : 0;
        } else {
            driver = VGA;
            mode = VGAHI;
        }
    }
    const int index = driver - kFirstUserDriver;
    if (index >= 0) {
        if (index >= static_cast<int>(s.users.size())) {
            s.result = grInvalidDriver;
        } else if (!sameIgnoringCase(s.users[index].name, "VESA16")) {
            // Any other user driver would need its own driver file, so the name is kept for
            // grapherrormsg and the start fails. Building the name can itself run out of memory,
            // which gives the memory code instead.
            try {
                s.missingFile = s.users[index].name + ".BGI";
                s.result = grFileNotFound;
            } catch (const std::bad_alloc&) {
                s.result = grNoLoadMem;
            }
        } else {
            openMode(driver, mode);
        }
    } else if (driver == VGA || driver == EGA || driver == EGA64) {
        openMode(driver, mode);
    } else {
        s.result = grInvalidDriver;
    }
    if (s.result != grOk) {
        if (graphdriver) *graphdriver = s.result;
        return;
    }
    if (graphdriver) *graphdriver = driver;
    if (graphmode) *graphmode = mode;
}

// Reading the code clears it: after a failure the first call returns the error and the second
// returns grOk. A caller that needs the code twice, to test it and to show its text, must store
// it.
int graphresult() {
    const int r = bgi().result;
    bgi().result = grOk;
    return r;
}

const char* grapherrormsg(int errorcode) {
    // Shared by the two messages that are formatted, so such a text lasts only until the next one
    // is made. A long file name is cut to fit.
    static char text[160];
    const Bgi& s = bgi();
    switch (errorcode) {
        case grOk:
            return "No error";
        case grNoInitGraph:
            return "(BGI) graphics not installed (use initgraph)";
        case grNotDetected:
            return "Graphics hardware not detected";
        case grFileNotFound:
            std::snprintf(text, sizeof text, "Device driver file not found (%s)",
                          s.missingFile.c_str());
            return text;
        case grInvalidDriver:
            return "Invalid device driver file";
        case grNoLoadMem:
            return "Not enough memory to load driver";
        case grNoScanMem:
            return "Out of memory in scan fill";
        case grNoFloodMem:
            return "Out of memory in flood fill";
        case grFontNotFound:
            return "Font file not found";
        case grNoFontMem:
            return "Not enough memory to load font";
        case grInvalidMode:
            return "Invalid graphics mode for selected driver";
        case grError:
            return "Graphics error";
        case grIOerror:
            return "Graphics I/O error";
        case grInvalidFont:
            return "Invalid font file";
        case grInvalidFontNum:
            return "Invalid font number";
        case grInvalidDeviceNum:
            return "Invalid device number";
        case grInvalidVersion:
            return "Invalid version number";
        default:
            std::snprintf(text, sizeof text, "Graphics error (%d)", errorcode);
            return text;
    }
}

void closegraph() {
    Bgi& s = bgi();
    if (!s.open) return;
    s.open = false;
    Platform::closeScreen();
}

// The mode is still reported after restorecrtmode, so a program can pass it to setgraphmode to
// return to graphics.
int getgraphmode() {
    Bgi& s = bgi();
    if (!s.open) {
        s.result = grNoInitGraph;
        return -1;
    }
    return s.mode;
}

void setgraphmode(int mode) {
    Bgi& s = bgi();
    if (!s.open) {
        s.result = grNoInitGraph;
        return;
    }
    int width = 0;
    int height = 0;
    // Checked before openMode so that a wrong mode number leaves the current screen and its
    // settings untouched.
    if (!modeSize(s.driver, mode, width, height)) {
        s.result = grInvalidMode;
        return;
    }
    if (!openMode(s.driver, mode)) return;
    // Brings the screen back if restorecrtmode had hidden it. By now openMode has reset the
    // viewport, the colours and the fill style, so the caller must set its own again.
    Platform::showScreen();
}

// Only hides the screen: the state stays open, and drawing calls made meanwhile still reach the
// frame buffer.
void restorecrtmode() {
    if (!bgi().open) return;
    Platform::hideScreen();
}

int getmaxx() {
    return bgi().width - 1;
}
int getmaxy() {
    return bgi().height - 1;
}
int getmaxcolor() {
    return 15;
}

void setviewport(int left, int top, int right, int bottom, int clip) {
    Bgi& s = bgi();
    // The corners are screen coordinates, not relative to the current viewport. A refused call
    // keeps the old viewport. A right or bottom edge of -1, or one before the left or top, is
    // accepted and gives an empty area when clipping is on.
    if (left < 0 || top < 0 || right >= s.width || bottom >= s.height || left >= s.width ||
        top >= s.height || right < -1 || bottom < -1) {
        s.result = grError;
        return;
    }
    s.view = {left, top, right, bottom, clip ? 1 : 0};
}

void getviewsettings(viewporttype* viewport) {
    if (viewport) *viewport = bgi().view;
}

void setcolor(int color) {
    // Only the low four bits count, so 17 becomes colour 1.
    bgi().color = color & 15;
}
int getcolor() {
    return bgi().color;
}

void setfillstyle(int pattern, int color) {
    Bgi& s = bgi();
    // A refused pattern leaves both the old pattern and the old colour in force.
    if (pattern < EMPTY_FILL || pattern > 12) {
        s.result = grError;
        return;
    }
    s.fillPattern = pattern;
    s.fillColor = color & 15;
}

void bar(int left, int top, int right, int bottom) {
    Bgi& s = bgi();
    if (!s.open) return;
    // The corners may come in any order; swapping them first lets the clipping below treat left
    // and top as the smaller values.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    int l, t, r, b;
    if (!drawArea(l, t, r, b)) return;
    // 64-bit sums: callers pass 16-bit values but nothing stops a wild one.
    const long long al = std::max<long long>(l, 0LL + s.view.left + left);
    const long long at = std::max<long long>(t, 0LL + s.view.top + top);
    const long long ar = std::min<long long>(r, 0LL + s.view.left + right);
    const long long ab = std::min<long long>(b, 0LL + s.view.top + bottom);
    // Patterns other than the empty one fill solid: the program only fills solid.
    const uint8_t color = static_cast<uint8_t>(s.fillPattern == EMPTY_FILL ? 0 : s.fillColor);
    FrameBuffer& fb = FrameBuffer::screen();
    for (long long y = at; y <= ab; ++y)
        fb.fillRow(static_cast<int>(y), static_cast<int>(al), static_cast<int>(ar), color);
}

void line(int x1, int y1, int x2, int y2) {
    Bgi& s = bgi();
    if (!s.open) return;
    int l, t, r, b;
    if (!drawArea(l, t, r, b)) return;
    const long long ax = 0LL + s.view.left + x1, ay = 0LL + s.view.top + y1;
    const long long bx = 0LL + s.view.left + x2, by = 0LL + s.view.top + y2;
    // Nothing to draw when both ends lie beyond the same edge.
    if ((ax < l && bx < l) || (ax > r && bx > r) || (ay < t && by < t) || (ay > b && by > b))
        return;
    // The line is stepped from its real ends and each point is tested, instead of moving the ends
    // to the edge, so the visible part keeps the same pixels as the unclipped line.
    forEachLinePoint(ax, ay, bx, by, [&](long long x, long long y) {
        if (x >= l && x <= r && y >= t && y <= b)
            FrameBuffer::screen().set(static_cast<int>(x), static_cast<int>(y),
                                      static_cast<uint8_t>(s.color));
    });
}

void putpixel(int x, int y, int color) {
    const Bgi& s = bgi();
    if (!s.open) return;
    plot(s.view.left + x, s.view.top + y, color & 15);
}

// Unlike the drawing calls this ignores the viewport's clipping: any pixel on the screen can be
// read, and one outside it, or a closed screen, gives 0.
unsigned getpixel(int x, int y) {
    const Bgi& s = bgi();
    const FrameBuffer& fb = FrameBuffer::screen();
    const long long ax = 0LL + s.view.left + x, ay = 0LL + s.view.top + y;
    if (!s.open || ax < 0 || ay < 0 || ax >= fb.width() || ay >= fb.height()) return 0;
    return fb.at(static_cast<int>(ax), static_cast<int>(ay));
}

// Draws one 8x8 glyph for each byte, taken from the current code page, with y at the top of the
// text. Only the set bits are painted, so the background shows through. There is no wrapping, and
// a line break byte is drawn like any other.
void outtextxy(int x, int y, const char* text) {
    const Bgi& s = bgi();
    if (!s.open || !text) return;
    int l, t, r, b;
    if (!drawArea(l, t, r, b)) return;
    const int page = CodePage::current();
    FrameBuffer& fb = FrameBuffer::screen();
    long long cx = 0LL + s.view.left + x;
    const long long cy = 0LL + s.view.top + y;
    for (const char* p = text; *p; ++p, cx += 8) {
        // Later characters lie further right, so the loop can stop here. One left of the area is
        // only skipped, as the next may be visible.
        if (cx > r) break;
        if (cx + 7 < l || cy + 7 < t || cy > b) continue;
        const uint8_t* glyph = Font::byteGlyph8x8(page, static_cast<uint8_t>(*p));
        for (int row = 0; row < 8; ++row) {
            const long long py = cy + row;
            if (py < t || py > b) continue;
            const uint8_t bits = glyph[row];
            for (int col = 0; col < 8; ++col) {
                const long long px = cx + col;
                // The highest bit is the leftmost pixel: a row of 0x81 sets columns 0 and 7.
                if ((bits & (0x80 >> col)) && px >= l && px <= r)
                    fb.set(static_cast<int>(px), static_cast<int>(py),
                           static_cast<uint8_t>(s.color));
            }
        }
    }
}

int textwidth(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) * 8 : 0;
}
int textheight(const char*) {
    return 8;
}

namespace {
// getimage buffers: width-1 and height-1 as 16-bit values, then rows of two pixels per byte.
void imageExtent(int left, int top, int right, int bottom, long long& w, long long& h) {
    // Both edges belong to the picture, so 10 to 19 is 10 wide and equal edges give 1. The corners
    // may be in either order.
    w = (right > left ? 0LL + right - left : 0LL + left - right) + 1;
    h = (bottom > top ? 0LL + bottom - top : 0LL + top - bottom) + 1;
}
}  // namespace

// The result is never less than getimage writes, as its packed rows need no more than the four
// planes: 9x1 pixels give 6 + 4 * 2 = 14 bytes here and 4 + 5 = 9 there. A return of 0 means the
// picture is too large, and the caller must not go on to getimage with it.
unsigned imagesize(int left, int top, int right, int bottom) {
    long long w, h;
    imageExtent(left, top, right, bottom, w, h);
    // The size of a four-plane picture with its header, as the 16-colour driver counts it.
    const long long size = 6 + h * 4 * ((w + 7) / 8);
    return size >= 0xFFFF ? 0u : static_cast<unsigned>(size);
}

// The buffer is the caller's and must have at least the size imagesize gives. Pixels outside the
// screen are stored as 0. A null buffer, or a side over 65535, writes nothing at all.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
    if (!bitmap) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    long long w, h;
    imageExtent(left, top, right, bottom, w, h);
    if (w > 0xFFFF || h > 0xFFFF) return;
    auto* out = static_cast<uint8_t*>(bitmap);
    out[0] = static_cast<uint8_t>((w - 1) & 0xFF);
    out[1] = static_cast<uint8_t>((w - 1) >> 8);
    out[2] = static_cast<uint8_t>((h - 1) & 0xFF);
    out[3] = static_cast<uint8_t>((h - 1) >> 8);
    uint8_t* data = out + 4;
    // Odd widths are rounded up to a whole byte: 5 pixels take 3 bytes, and the low half of the
    // last one stays 0.
    const long long rowBytes = (w + 1) / 2;
    for (long long y = 0; y < h; ++y) {
        for (long long x = 0; x < w; ++x) {
            const uint8_t v = static_cast<uint8_t>(
                getpixel(static_cast<int>(left + x), static_cast<int>(top + y)));
            uint8_t& cell = data[y * rowBytes + x / 2];
            // The even pixel assigns the whole byte and so clears whatever the buffer held; the
            // odd one is then merged in. Going from left to right is therefore required.
            cell = (x % 2 == 0) ? static_cast<uint8_t>(v << 4) : static_cast<uint8_t>(cell | v);
        }
    }
}

// Reads the layout getimage writes, with the size taken from the header, so the bitmap must have
// been filled before.
void putimage(int left, int top, const void* bitmap, int op) {
    const Bgi& s = bgi();
    if (!s.open || !bitmap) return;
    const auto* in = static_cast<const uint8_t*>(bitmap);
    const long long w = (in[0] | (in[1] << 8)) + 1;
    const long long h = (in[2] | (in[3] << 8)) + 1;
    const uint8_t* data = in + 4;
    const long long rowBytes = (w + 1) / 2;
    int l, t, r, b;
    if (!drawArea(l, t, r, b)) return;
    FrameBuffer& fb = FrameBuffer::screen();
    for (long long y = 0; y < h; ++y) {
        const long long ay = 0LL + s.view.top + top + y;
        if (ay < t || ay > b) continue;
        for (long long x = 0; x < w; ++x) {
            const long long ax = 0LL + s.view.left + left + x;
            if (ax < l || ax > r) continue;
            const uint8_t cell = data[y * rowBytes + x / 2];
            // The half of the byte depends on the column in the picture, not on the screen, so a
            // picture cut at the left edge still reads the right pixels.
            const uint8_t src = (x % 2 == 0) ? (cell >> 4) : (cell & 15);
            const uint8_t dst = fb.at(static_cast<int>(ax), static_cast<int>(ay));
            uint8_t v = src;
            switch (op) {
                case XOR_PUT:
                    v = dst ^ src;
                    break;
                case OR_PUT:
                    v = dst | src;
                    break;
                case AND_PUT:
                    v = dst & src;
                    break;
                case NOT_PUT:
                    // The mask keeps the inverted value within 16 colours: 5 becomes 10.
                    v = static_cast<uint8_t>(~src & 15);
                    break;
                // An op not listed copies the source pixel as it is.
                default:
                    break;
            }
            fb.set(static_cast<int>(ax), static_cast<int>(ay), v);
        }
    }
}
