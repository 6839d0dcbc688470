#include "platform/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/FrameBuffer.h"
#include "platform/KeyMap.h"
#include "platform/Keyboard.h"
#include "platform/MouseDriver.h"
#include "platform/WindowManager.h"

namespace {

// Decodes UTF-8 text of a text-input event into key codes of the current code page.
void pushText(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        char32_t cp = *p;
        int extra = 0;
        if (*p >= 0xF0) {
            cp = *p & 7;
            extra = 3;
        } else if (*p >= 0xE0) {
            cp = *p & 15;
            extra = 2;
        } else if (*p >= 0xC0) {
            cp = *p & 31;
            extra = 1;
        }
        ++p;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) cp = (cp << 6) | (*p & 0x3F);
        if (extra == 0) Keyboard::pushKey(KeyMap::fromText(cp));
    }
}

uint16_t buttonBit(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return MouseDriver::kLeft;
        case SDL_BUTTON_RIGHT:
            return MouseDriver::kRight;
        case SDL_BUTTON_MIDDLE:
            return MouseDriver::kMiddle;
        default:
            return 0;
    }
}

}  // namespace

SdlDisplay::SdlDisplay(int scale, bool fullscreen)
    : requestedScale_(scale), fullscreen_(fullscreen) {}

SdlDisplay::~SdlDisplay() {
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

namespace {

// Whether SDL_VIDEODRIVER (a name or a comma-separated list) names the driver.
bool namedByUser(const char* driver) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (!wanted || !driver) return false;
    std::string list = wanted;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (SDL_strcasecmp(list.substr(start, comma - start).c_str(), driver) == 0) return true;
        start = comma + 1;
    }
    return false;
}

}  // namespace

bool SdlDisplay::init(std::string& error) {
    // SDL would otherwise back the window's pixels with a GL texture, which loads and starts
    // a GL driver (a software one on most machines) for a job a plain copy does.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Only the desktops a user can see are tried, unless SDL_VIDEODRIVER names a driver: SDL
    // would go on to drivers that show nothing, and a Wayland library asked without a Wayland
    // session writes its own complaint on the terminal.
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (!named || !*named) {
        std::string drivers;
        const char* x = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (x && *x) drivers = "x11";
        if (wayland && *wayland) drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty()) {
            error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // Before SDL starts: SDL keeps the handler it finds and puts it back when it ends.
    WindowManager::handleXErrors();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display (") + SDL_GetError();
        // What SDL started before it failed (its D-Bus connection) is let go.
        SDL_Quit();
        const char* x = std::getenv("DISPLAY");
        if (x && *x) error += std::string("; DISPLAY is ") + x;
        error += ")";
        return false;
    }
    sdlStarted_ = true;
    // Without a display SDL falls back to drivers that show nothing (offscreen, a console
    // framebuffer): the program would wait for keys in a window nobody can see.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (SDL_strcasecmp(driver, "x11") != 0 && SDL_strcasecmp(driver, "wayland") != 0 &&
                    !namedByUser(driver))) {
        error = std::string("no display (no X11 or Wayland display could be reached; SDL offers ") +
                (driver ? driver : "none") + ")";
        return false;
    }
    SDL_StartTextInput();
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool SdlDisplay::open(int width, int height) {
    if (!sdlStarted_ || width <= 0 || height <= 0) return false;
    if (!window_ || width != width_ || height != height_) {
        int scale = requestedScale_;
        if (scale <= 0) {
            // Twice the size where the desktop has room for it and its panels.
            SDL_Rect usable{};
            scale = 1;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= width * 2 &&
                usable.h >= height * 2)
                scale = 2;
        }
        if (!window_) {
            // Made at its final size, and made full screen before it appears when asked: a
            // window that is resized after it appeared shows a frame of the old size first.
            window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width * scale, height * scale,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
            if (!window_) return false;
            if (fullscreen_) setFullscreen(true);
        } else if (!fullscreen_) {
            SDL_SetWindowSize(window_, width * scale, height * scale);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        SDL_SetWindowMinimumSize(window_, width, height);
        width_ = width;
        height_ = height;
    }
    show();
    return true;
}

void SdlDisplay::hide() {
    if (window_ && mapped_) SDL_HideWindow(window_);
    shown_ = false;
    mapped_ = false;
}

void SdlDisplay::show() {
    if (!window_) return;
    // The window appears with its first frame (present), not as an empty rectangle before it.
    shown_ = true;
    needsPresent_ = true;
}

void SdlDisplay::relayout() {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    scaler_.layout(width_, height_, w, h);
}

void SdlDisplay::present(const FrameBuffer& frame) {
    needsPresent_ = false;
    if (!window_ || !shown_ || frame.width() != width_ || frame.height() != height_) return;
    // Made again by SDL after every change of the window's size.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    scaler_.layout(width_, height_, surface->w, surface->h);
    const bool direct = surface->format->BytesPerPixel == 4;
    const Uint32 format =
        direct ? surface->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    if (format != coloursFormat_) {
        SDL_PixelFormat* target = direct ? surface->format : SDL_AllocFormat(format);
        if (!target) return;
        for (size_t i = 0; i < colours_.size(); ++i) {
            const uint32_t rgb = FrameBuffer::kPalette[i];
            colours_[i] = SDL_MapRGB(target, static_cast<Uint8>(rgb >> 16),
                                     static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
        }
        black_ = SDL_MapRGB(target, 0, 0, 0);
        if (!direct) SDL_FreeFormat(target);
        coloursFormat_ = format;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (direct) {
        scaler_.draw(frame, static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, colours_,
                     black_);
    } else {
        converted_.resize(static_cast<size_t>(surface->w) * surface->h);
        scaler_.draw(frame, converted_.data(), surface->w, colours_, black_);
        SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, converted_.data(),
                          surface->w * 4, surface->format->format, surface->pixels, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!mapped_) {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        mapped_ = true;
    }
    SDL_UpdateWindowSurface(window_);
}

void SdlDisplay::setTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlDisplay::reportPointer(int x, int y) {
    relayout();
    int sx = 0, sy = 0;
    scaler_.toScreen(x, y, sx, sy);
    MouseDriver::report(sx, sy, buttons_);
}

void SdlDisplay::wakeUp() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void SdlDisplay::pump(bool block) {
    SDL_Event event;
    if (block && SDL_WaitEvent(&event)) handle(event);
    while (SDL_PollEvent(&event)) handle(event);
}

void SdlDisplay::setPointerVisible(bool visible) {
    if (sdlStarted_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlDisplay::takeQuit() {
    const bool q = quit_;
    quit_ = false;
    return q;
}

void SdlDisplay::setFullscreen(bool on) {
    fullscreen_ = on;
    if (!window_) return;
    needsPresent_ = true;
    if (WindowManager::running(window_)) {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // With no window manager to act on SDL's full-screen request, SDL takes the window for as
    // large as the desktop while it keeps its size: the window is sized here instead.
    if (on) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0) return;
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
    } else if (windowed_.w > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

void SdlDisplay::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                needsPresent_ = true;
            break;
        case SDL_KEYDOWN: {
            suppressText_ = false;
            const uint16_t mod = event.key.keysym.mod;
            // Right Alt is AltGr on most European layouts: it types characters, not commands.
            const bool alt = mod & KMOD_LALT;
            if (alt &&
                (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
                setFullscreen(!fullscreen_);
                suppressText_ = true;
                break;
            }
            unsigned modifiers = 0;
            if (mod & KMOD_SHIFT) modifiers |= KeyMap::kShift;
            if (mod & KMOD_CTRL) modifiers |= KeyMap::kCtrl;
            if (alt) modifiers |= KeyMap::kAlt;
            if (mod & KMOD_NUM) modifiers |= KeyMap::kNumLock;
            const uint16_t code = KeyMap::fromKey(event.key.keysym.sym, modifiers);
            if (code != 0) {
                Keyboard::pushKey(code);
                // A combination already gave its code; the text SDL may send with it is not typed.
                suppressText_ = (modifiers & (KeyMap::kCtrl | KeyMap::kAlt)) != 0;
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (suppressText_) {
                suppressText_ = false;
                break;
            }
            pushText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            reportPointer(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            buttons_ |= buttonBit(event.button.button);
            reportPointer(event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            buttons_ &= static_cast<uint16_t>(~buttonBit(event.button.button));
            reportPointer(event.button.x, event.button.y);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL counts a turn away from the user positive; the program counts the way the
            // view moves, down the text positive. Some systems report the other way round.
            const int notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
            MouseDriver::reportWheel(notches);
            break;
        }
        default:
            break;
    }
}
