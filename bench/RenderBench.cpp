/*
 * Measures what it costs to draw a tray of spheres through the window platform, with no game logic
 * or physics bodies involved. The scene is built once per benchmark run: a camera, the tray's
 * parts and a grid of textured spheres that stay where they are put. A few unmeasured frames
 * follow, and then each benchmark iteration steps the window by one frame while allocations are
 * counted. The scene owns the textures and materials, and its renderers are handed plain pointers
 * to the materials. A display is required, and without one the run is skipped.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Unique.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Painter2D.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Texture2D.h"
#include "engine/run/Runtime.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

using engine::Color;
using engine::Vector3;

// The play scene's cost without the game: the tray (back, frame, glass front) and a crowd of
// textured, lit spheres of the twelve sizes, drawn by the window platform each frame.
struct TrayScene {
    // Declared before the window, which is created from it, so that it is destroyed after the
    // window.
    engine::Runtime runtime;
    engine::Unique<platform::SdlPlatform> window;
    std::vector<engine::Unique<engine::Texture2D>> textures;
    std::vector<engine::Unique<engine::Material>> materials;

    // The returned pointer stays good as the list grows: growth moves the owning handles, not the
    // materials they own. So one material can serve several shapes, as the frame's does.
    engine::Material* Mat(const Color& c, engine::Texture2D* tex, bool lit, bool transparent) {
        materials.push_back(engine::MakeUnique<engine::Material>());
        auto* m = materials.back().get();
        m->color = c;
        m->mainTexture = tex;
        m->lit = lit;
        m->renderMode = transparent ? engine::RenderMode::Transparent : engine::RenderMode::Opaque;
        return m;
    }
    void Shape(engine::BuiltinMesh mesh, const Vector3& at, const Vector3& scale,
               engine::Material* m) {
        engine::GameObject* go = engine::GameObject::Create("part");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->meshKind = mesh;
        r->SetSharedMaterial(m);
    }

    // On false the scene is still empty and the error text comes from the window's creation.
    bool Open(int spheres, std::string& error) {
        platform::SdlPlatform::Options o;
        o.paceFrames = false;
        // Each step advances the same amount of time however fast frames are drawn, so the content
        // does not depend on the machine's speed.
        o.fixedFrameSeconds = 1.0 / 60;
        o.audio = false;
        window = platform::SdlPlatform::Create(runtime, o, error);
        if (!window)
            return false;
        engine::GameObject* cam = engine::GameObject::Create("GameCamera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0.3f, -10});
        cam->AddComponent<engine::Camera>()->fieldOfView = 40;

        // Depth runs away from the camera at z = -10: the glass at -0.95 comes first, then the
        // spheres at 0, then this back at 0.9.
        Shape(engine::BuiltinMesh::Quad, {0, -0.2f, 0.9f}, {3.4f, 4.6f, 1},
              Mat({0.93f, 0.95f, 1, 1}, nullptr, true, false));
        engine::Material* frame = Mat({0.55f, 0.75f, 0.95f, 1}, nullptr, true, false);
        Shape(engine::BuiltinMesh::Cube, {-1.7f, -0.2f, 0}, {0.2f, 4.6f, 1.8f}, frame);
        Shape(engine::BuiltinMesh::Cube, {1.7f, -0.2f, 0}, {0.2f, 4.6f, 1.8f}, frame);
        Shape(engine::BuiltinMesh::Cube, {0, -2.5f, 0}, {3.6f, 0.2f, 1.8f}, frame);

        const float arts[12] = {60, 66, 76, 88, 104, 120, 138, 154, 176, 194, 216, 244};
        for (int i = 0; i < 12; ++i) {
            // A 512 px picture per number (the generated art's size): a coloured disc, lighter
            // towards the middle.
            constexpr int kSide = 512;
            auto t = engine::Texture2D::Solid(kSide, kSide, 0xffffffff);
            const Color base(0.5f + 0.5f * std::sin(i * 1.3f), 0.5f + 0.5f * std::sin(i * 2.1f + 1),
                             0.5f + 0.5f * std::sin(i * 0.7f + 2), 1);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    // Distance from the centre in half sides: 0 in the middle, 1 at the middle of
                    // an edge, about 1.41 in a corner. The blend starts at 0.4 of the base colour
                    // and reaches all of it at d = 0.6, about 154 pixels out.
                    const float d = std::hypot(x - kSide / 2.0f, y - kSide / 2.0f) / (kSide / 2.0f);
                    t->SetPixel(x, y, glm::mix(Color(1), base, std::min(1.0f, 0.4f + d)));
                }
            textures.push_back(std::move(t));
        }
        for (int s = 0; s < spheres; ++s) {
            // Every run of twelve spheres holds each kind once, with the first eight places
            // rotated: sphere 12 gets kind 4, sphere 20 gets kind 8. Sixty spheres therefore use
            // each kind five times.
            const int kind = s % 12 < 8 ? s % 8 : s % 12;
            const float d = arts[kind] * 3.2f / 453;
            // Six columns 0.52 apart, rows 0.42 apart; sixty spheres make ten rows, the top one at
            // y = 1.78. Big spheres (up to about 1.72 across) overlap their neighbours, and
            // nothing pushes them apart.
            const float x = -1.3f + 2.6f * static_cast<float>(s % 6) / 5;
            const float y = -2.0f + 0.42f * static_cast<float>(s / 6);
            Shape(engine::BuiltinMesh::Sphere, {x, y, 0}, Vector3(d),
                  Mat({1, 1, 1, 1}, textures[kind].get(), true, false));
        }
        Shape(engine::BuiltinMesh::Quad, {0, -0.2f, -0.95f}, {3.4f, 4.6f, 1},
              Mat({0.8f, 0.9f, 1, 0.12f}, nullptr, true, true));
        return true;
    }
};

void BM_RenderTrayFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError(
            "no display: run under Xvfb (e.g. xvfb-run -s '-screen 0 1080x1920x24')");
        return;
    }
    TrayScene scene;
    std::string error;
    if (!scene.Open(static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Second argument 1: the interface's texts over the tray and fusion bursts going off, as in
    // play; unchanged texts and replayed bursts must not allocate.
    const bool extras = state.range(1) != 0;
    engine::Painter2D* painter = scene.runtime.Find<engine::Painter2D>();
    if (extras) {
        std::vector<engine::ParticleBurst*> bursts;
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* fx = engine::GameObject::Create("pop");
            fx->transform()->SetPosition({-0.8f + 1.6f * i, 0, -0.3f});
            auto* b = fx->AddComponent<engine::ParticleBurst>();
            b->burstCount = 24;
            b->Play();  // a prefab's count is set before Awake; here the store grows once now
            bursts.push_back(b);
        }
        int frame = 0;
        // The hook keeps its own copies of the list and the counter, since both locals are gone
        // once this block ends. Bursts replay on every 30th call.
        scene.runtime.AddHook(engine::FramePhase::Update, [bursts, frame]() mutable {
            if (++frame % 30 == 0)
                for (auto* b : bursts)
                    b->Play();
        });
        scene.runtime.AddHook(engine::FramePhase::Render, [painter] {
            painter->DrawText("Level 12", {30, 900}, 40, {1, 1, 1, 1});
            painter->DrawText("最高分 40960", {30, 850}, 32, {1, 0.9f, 0.3f, 1});
            painter->DrawText("2048", {400, 900}, 48, {1, 1, 1, 1});
        });
    }
    for (int i = 0; i < 10; ++i)
        scene.window->Step();  // uploads and glyphs happen here
    // Opened only after the warm-up, so building the scene and the first frames' one-time
    // allocations stay out of the count.
    bench::AllocationScope allocs;
    for (auto _ : state)
        scene.window->Step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The empty tray is the baseline, the second case adds the spheres, and the third adds texts and
// bursts. Real time makes the frame rate count waiting as well as the main thread's CPU work.
BENCHMARK(BM_RenderTrayFrame)
    ->Args({0, 0})
    ->Args({60, 0})
    ->Args({60, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
