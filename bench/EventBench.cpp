#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Event.h"

namespace {

void BM_EventRaise(benchmark::State& state) {
    engine::Event<int> ev;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        ev += [&sum](int v) { sum += v; };
    bench::AllocationScope allocs;
    for (auto _ : state) {
        ev.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
