/*
 * Drives the needle prop with simulated touches and checks what it does to the board, the play
 * state and the stock. A use shows the needle and pauses spawning, a drag aims it, and the aimed
 * sphere is highlighted and held in sphereItemTmp1. Lifting the last finger while a sphere is
 * aimed at starts a poke, and the pop follows only when the poke is over, so the tests let time
 * pass between an input and its check. The final test restarts the game to read the stock that the
 * next start finds.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/GroundManager.h"
#include "game/ui/GameTools.h"
#include "tests/game/props/PropsTest.h"

namespace propstest {
namespace {

using engine::Vector3;

class NeedlePropItemTest : public PropsTest {};

TEST_F(NeedlePropItemTest, TheNeedleIsMadeAtStartUpAndWaitsPutAway) {
    NeedlePropItem* n = needle();
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->gameObject()->activeSelf());
    EXPECT_FALSE(n->isOut());
    EXPECT_EQ(n->transform()->parent()->gameObject()->name, "PropParent");
    EXPECT_EQ(n->cam, engine::Camera::main());
    EXPECT_EQ(n->gameObject()->GetComponentInChildren<engine::Collider>(true), nullptr)
        << "nothing on the needle for its own ray to meet";
}

TEST_F(NeedlePropItemTest, ShownAtItsStartSpinningWhileTheWaitingSphereIsGone) {
    // The waiting sphere has to exist beforehand, or finding none after the use would prove
    // nothing.
    ASSERT_NE(play().sphereTmp, nullptr);
    UseNeedle();
    NeedlePropItem* n = needle();
    EXPECT_TRUE(NeedleShown());
    EXPECT_EQ(n->transform()->position(), n->initPos);
    EXPECT_EQ(play().sphereTmp, nullptr);
    EXPECT_FALSE(play().isGame);
    EXPECT_FALSE(play().isBronSphere);
    EXPECT_FALSE(GroundManager::Instance()->subline->activeSelf());

    // A tap without a drag: it keeps spinning about its own vertical axis and pops nothing.
    Fixed(8, {0, -2, 0});
    StepFrames(30);
    Press();
    StepFrames(1);
    Release();
    StepFrames(30);
    EXPECT_FALSE(n->isUse);
    EXPECT_NEAR(engine::EulerFromQuaternion(n->transform()->rotation()).z, 0, 1e-4);
    // For a turn about y the quaternion's y part is the sine of half the angle, so 0.1 stands for
    // roughly 11 degrees. The Euler z checked above shows that the needle has not tilted into its
    // aiming pose.
    EXPECT_GT(std::abs(n->transform()->rotation().y), 0.1f) << "turned about y";
    EXPECT_TRUE(n->isOut());
    EXPECT_EQ(play().gameSphereList.size(), 1u);
}

TEST_F(NeedlePropItemTest, TheHighlightFollowsTheNeedleFromSphereToSphereAndOffOnAWall) {
    SphereItem* a = Fixed(16, {-0.8f, -1.2f, 0});
    SphereItem* b = Fixed(32, {0.7f, -1.0f, 0});
    UseNeedle();
    NeedlePropItem* n = needle();
    Press();
    StepFrames(1);
    DragNeedleTo(AimAt(a->transform()->position()));
    EXPECT_TRUE(n->isUse);
    EXPECT_NE(n->transform()->rotation().z, 0) << "the aiming pose from the first move";
    EXPECT_EQ(n->sphereItemTmp1, a);
    EXPECT_TRUE(a->isHighlight);
    // Read while the sphere is already highlighted, so a different angle ten frames later can only
    // come from spinning.
    const float before = engine::EulerFromQuaternion(a->transform()->rotation()).y;
    StepFrames(10);
    EXPECT_NE(engine::EulerFromQuaternion(a->transform()->rotation()).y, before)
        << "a highlighted sphere spins";

    DragNeedleTo(AimAt(b->transform()->position()));
    EXPECT_EQ(n->sphereItemTmp1, b);
    EXPECT_FALSE(a->isHighlight);
    // The spin has to end at the identity rotation. Merely stopping would leave the sphere at
    // whatever angle it had reached.
    EXPECT_EQ(a->transform()->rotation(), engine::QuaternionIdentity()) << "snapped back";
    EXPECT_TRUE(b->isHighlight);

    // Onto the tray's wall, then into empty space above the pile.
    DragNeedleTo({n->clampMaxX, -1.0f, 0});
    EXPECT_EQ(n->sphereItemTmp1, nullptr);
    EXPECT_FALSE(b->isHighlight);
    // Aims at the sphere again first, so that the move into empty space has a highlight to take
    // away. The wall before it and the gap after it are two separate ways to lose the target.
    DragNeedleTo(AimAt(b->transform()->position()));
    DragNeedleTo(AimAt({0, 1.2f, 0}));
    EXPECT_EQ(n->sphereItemTmp1, nullptr);
    EXPECT_FALSE(b->isHighlight);
    Release();
    StepFrames(1);
}

TEST_F(NeedlePropItemTest, DraggedFarItStopsAtItsLimits) {
    UseNeedle();
    NeedlePropItem* n = needle();
    // One row per direction, naming only the coordinate that the limit fixes. The other one
    // depends on where the earlier drags left the needle.
    struct Case {
        const char* what;
        engine::Vector2 drag;  // pixels per frame, for a second
        float x, y;            // where it ends (NAN: not held there)
    };
    const Case cases[] = {
        {"far left", {-60, 0}, -1.5f, NAN},
        {"far right", {60, 0}, 1.5f, NAN},
        {"far down", {0, -60}, NAN, -1.7f},
        {"far up", {0, 60}, NAN, 1.754f},
    };
    // A single touch serves all four directions, so each drag starts where the one before ended.
    // Going far right therefore has to cross the whole range from -1.5 to 1.5.
    Press();
    StepFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sixty frames of 60 pixels make 3600 pixels, which is meant to run well past the limit.
        for (int i = 0; i < 60; ++i) {
            engine::Input::Instance().MoveFingerBy(0, c.drag);
            StepFrames(1);
        }
        const Vector3 p = n->transform()->position();
        // NAN compares unequal to everything, itself included, so a coordinate that is not held
        // has to be skipped.
        if (!std::isnan(c.x)) {
            EXPECT_FLOAT_EQ(p.x, c.x);
        }
        if (!std::isnan(c.y)) {
            EXPECT_FLOAT_EQ(p.y, c.y);
        }
        EXPECT_FLOAT_EQ(p.z, n->initPos.z) << "only x and y move";
    }
    Release();
    StepFrames(1);
}

TEST_F(NeedlePropItemTest, ReleasedOnASphereItPokesAndPopsItThenPlayResumesWithTheNextSphere) {
    struct Case {
        int number;
    };
    // Numbers no waiting sphere has, so the pool's count is the popped sphere's alone.
    for (const Case c : {Case{32}, Case{2048}}) {
        SCOPED_TRACE(c.number);
        // Clears the board of the previous pass, so the second number starts with its own two
        // spheres.
        play().RestGame();
        propEvents.clear();
        SphereItem* target = Fixed(c.number, {0.2f, -1.0f, 0});
        SphereItem* other = Fixed(64, {-1.0f, -1.9f, 0});
        int next = 0;
        // Keeps the number most recently announced as next. The connection is held in a local and
        // so lasts for this pass.
        auto sub = play().OnNextSphere.Connect([&](int number) { next = number; });
        // Replacing the waiting sphere forces a fresh spawn, which announces the number that
        // should follow it.
        play().DestroyCurrentSphere();
        play().SphereBron();
        // Copied because the spawn after the pop announces again and overwrites next.
        const int announced = next;
        // Counted after the target was placed, so its return to the pool raises the count by
        // exactly one.
        const std::size_t idle = ObjectPool::Instance().IdleSpheres(c.number);

        UseNeedle();
        NeedlePropItem* n = needle();
        PokeAt(target);
        EXPECT_TRUE(n->isPoking());
        EXPECT_TRUE(OnBoard(target)) << "the poke comes first";
        // Stops partway through the 0.4 s poke to catch the needle pushed in. The 0.25 s below
        // bring the total to 0.45 s, just past the end, when the pop has happened.
        StepSeconds(0.2);
        const Vector3 deepest = n->transform()->position();
        EXPECT_GT(deepest.z, n->initPos.z + 0.25f) << "the needle pushes in";
        StepSeconds(0.25);

        EXPECT_FALSE(OnBoard(target));
        EXPECT_FALSE(target->placed());
        EXPECT_FALSE(target->isHighlight);
        EXPECT_EQ(ObjectPool::Instance().IdleSpheres(c.number), idle + 1);
        EXPECT_TRUE(OnBoard(other)) << "one sphere per use";
        EXPECT_FALSE(NeedleShown());
        EXPECT_TRUE(log().Contains("针道具销毁" + std::to_string(c.number)));
        EXPECT_TRUE(play().isGame);
        EXPECT_TRUE(play().isBronSphere);
        ASSERT_NE(play().sphereTmp, nullptr);
        // The use removed the waiting sphere, so the spawn that resumes play has to bring the
        // number announced earlier and not draw another.
        EXPECT_EQ(play().sphereTmp->sphereName, announced) << "the next sphere is unchanged";
        // The whole list is compared, so an extra event, a repeated one or a wrong order fails as
        // well.
        EXPECT_EQ(propEvents, (std::vector<std::string>{"use needle", "end needle"}));
        ExpectNoStraySphere();
    }
}

TEST_F(NeedlePropItemTest, ReleasedOverNothingItStaysOutAndALaterAimPops) {
    SphereItem* target = Fixed(8, {0.5f, -1.5f, 0});
    UseNeedle();
    Press();
    StepFrames(1);
    DragNeedleTo(AimAt({-0.8f, 1.0f, 0}));
    Release();
    // Longer than a whole poke, so one started by this lift would have popped its sphere by now.
    StepSeconds(0.6);
    EXPECT_TRUE(NeedleShown());
    EXPECT_FALSE(needle()->isPoking());
    EXPECT_TRUE(OnBoard(target));
    EXPECT_FALSE(play().isBronSphere) << "spawning stays paused";
    // Asks for a sphere directly. The request has to be ignored while the needle is out.
    play().SphereBron();
    EXPECT_EQ(play().sphereTmp, nullptr);

    // The same use goes on: the needle is aimed again without a second call to UseNeedle.
    PokeAt(target);
    StepSeconds(0.45);
    EXPECT_FALSE(OnBoard(target));
    EXPECT_NE(play().sphereTmp, nullptr);
}

TEST_F(NeedlePropItemTest, TouchesThatBeginOnTheInterfaceOrWithTwoFingersNeverPoke) {
    engine::Instantiate(engine::Resources::Instance().Load<engine::GameObject>("UI/TestCanvas"));
    StepFrames(1);
    // Negative coordinates mean that no such point was found, which the assertions after the scan
    // catch.
    engine::Vector2 onWidget{-1, -1}, offWidget{-1, -1};
    const engine::Vector2 size = engine::Screen::Instance().size();
    // Samples the screen every 10 pixels and keeps the last point found on a widget and the last
    // one off it, so the test does not depend on the canvas layout.
    for (float y = 5; y < size.y; y += 10)
        for (float x = 5; x < size.x; x += 10)
            (GameTools::IsPointerOverGameObject({x, y}) ? onWidget : offWidget) = {x, y};
    ASSERT_GE(onWidget.x, 0);
    ASSERT_GE(offWidget.x, 0);

    SphereItem* target = Fixed(16, {0, -1.4f, 0});
    UseNeedle();
    NeedlePropItem* n = needle();
    engine::Input& input = engine::Input::Instance();
    Press(offWidget);
    StepFrames(1);
    DragNeedleTo(AimAt(target->transform()->position()));
    input.CancelAll();  // the window lost the finger: no lift, no poke
    StepFrames(2);
    // The needle has to keep its target after the cancelled touch. With nothing aimed at, the
    // later checks that no poke starts would pass for the wrong reason.
    ASSERT_EQ(n->sphereItemTmp1, target);
    ASSERT_FALSE(n->isPoking());

    // A touch that begins on a widget, slides over the tray and lifts there: the needle
    // neither moves nor pokes.
    const Vector3 at = n->transform()->position();
    // What counts is where the touch begins. The slide takes the finger 200 pixels left and 150
    // down, yet the needle has to stay at the recorded position.
    Press(onWidget);
    StepFrames(1);
    EXPECT_TRUE(n->isOnUI);
    input.MoveFingerBy(0, {-200, -150});
    StepFrames(1);
    Release();
    StepFrames(1);
    EXPECT_EQ(n->transform()->position(), at);
    EXPECT_FALSE(n->isPoking());
    EXPECT_FALSE(n->isOnUI) << "cleared when that touch ends";
    EXPECT_TRUE(log().Contains("点击在了UI上"));
    EXPECT_TRUE(log().Contains("手指离开了屏幕"));

    // Two fingers on the tray: lifting one of them does not poke, lifting the last one does.
    Press(offWidget);
    StepFrames(1);
    // The second finger goes down at the same point and neither finger moves, so the target aimed
    // at earlier is still the one that the final lift pokes.
    input.PressFinger(1, offWidget);
    StepFrames(1);
    input.ReleaseFinger(1);
    StepFrames(2);
    EXPECT_FALSE(n->isPoking());
    EXPECT_TRUE(OnBoard(target));
    Release();
    StepFrames(1);
    EXPECT_TRUE(n->isPoking());
    StepSeconds(0.5);
    EXPECT_FALSE(OnBoard(target));
}

// Covers two ways for a use to end without a pop: a restart in the middle of a poke, and a revive
// while a sphere is only aimed at. Both have to put the needle away, clear the highlight and leave
// a waiting sphere, without raising the event that ends a normal use.
TEST_F(NeedlePropItemTest, ARestartWhileItPokesOrAReviveWhileItAimsPutsItAwayAndPopsNothing) {
    enum class Way { Restart, Revive };
    for (Way way : {Way::Restart, Way::Revive}) {
        SCOPED_TRACE(way == Way::Restart ? "restart" : "revive");
        play().RestGame();
        StepFrames(1);
        SphereItem* target = Fixed(256, {0.4f, -1.2f, 0});
        UseNeedle();
        // Cleared after the use began, so that the count below sees only what the restart or
        // revive raised.
        propEvents.clear();
        if (way == Way::Restart) {
            PokeAt(target);
            ASSERT_TRUE(needle()->isPoking());
            play().RestGame();
        } else {
            // The revive's clearing comes first; the needle goes when it is over.
            Press();
            StepFrames(1);
            DragNeedleTo(AimAt(target->transform()->position()));
            // Dropping the touch leaves the sphere highlighted without starting a poke, which is
            // the state the revive has to clear up.
            engine::Input::Instance().CancelAll();
            StepFrames(1);
            ASSERT_TRUE(target->isHighlight);
            play().GameDie();
            play().ReviveGame();
            // The revive clears the board over several frames, so play is not live again straight
            // after the call.
            ASSERT_TRUE(RunUntil([&] { return play().isGame; }, 120));
            EXPECT_TRUE(OnBoard(target)) << "a revive keeps the large spheres";
        }
        EXPECT_FALSE(NeedleShown());
        EXPECT_FALSE(target->isHighlight) << "nothing spins on after the needle went";
        // Outlasts the 0.4 s poke, so one that survived the restart would show itself here by
        // popping a sphere or raising its end event.
        StepSeconds(0.5);
        EXPECT_EQ(std::count(propEvents.begin(), propEvents.end(), "end needle"), 0);
        EXPECT_TRUE(play().isGame);
        EXPECT_NE(play().sphereTmp, nullptr) << "play resumes by the restart or revive";
        ExpectNoStraySphere();
    }
}

// Lifting the finger again during the poke started a second poke, and so a second pop.
TEST_F(NeedlePropItemTest, ASecondReleaseDuringThePokePopsNoSecondSphere) {
    SphereItem* first = Fixed(8, {-0.6f, -1.5f, 0});
    SphereItem* second = Fixed(4, {0.7f, -1.5f, 0});
    UseNeedle();
    NeedlePropItem* n = needle();
    PokeAt(first);
    ASSERT_TRUE(n->isPoking());
    // Press again, drag towards the other sphere and lift, all within the 0.4 s.
    Press();
    // Two frames here, two after the move and two after the lift make six, about 0.1 s at 60
    // frames a second. The whole gesture falls inside the first poke.
    StepFrames(2);
    engine::Input::Instance().MoveFingerBy(0, {80, 0});
    StepFrames(2);
    Release();
    StepFrames(2);
    EXPECT_EQ(n->sphereItemTmp1, first) << "the needle is not steered during its poke";
    // Leaves time for a second poke to finish as well, had the extra lift started one.
    StepSeconds(1);
    EXPECT_FALSE(OnBoard(first));
    EXPECT_TRUE(OnBoard(second));
    EXPECT_FALSE(second->isHighlight);
    EXPECT_EQ(std::count(propEvents.begin(), propEvents.end(), "end needle"), 1);
    // Asked to poke while poking, it does not start over.
    UseNeedle();
    PokeAt(second);
    // Calls the needle directly, without touch input, so the needle itself has to turn down a
    // request made during a poke.
    n->UseNeedle();
    n->UseNeedle();
    StepSeconds(1);
    EXPECT_FALSE(OnBoard(second));
    // The events were not cleared in between, so 2 means one end for each of the two uses.
    EXPECT_EQ(std::count(propEvents.begin(), propEvents.end(), "end needle"), 2);
}

// A needle aimed at a sphere that a fusion or the top sphere then claims popped a sphere already
// on its way out.
TEST_F(NeedlePropItemTest, APopOfAClaimedSphereWaitsForAnotherAimAndStraysNothing) {
    struct Case {
        const char* what;
        int number;
        float targetY;   // resting on the floor
        float partnerY;  // just above it, falling
    };
    // The two claims last for different times. The pair of 32 has fused before the checks run,
    // while the pair of 2048 is still held by its longer sequence, so the expected pool counts
    // differ.
    const Case cases[] = {{"a fusion's short move", 32, -2.03f, -1.2f},
                          {"the top sphere", 2048, -1.538f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play().RestGame();
        StepFrames(1);
        propEvents.clear();
        ObjectPool& pool = ObjectPool::Instance();
        SphereItem* target = Fixed(c.number, {-0.3f, c.targetY, 0});
        SphereItem* spare = Fixed(128, {1.0f, 0.5f, 0});
        UseNeedle();
        NeedlePropItem* n = needle();
        PokeAt(target);
        ASSERT_TRUE(n->isPoking());
        // During the poke a sphere of the same number lands on the target and claims it.
        const std::size_t idle = pool.IdleSpheres(c.number);
        SphereItem* partner = Fixed(c.number, {-0.3f, c.partnerY, 0});
        partner->OpenPhysics();
        // Thrown downwards instead of left to fall from rest, so that it reaches the target before
        // the poke ends.
        partner->_rigidbody->SetVelocity({0, -6, 0});
        // Fifteen frames are about 0.25 s, less than the 0.4 s of the poke. The next assertion
        // confirms that the claim came while the needle was still poking.
        ASSERT_TRUE(RunUntil([&] { return target->isFuse; }, 15));
        ASSERT_TRUE(n->isPoking());
        StepSeconds(0.5);
        EXPECT_FALSE(n->isPoking());
        EXPECT_TRUE(NeedleShown()) << "nothing popped: the use goes on";
        EXPECT_EQ(n->sphereItemTmp1, nullptr);
        EXPECT_FALSE(target->isHighlight);
        EXPECT_EQ(std::count(propEvents.begin(), propEvents.end(), "end needle"), 0);
        if (c.number == 32) {
            EXPECT_FALSE(target->placed()) << "fused";
            EXPECT_FALSE(partner->placed());
            // The partner took one sphere from the pool and the fusion returned two, so the count
            // goes from idle to idle - 1 and then to idle + 1. A sphere queued twice would give
            // idle + 2.
            EXPECT_EQ(pool.IdleSpheres(c.number), idle + 1) << "each of the pair queued once";
        } else {
            EXPECT_TRUE(target->placed()) << "still with the top-sphere sequence";
            EXPECT_TRUE(partner->placed());
            // Neither sphere has been returned yet, so only the partner's departure shows in the
            // count.
            EXPECT_EQ(pool.IdleSpheres(c.number), idle - 1) << "the partner came from it";
        }
        ExpectNoStraySphere();
        if (c.number == 2048)
            continue;  // the top sphere keeps the board frozen until its flight ends
        // Another aim pops another sphere, and the use ends once.
        PokeAt(spare);
        StepSeconds(0.5);
        EXPECT_FALSE(OnBoard(spare));
        EXPECT_EQ(std::count(propEvents.begin(), propEvents.end(), "end needle"), 1);
        ExpectNoStraySphere();
    }
}

// A needle paid for and still out when the application quit, or was sent away and closed there,
// was lost with the run.
TEST_F(NeedlePropItemTest, APaidNeedleStillOutWhenTheRunEndsIsBackInTheStockNextTime) {
    // What a run can go through, in the order a case lists it. A list that ends in Pause stands
    // for an application closed while paused, so no Quit follows.
    enum Step { Use, Pause, Resume, Pop, Quit };
    struct Case {
        const char* what;
        int stock;  // before the use; a use from an empty stock is paid by a video
        std::vector<Step> steps;
        int next;  // the stock at the next start
    };
    // With a stock of 1, using the needle and quitting gives 1 again, while using, popping and
    // quitting gives 0. A needle paid for by a video from a stock of 0 comes back as 1, because it
    // was never spent on a sphere.
    const Case cases[] = {
        {"quit", 2, {Use, Quit}, 2},
        {"paid by a video, quit", 0, {Use, Quit}, 1},
        {"paused and closed there", 1, {Use, Pause}, 1},
        {"paused, back, quit", 1, {Use, Pause, Resume, Quit}, 1},
        {"paused, back, popped, quit", 1, {Use, Pause, Resume, Pop, Quit}, 0},
        {"popped, quit", 1, {Use, Pop, Quit}, 0},
        {"no needle out, paused and closed", 1, {Pause}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Removed between the two calls, so every case starts without saved data from the one
        // before.
        std::filesystem::remove(dataDir() / PlayerManager::kFileName);
        StartGame();
        player().AddPropNum(1, c.stock);
        SphereItem* target = Fixed(64, {0.3f, -1.5f, 0});
        StepFrames(1);
        for (Step step : c.steps) {
            switch (step) {
                case Use:
                    // Pays first and then brings the needle out, as two separate calls. From an
                    // empty stock the count stays at 0.
                    player().UseProp(1, 1);
                    props().UseNeedleProp(nullptr);
                    StepFrames(1);
                    break;
                case Pause:
                    // Some cases end here, so the stock that the next start needs has to be stored
                    // by the time the pause takes effect.
                    runtime().SetPaused(true);
                    break;
                case Resume:
                    runtime().SetPaused(false);
                    StepFrames(1);
                    // Coming back must not leave the returned needle in the stock as well: from 1
                    // the count is 0 while the needle is out, not 1.
                    EXPECT_EQ(player().GetPropNum(1), std::max(c.stock - 1, 0))
                        << "back from the pause, the needle out is the one paid for";
                    break;
                case Pop:
                    PokeAt(target);
                    StepSeconds(0.5);
                    ASSERT_FALSE(NeedleShown());
                    break;
                case Quit:
                    runtime().Quit();
                    break;
            }
        }
        Restart();
        StartGame();
        EXPECT_EQ(player().GetPropNum(1), c.next);
    }
}

}  // namespace
}  // namespace propstest
