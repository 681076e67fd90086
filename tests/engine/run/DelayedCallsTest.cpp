/*
 * Tests calls scheduled to run after a delay in game time, optionally tied to a host component. A
 * test schedules callbacks, steps frames of 1/60 s and compares a log whose entries mostly carry
 * the frame number, so one comparison checks both order and timing. The handle returned by
 * scheduling cancels or queries one call, while a host does so for its calls together.
 */
#include "engine/run/DelayedCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::InvokeHandle;

struct Host : engine::ComponentOf<Host> {};

class DelayedCallsTest : public testsupport::EngineTest {
protected:
    DelayedCallsTest() { host = GameObject::Create("host")->AddComponent<Host>(); }

    // The label is captured by value, since the call runs after Record has returned. The frame
    // number is read when the call runs, so "a@12" means that a ran in frame 12.
    engine::Function<void()> Record(std::string name) {
        return [this, name] {
            calls.push_back(name + "@" + std::to_string(runtime().time().frameCount));
        };
    }

    Host* host = nullptr;
    std::vector<std::string> calls;
};

// At 60 frames a second 0.2 s is 12 frames and 0.5 s is 30, while a zero delay still waits for
// frame 1. The three calls due in frame 12 keep their scheduling order, although b has no host.
TEST_F(DelayedCallsTest, RunInDueOrderWithTiesInSchedulingOrder) {
    engine::Invoke(host, Record("c"), 0.5f);
    engine::Invoke(host, Record("a"), 0.2f);
    engine::Invoke(nullptr, Record("b"), 0.2f);
    engine::Invoke(Record("d"), 0.0f);
    engine::Invoke(host, Record("e"), 0.2f);
    StepFrames(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"d@1", "a@12", "b@12", "e@12", "c@30"}));
    EXPECT_EQ(engine::DelayedCalls::Instance().count(), 0u);
}

// At half speed a frame adds 1/120 s of game time, so 1 s takes 120 frames and nothing may run by
// frame 119.
TEST_F(DelayedCallsTest, WaitsCountScaledGameTime) {
    runtime().time().timeScale = 0.5f;
    engine::Invoke(host, Record("x"), 1.0f);
    StepFrames(119);
    EXPECT_TRUE(calls.empty());
    StepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"x@120"}));
}

TEST_F(DelayedCallsTest, RunAfterTheRoutinesAndUpdatesOfTheirFrame) {
    struct Updater : engine::ComponentOf<Updater> {
        std::vector<std::string>* calls = nullptr;
        void Update() override { calls->push_back("update"); }
    };
    GameObject::Create("u")->AddComponent<Updater>()->calls = &calls;
    engine::Invoke(
        host, [this] { calls.push_back("call"); }, 0);
    StepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "call"}));
}

TEST_F(DelayedCallsTest, CancelByHandleOrByHostAndStaleHandlesAreHarmless) {
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    const InvokeHandle a = engine::Invoke(host, Record("a"), 0.1f);
    engine::Invoke(host, Record("b"), 0.1f);
    engine::Invoke(other, Record("c"), 0.1f);
    // Would be due in frame 18, within the 30 frames stepped, so its absence from the log shows
    // that cancelling by host reached it.
    engine::Invoke(host, Record("d"), 0.3f);
    EXPECT_TRUE(engine::IsInvoking(a));
    engine::CancelInvoke(a);
    EXPECT_FALSE(engine::IsInvoking(a));
    engine::CancelInvoke(host);
    EXPECT_FALSE(engine::IsInvoking(host));
    EXPECT_TRUE(engine::IsInvoking(other));
    const InvokeHandle e = engine::Invoke(host, Record("e"), 0.2f);
    // a was cancelled before e was scheduled, so using its handle again must not touch e, and an
    // empty handle must cancel nothing.
    engine::CancelInvoke(a);
    engine::CancelInvoke(InvokeHandle{});
    StepFrames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"c@6", "e@12"}));
    engine::CancelInvoke(e);  // already ran
}

// A call that cancels another due in the same frame stops it; calls scheduled from inside a
// call wait for a later frame even when they are due at once.
TEST_F(DelayedCallsTest, CallsMayCancelAndScheduleFromInside) {
    // Declared first so that the lambda can capture it by reference; it is assigned below, before
    // a frame runs the lambda. Both calls are due in frame 6, and the earlier scheduled one runs
    // in time to cancel the other.
    InvokeHandle victim;
    engine::Invoke(
        host,
        [&] {
            calls.push_back("first@" + std::to_string(runtime().time().frameCount));
            engine::CancelInvoke(victim);
            engine::Invoke(host, Record("scheduled"), 0);
        },
        0.1f);
    victim = engine::Invoke(host, Record("victim"), 0.1f);
    StepFrames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@6", "scheduled@7"}));
}

TEST_F(DelayedCallsTest, DestroyedHostDropsItsCallsButDeactivationDoesNot) {
    Host* doomed = GameObject::Create("doomed")->AddComponent<Host>();
    engine::Invoke(doomed, Record("doomed"), 0.1f);
    engine::Invoke(host, Record("inactive"), 0.1f);
    engine::Destroy(doomed->gameObject());
    host->gameObject()->SetActive(false);
    StepFrames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"inactive@6"}));
    EXPECT_EQ(engine::DelayedCalls::Instance().count(), 0u);
}

// 0.1 s is frame 6 and the interval adds 30 frames each time, giving 6, 36 and 66. A fourth run
// would fall in frame 96, inside the 120 stepped, so the log shows that the cancel worked.
TEST_F(DelayedCallsTest, RepeatingCallRunsAtItsDelayThenEveryIntervalUntilCancelled) {
    InvokeHandle h;
    int runs = 0;
    // h is captured by reference because the handle exists only once InvokeRepeating returns,
    // which is before the first run.
    h = engine::InvokeRepeating(
        host,
        [&] {
            calls.push_back(std::to_string(runtime().time().frameCount));
            if (++runs == 3)
                engine::CancelInvoke(h);
        },
        0.1f, 0.5f);
    StepFrames(120);
    EXPECT_EQ(calls, (std::vector<std::string>{"6", "36", "66"}));
    EXPECT_FALSE(engine::IsInvoking(h));
}

TEST_F(DelayedCallsTest, ThrowingCallIsLoggedAndDropped) {
    engine::Invoke(
        host, [] { throw std::runtime_error("bad call"); }, 0);
    engine::Invoke(host, Record("next"), 0);
    StepFrames(2);
    EXPECT_TRUE(log().Contains("Delayed call dropped: it threw bad call"));
    EXPECT_EQ(calls, (std::vector<std::string>{"next@1"}));
}

TEST_F(DelayedCallsTest, BadArgumentsAreLoggedWithASafeFallback) {
    // A delay that is not a number counts as due at once, hence frame 1. A zero interval and a
    // null function are refused instead, with a handle that tests false.
    engine::Invoke(host, Record("nan"), std::nanf(""));
    EXPECT_TRUE(log().Contains("the delay is not a number"));
    EXPECT_FALSE(engine::InvokeRepeating(host, Record("never"), 0, 0));
    EXPECT_TRUE(log().Contains("the interval must be a positive number"));
    EXPECT_FALSE(engine::Invoke(host, nullptr, 1));
    StepFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"nan@1"}));
}

TEST_F(DelayedCallsTest, PendingCallsAreDroppedWithTheRuntime) {
    bool ran = false;
    engine::Invoke(
        host, [&] { ran = true; }, 0.1f);
    // The ten frames below go past frame 6, where the call would be due had it been carried over.
    Restart();
    StepFrames(10);
    EXPECT_FALSE(ran);
}

}  // namespace
