#include "platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
int logError(Display* display, XErrorEvent* error) {
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    // Into the log (std::cerr), not onto the terminal.
    std::cerr << "SdlDisplay: X error ignored: " << text << " (request "
              << static_cast<unsigned>(error->request_code) << ", resource 0x" << std::hex
              << error->resourceid << std::dec << ")" << std::endl;
    return 0;
}

// The X server went away (the session ended, a remote display was lost). The program ends at
// once, as a crash would: the exit handlers would talk to the server that is gone and wait
// for it forever. What was booked is in the recovery journal.
int connectionLost(Display*) {
    std::cerr << "SdlDisplay: the connection to the X display was lost" << std::endl;
    std::_Exit(1);
}
#endif

}  // namespace

bool WindowManager::running(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        // Every window manager owns the WM_Sn selection of the screen it manages (ICCCM).
        Display* x = info.info.x11.display;
        const std::string name = "WM_S" + std::to_string(DefaultScreen(x));
        return XGetSelectionOwner(x, XInternAtom(x, name.c_str(), False)) != None;
    }
#else
    (void)window;
#endif
    return true;
}

void WindowManager::handleXErrors() {
#if defined(SDL_VIDEO_DRIVER_X11)
    XSetErrorHandler(logError);
    XSetIOErrorHandler(connectionLost);
#endif
}
