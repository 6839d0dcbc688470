#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/ScreenScaler.h"

struct SDL_Window;
union SDL_Event;

// An SDL2 window showing the screen integer-scaled (2x where the desktop has room), resizable,
// with Alt+Enter for full screen. Keys become BIOS key codes, pointer positions screen pixels.
// The screen is drawn straight into the window's own pixels (no renderer): a palette screen
// scaled by a whole number needs no GPU, and starting a GL driver would cost most of the start.
class SdlDisplay : public Display {
public:
    SdlDisplay(int scale, bool fullscreen);
    // Ends the wait of pump(true) from any thread (a print job that ended, say); nothing when
    // SDL's events are not running.
    static void wakeUp();
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Starts SDL on a real display; false with the reason in error. Only a driver that shows
    // a window to the user is accepted (x11, wayland), or the one SDL_VIDEODRIVER names.
    bool init(std::string& error);

    bool open(int width, int height) override;
    void hide() override;
    void show() override;
    void present(const FrameBuffer& frame) override;
    void pump(bool block) override;
    void setPointerVisible(bool visible) override;
    bool takeQuit() override;
    bool needsPresent() const override { return needsPresent_; }
    void setTitle(const std::string& title) override;

private:
    void handle(const SDL_Event& event);
    void setFullscreen(bool on);
    // The window's present size into the scaler.
    void relayout();
    void reportPointer(int x, int y);

    int requestedScale_;
    bool fullscreen_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    int width_ = 0, height_ = 0;
    ScreenScaler scaler_;
    // The palette in the window surface's pixel format, for the format it was made for.
    std::array<uint32_t, 16> colours_{};
    uint32_t black_ = 0;
    uint32_t coloursFormat_ = 0;
    std::vector<uint32_t> converted_;  // for a window whose pixels are not 32-bit
    std::string title_ = "Vellicor";
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // where the window was before full screen, when sized by us
    uint16_t buttons_ = 0;
    bool quit_ = false;
    bool suppressText_ = false;
    bool needsPresent_ = false;
    bool shown_ = false;   // the screen is to be seen
    bool mapped_ = false;  // and the window is on the desktop
};
