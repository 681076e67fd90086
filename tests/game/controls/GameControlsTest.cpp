/*
 * Drives the key-to-action map, and the finger that keys steer, by writing into the engine's key
 * state and stepping frames. The first two tests ask ControlMap alone what a key, a pad button or
 * the stick means. The others play a round: they remember the waiting sphere from
 * play().sphereTmp, press keys, and read a changed or null pointer as a drop. The key state is one
 * shared instance, so a key stays down over the frames that follow until the test releases it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Keys.h"
#include "game/controls/ControlMap.h"
#include "game/controls/GameControls.h"
#include "game/play/EventManager.h"
#include "game/player/PlayerManager.h"
#include "tests/game/play/PlayTest.h"

namespace {

using engine::KeyCode;

// The keys played headless, straight into the engine's key state as the window puts them.
class GameControlsTest : public playtest::PlayTest {
protected:
    engine::Keys& keys() { return engine::Keys::Instance(); }
    void Down(KeyCode k) { keys().PressKey(k); }
    void Up(KeyCode k) { keys().ReleaseKey(k); }
    // Both edges go in before a frame runs, so the press has to count although the key is up again
    // by then. Callers check straight after, which gives an effect four frames to show.
    void PressKey(KeyCode k) {
        Down(k);
        Up(k);
        StepFrames(4);
    }
};

TEST_F(GameControlsTest, ThePlatformFreeMapOfKeysToActions) {
    struct Case {
        KeyCode key;
        GameAction action;
        bool means;
    };
    // One key may carry several actions: Space drops and pokes, Return drops and confirms. The
    // rows with false pin the near misses, such as DownArrow dropping while PadDown does not, or
    // Space not confirming.
    const Case cases[] = {
        {KeyCode::LeftArrow, GameAction::Left, true},
        {KeyCode::A, GameAction::Left, true},
        {KeyCode::PadLeft, GameAction::Left, true},
        {KeyCode::D, GameAction::Right, true},
        {KeyCode::Space, GameAction::Drop, true},
        {KeyCode::Return, GameAction::Drop, true},
        {KeyCode::DownArrow, GameAction::Drop, true},
        {KeyCode::PadA, GameAction::Drop, true},
        {KeyCode::PadDown, GameAction::Drop, false},
        {KeyCode::DownArrow, GameAction::Poke, false},
        {KeyCode::Space, GameAction::Poke, true},
        {KeyCode::Space, GameAction::Confirm, false},
        {KeyCode::Return, GameAction::Confirm, true},
        {KeyCode::PadA, GameAction::Confirm, true},
        {KeyCode::Escape, GameAction::Back, true},
        {KeyCode::PadB, GameAction::Back, true},
        {KeyCode::Escape, GameAction::Settings, true},
        {KeyCode::PadStart, GameAction::Settings, true},
        {KeyCode::B, GameAction::Bomb, true},
        {KeyCode::PadX, GameAction::Bomb, true},
        {KeyCode::N, GameAction::Needle, true},
        {KeyCode::PadY, GameAction::Needle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        SCOPED_TRACE(static_cast<int>(c.action));
        // The release gets a frame of its own because neighbouring rows may use the same key, as
        // the two Space rows do, and the second needs a fresh press.
        Down(c.key);
        StepFrames(1);
        EXPECT_EQ(ControlMap::Pressed(keys(), c.action), c.means);
        Up(c.key);
        StepFrames(1);
    }
    // Tab forwards, Shift+Tab back.
    Down(KeyCode::Tab);
    StepFrames(1);
    EXPECT_TRUE(ControlMap::Pressed(keys(), GameAction::FocusNext));
    EXPECT_FALSE(ControlMap::Pressed(keys(), GameAction::FocusPrevious));
    Up(KeyCode::Tab);
    // Shift goes down a frame ahead of Tab, so it is already held when Tab's press is read. The
    // same frame takes in Tab's release, which makes the next Tab a new press.
    Down(KeyCode::RightShift);
    StepFrames(1);
    Down(KeyCode::Tab);
    StepFrames(1);
    EXPECT_FALSE(ControlMap::Pressed(keys(), GameAction::FocusNext));
    EXPECT_TRUE(ControlMap::Pressed(keys(), GameAction::FocusPrevious));
}

TEST_F(GameControlsTest, TheStickSteersByHowFarItIsPushedPastItsDeadZoneAndKeysWin) {
    // The rows fit a dead zone of 0.25 with the rest stretched over the full range: 0.625 gives
    // (0.625 - 0.25) / (1 - 0.25) = 0.5, and a full push still gives 1.
    const struct {
        float stick;
        float steer;
    } cases[] = {{0.1f, 0}, {-0.25f, 0}, {1, 1}, {-1, -1}, {0.625f, 0.5f}};
    for (const auto& c : cases) {
        keys().SetAxis(engine::KeyAxis::Horizontal, c.stick);
        StepFrames(1);
        EXPECT_NEAR(ControlMap::Steer(keys()).x, c.steer, 1e-5f) << c.stick;
    }
    // The stick still stands at 0.625 from the last row. Adding the two would give -0.5, so -1
    // shows that the key replaces the stick.
    Down(KeyCode::LeftArrow);
    StepFrames(1);
    EXPECT_EQ(ControlMap::Steer(keys()).x, -1) << "a held key over a pushed stick";
}

// Held for half a second at a frame rate, the waiting sphere travels the same way.
class AimAtFrameRate : public GameControlsTest, public ::testing::WithParamInterface<int> {};

TEST_P(AimAtFrameRate, HeldKeysMoveTheSphereByTimeHeld) {
    const double frame = 1.0 / GetParam();
    SphereItem* w = waiting();
    ASSERT_NE(w, nullptr);
    const float start = w->transform()->position().x;
    Down(KeyCode::RightArrow);
    // Half a second is 15 frames at 30 a second, 30 at 60 and 72 at 144, yet the distance expected
    // below is the same for each.
    const int frames = static_cast<int>(std::lround(0.5 / frame));
    for (int i = 0; i < frames; ++i)
        runtime().RunFrame(frame);
    Up(KeyCode::RightArrow);
    // These frames give a drop on release the time to happen, so the check that the sphere still
    // waits means something.
    for (int i = 0; i < 4; ++i)
        runtime().RunFrame(frame);
    EXPECT_NEAR(w->transform()->position().x - start, GameControls::kAimSpeed * 0.5f, 0.02f);
    EXPECT_EQ(play().sphereTmp, w) << "letting go of the key does not drop";
}

TEST_F(GameControlsTest, ADropKeyPressedWhileStillSteeringDrops) {
    SphereBase* w = play().sphereTmp;
    Down(KeyCode::LeftArrow);
    StepFrames(10);
    PressKey(KeyCode::Space);
    EXPECT_NE(play().sphereTmp, w) << "dropped with the arrow still held";
    // Taken through w, since sphereTmp has moved on. The sphere falls in the open, so x must stay
    // exactly equal; the slightest steering left over would show.
    const float x = w->transform()->position().x;
    StepFrames(10);
    EXPECT_EQ(w->transform()->position().x, x) << "the held arrow no longer steers it";
    Up(KeyCode::LeftArrow);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, AimAtFrameRate, ::testing::Values(30, 60, 144));

TEST_F(GameControlsTest, ADropKeyKeepsTheRulesOfAFingerThatLifts) {
    // While a hint holds play up, the live flag is down: no drop.
    EventManager& queue = EventManager::Instance();
    bool ran = false;
    queue.AddHintQueue([&] { ran = true; });
    SphereBase* w = play().sphereTmp;
    PressKey(KeyCode::Space);
    EXPECT_EQ(play().sphereTmp, w) << "no drop while play is held up";
    ASSERT_TRUE(RunUntil([&] { return ran; }, 120));
    // Tells the queue that the hint is done. Until then play stays held up, and the drops tried
    // below would prove nothing about the release test.
    queue.CallHintQueueBack();
    StepFrames(1);
    ASSERT_TRUE(play().isGame);

    // Over a sphere of another number the release test refuses, as for a finger.
    SphereItem* two = Wait(2);
    // The 4 stands at the waiting 2's own height, in its way. The numbers differ, so the two
    // cannot simply fuse.
    Hold(Place(4, {0, two->transform()->position().y, 0}));
    StepFrames(1);
    PressKey(KeyCode::Space);
    EXPECT_EQ(play().sphereTmp, two) << "refused: it stays";
    EXPECT_TRUE(play().isGame) << "and the round goes on";
    Down(KeyCode::LeftArrow);
    StepFrames(40);
    Up(KeyCode::LeftArrow);
    StepFrames(2);
    PressKey(KeyCode::Return);
    EXPECT_EQ(play().sphereTmp, nullptr) << "moved clear, it drops";
}

TEST_F(GameControlsTest, APropKeyOnADimmedButtonIsATouchOnTheInterfaceAndDropsNothing) {
    PlayerManager& profile = PlayerManager::Instance();
    // Spends the whole stock, whatever the profile began with, so the bomb button is dimmed.
    profile.UseProp(0, profile.GetPropNum(0));
    ASSERT_EQ(profile.GetPropNum(0), 0);
    SphereBase* w = play().sphereTmp;
    Down(KeyCode::RightArrow);  // the finger is on the tray
    StepFrames(5);
    Up(KeyCode::RightArrow);
    // The arrow's release and B's press arrive before the same frame, so the end of steering and
    // the touch on the button meet; neither may pass for a lift over the tray.
    PressKey(KeyCode::B);
    StepFrames(10);
    EXPECT_EQ(play().sphereTmp, w) << "the tap on the bomb button was no drop";
    EXPECT_EQ(profile.GetPropNum(0), 0);
    PressKey(KeyCode::Space);
    EXPECT_EQ(play().sphereTmp, nullptr) << "the drop key still drops";
}

TEST_F(GameControlsTest, TheKeysFingerIsDownOnlyWhileKeysSteerAndGivesWayToThePlayers) {
    SphereBase* w = play().sphereTmp;
    const GameControls& controls = GameControls::Instance();
    Down(KeyCode::RightArrow);
    StepFrames(5);
    ASSERT_TRUE(controls.hand().down());
    Up(KeyCode::RightArrow);
    StepFrames(4);
    EXPECT_FALSE(controls.hand().down()) << "off the tray once the key is let go";
    EXPECT_EQ(play().sphereTmp, w) << "without dropping";
    EXPECT_EQ(engine::Input::Instance().touchCount(), 0);

    // A finger pressed while a key steers: the keys' finger makes way, so the finger's lift
    // is the only touch and drops.
    Down(KeyCode::RightArrow);
    StepFrames(5);
    PlayTest::Press();
    StepFrames(3);
    EXPECT_FALSE(controls.hand().down());
    // Read three frames after the finger came down, when the hand-over is done, so that only the
    // held arrow could still move the sphere.
    const float x = w->transform()->position().x;
    StepFrames(5);
    EXPECT_EQ(w->transform()->position().x, x) << "the held key waits while the finger is down";
    PlayTest::Release();
    StepFrames(1);
    EXPECT_NE(play().sphereTmp, w) << "the finger's lift dropped";
    Up(KeyCode::RightArrow);
}

}  // namespace
