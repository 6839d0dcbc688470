#pragma once

// The sheet sizes of BenchData.h as the arguments of a benchmark, for the benchmarks that run
// at every size: BENCHMARK(BM_X)->Apply(bench::atEverySize).
#include <benchmark/benchmark.h>

#include "BenchData.h"

namespace bench {

// Every size of sheetSizes, the figures in microseconds.
inline void atEverySize(benchmark::internal::Benchmark* b) {
    for (const int count : sheetSizes) b->Arg(count);
    b->Unit(benchmark::kMicrosecond);
}

// The same for a benchmark that times each iteration itself (SetIterationTime).
inline void atEverySizeTimedByHand(benchmark::internal::Benchmark* b) {
    atEverySize(b);
    b->UseManualTime();
}

}  // namespace bench
