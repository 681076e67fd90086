/*
 * Tests three ways to reach a shared object: plain managers, scene singletons that are components,
 * and the driver that supplies frame events. Find returns null when there is nothing, while Get or
 * Current throws with a message naming what was asked for. The components here register in Awake
 * and withdraw in OnDestroy, so tests that destroy one step a frame before looking again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/run/Driver.h"
#include "engine/run/SceneInstance.h"
#include "engine/run/Single.h"
#include "tests/support/EngineTest.h"

namespace lookuptest {
namespace {

using engine::GameObject;
using engine::SceneInstance;
using engine::Single;

struct Ledger {
    int entries = 0;
};

// Registering in Awake makes a Panel known however it was created, and forgetting it in OnDestroy
// keeps lookups from returning a dead pointer.
struct Panel : engine::ComponentOf<Panel> {
    void Awake() override { SceneInstance<Panel>::Register(this); }
    void OnDestroy() override { SceneInstance<Panel>::Forget(this); }
};

// A component that is also the driver. The overrides return references to its own public events,
// so a test can raise update directly and reach whoever connected through FrameUpdate.
struct Loop : engine::ComponentOf<Loop>, engine::Driver {
    void Awake() override { Install(); }
    void OnDestroy() override { Uninstall(); }
    engine::Event<>& FrameUpdate() override { return update; }
    engine::Event<>& PhysicsStep() override { return step; }
    engine::Event<bool>& ApplicationPause() override { return pause; }
    engine::Event<>& ApplicationQuit() override { return quit; }
    engine::Component& RoutineHost() override { return *this; }
    engine::Camera* GameView() override { return nullptr; }
    engine::Event<> update, step, quit;
    engine::Event<bool> pause;
};

using InstanceLookupTest = testsupport::EngineTest;

// The message of what a call throws, or "" when it throws nothing.
std::string Thrown(const engine::Function<void()>& call) {
    // Only std::logic_error becomes a message. An exception of another type escapes and fails the
    // test, so the kind of error is checked too.
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

TEST_F(InstanceLookupTest, ALookupOfWhatNobodyMadeFailsAtOnceNamingIt) {
    struct Case {
        const char* what;
        engine::Function<void()> lookup;
        const char* named;
    };
    const Case cases[] = {
        {"a plain manager", [] { Single<Ledger>::Get(); }, "Ledger"},
        {"a scene singleton", [] { SceneInstance<Panel>::Get(); }, "Panel"},
        {"the driver", [] { engine::Driver::Current(); }, "driver"},
    };
    for (const Case& c : cases) {
        const std::string message = Thrown(c.lookup);
        EXPECT_NE(message.find(c.named), std::string::npos) << c.what << ": " << message;
    }
    EXPECT_EQ(Single<Ledger>::Find(), nullptr) << "a failed lookup makes nothing";
    EXPECT_EQ(SceneInstance<Panel>::Find(), nullptr);
    EXPECT_EQ(engine::Driver::Find(), nullptr);
}

// A second Create returns the first object with its entries still 3. For a scene singleton the new
// name is dropped as well.
TEST_F(InstanceLookupTest, WhatIsMadeOnceIsTheOneEveryLookupFinds) {
    Ledger& ledger = Single<Ledger>::Create();
    ledger.entries = 3;
    EXPECT_EQ(&Single<Ledger>::Create(), &ledger) << "making it again keeps the first";
    EXPECT_EQ(Single<Ledger>::Get().entries, 3);

    Panel& panel = SceneInstance<Panel>::Create("Panel");
    EXPECT_EQ(panel.gameObject()->name, "Panel");
    EXPECT_EQ(&SceneInstance<Panel>::Create("Other"), &panel);
    EXPECT_EQ(&SceneInstance<Panel>::Get(), &panel);
}

TEST_F(InstanceLookupTest, ASceneSingletonIsTheFirstMadeAndIsForgottenWithItsObject) {
    // Made another way (a prefab, a scene file): its Awake registers it, later ones do not.
    auto* first = GameObject::Create("first")->AddComponent<Panel>();
    GameObject::Create("second")->AddComponent<Panel>();
    EXPECT_EQ(&SceneInstance<Panel>::Get(), first);

    // The step lets the destruction finish. The second Panel's Awake ran while the first held the
    // place, so it must now be found without another Awake.
    engine::Destroy(first->gameObject());
    StepFrames(1);
    EXPECT_NE(SceneInstance<Panel>::Find(), nullptr) << "the one left in the scene is found";
    EXPECT_EQ(SceneInstance<Panel>::Get().gameObject()->name, "second");
}

TEST_F(InstanceLookupTest, TheDriverIsFoundWhileItsObjectLives) {
    auto* loop = GameObject::Create("loop")->AddComponent<Loop>();
    EXPECT_EQ(&engine::Driver::Current(), loop);
    int frames = 0;
    // frames is declared before sub, so the counter that the lambda refers to outlives the
    // subscription.
    engine::Subscription sub = engine::Driver::Current().FrameUpdate().Connect([&] { ++frames; });
    loop->update.Raise();
    EXPECT_EQ(frames, 1);

    engine::Destroy(loop->gameObject());
    StepFrames(1);
    EXPECT_EQ(engine::Driver::Find(), nullptr);
}

}  // namespace
}  // namespace lookuptest
