// Opening and saving a data file whose four sheets are full (32,767 entries each), the way the
// program does it (the four sheets read their records from the file's bytes; the records are
// gathered in memory and the file replaced in one step) and the way the tool does it (DataFile).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "BenchData.h"
#include "format/AtomicFile.h"
#include "format/ByteStream.h"
#include "format/DataFile.h"
#include "format/RecordIO.h"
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
        // As the program's open: the sheets read where the bytes lie.
        ByteStream in(bytes);
        DataFile::checkIdentifier(in);
        sheets.read(in);
        benchmark::DoNotOptimize(sheets.total());
    }
    if (sheets.total() != 4 * bench::fullSheet) state.SkipWithError("entries missing");
    state.counters["file_bytes"] = static_cast<double>(fullFileBytes().size());
}
BENCHMARK(BM_ProgramOpen)->Unit(benchmark::kMillisecond);

// The floor of opening: the file's bytes read into memory with plain read calls, then every
// entry record of every sheet visited (its date, amount, text and own field looked at) by its
// sizes, with no objects made. What any reader of the file has to do at least.
void BM_FloorReadAndWalk(benchmark::State& state) {
    TempFolder folder;
    const std::string path = folder.file("FULL.vcd");
    if (AtomicFile(path).write(fullFileBytes()) != 0) {
        state.SkipWithError("cannot write the data file");
        return;
    }
    int64_t entries = 0;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(st.st_size)]);
        size_t have = 0;
        while (have < static_cast<size_t>(st.st_size)) {
            const ssize_t n =
                ::read(fd, bytes.get() + have, static_cast<size_t>(st.st_size) - have);
            if (n <= 0) break;
            have += static_cast<size_t>(n);
        }
        ::close(fd);
        entries = 0;
        double sum = 0;
        int64_t weekdays = 0, textBytes = 0;
        size_t at = 5;
        while (at + 10 <= have) {
            const int16_t id = RecordIO::getInt16(bytes.get() + at);
            const int32_t size = RecordIO::getInt32(bytes.get() + at + 2);
            const int16_t count = RecordIO::getInt16(bytes.get() + at + 8);
            const size_t own = id == 101 ? 2 : id == 106 ? 7 : 1;
            size_t entry = at + 10;
            for (int16_t i = 0; i < count && entry + 17 <= have; ++i) {
                const char* e = bytes.get() + entry;
                weekdays += RecordIO::getInt16(e) + e[2] + RecordIO::getInt16(e + 3) +
                            RecordIO::getInt16(e + 5);
                sum += RecordIO::getDouble(e + 7);
                const uint16_t text = RecordIO::getUInt16(e + 15);
                textBytes += static_cast<unsigned char>(e[17]) + e[17 + text + own - 1];
                entry += 17 + text + own;
                ++entries;
            }
            at += 6 + static_cast<size_t>(size);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(weekdays);
        benchmark::DoNotOptimize(textBytes);
    }
    if (entries != 4 * bench::fullSheet) state.SkipWithError("entries missing");
}
BENCHMARK(BM_FloorReadAndWalk)->Unit(benchmark::kMillisecond);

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
        size = out.view().size();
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
        // As the program's save: room for the bytes of the file the sheets were read from.
        std::ostringstream out(DataFile::saveRoom(static_cast<int64_t>(fullFileBytes().size())),
                               std::ios::out | std::ios::binary);
        DataFile::writeIdentifier(out);
        sheets.save(out);
        AtomicFile file(path);
        if (keepBackup) file.setBackupPath(path + "~");
        if (file.write(out.view()) != 0) {
            state.SkipWithError(file.errorText().c_str());
            break;
        }
    }
    state.SetLabel(keepBackup ? "with NAME~" : "without NAME~");
}
BENCHMARK(BM_ProgramSaveToDisk)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of saving: bytes of the full file's size written to a new file in one call,
// synced, renamed over the old file and the folder synced, with plain system calls.
void BM_FloorWriteSyncRename(benchmark::State& state) {
    TempFolder folder;
    const std::string path = folder.file("FULL.vcd");
    const std::string temporary = folder.file(".FULL.vcd.tmp");
    const std::string& bytes = fullFileBytes();
    const int dir = ::open(folder.file("").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (done != bytes.size() || !synced || ::rename(temporary.c_str(), path.c_str()) != 0 ||
            ::fsync(dir) != 0) {
            state.SkipWithError("the floor's write failed");
            break;
        }
    }
    ::close(dir);
}
BENCHMARK(BM_FloorWriteSyncRename)->Unit(benchmark::kMillisecond)->UseRealTime();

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
