#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/run/Runtime.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Bullet allocates through its own hooks, which the global operator new count does not see.
std::atomic<std::uint64_t> gBulletAllocations{0};
void* CountedBulletAlloc(std::size_t size) {
    gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}

// The tray as the game lays it out, filled with spheres of the game's twelve sizes (mostly the
// small ones, as a real board is) that have been left to settle.
struct Tray {
    // Inner faces of the tray.
    static constexpr float kFloorTop = -2.4f;
    static constexpr float kInnerX = 1.6f;

    engine::Runtime runtime;
    std::vector<engine::Rigidbody*> bodies;
    std::vector<float> radii;

    explicit Tray(int spheres) {
        auto box = [](const char* name, Vector3 c, Vector3 s) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetPosition(c);
            go->AddComponent<engine::BoxCollider>()->SetSize(s);
        };
        box("Floor", {0, -2.65f, 0}, {4, 0.5f, 2});
        box("Left", {-1.85f, 6, 0}, {0.5f, 17.8f, 2});
        box("Right", {1.85f, 6, 0}, {0.5f, 17.8f, 2});
        const float art[] = {60, 66, 76, 88, 104, 120, 138, 154, 176, 194, 216, 244};
        const int sizeOf[] = {0, 1, 0, 2, 1, 3, 0, 4, 2, 5, 1, 6, 0, 3, 7, 1, 2, 8, 0, 4};
        for (int i = 0; i < spheres; ++i) {
            const int idx = i == 7 ? 11 : i == 13 ? 10 : i == 29 ? 9 : sizeOf[i % 20];
            const float d = art[idx] * 3.2f / 453.0f;
            GameObject* go = GameObject::Create(std::to_string(i));
            go->transform()->SetPosition({-1.2f + 0.6f * (i % 5), -1.6f + 0.8f * (i / 5), 0});
            auto* rb = go->AddComponent<engine::Rigidbody>();
            rb->SetMass(d * d * 4);
            rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
            rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
            auto* sc = go->AddComponent<engine::SphereCollider>();
            sc->SetRadius(d / 2);
            sc->SetMaterial({0.1f, 0.5f});
            bodies.push_back(rb);
            radii.push_back(d / 2);
        }
        for (int s = 0; s < 1500; ++s)
            Step();
    }

    void Step() {
        // Board spheres are never left asleep in play, so each step simulates them all.
        for (engine::Rigidbody* rb : bodies)
            rb->WakeUp();
        engine::PhysicsWorld::Instance().Step(0.02f);
    }

    // How well the pile rests, measured as the Box2D version of this pile measures it: pairs
    // (and spheres against the tray's inner faces) closer than 5 mm count as contacts; their
    // deepest and mean overlap, and the fastest sphere.
    struct Rest {
        int contacts = 0;
        float maxOverlap = 0;
        float meanOverlap = 0;
        float maxSpeed = 0;
    };
    Rest Probe() const {
        Rest r;
        float sum = 0;
        const auto gap = [&](float g) {
            if (g >= 0.005f)
                return;
            ++r.contacts;
            sum += std::max(0.0f, -g);
            r.maxOverlap = std::max(r.maxOverlap, -g);
        };
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const Vector3 p = bodies[i]->transform()->position();
            r.maxSpeed = std::max(r.maxSpeed, glm::length(bodies[i]->velocity()));
            const float ri = radii[i];
            for (float g : {p.y - ri - kFloorTop, kInnerX - p.x - ri, p.x + kInnerX - ri})
                gap(g);
            for (std::size_t j = i + 1; j < bodies.size(); ++j)
                gap(glm::distance(p, bodies[j]->transform()->position()) - ri - radii[j]);
        }
        r.meanOverlap = r.contacts ? sum / static_cast<float>(r.contacts) : 0;
        return r;
    }
};

void BM_TrayPhysicsStep(benchmark::State& state) {
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    {
        Tray tray(static_cast<int>(state.range(0)));
        const Tray::Rest settled = tray.Probe();
        bench::AllocationScope allocs;
        const std::uint64_t bulletStart = gBulletAllocations.load();
        for (auto _ : state)
            tray.Step();
        state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocs.Count()),
                                                           benchmark::Counter::kAvgIterations);
        state.counters["bullet allocs/iter"] =
            benchmark::Counter(static_cast<double>(gBulletAllocations.load() - bulletStart),
                               benchmark::Counter::kAvgIterations);
        float top = -10;
        for (auto* rb : tray.bodies)
            top = std::max(top, rb->transform()->position().y);
        state.counters["pile top y"] = top;
        // Worst of right after settling and after the timed steps: a resting pile stays so.
        const Tray::Rest after = tray.Probe();
        state.counters["max overlap mm"] = 1000 * std::max(settled.maxOverlap, after.maxOverlap);
        state.counters["mean overlap mm"] = 1000 * std::max(settled.meanOverlap, after.meanOverlap);
        state.counters["max speed mm/s"] = 1000 * std::max(settled.maxSpeed, after.maxSpeed);
        state.counters["contacts"] = after.contacts;
    }
    btAlignedAllocSetCustom(std::malloc, std::free);
}
BENCHMARK(BM_TrayPhysicsStep)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
