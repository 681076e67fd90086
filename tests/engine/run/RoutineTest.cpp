/*
 * Tests coroutine routines that a runner resumes frame by frame. Starting a routine runs it to its
 * first wait at once; later parts run between the Updates and LateUpdates of a frame. Coroutines
 * and components write to a shared journal through a global pointer set by the fixture, and tests
 * compare it with the expected sequence. A count of live locals shows when a coroutine frame has
 * been freed.
 */
#include "engine/run/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/run/RoutineRunner.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitSeconds;

// A global, because the free coroutine functions below cannot reach the fixture. It is null
// outside a test, and Note then drops the text.
std::vector<std::string>* gJournal = nullptr;

void Note(const std::string& what) {
    if (gJournal)
        gJournal->push_back(what);
}

struct JournalHost : engine::ComponentOf<JournalHost> {
    bool journalUpdates = false;
    void Update() override {
        if (journalUpdates)
            Note("U" + std::to_string(engine::Runtime::Current().time().frameCount));
    }
    void LateUpdate() override {
        if (journalUpdates)
            Note("L" + std::to_string(engine::Runtime::Current().time().frameCount));
    }
};

// Counts live instances, to see that a stopped routine's frame (and its locals) are freed.
struct Tracked {
    static inline int alive = 0;
    Tracked() { ++alive; }
    // An implicit copy would be destroyed without having been counted in, and the tally would go
    // wrong.
    Tracked(const Tracked&) = delete;
    ~Tracked() { --alive; }
};

std::int64_t Frame() {
    return engine::Runtime::Current().time().frameCount;
}

// Coroutine parameters are copied into the frame, so pointers to test state are safe here.
Routine RecordAfterSeconds(float seconds, std::int64_t* resumedAt) {
    // Nothing is written before the wait ends, so a caller that starts with -1 can tell that the
    // routine is still waiting.
    co_await WaitSeconds(seconds);
    *resumedAt = Frame();
}

Routine RecordAfterRealSeconds(float seconds, std::int64_t* resumedAt) {
    co_await engine::WaitRealSeconds(seconds);
    *resumedAt = Frame();
}

// name is taken by value because the coroutine outlives the caller's temporary string. "R" with 2
// frames, started at frame 0, writes Rstart0 inside StartRoutine and then R1 and R2.
Routine NoteEveryFrame(std::string name, int frames) {
    Note(name + "start" + std::to_string(Frame()));
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        Note(name + std::to_string(Frame()));
    }
}

// The condition never holds, so the way out is destruction of the frame, local included.
// reachedEnd is used only after the wait, so a null pointer does no harm.
Routine WaitForever(int* reachedEnd) {
    Tracked local;
    co_await engine::WaitUntil([] { return false; });
    ++*reachedEnd;
}

class RoutineTest : public testsupport::EngineTest {
protected:
    RoutineTest() {
        gJournal = &journal;
        Tracked::alive = 0;
        host = GameObject::Create("host")->AddComponent<JournalHost>();
    }
    // Runs before journal is destroyed and before the base class tears down, so a note written
    // that late is dropped and does not reach a dead vector.
    ~RoutineTest() override { gJournal = nullptr; }

    engine::RoutineRunner& runner() { return runtime().Get<engine::RoutineRunner>(); }

    std::vector<std::string> journal;
    JournalHost* host = nullptr;
};

// A wait of s seconds ends in the first frame whose game time is at least s past the start.
TEST_F(RoutineTest, WaitSecondsResumesAfterTheFramesThatMakeTheGameTime) {
    struct Case {
        float timeScale;
        float seconds;
        std::int64_t frame;  // first frame at 1/60 s in which the routine resumes
    };
    // A frame adds timeScale / 60 seconds of game time: 1 s at scale 0.5 needs 120 frames, at
    // scale 2 only 30. Zero and negative waits still take one frame.
    const Case cases[] = {
        {1.0f, 1.0f, 60}, {0.5f, 1.0f, 120}, {2.0f, 1.0f, 30},
        {1.0f, 0.5f, 30}, {1.0f, 0.0f, 1},   {1.0f, -3.0f, 1},
    };
    for (const Case& c : cases) {
        // Begins again at frame 0, so that resumedAt compares directly with the table. The host
        // has to be made again in the new runtime.
        Restart();
        host = GameObject::Create("host")->AddComponent<JournalHost>();
        runtime().time().timeScale = c.timeScale;
        std::int64_t resumedAt = -1;
        engine::StartRoutine(host, RecordAfterSeconds(c.seconds, &resumedAt));
        StepFrames(static_cast<int>(c.frame) - 1);
        EXPECT_EQ(resumedAt, -1) << "scale " << c.timeScale << " wait " << c.seconds;
        StepFrames(1);
        EXPECT_EQ(resumedAt, c.frame) << "scale " << c.timeScale << " wait " << c.seconds;
    }
}

// 0.25 s is 15 frames, so the resume is due in frame 52. Measured from the start of the game, the
// wait would already be over.
TEST_F(RoutineTest, WaitSecondsStartedMidGameCountsFromItsStart) {
    StepFrames(37);
    std::int64_t resumedAt = -1;
    engine::StartRoutine(host, RecordAfterSeconds(0.25f, &resumedAt));
    StepFrames(15);
    EXPECT_EQ(resumedAt, 37 + 15);
}

// At timeScale 0 the real wait ends after 30 frames while game time stands still for all 60. The
// game wait then needs its full 30 frames, which makes frame 90.
TEST_F(RoutineTest, StoppedGameTimeHoldsGameWaitsButNotRealWaits) {
    runtime().time().timeScale = 0;
    std::int64_t game = -1, real = -1;
    engine::StartRoutine(host, RecordAfterSeconds(0.5f, &game));
    engine::StartRoutine(host, RecordAfterRealSeconds(0.5f, &real));
    StepFrames(60);
    EXPECT_EQ(real, 30);
    EXPECT_EQ(game, -1);
    runtime().time().timeScale = 1;
    StepFrames(30);
    EXPECT_EQ(game, 90);
}

// Within a frame the order is Update, routine, LateUpdate. The second resume also carries the
// routine to its end, so frame 3 has no R entry and the handle is no longer running.
TEST_F(RoutineTest, FirstPartRunsAtOnceThenResumesAfterUpdatesOncePerFrame) {
    host->journalUpdates = true;
    const RoutineHandle h = engine::StartRoutine(host, NoteEveryFrame("R", 2));
    EXPECT_EQ(journal, (std::vector<std::string>{"Rstart0"}));
    EXPECT_TRUE(engine::IsRoutineRunning(h));
    StepFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Rstart0", "U1", "R1", "L1", "U2", "R2", "L2",
                                                 "U3", "L3"}));
    EXPECT_FALSE(engine::IsRoutineRunning(h));
    EXPECT_EQ(runner().count(), 0u);
}

// A routine started during a frame's updates waits for the next frame, as do routines started by
// another routine while the routine step runs.
TEST_F(RoutineTest, RoutineStartedDuringAFrameFirstResumesInTheNextFrame) {
    struct Starter : engine::ComponentOf<Starter> {
        void Update() override {
            // The Update of frame 2 comes before that frame's routine step, yet the step must not
            // resume the new routine: A3, not A2.
            if (Frame() == 2)
                engine::StartRoutine(this, NoteEveryFrame("A", 1));
        }
    };
    GameObject::Create("starter")->AddComponent<Starter>();
    // The host is a parameter and not a capture. The closure is a temporary that dies with this
    // statement, while parameters are copied into the coroutine frame and stay valid after the
    // wait.
    engine::StartRoutine(host, [](JournalHost* h) -> Routine {
        co_await NextFrame();
        engine::StartRoutine(h, NoteEveryFrame("B", 1));
    }(host));
    StepFrames(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"Bstart1", "Astart2", "B2", "A3"}));
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyWereStarted) {
    for (const char* name : {"c", "a", "b"})
        engine::StartRoutine(host, NoteEveryFrame(name, 2));
    journal.clear();
    StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"c1", "a1", "b1", "c2", "a2", "b2"}));
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceWhenTrueElseResumesInTheFrameItHolds) {
    int asked = 0;
    bool open = false;
    std::int64_t resumedAt = -1;
    auto routine = [](int* asked, bool* open, std::int64_t* resumedAt) -> Routine {
        co_await engine::WaitUntil([] { return true; });
        Note("past the open gate");
        // The lambda copies the pointers, so it sees open change later. It is asked once at the
        // wait, five times while closed and once in frame 6, which makes 7, and then no more.
        co_await engine::WaitUntil([=] {
            ++*asked;
            return *open;
        });
        *resumedAt = Frame();
    };
    engine::StartRoutine(host, routine(&asked, &open, &resumedAt));
    EXPECT_EQ(journal, (std::vector<std::string>{"past the open gate"}));
    EXPECT_EQ(asked, 1);
    StepFrames(5);
    EXPECT_EQ(asked, 6) << "asked once at the wait and once per frame";
    open = true;
    StepFrames(1);
    EXPECT_EQ(resumedAt, 6);
    StepFrames(3);
    EXPECT_EQ(asked, 7);
}

TEST_F(RoutineTest, StopFreesTheFrameAndAStaleHandleIsHarmless) {
    int reachedEnd = 0;
    const RoutineHandle h = engine::StartRoutine(host, WaitForever(&reachedEnd));
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_TRUE(engine::IsRoutineRunning(h));
    engine::StopRoutine(h);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_FALSE(engine::IsRoutineRunning(h));

    // The slot is reused by the next routine; the old handle must not reach it.
    const RoutineHandle next = engine::StartRoutine(host, WaitForever(&reachedEnd));
    // Equal slots give the next stop its meaning: a handle that was only a slot number would end
    // the new routine here.
    EXPECT_EQ(next.slot, h.slot);
    engine::StopRoutine(h);
    engine::StopRoutine(RoutineHandle{});
    EXPECT_TRUE(engine::IsRoutineRunning(next));
    EXPECT_EQ(Tracked::alive, 1);
    StepFrames(2);
    EXPECT_EQ(reachedEnd, 0);
}

TEST_F(RoutineTest, StopFromInsideTheRoutineEndsItAtItsNextWait) {
    // The handle is read through a pointer, since StartRoutine returns it only after the first
    // part has run. The first wait makes sure self is set before it is read.
    RoutineHandle self;
    auto routine = [](RoutineHandle* self) -> Routine {
        Tracked local;
        co_await NextFrame();
        // The frame cannot be destroyed here, as its code is still executing. The routine goes on
        // to the next wait, where the frame and local are freed.
        engine::StopRoutine(*self);
        Note("runs on to its wait");
        co_await NextFrame();
        Note("never");
    };
    self = engine::StartRoutine(host, routine(&self));
    StepFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"runs on to its wait"}));
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(runner().count(), 0u);
}

TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatHostsRoutines) {
    JournalHost* other = GameObject::Create("other")->AddComponent<JournalHost>();
    engine::StartRoutine(host, NoteEveryFrame("mine", 3));
    engine::StartRoutine(host, NoteEveryFrame("mine", 3));
    engine::StartRoutine(other, NoteEveryFrame("other", 3));
    journal.clear();
    engine::StopAllRoutines(host);
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"other1"}));
}

// Each way a host goes away ends its routines before their next resume and frees their frames.
TEST_F(RoutineTest, HostGoingAwayStopsItsRoutines) {
    enum class Way {
        DestroyObject,
        DestroyParent,
        DestroyComponent,
        Deactivate,
        DeactivateParent,
        DeactivateAndReactivate
    };
    for (Way way : {Way::DestroyObject, Way::DestroyParent, Way::DestroyComponent, Way::Deactivate,
                    Way::DeactivateParent, Way::DeactivateAndReactivate}) {
        Restart();
        journal.clear();
        GameObject* parent = GameObject::Create("parent");
        GameObject* child = GameObject::Create("child");
        // The routine sits on the child, so the two parent cases reach it only through the
        // hierarchy.
        child->transform()->SetParent(parent->transform());
        host = child->AddComponent<JournalHost>();
        engine::StartRoutine(host, [](int) -> Routine {
            Tracked local;
            for (;;) {
                co_await NextFrame();
                Note("tick");
            }
        }(0));
        StepFrames(1);
        ASSERT_EQ(journal.size(), 1u);
        switch (way) {
            case Way::DestroyObject:
                engine::Destroy(child);
                break;
            case Way::DestroyParent:
                engine::Destroy(parent);
                break;
            case Way::DestroyComponent:
                engine::Destroy(host);
                break;
            case Way::Deactivate:
                child->SetActive(false);
                break;
            case Way::DeactivateParent:
                parent->SetActive(false);
                break;
            // Off and on again before the next frame: the deactivation itself must stop the
            // routine, and it must not come back with the object.
            case Way::DeactivateAndReactivate:
                child->SetActive(false);
                child->SetActive(true);
                break;
        }
        // A routine that survived would reach four ticks in these three frames, above either limit
        // below.
        StepFrames(3);
        // A destroyed component lives to the end of the frame, so its routine may tick once more.
        const std::size_t maxTicks = way == Way::DestroyComponent ? 2u : 1u;
        EXPECT_LE(journal.size(), maxTicks) << static_cast<int>(way);
        EXPECT_EQ(Tracked::alive, 0) << static_cast<int>(way);
        EXPECT_EQ(runner().count(), 0u) << static_cast<int>(way);
    }
}

TEST_F(RoutineTest, DisablingTheHostComponentDoesNotStopItsRoutines) {
    engine::StartRoutine(host, NoteEveryFrame("r", 2));
    host->SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"rstart0", "r1", "r2"}));
}

TEST_F(RoutineTest, StartOnAnInactiveHostIsRefusedWithALogLine) {
    host->gameObject()->SetActive(false);
    // The coroutine object exists before StartRoutine can refuse it, but its body has not begun,
    // so the null pointer is not used and no Tracked is made.
    const RoutineHandle h = engine::StartRoutine(host, WaitForever(nullptr));
    EXPECT_FALSE(h);
    EXPECT_EQ(Tracked::alive, 0) << "the refused routine never ran";
    EXPECT_TRUE(log().Contains("'host' is inactive"));
    EXPECT_FALSE(engine::StartRoutine(host, Routine{}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndInsideTheOuterOne) {
    auto child = [](std::string name) -> Routine {
        Note(name + " in " + std::to_string(Frame()));
        co_await WaitSeconds(0.1f);
        Note(name + " out " + std::to_string(Frame()));
    };
    auto parent = [](decltype(child) child) -> Routine {
        Note("parent begins");
        co_await child("first");
        co_await child("second");
        Note("parent ends " + std::to_string(Frame()));
    };
    engine::StartRoutine(host, parent(child));
    EXPECT_EQ(journal, (std::vector<std::string>{"parent begins", "first in 0"}));
    StepFrames(20);
    // A 0.1 s wait is 6 frames. The second child begins in frame 6, the very frame in which the
    // first ends, and the parent ends with the second in frame 12, so awaiting adds no frame of
    // its own.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"parent begins", "first in 0", "first out 6", "second in 6",
                                        "second out 12", "parent ends 12"}));
    EXPECT_EQ(runner().count(), 0u);
}

TEST_F(RoutineTest, StoppingTheOuterRoutineFreesTheAwaitedOne) {
    auto parent = [](int* reachedEnd) -> Routine {
        Tracked local;
        co_await WaitForever(reachedEnd);
    };
    int reachedEnd = 0;
    const RoutineHandle h = engine::StartRoutine(host, parent(&reachedEnd));
    EXPECT_EQ(Tracked::alive, 2);
    StepFrames(2);
    // The handle names the outer routine only, so freeing its frame has to free the awaited one as
    // well.
    engine::StopRoutine(h);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(reachedEnd, 0);
}

TEST_F(RoutineTest, ExceptionFromAnAwaitedRoutineReachesTheOuterOne) {
    auto child = [](int) -> Routine {
        co_await NextFrame();
        throw std::runtime_error("child failed");
    };
    auto parent = [](decltype(child) child) -> Routine {
        try {
            co_await child(0);
        } catch (const std::exception& e) {
            Note(std::string("caught ") + e.what());
        }
        // Stands after the handler because C++ does not allow co_await inside a catch block.
        // Resuming from it shows that the parent is still scheduled.
        co_await NextFrame();
        Note("parent goes on");
    };
    engine::StartRoutine(host, parent(child));
    StepFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"caught child failed", "parent goes on"}));
}

TEST_F(RoutineTest, UncaughtExceptionIsLoggedAndStopsOnlyThatRoutine) {
    auto failing = [](int) -> Routine {
        Tracked local;
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    engine::StartRoutine(host, failing(0));
    engine::StartRoutine(host, NoteEveryFrame("ok", 3));
    auto failsAtOnce = [](int) -> Routine {
        throw std::logic_error("at once");
        // Never reached, but its presence makes the lambda a coroutine. Without it the throw would
        // come from the plain call, before StartRoutine had anything to run.
        co_return;
    };
    EXPECT_FALSE(engine::IsRoutineRunning(engine::StartRoutine(host, failsAtOnce(0))));
    StepFrames(3);
    EXPECT_TRUE(log().Contains("Routine stopped: a routine on 'host' threw boom"));
    EXPECT_TRUE(log().Contains("threw at once"));
    EXPECT_EQ(Tracked::alive, 0);
    // ok1 is written in the frame of the first throw by a routine later in the order, so the
    // runner carried on past the failure.
    EXPECT_EQ(journal, (std::vector<std::string>{"okstart0", "ok1", "ok2", "ok3"}));
}

TEST_F(RoutineTest, RoutineWithoutHostRunsUntilItEnds) {
    std::int64_t resumedAt = -1;
    engine::StartRoutine(nullptr, RecordAfterSeconds(0.5f, &resumedAt));
    StepFrames(30);
    EXPECT_EQ(resumedAt, 30);
}

TEST_F(RoutineTest, EndOfTheRuntimeFreesWaitingRoutines) {
    int reachedEnd = 0;
    engine::StartRoutine(host, WaitForever(&reachedEnd));
    engine::StartRoutine(nullptr, WaitForever(&reachedEnd));
    StepFrames(1);
    EXPECT_EQ(Tracked::alive, 2);
    Restart();
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(reachedEnd, 0);
}

TEST_F(RoutineTest, AnUnstartedRoutineFreesItsFrame) {
    int reachedEnd = 0;
    {
        // The body has not begun when the scope ends, so local was never built and must not be
        // destroyed either, which would show as a count of -1.
        Routine never = WaitForever(&reachedEnd);
        EXPECT_TRUE(never.valid());
        EXPECT_EQ(Tracked::alive, 0) << "nothing runs before the start";
    }
    EXPECT_EQ(Tracked::alive, 0);
}

// The pointer to resumedAt is valid because this frame stays alive while it awaits the inner
// routine. The zero wait takes one frame and NextFrame another, so ends goes up two frames after
// the start.
Routine Nested(int* ends) {
    std::int64_t resumedAt = 0;
    co_await RecordAfterSeconds(0, &resumedAt);
    co_await NextFrame();
    ++*ends;
}

// Routines started during play take their frames from the pool once the first ones have ended:
// starting, nesting, stopping and ending them allocates nothing.
TEST_F(RoutineTest, StartingRoutinesAfterWarmUpDoesNotAllocate) {
    if (!engine::FramePool::kPools)
        GTEST_SKIP() << "the sanitizer build gives every routine frame its own allocation";
    int ends = 0;
    std::int64_t resumedAt = 0;
    int reachedEnd = 0;
    // Covers a plain end, a nested routine and a stop. Three frames let them all finish, so their
    // frames are free for the next round. None of them writes to the journal, whose strings could
    // allocate.
    auto round = [&] {
        engine::StartRoutine(host, RecordAfterSeconds(0, &resumedAt));
        engine::StartRoutine(nullptr, Nested(&ends));
        engine::StopRoutine(engine::StartRoutine(host, WaitForever(&reachedEnd)));
        StepFrames(3);
    };
    // The warm-up round fills the pool and must come before the scope below starts counting. It is
    // also why ends reaches 6 and not 5.
    round();
    bench::AllocationScope allocs;
    for (int i = 0; i < 5; ++i)
        round();
    EXPECT_EQ(allocs.Count(), 0u);
    EXPECT_EQ(ends, 6);
    EXPECT_EQ(runner().count(), 0u);
    EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
