#pragma once

#include <cstdint>
#include <iostream>

#include "foundation/String.h"
#include "graphics/Color.h"
#include "graphics/Point.h"
#include "graphics/Rectangle.h"

// The toolkit's one drawing object. It owns the graphics screen (opening it through the BGI
// layer of the platform, switching the mode, closing it), keeps the current colour and maps it
// to one of the 16 palette colours, keeps a clip rectangle and draws the few primitives the
// widgets are made of. Every paint and repaint receives the one Graphics that the application
// owns. Coordinates given to the drawing calls are relative to the current clip's top-left
// corner, as the BGI viewport works.
class Graphics {
public:
    // Registers the built-in VGA driver; when `openNow` is nonzero and that worked, opens the
    // screen at once (create). The diagnostics (a driver or mode that cannot be opened, a clip
    // off the screen; meant for errors.log) go to `diagnostics`, which must outlive the object.
    explicit Graphics(int16_t openNow = 1, std::ostream& diagnostics = std::cerr);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Opens the screen with the stored driver name, number, mode and path. 0, or -1 after a
    // driver or start-up error (the last error keeps the library's code).
    int16_t create();
    // Applies the display settings of the configuration: driver text ("VGA", "VESA16",
    // "vesa16.bgi", ...), the driver directory and the resolution text ("640x480", "800x600").
    // Closes the open screen and opens the new mode; the result is that of create.
    int16_t setGraphicsMode(const String& driver, const String& path, const String& resolution);

    // Leaving for the command shell and coming back: text mode, then the graphics mode that
    // was active before.
    void leaveGraphicsMode();
    void returnToGraphicsMode();

    // The nearest of the 16 palette colours (0 black ... 15 white).
    static int16_t mapColor(const Color& color);

    // Clip in screen coordinates; right and bottom are exclusive. Negative left or top are
    // reported and taken as 0; right and bottom are limited to the screen.
    void setClip(int16_t left, int16_t top, int16_t right, int16_t bottom);
    // Restores a clip exactly as getClip handed it out.
    void setClip(const Rectangle& clip);
    void resetClip();
    // The point holds the clip's left and top, the width and height fields its exclusive right
    // and bottom edges.
    Rectangle getClip() const;

    void setColor(const Color& color);
    const Color& getColor() const { return currentColor; }

    void fillRect(int16_t x, int16_t y, int16_t width, int16_t height);
    void fillRect(Point p, int16_t width, int16_t height);
    void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    // 8 x 8 font, top-left aligned at (x, y); only the character pixels are drawn.
    void drawString(int16_t x, int16_t y, const char* text);
    void drawString(int16_t x, int16_t y, const String& text);
    // Blanks `count` character cells in white (full-block characters) and restores the current
    // colour; the text widgets clear a cell this way before they redraw its character.
    void whiteCells(int16_t x, int16_t y, int16_t count);

    // Saving and restoring the screen under a pop-up: the size in bytes of the area from
    // (x, y) to (x + width, y + height), its copy into `buffer` and back. Coordinates are those
    // of the current clip. imageSize answers 0 for an area the library cannot handle.
    uint32_t imageSize(int16_t x, int16_t y, int16_t width, int16_t height) const;
    uint32_t saveImage(int16_t x, int16_t y, int16_t width, int16_t height, void* buffer) const;
    uint32_t restoreImage(int16_t x, int16_t y, int16_t width, int16_t height, const void* buffer);

    int16_t getLastError() const { return lastError; }
    int16_t getScreenWidth() const { return screenWidth; }
    int16_t getScreenHeight() const { return screenHeight; }
    int16_t getMaxColor() const { return maxColor; }
    const char* getDriverName() const { return driverName; }
    int16_t getDriverNumber() const { return driverNumber; }
    // Where the diagnostics go from now on (see the constructor).
    void setDiagnostics(std::ostream& stream) { diagnostics = &stream; }
    int16_t getMode() const { return mode; }
    const String& getDriverPath() const { return driverPath; }

private:
    // Sets the library viewport to the clip (an empty clip draws nothing).
    void applyViewport();

    int16_t driverNumber = 0;
    int16_t mode = 0;
    int16_t lastError = 0;
    String driverPath;
    char driverName[9] = "VGA";
    int16_t clipLeft = 0;
    int16_t clipTop = 0;
    int16_t clipRight = 0;
    int16_t clipBottom = 0;
    int16_t originX = 0;
    int16_t originY = 0;
    int16_t screenWidth = 0;
    int16_t screenHeight = 0;
    int16_t maxColor = 0;
    Color currentColor;
    // The graphics mode to come back to after the command shell.
    int16_t savedMode = 0;
    std::ostream* diagnostics;
};
