#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

// An SDL2 window showing the screen integer-scaled (2x where the desktop has room), resizable,
// with Alt+Enter for full screen. Keys become BIOS key codes, pointer positions screen pixels.
class SdlDisplay : public Display {
public:
    SdlDisplay(int scale, bool fullscreen);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Starts SDL and makes the (hidden) window; false with the reason in error.
    bool init(std::string& error);

    bool open(int width, int height) override;
    void hide() override;
    void show() override;
    void present(const FrameBuffer& frame) override;
    void pump(bool block) override;
    void setPointerVisible(bool visible) override;
    bool takeQuit() override;
    bool needsPresent() const override { return needsPresent_; }

private:
    void handle(const SDL_Event& event);
    void toggleFullscreen();
    bool makeTexture(int width, int height);

    int requestedScale_;
    bool fullscreen_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
    uint16_t buttons_ = 0;
    bool quit_ = false;
    bool suppressText_ = false;
    bool needsPresent_ = false;
    bool shown_ = false;
};
