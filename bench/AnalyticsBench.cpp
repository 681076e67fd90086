#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/run/Runtime.h"
#include "engine/run/SceneInstance.h"
#include "game/analytics/TouTiaoTongJi.h"
#include "services/analytics/AnalyticsService.h"

namespace {

// The readiness question the analytics routine asks every frame while its service has not
// started: it must cost no allocation, however long the service stays away.
void BM_AnalyticsReadinessPoll(benchmark::State& state) {
    engine::Runtime runtime;
    services::AnalyticsService::Install(runtime, -1);
    TouTiaoTongJi& bridge = engine::SceneInstance<TouTiaoTongJi>::Create("TouTiaoTongJi");
    bridge.Init();
    for (int i = 0; i < 10; ++i)
        bridge.GetIsInit();

    bench::AllocationScope allocs;
    bool ready = false;
    for (auto _ : state)
        ready = bridge.GetIsInit() || ready;
    benchmark::DoNotOptimize(ready);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnalyticsReadinessPoll);

}  // namespace
