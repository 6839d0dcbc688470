// Undo and Redo of one step on a full sheet: the history's own work, and with the recovery
// journal on as in the program, where the changes the undo makes are appended to the journal
// and synced before the next key. The step undone is a row whose new date moved it from the
// end to the front (the entry comes back and moves back), or a deletion at the front (the
// entry is put back in its place).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "BenchData.h"
#include "services/LanguageTable.h"
#include "sheets/Cashbook.h"
#include "sheets/DocumentJournal.h"
#include "sheets/SheetBook.h"
#include "sheets/UndoHistory.h"

namespace {

using K = NavigateSheet::Key;

enum Kind : int64_t { movedRow = 0, deletion = 1 };

// Makes the step that is undone, as one input event of the program makes it.
void makeStep(SheetBook& book, Cashbook& sheet, int64_t kind) {
    UndoHistory::Group event(book.history());
    if (kind == movedRow) {
        bench::retypeDate(sheet, sheet.entryCount() - 1, "1.1.1990");
        sheet.keyTyped(K::keyUp);
    } else {
        sheet.selectIndex(0);
        sheet.deleteCurrentEntry();
    }
}

template <bool timeRedo>
void undoRedo(benchmark::State& state) {
    bench::loadLanguage();
    const int count = static_cast<int>(state.range(0));
    const int64_t kind = state.range(1);
    const bool withJournal = state.range(2) != 0;
    SheetBook book;
    Cashbook* cashbook = bench::loadCashbook(book, count);
    if (cashbook == nullptr) {
        state.SkipWithError("no document");
        return;
    }
    Cashbook& sheet = *cashbook;
    const std::string name = "bench-undo-" + std::to_string(::getpid()) + ".vcd";
    DocumentJournal journal(book);
    if (withJournal) journal.begin(name);
    UndoHistory& history = book.history();
    makeStep(book, sheet, kind);
    if (timeRedo) history.undo();
    if (journal.sync() != 0) state.SkipWithError("the journal could not be synced");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const UndoHistory::Place place = timeRedo ? history.redo() : history.undo();
        if (journal.sync() != 0) state.SkipWithError("the journal could not be synced");
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!place.sheet) state.SkipWithError("nothing was undone or redone");
        // Back to where the next iteration starts.
        if (timeRedo) {
            history.undo();
        } else {
            history.redo();
        }
        journal.sync();
    }
    journal.end(true);
    if (history.undoCount() + history.redoCount() != 1)
        state.SkipWithError("the history lost its step");
    const int wanted = kind == deletion && !timeRedo ? count - 1 : count;
    if (sheet.entryCount() != wanted) state.SkipWithError("the sheet lost or gained entries");
}

void BM_UndoOneStep(benchmark::State& state) {
    undoRedo<false>(state);
}

void BM_RedoOneStep(benchmark::State& state) {
    undoRedo<true>(state);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (const int64_t journal : {0, 1}) {
        for (const int64_t kind : {movedRow, deletion}) {
            b->Args({100, kind, journal});
            b->Args({bench::fullSheet, kind, journal});
        }
    }
    b->ArgNames({"entries", "deletion", "journal"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_UndoOneStep)->Apply(sizes);
BENCHMARK(BM_RedoOneStep)->Apply(sizes);

}  // namespace
