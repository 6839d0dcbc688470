// Completing a description while it is typed into the new row of a full sheet: one key typed
// into the description cell, the offer looked up and shown, as the user waits for it. Also
// the first key after the entries changed elsewhere than at the end, which reads the sheet's
// descriptions again, and the look-up alone. (A row booked at the end, the usual case, only adds
// its description to those kept.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>

#include "BenchData.h"
#include "BenchSizes.h"
#include "format/CompletionIndex.h"
#include "services/LanguageTable.h"
#include "sheets/Cashbook.h"

namespace {

using K = NavigateSheet::Key;

using bench::loadLanguage;

// A cashbook whose entries can be marked changed, as a booked row marks them.
class BenchCashbook : public Cashbook {
public:
    using NavigateSheet::invalidateBalances;
};

// The cashbook of `count` entries with a date typed into its new row and the cursor in the
// description cell, where `typed` has been typed already.
void prepare(BenchCashbook& sheet, int count, const std::string& typed) {
    bench::loadSheet(sheet, bench::sheetFileBytes(DataFile::Kind::Cash, count));
    bench::type(sheet, "1.1.2025");
    for (int i = 0; i < 4; ++i) sheet.keyTyped(K::keyTab);
    bench::type(sheet, typed);
}

using bench::timed;

// Types `key` after "Insurance" or "Insurance " in the new row, timed, and takes it back with
// Backspace (not timed), so that the offer is found afresh for each key. With
// `afterChange` the entries are marked changed first, as a booked row, a paste or a deletion
// marks them. Fails the run when `offered` does not say whether something was offered.
void timeKey(benchmark::State& state, const std::string& typed, char key, bool offered,
             bool afterChange) {
    loadLanguage();
    const int count = static_cast<int>(state.range(0));
    BenchCashbook sheet;
    prepare(sheet, count, typed);
    for (auto _ : state) {
        if (afterChange) sheet.invalidateBalances(count - 1);
        state.SetIterationTime(timed([&] { sheet.keyTyped(static_cast<unsigned char>(key)); }));
        if ((sheet.getOffered() >= 0) != offered) {
            state.SkipWithError(offered ? "nothing was offered" : "something was offered");
            break;
        }
        sheet.keyTyped(KeyCode::kBackspace);
    }
}

// The descriptions start with one of 16 words; "Insurance R" has to pass over every entry of
// the "Insurance" ones whose second word is not "Rent" until the latest that is.
void BM_CompletionKey(benchmark::State& state) {
    timeKey(state, "Insurance ", 'R', true, false);
}
BENCHMARK(BM_CompletionKey)->Apply(bench::atEverySizeTimedByHand);

// A key that finds nothing: every description with the same first letter is looked at.
void BM_CompletionKeyNothingFound(benchmark::State& state) {
    timeKey(state, "Insurance", 'x', false, false);
}
BENCHMARK(BM_CompletionKeyNothingFound)
    ->Arg(100)
    ->Arg(32767)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The first key after the entries changed (a booked row, a paste, a deletion): the sheet's
// descriptions are read again before the look-up.
void BM_CompletionFirstKeyAfterChange(benchmark::State& state) {
    timeKey(state, "Insurance ", 'R', true, true);
}
BENCHMARK(BM_CompletionFirstKeyAfterChange)->Apply(bench::atEverySizeTimedByHand);

// The look-up alone, in an index of the full sheet's descriptions.
void BM_CompletionIndexFind(benchmark::State& state) {
    const auto entries = bench::makeEntries(DataFile::Kind::Cash, bench::fullSheet);
    CompletionIndex index;
    index.rebuild(
        bench::fullSheet,
        [&](int32_t i) {
            const String& text = entries[static_cast<size_t>(i)]->getDescription();
            return std::string_view(text.data(), static_cast<size_t>(text.length()));
        },
        437);
    for (auto _ : state) benchmark::DoNotOptimize(index.find("Insurance R", bench::fullSheet));
}
BENCHMARK(BM_CompletionIndexFind)->Unit(benchmark::kMicrosecond);

}  // namespace
