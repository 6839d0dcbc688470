// Opens the SDL window at scale 2 and prints every key code and mouse driver event it gets,
// one per line, until Esc arrives or the window is closed.
#include <cstdio>
#include <string>

#include "platform/Bgi.h"
#include "platform/Keyboard.h"
#include "platform/MouseDriver.h"
#include "platform/Platform.h"

namespace {
void onMouse(uint16_t mask, uint16_t buttons, int16_t x, int16_t y) {
    // Movements are many and their path depends on the X server; the buttons are what counts.
    if (mask & ~MouseDriver::kMoved)
        std::printf("mouse %u %u %d %d\n", static_cast<unsigned>(mask & ~MouseDriver::kMoved),
                    buttons, x, y);
    std::fflush(stdout);
}
}  // namespace

int main() {
    std::string message;
    if (Platform::start({false, "", 2, false}, message) != 0) {
        std::printf("no window: %s\n", message.c_str());
        return 3;
    }
    int driver = VGA;
    int mode = VGAHI;
    initgraph(&driver, &mode, "");
    if (graphresult() != grOk) {
        std::printf("no screen\n");
        return 3;
    }
    setfillstyle(SOLID_FILL, 1);
    bar(0, 0, 639, 479);
    setcolor(15);
    outtextxy(8, 8, "probe");
    MouseDriver::reset();
    MouseDriver::setEventHandler(MouseDriver::kAllEvents, onMouse);
    MouseDriver::show();
    Platform::present();
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        while (Keyboard::keyWaiting()) {
            const uint16_t key = Keyboard::readKey();
            std::printf("key 0x%04X\n", key);
            std::fflush(stdout);
            if (key == 27) {
                closegraph();
                Platform::stop();
                return 0;
            }
        }
        if (Platform::waitEvent() == Platform::Wait::QuitRequested) {
            std::printf("quit\n");
            Platform::stop();
            return 0;
        }
    }
}
