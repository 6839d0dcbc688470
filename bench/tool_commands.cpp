// vellicor-tool's commands on a data file whose four sheets are full (32,767 entries each):
// the whole command from reading the file to the finished text, written to memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BenchData.h"
#include "VellicorTool.h"
#include "format/AtomicFile.h"

namespace {

// The full file in a folder of its own, removed when the program ends.
class FullFile {
public:
    FullFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vcbench.XXXXXX").string();
        // mkdtemp fills in the six X's in place, so the string has to be writable and the folder
        // is known only after the call.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        path = (folder / "FULL.vcd").string();
        if (AtomicFile(path).write(bench::fileBytes(bench::makeFile(bench::fullSheet))) != 0) {
            std::abort();
        }
    }
    ~FullFile() {
        // With an error code a failed removal is ignored; the throwing overload would end the
        // program from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::string path;
};

const std::string& fullFile() {
    // Built on the first call and shared by every later benchmark, so the large file is generated
    // only once per run.
    static const FullFile file;
    return file.path;
}

void runTool(benchmark::State& state, std::vector<std::string> args) {
    // The path goes right after the command, before its options: {"export", "--format", "csv"}
    // becomes {"export", path, "--format", "csv"}. The list must therefore hold at least the
    // command. Doing this before the loop keeps the making of the file out of the timing.
    args.insert(args.begin() + 1, fullFile());
    size_t bytes = 0;
    for (auto _ : state) {
        // New streams for each pass, so the text doesn't pile up and the size below is that of one
        // run.
        std::ostringstream out;
        std::ostringstream err;
        VellicorTool tool(out, err);
        if (tool.run(args) != VellicorTool::ok) {
            state.SkipWithError(("the tool failed: " + err.str()).c_str());
            // After SkipWithError the loop has to be left by hand.
            break;
        }
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["output_bytes"] = static_cast<double>(bytes);
}

void BM_ToolExportJson(benchmark::State& state) {
    runTool(state, {"export"});
}
BENCHMARK(BM_ToolExportJson)->Unit(benchmark::kMillisecond);

void BM_ToolExportLedger(benchmark::State& state) {
    runTool(state, {"export", "--format", "ledger"});
}
BENCHMARK(BM_ToolExportLedger)->Unit(benchmark::kMillisecond);

void BM_ToolExportCsvCash(benchmark::State& state) {
    runTool(state, {"export", "--format", "csv", "--sheet", "cash"});
}
BENCHMARK(BM_ToolExportCsvCash)->Unit(benchmark::kMillisecond);

void BM_ToolBalanceMonth(benchmark::State& state) {
    // Without --period the tool's own default applies.
    runTool(state, {"balance"});
}
BENCHMARK(BM_ToolBalanceMonth)->Unit(benchmark::kMillisecond);

void BM_ToolBalanceDay(benchmark::State& state) {
    runTool(state, {"balance", "--period", "day"});
}
BENCHMARK(BM_ToolBalanceDay)->Unit(benchmark::kMillisecond);

void BM_ToolCheck(benchmark::State& state) {
    runTool(state, {"check"});
}
BENCHMARK(BM_ToolCheck)->Unit(benchmark::kMillisecond);

}  // namespace
