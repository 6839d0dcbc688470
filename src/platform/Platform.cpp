#include "platform/Platform.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "platform/Clock.h"
#include "platform/FrameBuffer.h"
#include "platform/HeadlessDisplay.h"
#include "platform/KeyMap.h"
#include "platform/Keyboard.h"
#include "platform/MouseDriver.h"
#include "platform/PrintSpooler.h"
#include "platform/Script.h"
#include "platform/SdlDisplay.h"

namespace {

constexpr uint64_t kEventMs = 10;  // emulated time each scripted event takes
constexpr uint64_t kClickMs = 50;  // between the press and the release of a click

struct PlatformState {
    std::unique_ptr<Display> display;
    std::unique_ptr<Script> script;
    // The `type` or `key` line whose keys did not all fit into the keyboard buffer (null when
    // none), and how many of them are in: the rest follow as the program takes the keys.
    const ScriptCommand* keyLine = nullptr;
    size_t keysFed = 0;
    bool headless = true;
    bool screenOpen = false;
    bool screenHidden = false;
    bool hidePending = false;  // closed, and not opened again before the next pump
    bool quit = false;
    bool pointerVisible = false;
    std::string title = "Vellicor";
};

// How long the end of a headless run waits for the print spooler it started.
constexpr int kPrintJobsAtEndMs = 20000;

PlatformState& state() {
    static PlatformState s;
    return s;
}

// The display in use; tests and tools that never call start draw headless.
Display& display() {
    PlatformState& s = state();
    if (!s.display) s.display = std::make_unique<HeadlessDisplay>();
    return *s.display;
}

[[noreturn]] void scriptFailure(int line, const std::string& what) {
    std::cout.flush();
    std::fprintf(stderr, "vellicor: script line %d: %s\n", line, what.c_str());
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(2);
}

void movePointer(int x, int y) {
    int16_t cx, cy;
    uint16_t buttons;
    MouseDriver::getState(cx, cy, buttons);
    if (cx == x && cy == y) return;
    MouseDriver::report(x, y, buttons);
    Clock::advance(kEventMs);
}

void setButton(int x, int y, uint16_t button, bool down) {
    int16_t cx, cy;
    uint16_t buttons;
    MouseDriver::getState(cx, cy, buttons);
    buttons = down ? (buttons | button) : (buttons & static_cast<uint16_t>(~button));
    MouseDriver::report(x, y, buttons);
}

// Pushes the keys of a `type` or `key` line, from the first not yet fed, while the keyboard
// buffer has room for them, each taking its time; the line is remembered while keys are left.
void feedKeys(const ScriptCommand& c) {
    PlatformState& s = state();
    const bool typed = c.kind == ScriptCommand::Kind::Type;
    const size_t keys = typed ? c.text.size() : static_cast<size_t>(std::max(c.count, 0));
    while (s.keysFed < keys && !Keyboard::full()) {
        Keyboard::pushKey(typed ? KeyMap::fromText(c.text[s.keysFed]) : c.key);
        ++s.keysFed;
        Clock::advance(kEventMs);
    }
    s.keyLine = s.keysFed < keys ? &c : nullptr;
    if (!s.keyLine) s.keysFed = 0;
}

// Hands one script line to the devices.
void feed(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Type:
        case Kind::Key:
            state().keysFed = 0;
            feedKeys(c);
            break;
        case Kind::Move:
            movePointer(c.x, c.y);
            break;
        case Kind::Press:
        case Kind::Release:
            movePointer(c.x, c.y);
            setButton(c.x, c.y, c.button, c.kind == Kind::Press);
            Clock::advance(kEventMs);
            break;
        case Kind::Click:
            movePointer(c.x, c.y);
            setButton(c.x, c.y, c.button, true);
            Clock::advance(kClickMs);
            setButton(c.x, c.y, c.button, false);
            Clock::advance(kEventMs);
            break;
        case Kind::Wheel:
            movePointer(c.x, c.y);
            MouseDriver::reportWheel(c.notches);
            Clock::advance(kEventMs);
            break;
        case Kind::Wait:
            // A print job handed to the spooler before the wait may end during it, as it
            // would while a user waits: scripts see its outcome after the wait.
            if (PrintSpooler::busy()) PrintSpooler::waitForJobs(c.ms);
            Clock::advance(c.ms);
            break;
        case Kind::Screenshot: {
            std::string error;
            if (!FrameBuffer::screen().writePng(c.file, error)) scriptFailure(c.line, error);
            break;
        }
    }
}

}  // namespace

int Platform::start(const PlatformOptions& options, std::string& message) {
    PlatformState& s = state();
    s.headless = options.headless;
    s.quit = false;
    if (!options.scriptPath.empty()) {
        auto script = std::make_unique<Script>();
        std::string error;
        if (!script->load(options.scriptPath, error)) {
            message = options.scriptPath + ": " + error;
            return 2;
        }
        s.script = std::move(script);
        Clock::setEmulated(true);
    } else if (options.headless) {
        message = "--headless needs --script";
        return 2;
    }
    if (options.headless) {
        s.display = std::make_unique<HeadlessDisplay>();
    } else {
        auto sdl = std::make_unique<SdlDisplay>(options.scale, options.fullscreen);
        if (!sdl->init(message)) return 1;
        sdl->setTitle(s.title);
        s.display = std::move(sdl);
    }
    MouseDriver::setPresent(true);
    return 0;
}

void Platform::stop() {
    PlatformState& s = state();
    // A scripted run's print jobs end before it does, so that what they did is there to see.
    if (s.headless) PrintSpooler::waitForJobs(kPrintJobsAtEndMs);
    s.display.reset();
    s.script.reset();
    s.keyLine = nullptr;
    s.keysFed = 0;
    s.screenOpen = false;
    s.hidePending = false;
}

void Platform::pumpEvents() {
    Display& d = display();
    if (state().hidePending) {
        state().hidePending = false;
        d.hide();
    }
    d.pump(false);
    if (d.takeQuit()) state().quit = true;
}

void Platform::present() {
    Display& d = display();
    FrameBuffer& fb = FrameBuffer::screen();
    if (!fb.dirty() && !d.needsPresent()) return;
    if (state().screenOpen && !state().screenHidden) d.present(fb);
    fb.clearDirty();
}

Platform::Wait Platform::waitEvent() {
    PlatformState& s = state();
    pumpEvents();
    present();
    if (s.quit) {
        s.quit = false;
        return Wait::QuitRequested;
    }
    if (s.script) {
        // A line's keys that did not fit come before the next line.
        if (s.keyLine) {
            feedKeys(*s.keyLine);
            return Wait::Input;
        }
        if (!s.script->atEnd()) {
            feed(s.script->take());
            return Wait::Input;
        }
        // The script is done: from here on time is real again and, in the window, the user
        // takes over.
        s.script.reset();
        Clock::setEmulated(false);
        if (s.headless) return Wait::ScriptEnded;
    }
    if (s.headless) return Wait::ScriptEnded;
    Display& d = display();
    d.pump(true);
    if (d.takeQuit()) return Wait::QuitRequested;
    return Wait::Input;
}

bool Platform::quitRequested() {
    return state().quit;
}

bool Platform::takeQuitRequest() {
    const bool q = state().quit;
    state().quit = false;
    return q;
}

void Platform::endAsKilled() {
    if (state().headless) PrintSpooler::waitForJobs(kPrintJobsAtEndMs);
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
    _exit(0);
}

bool Platform::headless() {
    return state().headless;
}

bool Platform::scriptRunning() {
    return static_cast<bool>(state().script);
}

bool Platform::screenShown() {
    return state().screenOpen && !state().screenHidden;
}

bool Platform::openScreen(int width, int height) {
    PlatformState& s = state();
    if (!display().open(width, height)) return false;
    s.screenOpen = true;
    s.hidePending = false;
    s.screenHidden = false;
    display().setPointerVisible(s.pointerVisible);
    return true;
}

void Platform::closeScreen() {
    PlatformState& s = state();
    s.screenOpen = false;
    // Changing the mode closes and reopens the screen at once; hiding the window only when
    // it stays closed keeps it from flickering.
    s.hidePending = true;
}

void Platform::hideScreen() {
    state().screenHidden = true;
    display().hide();
}

void Platform::showScreen() {
    PlatformState& s = state();
    s.screenHidden = false;
    if (s.screenOpen) display().show();
    FrameBuffer::screen().markDirty();
}

void Platform::setSystemPointerVisible(bool visible) {
    state().pointerVisible = visible;
    display().setPointerVisible(visible);
}

void Platform::wake() {
    // Headless runs never wait for window events; the window's wait ends with an event of its
    // own, which the display's handling passes over.
    if (!state().headless) SdlDisplay::wakeUp();
}

void Platform::setTitle(const std::string& title) {
    PlatformState& s = state();
    if (title == s.title) return;
    s.title = title;
    display().setTitle(title);
}

const std::string& Platform::title() {
    return state().title;
}
