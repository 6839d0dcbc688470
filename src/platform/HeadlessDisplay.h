#pragma once

#include "platform/Display.h"

// No window: the frame exists only in memory (for screenshots); input comes from the script.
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
    void setTitle(const std::string&) override {}
};
