/*
 * Checks the tween engine by stepping a test runtime a known number of frames and comparing the
 * tweened value with one worked out by hand. Frames last 1/60 s, so 0.5 s is 30 frames. A test
 * starts a tween through the Tween functions, sets its options on the returned handle, steps
 * frames, then looks at the target, the handle and counters raised by the callbacks. The
 * table-driven tests call Restart() for each case, so that no tween or object of one case reaches
 * the next. Callbacks and accessors capture locals and raw pointers, so what they capture must
 * live as long as they can be called.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::RotateMode;
using engine::Transform;
using engine::Tween;
using engine::TweenHandle;
using engine::Vector3;

// A component with a float, as a slider value or an alpha would be.
struct Gauge : engine::ComponentOf<Gauge> {
    float value = 0;
    // Counts calls of Set, which tells a tween that writes the same value again from one that has
    // stopped writing. Tests that assign value directly leave the count as it is.
    int writes = 0;
    void Set(float v) {
        value = v;
        ++writes;
    }
};

// Passes the gauge twice over: as the target, which lets KillAll and the destroy handling find the
// tween, and as a raw pointer inside both lambdas. The lambdas do not check the pointer, so the
// tween has to end before the gauge is freed.
TweenHandle TweenGauge(Gauge* g, float to, float duration) {
    return Tween::To(
        g, [g] { return g->value; }, [g](float v) { g->Set(v); }, to, duration);
}

::testing::AssertionResult SameRotation(const engine::Quaternion& a, const engine::Quaternion& b) {
    // q and -q are the same rotation but have a dot product of -1, hence the absolute value.
    // Normalizing first keeps the length of the inputs out of the result.
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // The dot product is the cosine of half the angle between the two rotations, so this limit
    // lets through a difference of about half a degree.
    if (d > 1 - 1e-5f)
        return ::testing::AssertionSuccess();
    // Euler angles serve only the failure message. Comparing them would be wrong, since different
    // triples can describe one rotation.
    const Vector3 ea = engine::EulerFromQuaternion(a), eb = engine::EulerFromQuaternion(b);
    return ::testing::AssertionFailure() << "euler (" << ea.x << ", " << ea.y << ", " << ea.z
                                         << ") vs (" << eb.x << ", " << eb.y << ", " << eb.z << ")";
}

// The constructor can create objects because the base class is built first. Tests that call
// Restart() make new objects afterwards and use those instead of the ones set up here.
class TweenTest : public testsupport::EngineTest {
protected:
    TweenTest() {
        go = GameObject::Create("target");
        t = go->transform();
        gauge = go->AddComponent<Gauge>();
    }
    // Looked up on each call, so no test holds a reference to the engine across a Restart().
    engine::TweenEngine& tweens() { return engine::TweenEngine::Instance(); }

    GameObject* go = nullptr;
    Transform* t = nullptr;
    Gauge* gauge = nullptr;
};

// Every kind of target lands exactly on its end value in the first frame that makes the duration,
// passes the middle on the way, and calls on-complete once.
TEST_F(TweenTest, EveryTargetReachesItsEndValueOnTime) {
    enum class Kind { Move, LocalMove, LocalMoveY, LocalRotate, Scale, Value };
    for (Kind kind : {Kind::Move, Kind::LocalMove, Kind::LocalMoveY, Kind::LocalRotate, Kind::Scale,
                      Kind::Value}) {
        Restart();
        GameObject* parent = GameObject::Create("parent");
        // The offset parent makes world and local positions differ: local (1, 2, 3) is world (11,
        // 2, 3). Move to world (13, 4, 3) and LocalMove to (3, 4, 3) therefore describe the same
        // path, and mixing up the two spaces would show.
        parent->transform()->SetPosition({10, 0, 0});
        go = GameObject::Create("target");
        t = go->transform();
        t->SetParent(parent->transform(), false);
        t->SetLocalPosition({1, 2, 3});
        gauge = go->AddComponent<Gauge>();
        // A start other than zero proves that the getter is read: from 4 to 8 the middle is 6,
        // while a start from 0 would give 4.
        gauge->value = 4;

        int completed = 0;
        TweenHandle h;
        switch (kind) {
            case Kind::Move:
                h = Tween::Move(t, {13, 4, 3}, 0.5f);
                break;
            case Kind::LocalMove:
                h = Tween::LocalMove(t, {3, 4, 3}, 0.5f);
                break;
            case Kind::LocalMoveY:
                h = Tween::LocalMoveY(t, 4, 0.5f);
                break;
            case Kind::LocalRotate:
                h = Tween::LocalRotate(t, {0, 90, 0}, 0.5f);
                break;
            case Kind::Scale:
                h = Tween::Scale(t, 3, 0.5f);
                break;
            case Kind::Value:
                h = TweenGauge(gauge, 8, 0.5f);
                break;
        }
        h.OnComplete([&] { ++completed; });
        // 15 of 30 frames is the middle. No ease is set, so the checks below also hold the default
        // to a linear course: local (1, 2, 3) to (3, 4, 3) passes (2, 3, 3).
        StepFrames(15);
        const int id = static_cast<int>(kind);
        switch (kind) {
            case Kind::Move:
            case Kind::LocalMove:
            case Kind::LocalMoveY:
                EXPECT_NEAR(t->localPosition().y, 3, 1e-4) << id;
                EXPECT_NEAR(t->localPosition().z, 3, 1e-4) << id;
                // LocalMoveY must leave x alone, so it stays 1 where the full moves have reached
                // 2.
                EXPECT_NEAR(t->localPosition().x, kind == Kind::LocalMoveY ? 1 : 2, 1e-4) << id;
                break;
            case Kind::LocalRotate:
                EXPECT_TRUE(
                    SameRotation(t->localRotation(), engine::QuaternionFromEuler({0, 45, 0})));
                break;
            case Kind::Scale:
                EXPECT_NEAR(t->localScale().x, 2, 1e-4) << id;
                break;
            case Kind::Value:
                EXPECT_NEAR(gauge->value, 6, 1e-4) << id;
                break;
        }
        // This is frame 29, one short of the duration, so the tween must still be active and not
        // yet complete. The single step after it makes 30 frames, and both change in that frame.
        StepFrames(14);
        EXPECT_EQ(completed, 0) << id;
        EXPECT_TRUE(h.IsActive()) << id;
        StepFrames(1);
        EXPECT_EQ(completed, 1) << id;
        EXPECT_FALSE(h.IsActive()) << id << ": auto-killed at the end";
        switch (kind) {
            case Kind::Move:
                // Only the world move is compared with a tolerance, since its result passes
                // through the parent's transform. The other kinds must hit their end value
                // exactly, without rounding left over from the last step.
                EXPECT_NEAR(glm::distance(t->position(), Vector3(13, 4, 3)), 0, 1e-5);
                EXPECT_NEAR(glm::distance(t->localPosition(), Vector3(3, 4, 3)), 0, 1e-5);
                break;
            case Kind::LocalMove:
                EXPECT_EQ(t->localPosition(), Vector3(3, 4, 3));
                break;
            case Kind::LocalMoveY:
                EXPECT_EQ(t->localPosition(), Vector3(1, 4, 3));
                break;
            case Kind::LocalRotate:
                EXPECT_EQ(t->localRotation(), engine::QuaternionFromEuler({0, 90, 0}));
                break;
            case Kind::Scale:
                EXPECT_EQ(t->localScale(), Vector3(3));
                break;
            case Kind::Value:
                EXPECT_EQ(gauge->value, 8.0f);
                break;
        }
        // Further frames show that a finished tween does not report its completion again.
        StepFrames(5);
        EXPECT_EQ(completed, 1) << id;
    }
}

TEST_F(TweenTest, EaseShapesTheWay) {
    Tween::LocalMoveX(t, 1, 1).SetEase(Ease::InQuad);
    TweenGauge(gauge, 1, 1).SetEase(Ease::OutCirc);
    // Half of the 1 s duration. InQuad gives 0.5 * 0.5 = 0.25, and OutCirc gives sqrt(1 - (0.5 -
    // 1)^2) = sqrt(0.75), about 0.866.
    StepFrames(30);
    EXPECT_NEAR(t->localPosition().x, 0.25f, 1e-4);
    EXPECT_NEAR(gauge->value, std::sqrt(0.75f), 1e-4);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndItStartsFromTheValueAtTheEndOfTheDelay) {
    int completed = 0;
    TweenGauge(gauge, 10, 0.5f).SetDelay(0.2f).OnComplete([&] { ++completed; });
    // The delay of 0.2 s is 12 frames, so this stops in the middle of it.
    StepFrames(6);
    EXPECT_EQ(gauge->writes, 0) << "nothing moves during the delay";
    gauge->value = 5;  // changed while the tween waits
    // Six frames use up the delay and 15 are half the duration, so a tween that reads its start
    // value only now runs from 5 to 10 and stands at 7.5. A start value read at creation would
    // give 5.
    StepFrames(6 + 15);
    EXPECT_NEAR(gauge->value, 7.5f, 1e-3) << "halfway from 5, not from 0";
    StepFrames(14);
    EXPECT_EQ(completed, 0);
    StepFrames(1);  // frame 42: 0.2 + 0.5 s
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(gauge->value, 10.0f);
}

// From 0 to 1 in 0.5 s per loop.
TEST_F(TweenTest, LoopsRestartOrYoyoForTheirCount) {
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float value;
        bool done;
    };
    // A loop takes 30 frames. At frame 89 the third restart loop is 29 frames in, and 59/30 - 1 =
    // 29/30. At frame 50 a yoyo is 20 frames into its way back, so 1 - 20/30 = 1/3. An odd count
    // of yoyo loops ends on the far value.
    const Case cases[] = {
        {3, LoopType::Restart, 45, 0.5f, false},  // halfway through the second loop
        {3, LoopType::Restart, 89, 59.0f / 30 - 1, false},
        {3, LoopType::Restart, 90, 1.0f, true},
        {2, LoopType::Yoyo, 45, 0.5f, false},  // halfway back
        {2, LoopType::Yoyo, 50, 1.0f / 3, false},
        {2, LoopType::Yoyo, 60, 0.0f, true},  // an even count of yoyo loops ends where it began
        {3, LoopType::Yoyo, 90, 1.0f, true},
        {0, LoopType::Yoyo, 30, 1.0f, true},  // zero loops plays once
    };
    for (const Case& c : cases) {
        Restart();
        gauge = GameObject::Create("g")->AddComponent<Gauge>();
        int completed = 0;
        TweenHandle h =
            TweenGauge(gauge, 1, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        StepFrames(c.frames);
        const std::string label = std::to_string(c.loops) +
                                  (c.type == LoopType::Yoyo ? " yoyo" : " restart") + " at " +
                                  std::to_string(c.frames);
        EXPECT_NEAR(gauge->value, c.value, 1e-4) << label;
        // On-complete belongs to the whole tween and not to each loop, so the count is still 0 at
        // frame 45 although one loop has ended.
        EXPECT_EQ(completed, c.done ? 1 : 0) << label;
        EXPECT_EQ(h.IsActive(), !c.done) << label;
    }
}

TEST_F(TweenTest, EndlessLoopKeepsGoing) {
    int completed = 0;
    TweenHandle yoyo =
        TweenGauge(gauge, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    // A full turn ends in the rotation it began with, so repeating it shows no jump.
    TweenHandle spin = Tween::LocalRotate(t, {0, 0, -360}, 1, RotateMode::FullTurn).SetLoops(-1);
    // Each bound starts at the opposite end of the range, so that it can only reach its expected
    // value through a sampled one.
    float lowest = 1, highest = 0;
    // 6000 frames are 100 s, or 100 turns and 200 yoyo loops. That is long enough for a drift in
    // the loop timing to show in the checks after it.
    for (int i = 0; i < 60 * 100; ++i) {
        StepFrames(1);
        lowest = std::min(lowest, gauge->value);
        highest = std::max(highest, gauge->value);
    }
    EXPECT_TRUE(yoyo.IsActive());
    EXPECT_TRUE(spin.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(lowest, 0, 1e-3);
    EXPECT_NEAR(highest, 1, 1e-3);
    StepFrames(15);  // 100.25 s: a quarter into the spin's loop
    EXPECT_TRUE(SameRotation(t->localRotation(), engine::QuaternionFromEuler({0, 0, -90})));
    // The yoyo has 0.5 s loops, so 100.25 s is halfway through a forward loop.
    EXPECT_NEAR(gauge->value, 0.5f, 1e-3);
}

TEST_F(TweenTest, KillStopsWhereItStandsOrJumpsToTheEnd) {
    struct Case {
        bool complete;
        int loops;
        LoopType type;
        float value;  // after the kill at 0.25 s of a 0 -> 1 tween of 0.5 s per loop
        int completed;
    };
    // Completing lands where the last loop would end: two yoyo loops return to 0. An endless tween
    // has no last loop, so it lands on its end value, 1. A plain kill leaves 0.5 and does not run
    // on-complete.
    const Case cases[] = {
        {false, 1, LoopType::Restart, 0.5f, 0},
        {true, 1, LoopType::Restart, 1.0f, 1},
        {true, 2, LoopType::Yoyo, 0.0f, 1},
        {true, -1, LoopType::Yoyo, 1.0f, 1},
    };
    for (const Case& c : cases) {
        Restart();
        gauge = GameObject::Create("g")->AddComponent<Gauge>();
        int completed = 0;
        TweenHandle h =
            TweenGauge(gauge, 1, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        StepFrames(15);
        h.Kill(c.complete);
        EXPECT_FALSE(h.IsActive());
        EXPECT_NEAR(gauge->value, c.value, 1e-4) << c.complete << " " << c.loops;
        EXPECT_EQ(completed, c.completed);
        // Taken after the kill, so that any later call of the setter is caught even if it would
        // write the same value.
        const int writes = gauge->writes;
        h.Kill(true);  // a second kill does nothing
        StepFrames(60);
        EXPECT_EQ(gauge->writes, writes);
        EXPECT_EQ(completed, c.completed);
    }
}

TEST_F(TweenTest, KillWithCompleteBeforeTheDelayEndsStillLandsOnTheEnd) {
    gauge->value = 3;
    int completed = 0;
    TweenHandle h = TweenGauge(gauge, 9, 1).SetDelay(1).OnComplete([&] { ++completed; });
    StepFrames(10);
    // Only 10 of the 60 delay frames have passed. The value and the callback are checked without
    // another frame, so Kill itself must do both.
    h.Kill(true);
    EXPECT_EQ(gauge->value, 9.0f);
    EXPECT_EQ(completed, 1);
}

// Full turn passes 360 degrees: -360 about z over 1 s is one whole turn, (0, 720, 0) two.
// The shortest way to the same end rotation does not move at all.
TEST_F(TweenTest, FullTurnRotationPassesThreeSixty) {
    struct Sample {
        // Counted from the start of the tween, not from the previous sample.
        int frame;
        Vector3 euler;
    };
    struct Case {
        Vector3 to;
        RotateMode mode;
        std::vector<Sample> samples;
    };
    // One second is 60 frames, so 720 degrees advance 12 per frame: 120 at frame 10, 240 at 20,
    // 480 or 120 again at 40, and 600 or 240 at 50. For -360 it is 6 per frame backwards, so frame
    // 15 reads -90, which is 270.
    const Case cases[] = {
        {{0, 0, -360},
         RotateMode::FullTurn,
         {{15, {0, 0, 270}}, {30, {0, 0, 180}}, {45, {0, 0, 90}}, {60, {0, 0, 0}}}},
        {{0, 720, 0},
         RotateMode::FullTurn,
         {{10, {0, 120, 0}},
          {20, {0, 240, 0}},
          {40, {0, 120, 0}},
          {50, {0, 240, 0}},
          {60, {0, 0, 0}}}},
        {{0, 0, -360}, RotateMode::Shortest, {{15, {0, 0, 0}}, {30, {0, 0, 0}}, {60, {0, 0, 0}}}},
    };
    for (const Case& c : cases) {
        Restart();
        Transform* spun = GameObject::Create("spun")->transform();
        Tween::LocalRotate(spun, c.to, 1, c.mode);
        int frame = 0;
        for (const Sample& s : c.samples) {
            // Steps only the difference, since the frames of earlier samples have already run.
            StepFrames(s.frame - frame);
            frame = s.frame;
            EXPECT_TRUE(SameRotation(spun->localRotation(), engine::QuaternionFromEuler(s.euler)))
                << "to (" << c.to.x << ", " << c.to.y << ", " << c.to.z << ") at frame " << s.frame;
        }
    }
}

TEST_F(TweenTest, FullTurnStartsFromThePresentAngles) {
    t->SetLocalEulerAngles({0, 0, 90});
    Tween::Rotate(t, {0, 0, 450}, 1, RotateMode::FullTurn);
    // Halfway from 90 to 450 is 270. A start taken as 0 would give 225, and the shortest way would
    // stay at 90, because 450 and 90 are the same rotation.
    StepFrames(30);
    EXPECT_TRUE(SameRotation(t->rotation(), engine::QuaternionFromEuler({0, 0, 270})));
    StepFrames(30);
    EXPECT_TRUE(SameRotation(t->rotation(), engine::QuaternionFromEuler({0, 0, 90})));
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensQuietly) {
    enum class Way { DestroyObject, DestroyComponent, DestroyParent };
    for (Way way : {Way::DestroyObject, Way::DestroyComponent, Way::DestroyParent}) {
        Restart();
        GameObject* parent = GameObject::Create("parent");
        go = GameObject::Create("target");
        go->transform()->SetParent(parent->transform());
        gauge = go->AddComponent<Gauge>();
        int completed = 0;
        // The two tweens have different targets on one object, the transform and the gauge, which
        // lets the component case end one and keep the other.
        TweenHandle move =
            Tween::LocalMove(go->transform(), {1, 1, 1}, 1).OnComplete([&] { ++completed; });
        TweenHandle value = TweenGauge(gauge, 1, 1).OnComplete([&] { ++completed; });
        StepFrames(10);
        switch (way) {
            case Way::DestroyObject:
                engine::Destroy(go);
                break;
            case Way::DestroyComponent:
                engine::Destroy(gauge);
                break;
            case Way::DestroyParent:
                engine::Destroy(parent);
                break;
        }
        // The frame after the destroy frees the target; later frames must not touch it.
        StepFrames(2);
        EXPECT_FALSE(value.IsActive()) << static_cast<int>(way);
        // Destroying the gauge leaves the object and its transform alive, so the move goes on.
        // Destroying the object or its parent ends both tweens.
        EXPECT_EQ(move.IsActive(), way == Way::DestroyComponent) << static_cast<int>(way);
        StepFrames(90);
        // By now 102 frames have run, enough for the 60 of the surviving move. Its completion is
        // the only one expected, and tweens ended by a destroy report none.
        EXPECT_EQ(completed, way == Way::DestroyComponent ? 1 : 0) << static_cast<int>(way);
        Tween::KillAll(go, true);  // the object may be gone: a no-op, not a crash
    }
}

TEST_F(TweenTest, PooledRecordIsReusedAndAStaleHandleIsHarmless) {
    int firstDone = 0, secondDone = 0;
    TweenHandle first = TweenGauge(gauge, 1, 0.1f).OnComplete([&] { ++firstDone; });
    StepFrames(6);
    // Stops the test on failure, because the pool checks below mean something only if the first
    // record has been released.
    ASSERT_EQ(firstDone, 1);
    const std::size_t pool = tweens().poolSize();

    TweenHandle second = Tween::LocalMoveX(t, 5, 1).OnComplete([&] { ++secondDone; });
    EXPECT_EQ(tweens().poolSize(), pool) << "the finished record is reused";
    EXPECT_FALSE(first.IsActive());
    EXPECT_NE(first, second);
    // The second tween now occupies the record this handle was made for. If the handle still
    // matched, these calls would change its ease, loops and delay and then finish it at once.
    first.SetEase(Ease::OutBounce).SetLoops(-1).SetDelay(5).Kill(true);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(secondDone, 0);
    StepFrames(60);
    EXPECT_EQ(t->localPosition().x, 5.0f);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(firstDone, 1);

    // Starts 500 tweens in all, but 0.05 s is 3 frames, so each batch of ten ends before the next
    // begins. A pool that failed to reuse records would grow past its prepared size.
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 10; ++i)
            Tween::LocalMoveY(t, static_cast<float>(i), 0.05f);
        StepFrames(3);
    }
    EXPECT_EQ(tweens().activeCount(), 0u);
    EXPECT_EQ(tweens().poolSize(), engine::TweenEngine::kPreparedTweens)
        << "ten at a time fit in the records made up front";
}

TEST_F(TweenTest, KillAllChoosesTheTargetsTweens) {
    GameObject* other = GameObject::Create("other");
    int completed = 0;
    auto count = [&] { ++completed; };
    Tween::LocalMoveX(t, 1, 1).OnComplete(count);
    Tween::Scale(t, 2, 1).OnComplete(count);
    TweenGauge(gauge, 1, 1).OnComplete(count);
    TweenHandle elsewhere = Tween::LocalMoveX(other->transform(), 1, 1);
    StepFrames(1);

    // Killing by component takes only that component's tweens, and without complete, so
    // on-complete does not run for this one. The two on the transform are finished by the next
    // call, which makes completed 2.
    EXPECT_EQ(Tween::KillAll(gauge), 1);
    EXPECT_EQ(Tween::KillAll(t, true), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(t->localScale(), Vector3(2));
    // Nothing is left on the object or its components, so the count is 0. The tween on the other
    // object is not counted.
    EXPECT_EQ(Tween::KillAll(go), 0);
    EXPECT_TRUE(elsewhere.IsActive());

    TweenGauge(gauge, 1, 1);
    Tween::LocalMoveY(t, 1, 1);
    EXPECT_EQ(Tween::KillAll(go), 2) << "an object's kill takes its components' tweens too";
}

TEST_F(TweenTest, OnCompleteMayChainTheNextTweenWhichStartsTheFrameAfter) {
    int done = 0;
    TweenGauge(gauge, 1, 0.5f).OnComplete([&] {
        TweenGauge(gauge, 0, 0.5f).OnComplete([&] { ++done; });
    });
    // The first tween ends in frame 30 and its callback starts the second, which moves first in
    // frame 31. Stepping it already in frame 30 would put the value one step lower, at 1 - 2/30.
    StepFrames(31);
    EXPECT_NEAR(gauge->value, 1 - 1.0f / 30, 1e-4);
    // This reaches frame 59. The chained tween needs frames 31 to 60, so the pair takes exactly 60
    // frames with none lost or gained.
    StepFrames(28);
    EXPECT_EQ(done, 0);
    StepFrames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(gauge->value, 0.0f);
}

// A tween started in a frame's updates ends in step with a routine wait started there.
TEST_F(TweenTest, TweenStartedDuringUpdatesFirstMovesInTheNextFrame) {
    struct Starter : engine::ComponentOf<Starter> {
        Gauge* gauge = nullptr;
        // -1 stands for not finished yet, which no frame count can equal.
        std::int64_t doneAt = -1;
        void Update() override {
            // Update runs in every frame, so this test keeps it from starting more than one tween.
            if (engine::Runtime::Current().time().frameCount != 10)
                return;
            TweenGauge(gauge, 1, 0.5f).OnComplete([this] {
                doneAt = engine::Runtime::Current().time().frameCount;
            });
        }
    };
    Starter* starter = GameObject::Create("starter")->AddComponent<Starter>();
    starter->gauge = gauge;
    // The tween starts in frame 10 and has made a single step by frame 11, so the value is 1/30.
    // Thirty steps from there end in frame 40.
    StepFrames(11);
    EXPECT_NEAR(gauge->value, 1.0f / 30, 1e-4);
    StepFrames(40);
    EXPECT_EQ(starter->doneAt, 40);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileGameTimeStands) {
    // With a scale of zero no game time passes, so the gauge tween stays at 0. SetUpdate(true)
    // puts the other tween on unscaled time, where 30 frames finish it.
    runtime().time().timeScale = 0;
    TweenHandle real = Tween::LocalMoveX(t, 1, 0.5f).SetUpdate(true);
    TweenGauge(gauge, 1, 0.5f);
    StepFrames(30);
    EXPECT_FALSE(real.IsActive());
    EXPECT_EQ(t->localPosition().x, 1.0f);
    EXPECT_EQ(gauge->value, 0.0f);
}

TEST_F(TweenTest, WithoutAutoKillAFinishedTweenStaysUntilKilled) {
    int completed = 0;
    TweenHandle h = TweenGauge(gauge, 2, 0.1f).SetAutoKill(false).OnComplete([&] { ++completed; });
    StepFrames(20);
    // A finished tween without auto-kill is both active and complete, so IsActive alone does not
    // tell whether it is still moving.
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_EQ(gauge->value, 2.0f);
    const int writes = gauge->writes;
    // Kill(true) must see that the tween has already completed: it releases it without writing the
    // end value or running on-complete a second time.
    h.Kill(true);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(gauge->writes, writes);
}

// On-kill runs exactly once however the tween ends, after on-complete when that runs too: the
// game ends a fusion there, which must happen once whether the move ends or is cut short. A
// target that died takes its callbacks with it: what they capture usually died too.
TEST_F(TweenTest, OnKillRunsOnceWhicheverWayTheTweenEnds) {
    enum class End {
        ByItself,
        Kill,
        KillWithComplete,
        KillWithCompleteInDelay,
        KillAll,
        TargetDestroyed,
        FinishedWithoutAutoKillThenKilled,
        KilledFromItsOnComplete,
        ZeroDuration,
    };
    struct Case {
        const char* name;
        End end;
        const char* calls;  // what ran, in order
    };
    const Case cases[] = {
        {"ends by itself", End::ByItself, "complete kill"},
        {"killed", End::Kill, "kill"},
        {"killed with complete", End::KillWithComplete, "complete kill"},
        {"killed with complete in its delay", End::KillWithCompleteInDelay, "complete kill"},
        {"killed with its target's tweens", End::KillAll, "kill"},
        {"target destroyed", End::TargetDestroyed, ""},
        {"finished without auto-kill, then killed", End::FinishedWithoutAutoKillThenKilled,
         "complete kill"},
        {"killed from its own on-complete", End::KilledFromItsOnComplete, "complete kill"},
        {"zero duration", End::ZeroDuration, "complete kill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        go = GameObject::Create("target");
        t = go->transform();
        std::string calls;
        // Joins the names with single spaces, so one string comparison checks which callbacks ran,
        // how often and in what order.
        auto note = [&calls](const char* what) {
            if (!calls.empty())
                calls += ' ';
            calls += what;
        };
        TweenHandle h = Tween::LocalMoveX(t, 1, c.end == End::ZeroDuration ? 0 : 0.1f);
        // Captures the handle by reference, because the callback kills through it. That kill comes
        // while the tween is completing and must not run on-complete again.
        h.OnComplete([&] {
             note("complete");
             if (c.end == End::KilledFromItsOnComplete)
                 h.Kill(true);
         }).OnKill([&] { note("kill"); });
        if (c.end == End::KillWithCompleteInDelay)
            h.SetDelay(1);
        if (c.end == End::FinishedWithoutAutoKillThenKilled)
            h.SetAutoKill(false);
        // Two of the six frames of 0.1 s leave the tween under way for the kills below. The
        // delayed one is still waiting, and the one of zero duration has already ended.
        StepFrames(2);
        switch (c.end) {
            case End::Kill:
                h.Kill();
                break;
            case End::KillWithComplete:
            case End::KillWithCompleteInDelay:
                h.Kill(true);
                break;
            case End::KillAll:
                Tween::KillAll(t);
                break;
            case End::TargetDestroyed:
                engine::Destroy(go);
                break;
            default:
                break;
        }
        StepFrames(30);
        // After 32 frames this tween has completed but still exists, so on-kill must not have run
        // yet. It follows only with the explicit kill.
        if (c.end == End::FinishedWithoutAutoKillThenKilled) {
            EXPECT_EQ(calls, "complete");
            h.Kill(true);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(h.IsActive());
        h.Kill(true);  // a stale handle changes nothing
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(TweenTest, OnKillMayStartTheNextTweenOnTheSameRecord) {
    int kills = 0;
    // Declared before the tween whose callback assigns it, and kept in the test body so the new
    // handle can be checked once the callback has returned.
    TweenHandle next;
    TweenHandle first = TweenGauge(gauge, 1, 0.1f).OnKill([&] {
        ++kills;
        next = TweenGauge(gauge, 2, 0.1f).OnKill([&] { ++kills; });
    });
    // Runs on-kill before it returns, so the count and the new tween can be checked without
    // stepping a frame.
    first.Kill();
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(first.IsActive()) << "the reused record carries a new serial";
    StepFrames(10);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(gauge->value, 2.0f);
}

TEST_F(TweenTest, BadArgumentsAreLoggedAndHarmless) {
    TweenHandle none = Tween::LocalMove(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsActive());
    // A failed start still returns a handle that takes the whole chain of calls, so callers need
    // not test it before setting options.
    none.SetEase(Ease::OutBack).SetLoops(3).OnComplete([] {}).Kill(true);
    EXPECT_TRUE(log().Contains("Tween::LocalMove: no transform given"));

    EXPECT_FALSE(Tween::To(
                     gauge, nullptr, [](float) {}, 1, 1)
                     .IsActive());
    EXPECT_TRUE(log().Contains("a getter and a setter are needed"));
    // The cast gives the null pointer a target type. Here the handle itself is tested as a
    // condition, and a failed start converts to false.
    EXPECT_FALSE(Tween::To(
        static_cast<GameObject*>(nullptr), [] { return 0.0f; }, [](float) {}, 1, 1));

    int completed = 0;
    // The negative duration and the delay that is not a number are both logged and then count as
    // zero, so the tween still runs and lands on 2 in the first frame.
    Tween::LocalMoveX(t, 2, -1).SetDelay(std::nanf("")).OnComplete([&] { ++completed; });
    EXPECT_TRUE(log().Contains("the duration must be zero or more"));
    EXPECT_TRUE(log().Contains("the delay is not a number"));
    StepFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t->localPosition().x, 2.0f);
}

TEST_F(TweenTest, ThrowingCallbackOrSetterIsLoggedAndOthersGoOn) {
    Tween::LocalMoveX(t, 1, 0.1f).OnComplete([] { throw std::runtime_error("callback broke"); });
    // Started without a target, so only the exception can end it early.
    Tween::To([]() -> float { throw std::runtime_error("getter broke"); }, [](float) {}, 1, 0.1f);
    TweenGauge(gauge, 1, 0.2f);
    // Twelve frames are the full 0.2 s of the gauge tween, which must finish although the other
    // two tweens threw.
    StepFrames(12);
    EXPECT_TRUE(log().Contains("an on-complete callback threw callback broke"));
    EXPECT_TRUE(log().Contains("a value getter or setter threw getter broke"));
    EXPECT_EQ(gauge->value, 1.0f);
    // A tween whose getter or callback threw must also be released, not kept and tried again in
    // each frame.
    EXPECT_EQ(tweens().activeCount(), 0u);
}

// A program started again (a new runtime) begins with no tweens: the old ones end quietly with
// their runtime, their callbacks do not run, and their handles reach nothing in the new one, not
// even a tween that took the same slot.
TEST_F(TweenTest, RunningTweensEndWithTheRuntime) {
    int callbacks = 0;
    const TweenHandle endless = TweenGauge(gauge, 1, 10).SetLoops(-1).OnKill([&] { ++callbacks; });
    const TweenHandle move =
        Tween::LocalMove(t, {1, 2, 3}, 10).OnComplete([&] { ++callbacks; }).OnKill([&] {
            ++callbacks;
        });
    StepFrames(5);
    Restart();
    EXPECT_EQ(callbacks, 0) << "nothing of the old runtime is called while it goes";
    EXPECT_EQ(tweens().activeCount(), 0u);
    EXPECT_FALSE(endless.IsActive());
    EXPECT_FALSE(move.IsActive());

    Transform* fresh = GameObject::Create("fresh")->transform();
    TweenHandle next = Tween::LocalMoveX(fresh, 2, 0.5f);
    // The handles are const, so a temporary copy takes the call. If either reached the new tween,
    // Kill(true) would finish it at once and Kill(false) would stop it short of 2.
    TweenHandle(move).Kill(true);
    TweenHandle(endless).Kill(false);
    EXPECT_TRUE(next.IsActive()) << "an old handle does not reach a new tween";
    StepFrames(31);
    EXPECT_EQ(fresh->localPosition().x, 2.0f);
    EXPECT_EQ(callbacks, 0);
}

}  // namespace
