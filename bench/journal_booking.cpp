// Booking a row with the recovery journal on: the row is stored and sorted in, its records are
// appended to the journal and synced to disk, as the program does before it takes the next
// key. Measured in the folder the benchmark runs in, so on the disk the data would live on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "BenchData.h"
#include "services/LanguageTable.h"
#include "sheets/Cashbook.h"
#include "sheets/DocumentJournal.h"
#include "sheets/SheetBook.h"

namespace {

using K = NavigateSheet::Key;

void retypeDate(NavigateSheet& sheet, int index, const std::string& date) {
    sheet.selectIndex(static_cast<int16_t>(index));
    sheet.showFrom(sheet.getTopIndex());
    for (int i = 0; i < 12; ++i) sheet.keyTyped(8);
    for (unsigned char c : date) sheet.keyTyped(c);
}

// The last entry gets a date before every other and moves to the front: the journal takes the
// stored entry and the sort. Between two timed bookings the entry goes back to the end.
void BM_BookMovingRowWithJournal(benchmark::State& state) {
    bench::loadLanguage();
    bench::QuietErrors quiet;
    const int count = static_cast<int>(state.range(0));
    SheetBook book;
    if (book.create() != 0) {
        state.SkipWithError("no document");
        return;
    }
    Cashbook& sheet = *book.cashbook();
    bench::loadSheet(sheet, bench::sheetFileBytes(DataFile::Kind::Cash, count));
    const std::string name = "bench-journal-" + std::to_string(::getpid()) + ".vcd";
    DocumentJournal journal(book);
    journal.begin(name);
    for (auto _ : state) {
        retypeDate(sheet, count - 1, "1.1.1990");
        const auto start = std::chrono::steady_clock::now();
        sheet.keyTyped(K::keyUp);
        if (journal.sync() != 0) state.SkipWithError("the journal could not be synced");
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        retypeDate(sheet, 0, "31.12.2030");
        sheet.keyTyped(K::keyUp);
    }
    journal.end(true);
    if (sheet.entryCount() != count) state.SkipWithError("the sheet lost or gained entries");
}
BENCHMARK(BM_BookMovingRowWithJournal)
    ->Arg(100)
    ->Arg(32767)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
