#include "platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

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

void WindowManager::logProtocolErrors() {
#if defined(SDL_VIDEO_DRIVER_X11)
    XSetErrorHandler(logError);
#endif
}
