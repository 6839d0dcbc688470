// The vellicor program: reads the command line, starts the platform and runs the application
// object, building a fresh one after each restart command.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/VellicorApp.h"
#include "graphics/Keyboard.h"
#include "platform/Bgi.h"
#include "platform/Platform.h"
#include "services/HeapBudget.h"
#include "services/LogCollector.h"
#include "windows/DocumentFiles.h"

// Built before main and after the standard streams, so every diagnostic of the run, from the
// first one on, lands in errors.log.
LogCollector errorLog("errors.log", 2);

namespace {

// Messages for the user go to the terminal, not into the log that std::cerr now writes to.
void tellUser(const std::string& text) {
    std::fprintf(stderr, "vellicor: %s\n", text.c_str());
    std::fflush(stderr);
}

// Test seam for the start-up's memory handling: VELLICOR_FAIL_ALLOCATION=K makes the K-th
// allocation of building the first application object fail, K,forever that one and every later
// one until the object is built. How many failed is told on the terminal, also when the
// construction ends the process.
struct StartupFault {
    std::size_t k = 0;
    bool forever = false;
    bool armed = false;
};
StartupFault startupFault;

void reportStartupFault() {
    if (!startupFault.armed) return;
    const std::size_t failed = heapInjectedFailures();
    heapClearFailure();
    startupFault.armed = false;
    std::fprintf(stderr, "vellicor: %zu injected allocation failures during start-up\n", failed);
    std::fflush(stderr);
}

void readStartupFault() {
    const char* text = std::getenv("VELLICOR_FAIL_ALLOCATION");
    if (text == nullptr || *text == '\0') return;
    char* end = nullptr;
    const unsigned long long k = std::strtoull(text, &end, 10);
    if (end == text || k == 0 || text[0] == '-') return;
    if (*end == ',' && std::strcmp(end + 1, "forever") == 0) {
        startupFault.forever = true;
    } else if (*end != '\0') {
        return;
    }
    startupFault.k = static_cast<std::size_t>(k);
    std::atexit(reportStartupFault);
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::Help:
            std::cout << CommandLine::usage();
            return 0;
        case CommandLine::Action::Version:
            std::cout << CommandLine::versionText();
            return 0;
        case CommandLine::Action::Error:
            tellUser(line.error);
            std::fprintf(stderr, "%s", CommandLine::usage().c_str());
            return 2;
        case CommandLine::Action::Run:
            break;
    }

    // A write past the file size limit (ulimit -f) fails with EFBIG, so a save that meets it
    // is reported like any other failed save instead of ending the program half-way; a closed
    // pipe fails its write the same way. Every other ending signal finds the recovery journal
    // complete: it is synced before each input event.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);

    std::string message;
    const int started = Platform::start(line.options, message);
    if (started != 0) {
        tellUser(started == 1 ? "cannot open the screen: " + message : message);
        return started;
    }

    // The keyboard buffer is made at its first use; making it now, while memory is plentiful,
    // keeps the key waits of the low-memory paths from running out themselves.
    keyWaiting();

    // A save cut short by a crash or a power cut left its temporary files beside the data
    // file; the previous file is whole, so they are of no use any more.
    try {
        DocumentFiles::removeLeftoversIn(".");
    } catch (const std::bad_alloc&) {
    }

    readStartupFault();
    int status = 0;
    do {
        Application::setRestartFlag(0);
        int16_t result = 0;
        int16_t graphicsError = 0;
        {
            if (startupFault.k != 0) {
                startupFault.armed = true;
                heapFailAllocation(startupFault.k, startupFault.forever);
                startupFault.k = 0;  // the first application object only
            }
            VellicorApp app;
            reportStartupFault();
            result = app.run();
            graphicsError = app.getGraphics().getLastError();
        }
        if (result == -1) {
            tellUser(std::string("cannot open the screen: ") + grapherrormsg(graphicsError));
            status = 1;
            break;
        }
    } while (Application::getRestartFlag() == 1);

    Platform::stop();
    return status;
}
