// What a user waits for while working in a sheet of 100 to 32,767 entries: leaving an edited
// row (the entry is built, stored, sorted in and the page redrawn), showing a page, painting
// the sheet, and the period totals of the balance history.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchData.h"
#include "BenchSizes.h"
#include "format/BalanceHistory.h"
#include "format/PeriodTotal.h"
#include "graphics/Graphics.h"
#include "platform/FrameBuffer.h"
#include "services/LanguageTable.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"
#include "toolkit/SpreadSheet.h"
#include "windows/BalanceHistoryFrame.h"

namespace {

using K = NavigateSheet::Key;

// A cashbook whose running balances can be dropped, to see a page shown right after a change
// at the first entry.
class BenchCashbook : public Cashbook {
public:
    using NavigateSheet::invalidateBalances;
};

using bench::loadLanguage;
using bench::timed;

void checkCount(benchmark::State& state, const NavigateSheet& sheet, int count) {
    if (sheet.entryCount() != count) state.SkipWithError("the sheet lost or gained entries");
}

// The last entry gets a date before every other and moves to the front. Only the key that
// leaves the row is timed; between two timed commits the same entry is moved back to the end.
template <class Sheet>
void commitMovingToFront(benchmark::State& state, DataFile::Kind kind) {
    loadLanguage();
    const int count = static_cast<int>(state.range(0));
    Sheet sheet;
    bench::loadSheet(sheet, bench::sheetFileBytes(kind, count));
    for (auto _ : state) {
        const double seconds = bench::timeMoveToFront(sheet, [&] { sheet.keyTyped(K::keyUp); });
        if (seconds < 0) {
            state.SkipWithError("the entry did not move to the front");
            break;
        }
        state.SetIterationTime(seconds);
    }
    checkCount(state, sheet, count);
}

void BM_CommitMovingToFront(benchmark::State& state) {
    commitMovingToFront<Cashbook>(state, DataFile::Kind::Cash);
}
BENCHMARK(BM_CommitMovingToFront)->Apply(bench::atEverySizeTimedByHand);

// An entry in the middle of the sheet gets a new expense and keeps its date, so it keeps its
// place: the amount cells and the balances below it are redrawn.
void BM_CommitInPlace(benchmark::State& state) {
    loadLanguage();
    const int count = static_cast<int>(state.range(0));
    Cashbook sheet;
    bench::loadSheet(sheet, bench::sheetFileBytes(DataFile::Kind::Cash, count));
    const int index = count / 2;
    bool odd = false;
    for (auto _ : state) {
        sheet.selectIndex(static_cast<int16_t>(index));
        sheet.showFrom(sheet.getTopIndex());
        sheet.keyTyped(K::keyTab);  // code
        sheet.keyTyped(K::keyTab);  // income
        sheet.keyTyped(K::keyTab);  // expense
        for (int i = 0; i < 12; ++i) sheet.keyTyped(KeyCode::kBackspace);
        bench::type(sheet, odd ? "12.34" : "43.21");
        odd = !odd;
        state.SetIterationTime(timed([&] { sheet.keyTyped(K::keyUp); }));
        if (sheet.isEditing()) {
            state.SkipWithError("the row was not committed");
            break;
        }
    }
    checkCount(state, sheet, count);
}
BENCHMARK(BM_CommitInPlace)->Apply(bench::atEverySizeTimedByHand);

// The due-date sheet sorts by due date and has its own key handling; a moved entry is the
// same amount of work there.
void BM_DueDateCommitMovingToFront(benchmark::State& state) {
    commitMovingToFront<DueDate>(state, DataFile::Kind::Due);
}
BENCHMARK(BM_DueDateCommitMovingToFront)
    ->Arg(100)
    ->Arg(32767)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Filling the grid with the last page, its balances already known (paging back and forth).
void BM_ShowFromLastPage(benchmark::State& state) {
    loadLanguage();
    const int count = static_cast<int>(state.range(0));
    Cashbook sheet;
    bench::loadSheet(sheet, bench::sheetFileBytes(DataFile::Kind::Cash, count));
    sheet.selectIndex(static_cast<int16_t>(count));
    const int16_t top = sheet.getTopIndex();
    for (auto _ : state) {
        sheet.showFrom(top);
        benchmark::DoNotOptimize(sheet.getGrid());
    }
}
BENCHMARK(BM_ShowFromLastPage)->Apply(bench::atEverySize);

// The last page right after a change at the first entry: every balance has to be summed
// again.
void BM_ShowFromLastPageAfterChangeAtTop(benchmark::State& state) {
    loadLanguage();
    const int count = static_cast<int>(state.range(0));
    BenchCashbook sheet;
    bench::loadSheet(sheet, bench::sheetFileBytes(DataFile::Kind::Cash, count));
    sheet.selectIndex(static_cast<int16_t>(count));
    const int16_t top = sheet.getTopIndex();
    for (auto _ : state) {
        sheet.invalidateBalances(0);
        sheet.showFrom(top);
        benchmark::DoNotOptimize(sheet.getGrid());
    }
}
BENCHMARK(BM_ShowFromLastPageAfterChangeAtTop)->Apply(bench::atEverySize);

Graphics& headlessScreen() {
    // Opening the first mode reports that none was open before: expected here.
    static Graphics graphics(0, bench::discard());
    static const bool opened = [] {
        graphics.setGraphicsMode(String("VGA"), String(""), String(""));
        return true;
    }();
    static_cast<void>(opened);
    return graphics;
}

// The sheet's own full paint (grid, headers and 22 rows) of its last page.
void BM_SheetPaint(benchmark::State& state) {
    loadLanguage();
    Graphics& g = headlessScreen();
    const int count = static_cast<int>(state.range(0));
    Cashbook sheet;
    bench::loadSheet(sheet, bench::sheetFileBytes(DataFile::Kind::Cash, count));
    for (auto _ : state) {
        sheet.paint(g);
        benchmark::DoNotOptimize(FrameBuffer::screen().data());
    }
}
BENCHMARK(BM_SheetPaint)->Arg(100)->Arg(32767)->Unit(benchmark::kMicrosecond);

const char* periodName(int days) {
    switch (days) {
        case 1:
            return "day";
        case 7:
            return "week";
        case 30:
            return "month";
        default:
            return "year";
    }
}

// The cashbook's period totals alone, as the balance history command asks for them.
void BM_PeriodTotals(benchmark::State& state) {
    loadLanguage();
    const int days = static_cast<int>(state.range(0));
    Cashbook sheet;
    bench::loadSheet(sheet, bench::sheetFileBytes(DataFile::Kind::Cash, bench::fullSheet));
    state.SetLabel(periodName(days));
    for (auto _ : state) {
        const std::vector<PeriodTotal> totals = sheet.periodTotals(static_cast<int16_t>(days));
        benchmark::DoNotOptimize(totals.data());
    }
}
BENCHMARK(BM_PeriodTotals)->Arg(1)->Arg(7)->Arg(30)->Arg(365)->Unit(benchmark::kMicrosecond);

// The balance history command on a full cashbook: the period totals and the report text.
void BM_BalanceHistory(benchmark::State& state) {
    loadLanguage();
    const int days = static_cast<int>(state.range(0));
    Cashbook sheet;
    bench::loadSheet(sheet, bench::sheetFileBytes(DataFile::Kind::Cash, bench::fullSheet));
    state.SetLabel(periodName(days));
    size_t length = 0;
    for (auto _ : state) {
        const auto rows = BalanceHistory::rows(sheet.periodTotals(static_cast<int16_t>(days)));
        length = BalanceHistoryFrame::reportText(rows).size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["report_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_BalanceHistory)->Arg(1)->Arg(7)->Arg(30)->Arg(365)->Unit(benchmark::kMicrosecond);

// The whole command as the user sees it: the totals, the window and its text area.
void BM_BalanceHistoryWindow(benchmark::State& state) {
    loadLanguage();
    const int days = static_cast<int>(state.range(0));
    Cashbook sheet;
    bench::loadSheet(sheet, bench::sheetFileBytes(DataFile::Kind::Cash, bench::fullSheet));
    state.SetLabel(periodName(days));
    for (auto _ : state) {
        const auto rows = BalanceHistory::rows(sheet.periodTotals(static_cast<int16_t>(days)));
        BalanceHistoryFrame frame;
        frame.setReport(rows);
        benchmark::DoNotOptimize(frame.getTextArea());
    }
}
BENCHMARK(BM_BalanceHistoryWindow)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
