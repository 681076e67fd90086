#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/run/DelayedCalls.h"
#include "engine/run/Routine.h"
#include "engine/run/Runtime.h"

namespace {

struct Host : engine::ComponentOf<Host> {};

engine::Routine Blink(int* ticks) {
    for (;;) {
        co_await engine::NextFrame();
        ++*ticks;
        co_await engine::WaitSeconds(0.05f);
        co_await engine::WaitUntil([ticks] { return *ticks > 0; });
    }
}

// n routines waiting and resuming, plus a repeating delayed call: waits must not allocate.
void BM_RoutinesPerFrame(benchmark::State& state) {
    engine::Runtime runtime;
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    int ticks = 0;
    for (int i = 0; i < state.range(0); ++i)
        engine::StartRoutine(host, Blink(&ticks));
    engine::InvokeRepeating(
        host, [&ticks] { ++ticks; }, 0, 0.1f);
    for (int i = 0; i < 10; ++i)
        runtime.RunFrame(1.0 / 60.0);

    bench::AllocationScope allocs;
    for (auto _ : state)
        runtime.RunFrame(1.0 / 60.0);
    benchmark::DoNotOptimize(ticks);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoutinesPerFrame)->Arg(100);

engine::Routine Pulse(int* ticks, float seconds) {
    ++*ticks;
    co_await engine::WaitSeconds(seconds);
    ++*ticks;
}

engine::Routine PulseTwice(int* ticks) {
    co_await Pulse(ticks, 0);
    co_await engine::NextFrame();
    co_await Pulse(ticks, 0.02f);
}

// Short routines started during play (a fusion's effect, a prop's timer): every frame starts n
// of them, nested ones included, and the ones of earlier frames end. Their frames come from the
// frame pool, so after the first frames this must not allocate.
void BM_RoutinesStartedPerFrame(benchmark::State& state) {
    engine::Runtime runtime;
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    int ticks = 0;
    auto frame = [&] {
        for (int i = 0; i < state.range(0); ++i) {
            if (i % 2)
                engine::StartRoutine(host, Pulse(&ticks, 0.05f));
            else
                engine::StartRoutine(host, PulseTwice(&ticks));
        }
        runtime.RunFrame(1.0 / 60.0);
    };
    for (int i = 0; i < 10; ++i)
        frame();

    bench::AllocationScope allocs;
    for (auto _ : state)
        frame();
    benchmark::DoNotOptimize(ticks);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoutinesStartedPerFrame)->Arg(10);

}  // namespace
