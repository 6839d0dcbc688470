#pragma once

#include <string>

class FrameBuffer;

// Where the screen is shown and where window input comes from. The platform owns one.
class Display {
public:
    virtual ~Display() = default;

    // The screen opened (or changed size); the window appears. False when it cannot be shown.
    virtual bool open(int width, int height) = 0;
    // Window hidden (screen closed, or the terminal is in use).
    virtual void hide() = 0;
    virtual void show() = 0;
    virtual void present(const FrameBuffer& frame) = 0;
    // Fetches waiting events into the devices; with block, first waits for one.
    virtual void pump(bool block) = 0;
    virtual void setPointerVisible(bool visible) = 0;
    // True once when the close button was pressed.
    virtual bool takeQuit() = 0;
    // Something (a resize, an uncovered window) needs the frame presented again.
    virtual bool needsPresent() const = 0;
    // The window's title (UTF-8).
    virtual void setTitle(const std::string& title) = 0;
};
