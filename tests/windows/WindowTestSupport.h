#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/MouseState.h"
#include "platform/FrameBuffer.h"
#include "services/DataFiles.h"
#include "services/LanguageTable.h"
#include "support/StreamCapture.h"
#include "toolkit/Component.h"

// Fills the language table from the built language.dat in the given language. False when the
// file is missing, which the tests report as a failed precondition.
inline bool loadLanguage(LanguageTable::Language language = LanguageTable::English) {
    std::ifstream in(findDataFile("language.dat"), std::ios::binary);
    if (!in) return false;
    return LanguageTable::readRecords(in, language) == 0;
}

// A fresh folder of the test's own, made the current folder while it lives; removed with
// everything in it afterwards.
class TempFolder {
public:
    TempFolder() : previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vc-windows-XXXXXX");
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr) {
            path = buffer.data();
            std::filesystem::current_path(path);
        }
    }
    ~TempFolder() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path.empty(); }
    const std::filesystem::path& folder() const { return path; }

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};

inline void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string fileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A key as the input manager hands it on: the window's keyTyped and, when the window took
// the key, its actionPerformed. Answers what keyTyped answered.
inline int16_t press(Component& window, uint16_t key, int times = 1) {
    int16_t taken = 0;
    for (int k = 0; k < times; ++k) {
        taken = window.keyTyped(key);
        if (taken == 1) window.actionPerformed();
    }
    return taken;
}

inline void typeText(Component& window, const std::string& text) {
    for (unsigned char c : text) press(window, c);
}

// A click at a screen point: press and release, each followed by the after-event step when
// taken.
inline void clickAt(Component& window, int16_t x, int16_t y) {
    MouseState state;
    state.x = x;
    state.y = y;
    state.buttons = 1;
    state.clickCount = 1;
    if (window.mousePressed(&state) == 1) window.actionPerformed();
    state.buttons = 0;
    if (window.mouseReleased(&state) == 1) window.actionPerformed();
}

// The headless 640 x 480 screen, black, with the clip on the whole screen.
inline Graphics& testScreen() {
    static Graphics graphics(0);
    graphics.setGraphicsMode(String("VGA"), String(""), String(""));
    graphics.resetClip();
    FrameBuffer::screen().fill(0);
    return graphics;
}

inline int pixelAt(int x, int y) {
    return FrameBuffer::screen().at(x, y);
}

// How many pixels of the rectangle have palette colour `color`.
inline int pixelsOf(int x, int y, int w, int h, int color) {
    int count = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (pixelAt(i, j) == color) ++count;
    return count;
}

// With VELLICOR_SCREENSHOT_DIR set, the screen is kept there as NAME.png for a look by eye.
inline void keepScreenshot(const std::string& name) {
    const char* dir = std::getenv("VELLICOR_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    std::string error;
    FrameBuffer::screen().writePng(std::string(dir) + "/" + name + ".png", error);
}
