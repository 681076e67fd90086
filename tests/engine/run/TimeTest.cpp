/*
 * Steps the runtime and compares its clocks: scaled game time, unscaled time, fixed-step time and
 * the wall clock. A probe component records deltaTime as FixedUpdate and Update see it, because
 * the same field holds a different value in each of the two phases. StepFrames advances by 1/60 s
 * per frame, while RunFrame takes an explicit length for the long-frame case. Changes to the time
 * scale are made between frames and show in the frames that follow.
 */
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

// Records what the frame loop shows a component.
struct TimeProbe : engine::ComponentOf<TimeProbe> {
    int fixedSteps = 0;
    std::vector<float> fixedDeltas;
    std::vector<float> updateDeltas;
    // Reads the same deltaTime field as Update does; during a fixed step it holds the fixed step
    // length instead of the frame's length.
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDeltas.push_back(engine::Runtime::Current().time().deltaTime);
    }
    void Update() override { updateDeltas.push_back(engine::Runtime::Current().time().deltaTime); }
};

class TimeTest : public testsupport::EngineTest {
protected:
    TimeTest() { probe = GameObject::Create("probe")->AddComponent<TimeProbe>(); }
    engine::Time& time() { return runtime().time(); }
    TimeProbe* probe = nullptr;
};

TEST_F(TimeTest, GameTimeFollowsTheTimeScaleAndUnscaledTimeDoesNot) {
    time().timeScale = 0.5f;
    StepFrames(60);
    EXPECT_NEAR(time().time, 0.5, 1e-5);
    EXPECT_NEAR(time().unscaledTime, 1.0, 1e-5);
    EXPECT_FLOAT_EQ(time().deltaTime, 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(time().unscaledDeltaTime, 1.0f / 60.0f);
    EXPECT_EQ(time().frameCount, 60);
    EXPECT_FLOAT_EQ(probe->updateDeltas.back(), 0.5f / 60.0f);
}

TEST_F(TimeTest, FixedStepsOfFixedDeltaTimeFollowGameTime) {
    // Sixty frames make one second of game time, which holds 50 steps of 0.02 s. Doubling the
    // scale makes the next sixty frames worth two seconds, so 100 more steps bring the total to
    // 150.
    StepFrames(60);
    EXPECT_EQ(probe->fixedSteps, 50) << "one second of 0.02 s steps";
    EXPECT_NEAR(time().fixedTime, 1.0, 1e-5);
    for (float d : probe->fixedDeltas)
        EXPECT_FLOAT_EQ(d, 0.02f) << "deltaTime inside a fixed step";
    for (float d : probe->updateDeltas)
        EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);

    time().timeScale = 2;
    StepFrames(60);
    EXPECT_EQ(probe->fixedSteps, 150) << "two seconds of game time in one real second";
}

TEST_F(TimeTest, StoppedTimeRunsNoFixedStepsAndKeepsGameTime) {
    StepFrames(10);
    const double before = time().time;
    const int steps = probe->fixedSteps;
    time().timeScale = 0;
    StepFrames(30);
    // Exact equality is intended: a frame with a zero delta must leave the sum unchanged to the
    // last bit. Unscaled time goes on through the 10 + 30 frames.
    EXPECT_EQ(time().time, before);
    EXPECT_EQ(time().deltaTime, 0.0f);
    EXPECT_EQ(probe->fixedSteps, steps);
    EXPECT_NEAR(time().unscaledTime, 40.0 / 60.0, 1e-5);
}

TEST_F(TimeTest, ALongFrameIsCappedInGameTimeButNotInRealTime) {
    // A single two-second frame. Game time advances by no more than maximumDeltaTime, which also
    // limits how many fixed steps are owed, while unscaled time takes the full two seconds.
    runtime().RunFrame(2.0);
    EXPECT_FLOAT_EQ(time().deltaTime, time().maximumDeltaTime);
    EXPECT_FLOAT_EQ(time().unscaledDeltaTime, 2.0f);
    EXPECT_NEAR(time().time, time().maximumDeltaTime, 1e-6);
    EXPECT_NEAR(time().unscaledTime, 2.0, 1e-9);
    EXPECT_LE(runtime().fixedStepsLastFrame(), runtime().maxFixedStepsPerFrame);
}

TEST_F(TimeTest, StartAndInputHooksAlreadySeeThisFramesTime) {
    struct StartProbe : engine::ComponentOf<StartProbe> {
        double time = -1;
        float delta = -1;
        void Start() override {
            time = engine::Runtime::Current().time().time;
            delta = engine::Runtime::Current().time().deltaTime;
        }
    };
    double inputTime = -1;
    // The hook overwrites its value each frame, so after two frames it holds 2/60. Had time been
    // advanced after the input phase, it would read 1/60.
    runtime().AddHook(engine::FramePhase::Input, [&] { inputTime = time().time; });
    StepFrames(2);
    EXPECT_NEAR(inputTime, 2.0 / 60, 1e-6);
    // Created between frames, so its Start runs in the third frame and must see that frame's time,
    // 3/60.
    StartProbe* probe = GameObject::Create("late")->AddComponent<StartProbe>();
    StepFrames(1);
    EXPECT_NEAR(probe->time, 3.0 / 60, 1e-6);
    EXPECT_FLOAT_EQ(probe->delta, 1.0f / 60);
}

TEST_F(TimeTest, InjectedWallClockDrivesRealtimeSinceStartup) {
    // The reading at the moment of injection becomes zero: 103.25 - 100 gives 3.25. Setting a null
    // clock returns to following unscaledTime.
    double now = 100.0;
    time().SetWallClock([&now] { return now; });
    EXPECT_DOUBLE_EQ(time().RealtimeSinceStartup(), 0.0);
    now = 103.25;
    EXPECT_DOUBLE_EQ(time().RealtimeSinceStartup(), 3.25);
    StepFrames(5);
    EXPECT_DOUBLE_EQ(time().RealtimeSinceStartup(), 3.25) << "frames do not move a wall clock";

    time().SetWallClock(nullptr);
    EXPECT_DOUBLE_EQ(time().RealtimeSinceStartup(), time().unscaledTime);
}

TEST_F(TimeTest, HeadlessRunsOnGameFramesSoItsWallClockIsRepeatable) {
    // Without an injected clock, 90 frames of 1/60 s give 1.5 s however long the test really
    // takes.
    StepFrames(90);
    EXPECT_NEAR(time().RealtimeSinceStartup(), 1.5, 1e-9);
}

}  // namespace
