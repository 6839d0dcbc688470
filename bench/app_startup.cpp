// Time from building the application object to its first painted frame, headless: the
// configuration, the language table, the menus, the four sheets and the start picture, then
// the full repaint the event loop starts with.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/VellicorApp.h"
#include "platform/Platform.h"

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "vellicor-bench-startup";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    setenv("VELLICOR_DATA_DIR", VELLICOR_BUILD_DATA_DIR, 0);
    std::ofstream("empty.txt").close();
    PlatformOptions options;
    options.headless = true;
    options.scriptPath = "empty.txt";
    std::string message;
    if (Platform::start(options, message) != 0) {
        state.SkipWithError(message.c_str());
        return;
    }
    for (auto _ : state) {
        VellicorApp app;
        app.getInputManager().paintAll(app.getGraphics());
        benchmark::DoNotOptimize(app.getQuit());
    }
    Platform::stop();
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
