/*
 * Follows the play guide through the moments that show or hide it: the start, the first touch, a
 * restart, an emptied hint queue and a lost round. Fingers are put straight into the input at a
 * point on the screen, and frames are stepped before the result is read. The last test makes sure
 * that the guide leaves touches to the sphere beneath it.
 */
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "game/ui/GameTools.h"
#include "tests/game/ui/PanelTest.h"

namespace paneltest {
namespace {

class PlayGuideTest : public PanelTest {
protected:
    bool guide() { return Shown("PlayGuide"); }
    engine::Vector2 Middle() { return engine::Screen::Instance().size() * 0.5f; }
};

TEST_F(PlayGuideTest, ShownAtStartGoneAtTheFirstTouchBackAfterARestartAndAHint) {
    EXPECT_TRUE(guide()) << "the game started";
    engine::Input::Instance().PressFinger(0, Middle());
    StepFrames(1);
    // Read with the finger still down: the press hides the guide, not the release.
    EXPECT_FALSE(guide()) << "a finger aims";
    engine::Input::Instance().ReleaseFinger(0);
    StepFrames(1);

    play().RestGame();
    EXPECT_TRUE(guide()) << "a new game";
    engine::Input::Instance().PressFinger(0, Middle());
    StepFrames(1);
    engine::Input::Instance().ReleaseFinger(0);
    StepFrames(1);
    // If the guide were still up here, seeing it after the queue would prove nothing.
    ASSERT_FALSE(guide());

    queue().AddHintQueue([this] { queue().CallHintQueueBack(); });
    StepSeconds(1.1);
    EXPECT_TRUE(guide()) << "the queue ran dry and play goes on";
}

TEST_F(PlayGuideTest, GoneWhenTheRoundIsLostAndNotBackWhileItStaysLost) {
    play().GameDie();
    EXPECT_FALSE(guide());
    queue().AddHintQueue([this] { queue().CallHintQueueBack(); });
    StepSeconds(1.1);
    // This shows that the queue did run dry, so the guide is missing because of the lost round and
    // not because a hint is pending.
    EXPECT_FALSE(queue().isHintQueueing);
    EXPECT_FALSE(guide()) << "the revive panel is up; play has not resumed";
    play().RestGame();
    EXPECT_TRUE(guide());
}

TEST_F(PlayGuideTest, TouchesGoThroughItToThePlay) {
    ASSERT_TRUE(guide());
    engine::Canvas::ForceUpdateCanvases();
    for (const char* part : {"Finger", "Track", "Hint"}) {
        engine::Rect r;
        ASSERT_TRUE(engine::Canvas::ScreenRectOf(Find("PlayGuide", part), r)) << part;
        EXPECT_FALSE(GameTools::IsPointerOverGameObject(r.center())) << part;
    }
    // A drag that starts on the hint moves the waiting sphere.
    engine::Rect hint;
    engine::Canvas::ScreenRectOf(Find("PlayGuide", "Hint"), hint);
    const float x = play().sphereTmp->transform()->position().x;
    engine::Input::Instance().PressFinger(0, hint.center());
    StepFrames(1);
    // Ten moves of 20 make 200 along x, yet the sphere need only pass 0.1, so the check does not
    // hang on the exact scale of a drag.
    for (int i = 0; i < 10; ++i) {
        engine::Input::Instance().MoveFingerBy(0, {20, 0});
        StepFrames(1);
    }
    EXPECT_GT(play().sphereTmp->transform()->position().x, x + 0.1f);
    engine::Input::Instance().ReleaseFinger(0);
    StepFrames(1);
}

}  // namespace
}  // namespace paneltest
