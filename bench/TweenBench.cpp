/*
 * Measures the tween engine under two loads: a constant crowd of endless tweens, and short tweens
 * started anew in every iteration. Each benchmark builds its own Runtime, drives it in frames of
 * 1/60 s and runs some of them untimed first. The allocation count starts after that, so it shows
 * the steady state and not the first growth of the pools.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/run/Runtime.h"
#include "engine/tween/Tween.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;

struct Fader : engine::ComponentOf<Fader> {
    float alpha = 0;
};

// n endless tweens of the kinds the game runs (moves, one-axis moves, spins, scales, fades),
// advanced by whole frames of the runtime.
void BM_TweensPerFrame(benchmark::State& state) {
    engine::Runtime runtime;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = engine::GameObject::Create("tweened");
        engine::Transform* t = go->transform();
        // The kinds are dealt out in turn, so 200 tweens make 40 of each.
        switch (i % 5) {
            case 0:
                Tween::Move(t, {1, 2, 0}, 0.8f)
                    .SetEase(Ease::InOutCubic)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tween::LocalMoveY(t, 1, 0.5f).SetEase(Ease::OutCirc).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                // As an orientation, -360 degrees equals 0, so the rotate mode has to ask for the
                // whole turn.
                Tween::LocalRotate(t, {0, 0, -360}, 1, engine::RotateMode::FullTurn).SetLoops(-1);
                break;
            case 3:
                Tween::Scale(t, 1.2f, 0.8f)
                    .SetEase(Ease::OutElastic)
                    .SetLoops(-1, LoopType::Restart);
                break;
            case 4: {
                Fader* f = go->AddComponent<Fader>();
                // The general form works through a getter and a setter. Both hold the plain Fader
                // pointer, so the component must outlive its endless tween.
                Tween::To(
                    f, [f] { return f->alpha; }, [f](float a) { f->alpha = a; }, 1, 0.2f)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            }
        }
    }
    for (int i = 0; i < 10; ++i)
        runtime.RunFrame(1.0 / 60.0);  // settle the pools

    bench::AllocationScope allocs;
    for (auto _ : state)
        runtime.RunFrame(1.0 / 60.0);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
    // Since every tween loops without end, this should equal n; a lower figure would mean that
    // less work was timed.
    state.counters["tweens"] = static_cast<double>(engine::TweenEngine::Instance().activeCount());
}
BENCHMARK(BM_TweensPerFrame)->Arg(200);

// Starting short tweens that finish and go back to the pool, as a busy screen of fades does.
void BM_TweenStartAndFinish(benchmark::State& state) {
    engine::Runtime runtime;
    std::vector<engine::Transform*> targets;
    for (int i = 0; i < 20; ++i)
        targets.push_back(engine::GameObject::Create("t")->transform());
    int done = 0;
    // One call starts 20 tweens and runs three frames: 3 × 1/60 s is the tweens' nominal 0.05 s.
    // The timed figure is therefore for 20 starts and three frames, not for one tween.
    auto frame = [&] {
        for (engine::Transform* t : targets)
            Tween::LocalMoveX(t, 1, 0.05f).SetEase(Ease::OutQuad).OnComplete([&done] { ++done; });
        for (int f = 0; f < 3; ++f)
            runtime.RunFrame(1.0 / 60.0);
    };
    frame();

    bench::AllocationScope allocs;
    for (auto _ : state)
        frame();
    benchmark::DoNotOptimize(done);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenStartAndFinish);

}  // namespace
