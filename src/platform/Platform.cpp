#include "platform/Platform.h"

#include <cstdlib>
int Platform::start(const PlatformOptions&, std::string&) {
    return 0;
}
void Platform::stop() {}
void Platform::pumpEvents() {}
void Platform::present() {}
Platform::Wait Platform::waitEvent() {
    return Wait::ScriptEnded;
}
bool Platform::quitRequested() {
    return false;
}
bool Platform::takeQuitRequest() {
    return false;
}
void Platform::endAsKilled() {
    std::_Exit(0);
}
bool Platform::headless() {
    return true;
}
bool Platform::scriptRunning() {
    return false;
}
bool Platform::openScreen(int, int) {
    return true;
}
void Platform::closeScreen() {}
void Platform::hideScreen() {}
void Platform::showScreen() {}
void Platform::setSystemPointerVisible(bool) {}
