#pragma once

#include <string>

#include "platform/Display.h"

// No window: the frame exists only in memory (for screenshots); input comes from the script.
// The window's title is written, each time it changes, as a line to the file that
// VELLICOR_TITLE_LOG names, so that scripted sessions can check it.
class HeadlessDisplay : public Display {
public:
    bool open(int, int) override { return true; }
    void hide() override {}
    void show() override {}
    void present(const FrameBuffer&) override {}
    void pump(bool) override {}
    void setPointerVisible(bool) override {}
    bool takeQuit() override { return false; }
    bool needsPresent() const override { return false; }
    void setTitle(const std::string& title) override;
};
