#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Event.h"

#include <vector>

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

// Pooled objects subscribe to a per-frame event each time they are placed and leave it when put
// away: after the first round this must not allocate.
void BM_EventResubscribe(benchmark::State& state) {
    struct Subscriber {
        int sum = 0;
        engine::Subscription sub;
    };
    engine::Event<int> ev;
    std::vector<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    auto round = [&] {
        for (auto& s : subscribers)
            s.sub = ev.Connect([&s](int v) { s.sum += v; });
        ev.Raise(1);
        for (auto& s : subscribers)
            s.sub.Reset();
    };
    // Two rounds: the second puts the first one's ended entries on the spare list.
    round();
    round();
    bench::AllocationScope allocs;
    for (auto _ : state) {
        round();
        benchmark::DoNotOptimize(subscribers.front().sum);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EventResubscribe)->Arg(1)->Arg(64);

}  // namespace
