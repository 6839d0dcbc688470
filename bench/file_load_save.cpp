// Opening and saving a data file whose four sheets are full (32,767 entries each), the way the
// program does it (the four sheets read their records from the file's bytes; the records are
// gathered in memory and the file replaced in one step) and the way the tool does it (DataFile).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "BenchData.h"
#include "format/AtomicFile.h"
#include "format/DataFile.h"
#include "services/LanguageTable.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"

namespace {

// The program's document: its sheets in the order of the file.
struct Sheets {
    // The sheets' diagnostics (meant for errors.log) are kept off the benchmark's output.
    std::ostream discard{nullptr};
    SheetBook book;

    Sheets() {
        book.setDiagnostics(discard);
        book.create();
    }
    void read(std::istream& in) { book.read(in); }
    int16_t save(std::ostream& out) { return book.save(out); }
    int total() const {
        int sum = 0;
        for (size_t i = 0; i < SheetBook::count; ++i) sum += book.sheetAt(i)->entryCount();
        return sum;
    }
};

// A folder of its own for the files the benchmarks write, removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vcbench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

const std::string& fullFileBytes() {
    static const std::string bytes = bench::fileBytes(bench::makeFile(bench::fullSheet));
    return bytes;
}

// Opening: the file's bytes from the disk, the identifier, then each sheet's record, with
// each grid sheet showing its last page.
void BM_ProgramOpen(benchmark::State& state) {
    LanguageTable::clear();
    TempFolder folder;
    const std::string path = folder.file("FULL.vcd");
    if (AtomicFile(path).write(fullFileBytes()) != 0) {
        state.SkipWithError("cannot write the data file");
        return;
    }
    Sheets sheets;
    for (auto _ : state) {
        std::string bytes;
        DataFile::readFile(path, bytes);
        std::istringstream in(bytes, std::ios::in | std::ios::binary);
        DataFile::checkIdentifier(in);
        sheets.read(in);
        benchmark::DoNotOptimize(sheets.total());
    }
    if (sheets.total() != 4 * bench::fullSheet) state.SkipWithError("entries missing");
    state.counters["file_bytes"] = static_cast<double>(fullFileBytes().size());
}
BENCHMARK(BM_ProgramOpen)->Unit(benchmark::kMillisecond);

// The records of the four sheets made in memory (no disk).
void BM_ProgramSaveToMemory(benchmark::State& state) {
    Sheets sheets;
    {
        std::istringstream in(fullFileBytes(), std::ios::in | std::ios::binary);
        DataFile::checkIdentifier(in);
        sheets.read(in);
    }
    size_t size = 0;
    for (auto _ : state) {
        std::ostringstream out(std::ios::out | std::ios::binary);
        DataFile::writeIdentifier(out);
        sheets.save(out);
        size = out.str().size();
        benchmark::DoNotOptimize(size);
    }
    if (size != fullFileBytes().size()) state.SkipWithError("the saved file differs in size");
}
BENCHMARK(BM_ProgramSaveToMemory)->Unit(benchmark::kMillisecond);

// The whole save command: the records in memory, then the file replaced atomically (written,
// synced, renamed, the folder synced), with the old file kept as NAME~ (argument 1) or not (0).
// The syncs make this depend on the disk as much as on the program.
void BM_ProgramSaveToDisk(benchmark::State& state) {
    TempFolder folder;
    const std::string path = folder.file("FULL.vcd");
    const bool keepBackup = state.range(0) != 0;
    Sheets sheets;
    {
        std::istringstream in(fullFileBytes(), std::ios::in | std::ios::binary);
        DataFile::checkIdentifier(in);
        sheets.read(in);
    }
    for (auto _ : state) {
        std::ostringstream out(std::ios::out | std::ios::binary);
        DataFile::writeIdentifier(out);
        sheets.save(out);
        AtomicFile file(path);
        if (keepBackup) file.setBackupPath(path + "~");
        if (file.write(out.str()) != 0) {
            state.SkipWithError(file.errorText().c_str());
            break;
        }
    }
    state.SetLabel(keepBackup ? "with NAME~" : "without NAME~");
}
BENCHMARK(BM_ProgramSaveToDisk)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tool's reading of the same file: every sheet and the structure check.
void BM_DataFileLoad(benchmark::State& state) {
    const std::string& bytes = fullFileBytes();
    for (auto _ : state) {
        DataFile file;
        file.load(bytes);
        benchmark::DoNotOptimize(file.getProblems().size());
    }
}
BENCHMARK(BM_DataFileLoad)->Unit(benchmark::kMillisecond);

void BM_DataFileBuild(benchmark::State& state) {
    DataFile file;
    file.load(fullFileBytes());
    for (auto _ : state) {
        std::string bytes;
        file.build(bytes);
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_DataFileBuild)->Unit(benchmark::kMillisecond);

}  // namespace
