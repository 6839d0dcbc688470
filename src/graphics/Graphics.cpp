#include "graphics/Graphics.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/Bgi.h"

namespace {

// The VESA16 driver file is only ever asked for its 16-colour mode.
int detectVesa16() {
    return 3;
}

bool equalsIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    return *a == *b;
}

}  // namespace

Graphics::Graphics(int16_t openNow, std::ostream& diagnosticStream)
    : diagnostics(&diagnosticStream) {
    const int result = registerbgidriver(EGAVGA_driver);
    // The library answers the driver number on success and a negative code on failure.
    lastError = static_cast<int16_t>(result < 0 ? result : grOk);
    if (lastError != grOk) {
        *diagnostics << "Graphics::Graphics(): Error registering the driver. Error code: "
                     << grapherrormsg(lastError) << std::endl;
        return;
    }
    if (openNow) create();
}

Graphics::~Graphics() {
    closegraph();
}

int16_t Graphics::create() {
    if (std::strcmp(driverName, "VGA") != 0) {
        const int installed = installuserdriver(driverName, detectVesa16);
        if (installed < 0) {
            lastError = static_cast<int16_t>(installed);
            *diagnostics << "Graphics::create() : Error installing the driver. Error code: "
                         << grapherrormsg(installed) << std::endl;
            return -1;
        }
    }
    int driver = driverNumber;
    int graphMode = mode;
    graphresult();  // start from a clean result code so only initgraph's own is seen
    initgraph(&driver, &graphMode, driverPath.data());
    const int result = graphresult();
    lastError = static_cast<int16_t>(result);
    if (result != grOk) {
        *diagnostics << "Graphics::create(): Error initializing graphics. Error message: "
                     << grapherrormsg(result) << std::endl;
        return -1;
    }
    driverNumber = static_cast<int16_t>(driver);
    mode = static_cast<int16_t>(graphMode);
    screenWidth = static_cast<int16_t>(getmaxx() + 1);
    screenHeight = static_cast<int16_t>(getmaxy() + 1);
    maxColor = static_cast<int16_t>(getmaxcolor());
    // The library opens with the whole screen as its viewport; keep the clip in step with it.
    clipLeft = originX;
    clipTop = originY;
    clipRight = screenWidth;
    clipBottom = screenHeight;
    // On real VGA hardware the 640 x 480 mode was reprogrammed here for a refresh of about
    // 70 Hz (sequencer, miscellaneous output and CRT controller registers). The screen is
    // presented by the display backend now, so there is nothing to program: deliberately none.
    return 0;
}

int16_t Graphics::setGraphicsMode(const String& driver, const String& path,
                                  const String& resolution) {
    driverPath.set(path);
    // The name is taken straight from the caller's text, without a copy that could run out of
    // memory and leave an empty name (reported as a missing driver file): "x.bgi" gives "x".
    const char* name = driver.data();
    std::size_t length = std::strlen(name);
    if (driver.contains(".bgi")) length = std::strcspn(name, ".");
    if (length > 8) length = 8;
    std::memcpy(driverName, name, length);
    driverName[length] = '\0';

    if (lastError == grOk) {
        const int current = getgraphmode();
        const int result = graphresult();
        if (result != grOk) {
            *diagnostics
                << "Graphics::setGraphicsMode(): Could not determine previous screen mode. "
                << grapherrormsg(result) << std::endl;
        } else if (current == mode) {
            closegraph();
        } else {
            *diagnostics << "Graphics::setGraphicsMode(): Mismatch in stored modes." << std::endl;
        }
    }

    if (equalsIgnoringCase(driverName, "VGA")) {
        driverNumber = VGA;
        mode = VGAHI;
    } else if (equalsIgnoringCase(driverName, "VESA16")) {
        if (resolution.contains("640x480") || resolution.contains("640X480")) {
            driverNumber = EGA;
            mode = VGAHI;
        } else {
            driverNumber = DETECT;
        }
    } else {
        driverNumber = DETECT;
    }
    return create();
}

void Graphics::leaveGraphicsMode() {
    savedMode = static_cast<int16_t>(getgraphmode());
    graphresult();
    restorecrtmode();
}

void Graphics::returnToGraphicsMode() {
    setgraphmode(savedMode);
    graphresult();
    // The library starts the mode afresh (whole-screen viewport, default colours).
    resetClip();
    setcolor(mapColor(currentColor));
}

int16_t Graphics::mapColor(const Color& color) {
    const int r = color.getRed();
    const int g = color.getGreen();
    const int b = color.getBlue();
    if (r == 128 && g == 128 && b == 128) return 8;
    int index = 0;
    bool bright = false;
    if (r > 64) index += 4, bright = bright || r > 192;
    if (g > 64) index += 2, bright = bright || g > 192;
    if (b > 64) index += 1, bright = bright || b > 192;
    if (bright) index |= 8;
    return static_cast<int16_t>(index);
}

void Graphics::setClip(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (left < 0) {
        *diagnostics << "Graphics::setClip(): Error! Negative x clip value" << std::endl;
        left = 0;
    }
    if (top < 0) {
        *diagnostics << "Graphics::setClip(): Error! Negative y clip value" << std::endl;
        top = 0;
    }
    clipLeft = static_cast<int16_t>(left + originX);
    clipTop = static_cast<int16_t>(top + originY);
    clipRight = std::min(right, screenWidth);
    clipBottom = std::min(bottom, screenHeight);
    applyViewport();
}

void Graphics::setClip(const Rectangle& clip) {
    setClip(clip.point.x, clip.point.y, clip.width, clip.height);
}

void Graphics::resetClip() {
    clipLeft = originX;
    clipTop = originY;
    clipRight = screenWidth;
    clipBottom = screenHeight;
    applyViewport();
}

Rectangle Graphics::getClip() const {
    return Rectangle(
        Point(static_cast<int16_t>(clipLeft - originX), static_cast<int16_t>(clipTop - originY)),
        clipRight, clipBottom);
}

void Graphics::applyViewport() {
    if (screenWidth <= 0 || screenHeight <= 0) return;
    if (clipLeft >= clipRight || clipTop >= clipBottom || clipLeft >= screenWidth ||
        clipTop >= screenHeight) {
        // Nothing of the screen is left inside the clip. The library refuses a viewport that
        // starts off the screen and would keep the old, larger one, so that drawing would
        // spill; an inverted viewport at the corner draws nothing instead.
        setviewport(0, 0, -1, -1, 1);
    } else {
        setviewport(clipLeft, clipTop, clipRight - 1, clipBottom - 1, 1);
    }
    graphresult();
}

void Graphics::setColor(const Color& color) {
    currentColor = color;
    setcolor(mapColor(currentColor));
}

void Graphics::fillRect(int16_t px, int16_t py, int16_t width, int16_t height) {
    // An empty rectangle fills nothing (the library would swap the corners of an inverted bar
    // and paint beside it).
    if (width <= 0 || height <= 0) return;
    setfillstyle(SOLID_FILL, mapColor(currentColor));
    bar(px, py, px + width - 1, py + height - 1);
}

void Graphics::fillRect(Point p, int16_t width, int16_t height) {
    fillRect(p.x, p.y, width, height);
}

void Graphics::drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    line(x1, y1, x2, y2);
}

void Graphics::drawString(int16_t px, int16_t py, const char* text) {
    if (text == nullptr) return;
    outtextxy(px, py, text);
}

void Graphics::drawString(int16_t px, int16_t py, const String& text) {
    outtextxy(px, py, text.data());
}

void Graphics::whiteCells(int16_t px, int16_t py, int16_t count) {
    if (count > 0) {
        const std::string blocks(static_cast<size_t>(count), '\xDB');
        setcolor(15);
        outtextxy(px, py, blocks.c_str());
    }
    setcolor(mapColor(currentColor));
}

uint32_t Graphics::imageSize(int16_t px, int16_t py, int16_t width, int16_t height) const {
    return imagesize(px, py, px + width, py + height);
}

uint32_t Graphics::saveImage(int16_t px, int16_t py, int16_t width, int16_t height,
                             void* buffer) const {
    const uint32_t size = imageSize(px, py, width, height);
    if (buffer == nullptr || size == 0) return 0;
    getimage(px, py, px + width, py + height, buffer);
    return size;
}

uint32_t Graphics::restoreImage(int16_t px, int16_t py, int16_t width, int16_t height,
                                const void* buffer) {
    const uint32_t size = imageSize(px, py, width, height);
    if (buffer == nullptr || size == 0) return 0;
    putimage(px, py, buffer, COPY_PUT);
    return size;
}
