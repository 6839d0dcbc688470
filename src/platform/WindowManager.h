#pragma once

struct SDL_Window;

// What the desktop around the window can do. Kept apart from the display classes: the X11
// headers it needs name a type Display of their own.
class WindowManager {
public:
    // Whether a window manager runs on the window's screen (always true where it cannot be
    // told, such as on Wayland, whose compositor is the window manager).
    static bool running(SDL_Window* window);
};
