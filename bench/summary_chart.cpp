// The summary per code and the charts of a full cashbook (32,767 entries): the summary by
// month and by year over all dates, the balance history chart's figures and layout by month
// and by day, the per-code chart, and the tool's PNG of the month chart. Targets: the summary
// under 5 ms, a chart under 20 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchData.h"
#include "ChartImage.h"
#include "format/CashEntry.h"
#include "format/Chart.h"
#include "format/CodeNames.h"
#include "format/CodeSummary.h"
#include "format/PeriodFlows.h"

namespace {

struct FullCashbook {
    std::vector<std::unique_ptr<Entry>> entries =
        bench::makeEntries(DataFile::Kind::Cash, bench::fullSheet);
    std::vector<const Entry*> plain;
    std::vector<std::vector<const CashEntry*>> sheets{{}};
    CodeNames names;

    FullCashbook() {
        for (const auto& e : entries) {
            plain.push_back(e.get());
            sheets[0].push_back(static_cast<const CashEntry*>(e.get()));
        }
        for (int code = 0; code < 12; ++code) {
            names.set(code, "Code number " + std::to_string(code), CodeNames::Kind::Expense);
        }
    }
};

const FullCashbook& full() {
    static const FullCashbook book;
    return book;
}

void BM_SummaryFullCashbook(benchmark::State& state) {
    const auto period = state.range(0) ? CodeSummary::Period::Year : CodeSummary::Period::Month;
    const FullCashbook& book = full();
    for (auto _ : state) {
        const auto result = CodeSummary::compute(book.sheets, period);
        benchmark::DoNotOptimize(result.sum.total);
    }
}
BENCHMARK(BM_SummaryFullCashbook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The summary's text as the window and the tool show it.
void BM_SummaryTextFullCashbook(benchmark::State& state) {
    const FullCashbook& book = full();
    for (auto _ : state) {
        const auto result = CodeSummary::compute(book.sheets, CodeSummary::Period::Month);
        const std::string text = CodeSummary::text(result, book.names);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_SummaryTextFullCashbook)->Unit(benchmark::kMillisecond);

// Figures and layout of the balance history chart: by month (30) and by day (1).
void BM_ChartFullCashbook(benchmark::State& state) {
    const auto days = static_cast<int16_t>(state.range(0));
    const FullCashbook& book = full();
    for (auto _ : state) {
        const auto flows = PeriodFlows::compute(book.plain, days);
        const auto picture = Chart::periods(flows, days, Chart::Words{"Cashbook"},
                                            Chart::screenWidth, Chart::screenHeight);
        benchmark::DoNotOptimize(picture.boxes.data());
    }
}
BENCHMARK(BM_ChartFullCashbook)->Arg(30)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CodeChartFullCashbook(benchmark::State& state) {
    const FullCashbook& book = full();
    for (auto _ : state) {
        const auto result = CodeSummary::compute(book.sheets, CodeSummary::Period::Month);
        const auto picture = Chart::codes(result, book.names, 437, Chart::Words{"Codes"},
                                          Chart::screenWidth, Chart::screenHeight);
        benchmark::DoNotOptimize(picture.boxes.data());
    }
}
BENCHMARK(BM_CodeChartFullCashbook)->Unit(benchmark::kMillisecond);

// The tool's picture: the chart drawn into pixels and written as a PNG in memory.
void BM_ChartPngFullCashbook(benchmark::State& state) {
    const FullCashbook& book = full();
    for (auto _ : state) {
        const auto flows = PeriodFlows::compute(book.plain, 30);
        const auto picture = Chart::periods(flows, 30, Chart::Words{"Cashbook"}, Chart::screenWidth,
                                            Chart::screenHeight);
        std::string error;
        const std::string png = ChartImage::png(picture, 437, error);
        if (png.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_ChartPngFullCashbook)->Unit(benchmark::kMillisecond);

}  // namespace
