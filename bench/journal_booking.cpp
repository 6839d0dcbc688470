// Booking a row with the recovery journal on: the row is stored and sorted in, its records are
// appended to the journal and synced to disk, as the program does before it takes the next
// key. Measured in the folder the benchmark runs in, so on the disk the data would live on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "BenchData.h"
#include "services/LanguageTable.h"
#include "sheets/Cashbook.h"
#include "sheets/DocumentJournal.h"
#include "sheets/SheetBook.h"

namespace {

using K = NavigateSheet::Key;

// The last entry gets a date before every other and moves to the front: the journal takes the
// stored entry and the sort. Between two timed bookings the entry goes back to the end.
void BM_BookMovingRowWithJournal(benchmark::State& state) {
    bench::loadLanguage();
    const int count = static_cast<int>(state.range(0));
    SheetBook book;
    Cashbook* cashbook = bench::loadCashbook(book, count);
    if (cashbook == nullptr) {
        state.SkipWithError("no document");
        return;
    }
    Cashbook& sheet = *cashbook;
    const std::string name = "bench-journal-" + std::to_string(::getpid()) + ".vcd";
    DocumentJournal journal(book);
    journal.begin(name);
    bool synced = true;
    for (auto _ : state) {
        const double seconds = bench::timeMoveToFront(sheet, [&] {
            sheet.keyTyped(K::keyUp);
            synced = journal.sync() == 0 && synced;
        });
        if (seconds < 0 || !synced) {
            state.SkipWithError(synced ? "the entry did not move to the front"
                                       : "the journal could not be synced");
            break;
        }
        state.SetIterationTime(seconds);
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
