#pragma once

struct SDL_Window;

// What the desktop around the window can do. Kept apart from the display classes: the X11
// headers it needs name a type Display of their own.
class WindowManager {
public:
    // Whether a window manager runs on the window's screen (always true where it cannot be
    // told, such as on Wayland, whose compositor is the window manager).
    static bool running(SDL_Window* window);
    // An X protocol error is written to the log instead of ending the program, which is what
    // the X library does by default. SDL 2.26 wakes its blocking wait by an event sent to the
    // window over a second connection; when the window is destroyed before the server has
    // handled that event, the error would end the program with status 1 as it closes.
    // A lost connection to the X server ends the program at once, as a crash would (the
    // exit handlers would wait for the server that is gone).
    // Called before SDL starts, which keeps these handlers and puts them back when it ends.
    static void handleXErrors();
};
