/*
 * Starts the ads through GameManager::Init, as the whole game does, and checks the requests made
 * at start-up, the notice given on resume and the level needed for full-screen videos. StartGame
 * has to run first in a test: it creates AdsMgr, attaches the listeners, lets GameManager start
 * the rest and steps one frame. The tests then fill slots where they need them and read the heard
 * text and the network's records.
 */
#include <gtest/gtest.h>

#include "engine/run/SceneInstance.h"
#include "game/main/GameManager.h"
#include "game/player/PlayerManager.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

// The ads as the whole game starts them: the driver's start-up order, its pause list and its
// full-screen rule.
class GameStartUpTest : public adstest::AdsTest {
protected:
    void StartGame() {
        // Listeners are attached before Init, so nothing announced during start-up goes unheard.
        Listen(engine::SceneInstance<AdsMgr>::Create("AdsMgr"));
        GameManager::Init();
        StepFrames(1);
    }
};

TEST_F(GameStartUpTest, TheDriverStartsTheAdsInItsOrder) {
    StartGame();
    const std::vector<std::string> expected = {
        "RequestPermissionIfNecessary", "LoadExpressBannerAd 948215301",
        "LoadRewardVideoAd 948215302", "LoadFullScreenVideoAd 948215303"};
    EXPECT_EQ(net.calls, expected);
    EXPECT_EQ(mgr()._adsMgr, &AdsMgr::Instance());
    EXPECT_FALSE(GameManager::Instance()->OnApplicationPauseEvemt.Empty());
}

struct ResumeCase {
    const char* name;
    bool ready;
    const char* heard;
};

class ResumeTest : public GameStartUpTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, ResumeReannouncesAReadyRewardedVideo) {
    StartGame();
    if (GetParam().ready)
        ReadyReward();
    heard.clear();
    runtime().SetPaused(true);
    EXPECT_EQ(Heard(), "") << "a pause says nothing";
    // No frame is stepped before the check, so the notice has to be given within this call.
    runtime().SetPaused(false);
    EXPECT_EQ(Heard(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeTest,
                         ::testing::Values(ResumeCase{"WithAReadySlot", true, "ready true"},
                                           ResumeCase{"WithNoneReady", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LevelCase {
    int level;
    std::size_t shows;
};

class FullScreenLevelTest : public GameStartUpTest,
                            public ::testing::WithParamInterface<LevelCase> {};

TEST_P(FullScreenLevelTest, OnlyPlayersAboveLevelThreeSeeFullScreenVideos) {
    StartGame();
    ReadyVideo();
    PlayerManager::Instance().SetLevel(GetParam().level);
    GameManager::Instance()->ShowInterstitial();
    EXPECT_EQ(net.shownVideos.size(), GetParam().shows);
}

// The limit lies between 3, which still shows nothing, and 4, which shows one video.
INSTANTIATE_TEST_SUITE_P(Levels, FullScreenLevelTest,
                         ::testing::Values(LevelCase{1, 0}, LevelCase{3, 0}, LevelCase{4, 1},
                                           LevelCase{12, 1}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
