#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/run/Runtime.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// Sound effects as play uses them: a pool of audio points, a few starting every frame over the
// background music, on the headless backend. Steady play should not allocate.
void BM_AudioEffectsPerFrame(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Resources::Instance().SetRoot(ORBFUSE_BENCH_ASSETS);
    platform::HeadlessPlatform headless(runtime);
    engine::GameObject::Create("AudioManager")->AddComponent<engine::AudioListener>();
    auto* bg = engine::GameObject::Create("BgAS")->AddComponent<engine::AudioSource>();
    bg->clip = engine::Resources::Instance().Load<engine::AudioClip>("Music/Bgm");
    bg->loop = true;
    bg->Play();
    engine::AudioClip* fuse = engine::Resources::Instance().Load<engine::AudioClip>("Music/Fuse");
    std::vector<engine::AudioSource*> points;
    for (int i = 0; i < 15; ++i) {
        auto* s = engine::GameObject::Create("ASPoint")->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->clip = fuse;
        points.push_back(s);
    }
    const int perFrame = static_cast<int>(state.range(0));
    std::size_t next = 0;
    auto frame = [&] {
        for (int i = 0; i < perFrame; ++i)
            points[next++ % points.size()]->Play();
        headless.Step();
    };
    for (int i = 0; i < 120; ++i)
        frame();  // warm up: lists reach their working size
    bench::AllocationScope allocs;
    for (auto _ : state)
        frame();
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AudioEffectsPerFrame)->Arg(1)->Arg(4);

}  // namespace
