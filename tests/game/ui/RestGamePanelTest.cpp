#include <gtest/gtest.h>

#include "game/play/PropManager.h"
#include "tests/game/ui/PanelTest.h"

namespace paneltest {
namespace {

class RestGamePanelTest : public PanelTest {
protected:
    bool open() { return Shown("RestGamePanel"); }
    // The HUD's restart button, pressed as a player presses it.
    void PressHudRestart() { Tap(canvas->transform()->Find("Top/RestGameBtn")->gameObject()); }
};

TEST_F(RestGamePanelTest, GivingUpLeadsToTheReviveOfferNotStraightToANewGame) {
    Place(8, {0.5f, -2.1f, 0});
    StepSeconds(0.5);
    int restarts = 0;
    auto sub = play().OnRestGame.Connect([&] { ++restarts; });
    PressHudRestart();
    ASSERT_TRUE(open());
    Tap("RestGamePanel", "RestGameBg/RestartBtn");
    EXPECT_FALSE(open());
    EXPECT_TRUE(Shown("RevivePanel"));
    EXPECT_FALSE(play().isGame);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(play().gameSphereList.size(), 1u) << "the board is still there to be revived";
}

TEST_F(RestGamePanelTest, TheBackButtonClosesItAndPlayGoesOn) {
    PressHudRestart();
    ASSERT_TRUE(open());
    EXPECT_TRUE(play().isGame) << "play behind it is not stopped";
    Tap("RestGamePanel", "RestGameBg/BackBtn");
    EXPECT_FALSE(open());
    EXPECT_FALSE(Shown("RevivePanel"));
    EXPECT_TRUE(play().isGame);
}

// A lost round, a prop, the bomb of a revive or a queued hint is mid-sequence: a restart then
// would lose a round that is not live (and, during the bomb, revive it and lose it at once).
TEST_F(RestGamePanelTest, TheHudRestartDoesNothingWhilePlayIsNotLive) {
    const struct {
        const char* what;
        void (*stop)(PanelTest&);
    } cases[] = {
        {"a queued hint", [](PanelTest&) { EventManager::Instance().AddHintQueue([] {}); }},
        {"the bomb", [](PanelTest&) { PropManager::Instance().UseBombProp(nullptr); }},
        {"the needle", [](PanelTest&) { PropManager::Instance().UseNeedleProp(nullptr); }},
        {"a lost round", [](PanelTest&) { PlayManager::Instance().GameDie(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.stop(*this);
        StepFrames(1);
        ASSERT_FALSE(play().isGame);
        int lost = 0;
        auto sub = play().OnPlayerDie.Connect([&] { ++lost; });
        UIManager::Instance()->ClikRestBtn();
        EXPECT_FALSE(open());
        EXPECT_EQ(lost, 0);
        // Back to a live game for the next case.
        Panel("RevivePanel")->SetActive(false);
        EventManager::Instance().EventQueue.clear();
        EventManager::Instance().isHintQueueing = false;
        PropManager::Instance().StopBomb();
        play().RestGame();
        StepFrames(1);
    }
}

TEST_F(RestGamePanelTest, AGiveUpPressedAfterPlayPausedBehindThePanelWaitsForPlay) {
    PressHudRestart();
    ASSERT_TRUE(open());
    // A fusion still rolling queues a hint behind the open panel.
    queue().AddHintQueue([this] { queue().CallHintQueueBack(); });
    Tap("RestGamePanel", "RestGameBg/RestartBtn");
    EXPECT_TRUE(open());
    EXPECT_FALSE(play().isDie);
    StepSeconds(1.1);
    ASSERT_TRUE(play().isGame);
    Tap("RestGamePanel", "RestGameBg/RestartBtn");
    EXPECT_FALSE(open());
    EXPECT_TRUE(Shown("RevivePanel"));
}

}  // namespace
}  // namespace paneltest
