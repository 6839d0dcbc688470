#include "platform/SdlDisplay.h"

#include <SDL.h>

#include "platform/FrameBuffer.h"
#include "platform/KeyMap.h"
#include "platform/Keyboard.h"
#include "platform/MouseDriver.h"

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
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool SdlDisplay::init(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    window_ = SDL_CreateWindow("Vellicor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool SdlDisplay::makeTexture(int width, int height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (!texture_) return false;
    SDL_RenderSetLogicalSize(renderer_, width, height);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    pixels_.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    return true;
}

bool SdlDisplay::open(int width, int height) {
    if (!window_ || !renderer_) return false;
    if (width != width_ || height != height_ || !texture_) {
        if (!makeTexture(width, height)) return false;
        width_ = width;
        height_ = height;
        int scale = requestedScale_;
        if (scale <= 0) {
            // Twice the size where the desktop has room for it and its panels.
            SDL_Rect usable{};
            scale = 1;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= width * 2 &&
                usable.h >= height * 2)
                scale = 2;
        }
        SDL_SetWindowMinimumSize(window_, width, height);
        SDL_SetWindowSize(window_, width * scale, height * scale);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    show();
    if (fullscreen_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return true;
}

void SdlDisplay::hide() {
    if (window_) SDL_HideWindow(window_);
    shown_ = false;
}

void SdlDisplay::show() {
    if (!window_) return;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    shown_ = true;
    needsPresent_ = true;
}

void SdlDisplay::present(const FrameBuffer& frame) {
    needsPresent_ = false;
    if (!texture_ || !shown_ || frame.width() != width_ || frame.height() != height_) return;
    frame.toArgb(pixels_.data());
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width_ * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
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

void SdlDisplay::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    needsPresent_ = true;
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
                event.window.event == SDL_WINDOWEVENT_SHOWN)
                needsPresent_ = true;
            break;
        case SDL_KEYDOWN: {
            suppressText_ = false;
            const uint16_t mod = event.key.keysym.mod;
            // Right Alt is AltGr on most European layouts: it types characters, not commands.
            const bool alt = mod & KMOD_LALT;
            if (alt &&
                (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
                toggleFullscreen();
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
            MouseDriver::report(event.motion.x, event.motion.y, buttons_);
            break;
        case SDL_MOUSEBUTTONDOWN:
            buttons_ |= buttonBit(event.button.button);
            MouseDriver::report(event.button.x, event.button.y, buttons_);
            break;
        case SDL_MOUSEBUTTONUP:
            buttons_ &= static_cast<uint16_t>(~buttonBit(event.button.button));
            MouseDriver::report(event.button.x, event.button.y, buttons_);
            break;
        default:
            break;
    }
}
