// The whole screen of the program with the cashbook shown, its four sheets full (32,767
// entries each): a full repaint of everything the input manager shows, the menu bar and the
// sheet's grid, as after a window closed. The screen is the headless one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchData.h"
#include "app/VellicorApp.h"
#include "platform/FrameBuffer.h"
#include "platform/Platform.h"
#include "services/LanguageTable.h"
#include "services/LogCollector.h"
#include "sheets/Cashbook.h"

namespace {

// The program runs in a folder of its own (it writes nothing there unless asked to).
class RunFolder {
public:
    RunFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vcbench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        old = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        std::ofstream("idle.script") << "# nothing\n";
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::current_path(old, ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::filesystem::path old;
};

void BM_CashbookScreenPaintAll(benchmark::State& state) {
    RunFolder run;
    // The application writes its start-up lines to the error stream; as in the program, they
    // go into errors.log of the folder it runs in.
    LogCollector errorLog("errors.log", 2);
    std::string message;
    PlatformOptions options;
    options.headless = true;
    options.scriptPath = "idle.script";
    if (Platform::start(options, message) != 0) {
        state.SkipWithError(message.c_str());
        return;
    }
    {
        VellicorApp app;
        const std::string bytes = bench::fileBytes(bench::makeFile(bench::fullSheet));
        std::istringstream in(bytes, std::ios::in | std::ios::binary);
        DataFile::checkIdentifier(in);
        app.read(in);
        app.processMenu(String(LanguageTable::text(TextSlot::kCashbookItem)));
        if (app.getCurrentSheet() != app.getCashbook() || !app.getCashbook() ||
            app.getCashbook()->entryCount() != bench::fullSheet) {
            state.SkipWithError("the cashbook is not shown with its entries");
        } else {
            for (auto _ : state) {
                app.getInputManager().paintAll(app.getGraphics());
                benchmark::DoNotOptimize(FrameBuffer::screen().data());
            }
        }
    }
    Platform::stop();
}
BENCHMARK(BM_CashbookScreenPaintAll)->Unit(benchmark::kMillisecond);

}  // namespace
