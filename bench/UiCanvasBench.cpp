/*
 * Measures two costs of the UI system with Google Benchmark: running a whole frame of a test
 * canvas, and asking which interface elements lie under a point. Both benchmarks build the same
 * scene, which warms itself up in its constructor, and only then open an allocation scope, so
 * setup stays out of the allocation figures. Drawing ends in a painter that only counts calls.
 */
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Unique.h"
#include "engine/render/Painter2D.h"
#include "engine/run/Runtime.h"
#include "engine/ui/Animator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Text.h"

namespace {

// Takes the canvas's drawing and throws it away, so the benchmark measures the interface alone.
class NullPainter : public engine::Painter2D {
public:
    void DrawQuad(const engine::Vector2*, const engine::Vector2*, const engine::Color&,
                  const engine::Texture2D*) override {
        ++quads;
    }
    void DrawText(std::string_view, const engine::Vector2&, float, const engine::Color&) override {
        ++texts;
    }
    // Text size comes from the byte count alone, so layout needs no font: 10 characters at 20 px
    // measure 110 by 24.
    engine::Vector2 MeasureText(std::string_view s, float px) override {
        return {0.55f * px * static_cast<float>(s.size()), 1.2f * px};
    }
    float Ascent(float px) override { return 0.8f * px; }
    void PushClip(const engine::Rect&) override {}
    void PopClip() override {}
    engine::Vector2 ScreenSize() const override { return {1080, 1920}; }
    long quads = 0, texts = 0;
};

// The scene both benchmarks share. The runtime owns the painter; the painter and canvas pointers
// here only observe, so they must not be used once the runtime is gone.
struct UiScene {
    engine::Runtime runtime;
    NullPainter* painter;
    engine::GameObject* canvas;

    UiScene() {
        engine::Resources::Instance().SetRoot(ORBFUSE_BENCH_ASSETS);
        auto p = engine::MakeUnique<NullPainter>();
        // Taken before the move below, which leaves p empty.
        painter = p.get();
        runtime.Set<engine::Painter2D>(std::move(p));
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("UI/TestCanvas"));
        auto* grid = canvas->transform()
                         ->Find("Views/SkinView")
                         ->gameObject()
                         ->GetComponent<engine::GridView>();
        // The grid asks this callback for the item at an index; each item's label is set to that
        // index, so text is laid out too.
        grid->InitGridView(30, [](engine::GridView& g, int index, int, int) {
            engine::GridItem* item = g.NewListViewItem("SkinUIItem");
            item->transform()->Find("NumText")->gameObject()->GetComponent<engine::Text>()->SetText(
                std::to_string(index));
            return item;
        });
        canvas->transform()->Find("Btn")->gameObject()->GetComponent<engine::Animator>()->Play(
            "BtnScale");
        for (int i = 0; i < 10; ++i)
            runtime.RunFrame(1.0 / 60);  // warm: layouts and caches made
    }
};

// One frame of the test canvas (every widget, a filled grid, a pulsing button): layout, widget
// updates and painting.
void BM_UiCanvasFrame(benchmark::State& state) {
    UiScene scene;
    // Opened after the scene is built, so loading and the warm-up frames are not counted.
    bench::AllocationScope allocs;
    for (auto _ : state)
        scene.runtime.RunFrame(1.0 / 60);
    // kAvgIterations divides the total by the iteration count: 500 allocations over 1000 frames
    // report 0.5.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
    state.counters["quads/frame"] = benchmark::Counter(static_cast<double>(scene.painter->quads),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiCanvasFrame);

// The pointer-over-interface test the play controller runs for a touch.
void BM_UiRaycast(benchmark::State& state) {
    UiScene scene;
    std::vector<engine::RaycastResult> results;
    // Reserved before the allocation scope opens, so the vector's growth up to 32 hits does not
    // show up as a cost of the raycast.
    results.reserve(32);
    bench::AllocationScope allocs;
    for (auto _ : state) {
        // No frame runs inside this loop, so each query meets the layout left by the warm-up
        // frames.
        engine::EventSystem::RaycastAll({540, 300}, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiRaycast);

}  // namespace
