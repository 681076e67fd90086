/*
 * Plays rounds through the play manager and checks its rules for spawning, aiming, releasing,
 * restarting and reviving. Most tests put the board into a known state, by waiting for or placing
 * spheres, then send finger input or call the manager, step frames, and read back the waiting
 * sphere, the board list and the signals. The waiting sphere and the board list are separate: a
 * sphere is on the list only after its drop, and the manager has no waiting sphere until the next
 * spawn. Input and timing take effect as frames run, so the steps between a press, a move and a
 * release are part of each scenario.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/play/PropManager.h"
#include "game/player/PlayerManager.h"
#include "platform/headless/NullAudio.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

using engine::Vector3;

class PlayManagerTest : public PlayTest {};

// The handler keeps the latest announcement, and each pass compares it with the sphere that then
// spawns. Pass 20 loses and revives the round in between, so a revive that picked a new number
// instead of keeping the announced one would fail here.
TEST_F(PlayManagerTest, TheAnnouncedNextSphereIsTheOneThatSpawnsAlsoAcrossARevive) {
    int announced = 0;
    auto sub = play().OnNextSphere.Connect([&](int n) { announced = n; });
    for (int i = 0; i < 40; ++i) {
        // Copied before the spawn, because spawning announces the following sphere and overwrites
        // the variable.
        const int expected = announced;
        play().DestroyCurrentSphere();
        if (i == 20) {
            play().GameDie();
            play().ReviveGame();
            ASSERT_TRUE(RunUntil([&] { return play().isGame; }, 120));
        }
        play().SphereBron();
        // The first pass has nothing to compare: the signal was connected after the fixture's own
        // announcement, so the expected number is still 0.
        if (i > 0) {
            ASSERT_NE(waiting(), nullptr);
            EXPECT_EQ(waiting()->sphereName, expected) << "spawn " << i;
        }
        EXPECT_TRUE(announced == 2 || announced == 4 || announced == 8 || announced == 16);
    }
}

TEST_F(PlayManagerTest, ADropJoinsTheBoardAndItsFirstLandingSpawnsTheNext) {
    ASSERT_NE(waiting(), nullptr);
    SphereItem* dropped = waiting();
    Tap();
    ASSERT_EQ(play().gameSphereList.size(), 1u);
    EXPECT_EQ(play().gameSphereList[0], dropped);
    EXPECT_EQ(play().sphereTmp, nullptr) << "no waiting sphere while it falls";
    EXPECT_FALSE(dropped->_rigidbody->isKinematic());
    // The next sphere is awaited rather than expected at once, since it is the landing that brings
    // it. The flag and height below are read in the frame it appears.
    ASSERT_TRUE(RunUntil([&] { return play().sphereTmp != nullptr; }, 180));
    EXPECT_FALSE(dropped->isNewSphere);
    EXPECT_LT(dropped->transform()->position().y, 0) << "it fell to the floor first";
}

TEST_F(PlayManagerTest, TheReleaseTestRefusesADropOntoAnotherNumberAndLosesOnlyWhenTheRowIsFull) {
    struct Case {
        const char* what;
        // It is placed at the waiting sphere's own height and at x 0, so the release test meets it
        // immediately.
        int under;        // number of the sphere under the waiting one
        bool fillTheRow;  // other numbers on every spawn position
        bool drops;
        bool lost;
    };
    const Case cases[] = {
        {"same number below: drops", 2, false, true, false},
        {"another number below: stays, play goes on", 4, false, false, false},
        {"another number and the row full: lost", 4, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play().RestGame();
        SphereItem* w = Wait(2);
        const float y = w->transform()->position().y;
        Hold(Place(c.under, {0, y, 0}));
        if (c.fillTheRow) {
            // Together with the sphere at 0 these take seven positions, 0.4 apart from -1.2 to
            // 1.2. None of them holds a 2, so the waiting 2 has nowhere to go and the round is
            // lost.
            for (float x : {-1.2f, -0.8f, -0.4f, 0.4f, 0.8f, 1.2f})
                Hold(Place(32, {x, y, 0}));
        }
        int deaths = 0;
        auto sub = play().OnPlayerDie.Connect([&] { ++deaths; });
        StepFrames(1);
        Tap();
        EXPECT_EQ(play().sphereTmp == nullptr, c.drops);
        EXPECT_EQ(deaths, c.lost ? 1 : 0);
        EXPECT_EQ(play().isGame, !c.lost);
    }
}

// A release over a full column is refused where the player can see and hear it: the guide line
// shows and turns red for a moment, the waiting sphere shakes and ends where it was, a sound
// plays. A drop or a lost round has none of it. The waiting sphere is drawn over the pile it
// hangs in, and drawn as any other once it has fallen.
TEST_F(PlayManagerTest, ARefusedReleaseShowsWhyAndTheWaitingSphereStaysInSight) {
    auto& audio = *engine::AudioSystem::Instance().backendAs<platform::NullAudio>();
    // The shared material is the one whose colour the refusal changes, so a single pointer serves
    // all the cases. Its colour is copied now, before any refusal, as the reference for the return
    // from red.
    engine::Material* line =
        ground().subline->GetComponentInChildren<engine::MeshRenderer>(true)->sharedMaterial();
    const engine::Color lineColor = line->color;
    struct Case {
        const char* what;
        int under;
        bool fillTheRow;
        bool refused;
    };
    const Case cases[] = {
        {"another number below: refused", 4, false, true},
        {"same number below: drops", 2, false, false},
        {"the row full: lost, not refused", 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play().RestGame();
        StepSeconds(1);
        SphereItem* w = Wait(2);
        EXPECT_TRUE(w->gameObject()->GetComponent<engine::MeshRenderer>()->drawInFront)
            << "waiting: in front";
        w->Move(0.3f);
        // Read after the move, so that the shake is measured from an aimed position and has to end
        // there, not at the centre.
        const Vector3 at = w->transform()->position();
        Hold(Place(c.under, at));
        if (c.fillTheRow) {
            for (float x : {-1.2f, -0.8f, -0.4f, 0.8f, 1.2f})
                Hold(Place(32, {x, at.y, 0}));
        }
        // The line is closed and the sound record emptied just before the tap, so a visible line
        // or a counted sound can only come from the release itself.
        ground().CloseSubline();
        w->isSunline = false;
        StepFrames(1);
        audio.ClearPlayed();
        Tap();
        EXPECT_EQ(audio.CountPlayed("Music/Refuse"), c.refused ? 1 : 0);
        if (!c.refused) {
            EXPECT_EQ(line->color, lineColor);
            EXPECT_EQ(play().isGame, !c.fillTheRow);
            if (!play().sphereTmp) {
                EXPECT_FALSE(w->gameObject()->GetComponent<engine::MeshRenderer>()->drawInFront)
                    << "fallen";
            }
            continue;
        }
        ASSERT_EQ(play().sphereTmp, w);
        EXPECT_TRUE(ground().subline->activeSelf()) << "the guide line shows";
        EXPECT_EQ(line->color, GroundManager::kRefusedColor);
        float widest = 0;
        // Samples the offset once per frame at 60 frames a second. The extra 0.05 s is three
        // frames, enough for the shake to be over when the resting position is checked.
        for (double t = 0; t < SphereBase::kShakeSeconds + 0.05; t += 1.0 / 60) {
            widest = std::max(widest, std::abs(w->transform()->position().x - at.x));
            StepFrames(1);
        }
        EXPECT_GT(widest, SphereBase::kShakeWidth / 3) << "it shook";
        EXPECT_LE(widest, SphereBase::kShakeWidth);
        EXPECT_NEAR(w->transform()->position().x, at.x, 1e-4f) << "and stopped where it was";
        EXPECT_EQ(w->transform()->position().y, at.y);
        EXPECT_EQ(line->color, GroundManager::kRefusedColor) << "still red";
        StepSeconds(GroundManager::kRefusedSeconds + GroundManager::kRefusedFadeSeconds);
        EXPECT_EQ(line->color, lineColor) << "and back to its colour";
        EXPECT_TRUE(w->gameObject()->GetComponent<engine::MeshRenderer>()->drawInFront);
        EXPECT_TRUE(play().isGame);
    }
}

// Lifting finger 0 while finger 1 is still down must neither drop the sphere nor end the aiming.
// Only the release that leaves no finger on the screen drops it.
TEST_F(PlayManagerTest, TwoFingersNeverDropAndAimingFollowsTheLastTouch) {
    SphereItem* w = waiting();
    auto& input = engine::Input::Instance();
    input.PressFinger(0, Middle());
    input.PressFinger(1, Middle());
    StepFrames(1);
    input.ReleaseFinger(0);
    StepFrames(2);
    EXPECT_EQ(play().sphereTmp, w) << "lifting one of two fingers does not drop";
    const float x0 = w->transform()->position().x;
    input.MoveFingerBy(1, {-30, 0});
    StepFrames(1);
    EXPECT_LT(w->transform()->position().x, x0) << "the remaining (last) finger aims";
    input.ReleaseFinger(1);
    StepFrames(1);
    EXPECT_EQ(play().sphereTmp, nullptr) << "the last finger alone lifting drops";
}

TEST_F(PlayManagerTest, AimingClampsToTheTrayAndResetsHeightAndDepth) {
    SphereItem* w = waiting();
    auto& input = engine::Input::Instance();
    // Ten moves of 4000 pixels go far past either edge, so the sphere has to stand exactly on its
    // limit.
    for (float dx : {-4000.0f, 4000.0f}) {
        input.PressFinger(0, Middle());
        StepFrames(1);
        for (int i = 0; i < 10; ++i) {
            input.MoveFingerBy(0, {dx, 0});
            StepFrames(1);
        }
        const Vector3 p = w->transform()->position();
        EXPECT_FLOAT_EQ(p.x, dx < 0 ? w->minX : w->maxX);
        EXPECT_FLOAT_EQ(p.y, w->topY);
        EXPECT_FLOAT_EQ(p.z, 0);
        // Ends the touch without a release. A release would drop the sphere, and the second
        // direction needs the same one still waiting.
        input.CancelAll();
        StepFrames(1);
    }
}

// A finger moved by one hundredth of the window's width moves the waiting sphere as far in a
// small window as in a large one, and in a slow frame as in a quick one.
TEST_F(PlayManagerTest, AimFollowsTheFingerAlikeAtEveryWindowSizeAndFrameRate) {
    struct Case {
        int width;
        double frameSeconds;
    };
    // One hundredth of the width is 5.4 pixels at 540 and 10.8 at 1080, yet both must give the
    // same world distance. The last two cases change the frame length as well, which would show up
    // if the movement were scaled by frame time.
    const Case cases[] = {{540, 1.0 / 60}, {1080, 1.0 / 60}, {540, 1.0 / 20}, {1080, 1.0 / 144}};
    float moved[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        engine::Screen::Instance().Set(cases[i].width, cases[i].width * 16 / 9);
        Wait(4);
        const float x0 = waiting()->transform()->position().x;
        auto& input = engine::Input::Instance();
        input.PressFinger(0, Middle());
        // The press gets a frame of its own, so the next frame holds nothing but the movement.
        runtime().RunFrame(cases[i].frameSeconds);
        input.MoveFingerBy(0, {cases[i].width * 0.01f, 0});
        runtime().RunFrame(cases[i].frameSeconds);
        moved[i] = waiting()->transform()->position().x - x0;
        input.CancelAll();
        StepFrames(1);
    }
    // Without this, a sphere that did not move at all would pass the comparisons below.
    EXPECT_GT(moved[0], 0);
    for (std::size_t i = 1; i < std::size(cases); ++i)
        EXPECT_NEAR(moved[i], moved[0], 1e-4f) << cases[i].width << " at " << cases[i].frameSeconds;
}

TEST_F(PlayManagerTest, ATouchBeginningOnTheInterfaceNeitherAimsNorDrops) {
    const auto* canvas = engine::Resources::Instance().Load<engine::GameObject>("UI/TestCanvas");
    ASSERT_NE(canvas, nullptr);
    engine::Instantiate(canvas);
    StepFrames(1);
    // A negative x means nothing found yet. Both loops test it, so the search stops at the first
    // covered point.
    engine::Vector2 onWidget{-1, -1};
    // Find a point the interface covers by probing a grid.
    const engine::Vector2 size = engine::Screen::Instance().size();
    for (float y = 5; y < size.y && onWidget.x < 0; y += 10)
        for (float x = 5; x < size.x && onWidget.x < 0; x += 10)
            if (GameTools::IsPointerOverGameObject({x, y}))
                onWidget = {x, y};
    ASSERT_GE(onWidget.x, 0) << "the test canvas has a widget";
    SphereItem* w = waiting();
    const float x0 = w->transform()->position().x;
    auto& input = engine::Input::Instance();
    input.PressFinger(0, onWidget);
    StepFrames(1);
    EXPECT_TRUE(play().isOnUI);
    // Where the touch began decides, so leaving the widget must not turn it into an aiming touch.
    input.MoveFinger(0, {onWidget.x + 200, onWidget.y});  // slides off the widget
    StepFrames(1);
    input.ReleaseFinger(0);
    StepFrames(1);
    EXPECT_EQ(play().sphereTmp, w);
    EXPECT_FLOAT_EQ(w->transform()->position().x, x0);
    EXPECT_FALSE(play().isOnUI) << "cleared when that touch ends";
    // The two messages say that the click was on the UI and that the finger left the screen.
    EXPECT_TRUE(log().Contains("点击在了UI上"));
    EXPECT_TRUE(log().Contains("手指离开了屏幕"));
}

TEST_F(PlayManagerTest, RestartClearsTheBoardAndStartsAFreshPairInOrder) {
    Place(8, {0, -2, 0});
    Place(16, {1, -2, 0});
    PlayerManager::Instance().AddCurrentScore(100);
    // The handler writes down the state at the moment of the signal. Board, waiting sphere and
    // score must already be cleared when listeners hear of the restart, and the new pair is
    // announced once, afterwards.
    std::vector<std::string> order;
    auto a = play().OnRestGame.Connect([&] {
        order.push_back("rest board=" + std::to_string(play().gameSphereList.size()) +
                        " waiting=" + std::to_string(play().sphereTmp != nullptr) +
                        " score=" + std::to_string(PlayerManager::Instance().GetCurrentScore()));
    });
    auto b = play().OnNextSphere.Connect([&](int) { order.push_back("next"); });
    play().RestGame();
    EXPECT_EQ(order, (std::vector<std::string>{"rest board=0 waiting=0 score=0", "next"}));
    EXPECT_NE(play().sphereTmp, nullptr);
    EXPECT_TRUE(play().isGame);
}

TEST_F(PlayManagerTest, RestartOrReviveDuringAPropLeavesPlayAndSpawningOn) {
    // Restart while the bomb runs: the bomb's late end must not touch the new round.
    play().ReviveGame();
    // Two frames leave the bomb still running at the restart; the 1.5 s that follow give its end
    // time to arrive in the new round.
    StepFrames(2);
    play().RestGame();
    StepSeconds(1.5);
    EXPECT_TRUE(play().isGame);
    EXPECT_TRUE(play().isBronSphere);
    ASSERT_NE(play().sphereTmp, nullptr);
    // A revive with the spawn flag down (a needle out when the round was lost).
    play().DestroyCurrentSphere();
    // With the flag down nothing would spawn, so the revive has to raise it again itself.
    play().isBronSphere = false;
    play().GameDie();
    play().ReviveGame();
    ASSERT_TRUE(RunUntil([&] { return play().isGame; }, 120));
    EXPECT_TRUE(play().isBronSphere);
    EXPECT_NE(play().sphereTmp, nullptr);
}

TEST_F(PlayManagerTest, BoardListReportsDoubleAddsAndUnknownRemoves) {
    SphereItem* s = Place(2, {0, -2, 0});
    // Placing has already put the sphere on the list, so this second add must leave the size at 1
    // and only log that the ball is already there.
    play().AddGameSphere(s);
    EXPECT_EQ(play().gameSphereList.size(), 1u);
    EXPECT_TRUE(log().Contains("已经有这个球了"));
    play().DestroyCurrentSphere();  // the waiting sphere is never on the list
    // The message says there is no such ball: destroying the waiting sphere also tries to take it
    // off the list.
    EXPECT_TRUE(log().Contains("没有这个球"));
}

}  // namespace
}  // namespace playtest
