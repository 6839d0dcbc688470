#pragma once

#include <string>

// The process-wide platform: which display backend shows the screen, the input script, and the
// event pump that moves window events into the keyboard buffer and the mouse driver.
struct PlatformOptions {
    bool headless = false;   // no window; needs a script
    std::string scriptPath;  // input script, "" for none
    int scale = 0;           // window scale, 0 = 2 where the desktop allows, else 1
    bool fullscreen = false;
};

class Platform {
public:
    enum class Wait {
        Input,          // something arrived (or may have): poll the devices again
        QuitRequested,  // the window's close button: treat like the Exit command
        ScriptEnded     // headless script ran out: call endAsKilled()
    };

    // Sets up the backend and reads the script. Returns 0, 1 when the display cannot be used
    // (message says why), 2 when the script is bad or unreadable (message names the line).
    static int start(const PlatformOptions& options, std::string& message);
    // Closes the window and the backend.
    static void stop();

    // Fetches pending window events without blocking (keys, mouse, close button, resizes).
    static void pumpEvents();
    // Shows the screen if it changed since the last present.
    static void present();

    // The idle call of the event loop, for a pass that found no input and nothing to draw:
    // presents the screen, then blocks until the next window event, or, while a script runs,
    // feeds its next line to the devices (a line of more keys than the keyboard buffer holds
    // goes in as the program takes them, before the next line). Never busy-waits.
    static Wait waitEvent();

    // The close button was pressed and not yet reported (waitEvent reports it once as
    // QuitRequested; takeQuitRequest reports and clears it for a loop that polls).
    static bool quitRequested();
    static bool takeQuitRequest();

    // A headless script ran out: the program ends as if killed, nothing saved, exit status 0.
    // Output streams are flushed first so the log keeps what was written.
    [[noreturn]] static void endAsKilled();

    static bool headless();
    static bool scriptRunning();
    // The graphics screen is open and not handed over to the terminal.
    static bool screenShown();

    // Used by the graphics library: the screen opened with this size, was closed, or is hidden
    // while the terminal is in use. Answer false when the display cannot show it.
    static bool openScreen(int width, int height);
    static void closeScreen();
    static void hideScreen();
    static void showScreen();
    // Whether the system pointer is drawn over the window (640x480 uses it, 800x600 draws its
    // own).
    static void setSystemPointerVisible(bool visible);

    // The window's title (UTF-8); headless runs keep it too, so tests can read it.
    static void setTitle(const std::string& title);
    // Ends a wait for window events from another thread, so that the loop looks at what that
    // thread finished (a print job). Safe to call from any thread.
    static void wake();
    static const std::string& title();
};
