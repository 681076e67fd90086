/*
 * Runs the built-in player against the game's own panels and checks both the outcome of each panel
 * and that play resumes. A test brings about a situation, such as a level-up, an award, a lost
 * round or a rating prompt, then steps frames until the bot has dealt with it. Waits are frame
 * budgets at 60 frames a second. The ad settings passed to the fixture decide which way the bot
 * can go: with a rewarded video ready it takes the larger award and revives, without one it takes
 * the plain award and restarts.
 */
#include <gtest/gtest.h>

#include "game/bot/AutoPlayer.h"
#include "game/bot/RunStats.h"
#include "game/player/TableManager.h"
#include "game/ui/PingFenPanel.h"
#include "tests/game/ui/PanelTest.h"

namespace paneltest {
namespace {

// The built-in player with the game's panels and the local ad network, as `--bot` plays: its
// videos are short here so that a test watches a few of them.
class AutoPlayerPanelsTest : public PanelTest {
protected:
    explicit AutoPlayerPanelsTest(const char* ads = "latency=0.1,duration=1.5") : PanelTest(ads) {}

    // Reads the threshold of the current level, so set the level first. The level-up itself comes
    // later, as frames run.
    void ReachTheThreshold() {
        player().SetFuseNum(TableManager::GetUpgradeExp(player().GetLevel()));
    }
    int Board(int number) {
        int n = 0;
        for (SphereBase* s : play().gameSphereList)
            n += s->sphereName == number;
        return n;
    }
    // Three 4s with centres 0.7 apart, too far to touch and fuse by themselves. Board(4) falling
    // to 0 then shows that the round's end cleared them.
    void PlaceSmallOnes() {
        for (float x : {-1.0f, -0.3f, 0.4f})
            Place(4, {x, -2.2f, 0});
    }
    bool ReadyToReward() { return AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded); }

    // Lives as long as the fixture, so its counts cover the whole test. That is why tests note
    // drops() before waiting for a further one.
    RunStats stats{runtime()};
};

// With a reward fill of 0 no rewarded video becomes ready, which leaves the bot the choices that
// need none.
class AutoPlayerWithoutVideosTest : public AutoPlayerPanelsTest {
protected:
    AutoPlayerWithoutVideosTest() : AutoPlayerPanelsTest("latency=0.1,reward.fill=0") {}
};

TEST_F(AutoPlayerPanelsTest, GoesOnAfterALevelUpAndClosesTheFullScreenVideoAtItsEnd) {
    AutoPlayer bot(runtime());
    player().SetLevel(4);
    ReachTheThreshold();
    ASSERT_TRUE(RunUntil([&] { return local->video() != nullptr; }, 60 * 4))
        << "a full-screen video with the prompt to go on";
    EXPECT_TRUE(Shown("LevelUpPanel"));
    // The panel and the video are checked on the very frame the level turns 5, so both must be
    // gone by then.
    ASSERT_TRUE(RunUntil([&] { return player().GetLevel() == 5; }, 60 * 6));
    EXPECT_FALSE(Shown("LevelUpPanel"));
    EXPECT_EQ(local->video(), nullptr);
    const int drops = stats.drops();
    ASSERT_TRUE(RunUntil([&] { return stats.drops() > drops; }, 60 * 5)) << "and plays on";
    EXPECT_FALSE(bot.finished());
}

TEST_F(AutoPlayerPanelsTest, TakesTheDoubleAwardAndRevivesWithAVideo) {
    AutoPlayer bot(runtime());
    // The video must be ready before the panel opens; without one the award is 20 coins instead of
    // the 100 expected here.
    ASSERT_TRUE(RunUntil([&] { return ReadyToReward(); }, 60));
    const int coins = player().GetCoinNum();
    play().ShowGetPanel(512);
    // Waits for any change in coins, so a wrong amount fails in the comparison below rather than
    // as a timeout.
    ASSERT_TRUE(RunUntil([&] { return player().GetCoinNum() != coins; }, 60 * 6));
    EXPECT_EQ(player().GetCoinNum(), coins + 100);
    EXPECT_FALSE(Shown("GetPanel"));

    // The award has had its video, so another must be ready, and the round live, before the round
    // is lost.
    ASSERT_TRUE(RunUntil([&] { return ReadyToReward() && play().isGame; }, 60 * 2));
    PlaceSmallOnes();
    play().GameDie();
    ASSERT_TRUE(RunUntil([&] { return stats.revives() == 1; }, 60 * 8));
    EXPECT_EQ(Board(4), 0);
    // A restart would also empty the board, so this is what tells a revival from one.
    EXPECT_EQ(stats.restarts(), 0);
    const int drops = stats.drops();
    ASSERT_TRUE(RunUntil([&] { return stats.drops() > drops; }, 60 * 5)) << "and plays on";
    EXPECT_FALSE(bot.finished());
}

TEST_F(AutoPlayerPanelsTest, AnAwardOverTheLostRoundIsTakenFirstThenTheRoundRevived) {
    AutoPlayer bot(runtime());
    ASSERT_TRUE(RunUntil([&] { return ReadyToReward() && play().isGame; }, 60));
    int revived = 0;
    auto sub = play().OnReviveGame.Connect([&] { ++revived; });
    const int coins = player().GetCoinNum();
    PlaceSmallOnes();
    // No frame runs between the loss and the award, so the bot meets both at once. The budget of
    // 12 seconds has room for two videos of 1.5 seconds.
    play().GameDie();
    play().ShowGetPanel(512);
    ASSERT_TRUE(RunUntil([&] { return revived == 1; }, 60 * 12));
    EXPECT_EQ(player().GetCoinNum(), coins + 100);
    EXPECT_FALSE(Shown("GetPanel"));
    EXPECT_FALSE(bot.finished());
}

TEST_F(AutoPlayerPanelsTest, ClosesTheRatingPromptWithoutRating) {
    AutoPlayer bot(runtime());
    std::vector<int> rated;
    auto sub = UIManager::Instance()->OnAppOfScoreEvent.Connect([&](int n) { rated.push_back(n); });
    UIManager::Instance()->pingFenPanel->Show();
    ASSERT_TRUE(RunUntil([&] { return !Shown("PingFen"); }, 60 * 2));
    // Closing the prompt still raises the event, once, with 0 as the score.
    EXPECT_EQ(rated, std::vector<int>{0});
    const int drops = stats.drops();
    ASSERT_TRUE(RunUntil([&] { return stats.drops() > drops; }, 60 * 5)) << "and plays on";
}

TEST_F(AutoPlayerWithoutVideosTest, TakesThePlainAwardAndStartsAgain) {
    AutoPlayer bot(runtime());
    // A second is ten times the ad latency, so the check below sees a request that was not filled,
    // not one still loading.
    StepSeconds(1);
    ASSERT_FALSE(ReadyToReward());
    const int coins = player().GetCoinNum();
    play().ShowGetPanel(512);
    ASSERT_TRUE(RunUntil([&] { return player().GetCoinNum() != coins; }, 60 * 3));
    EXPECT_EQ(player().GetCoinNum(), coins + 20);

    PlaceSmallOnes();
    ASSERT_TRUE(RunUntil([&] { return play().isGame; }, 60 * 2));
    play().GameDie();
    // Stops just short of the 3.3 seconds at which declining starts to work; the restart must then
    // follow within two more.
    StepSeconds(3.2);
    EXPECT_TRUE(Shown("RevivePanel")) << "the decline answers only from 3.3 s";
    ASSERT_TRUE(RunUntil([&] { return stats.restarts() == 1; }, 60 * 2));
    EXPECT_TRUE(play().isGame);
    EXPECT_TRUE(play().gameSphereList.empty() || Board(4) == 0);
    const int drops = stats.drops();
    ASSERT_TRUE(RunUntil([&] { return stats.drops() > drops; }, 60 * 5)) << "and plays on";
    EXPECT_FALSE(bot.finished());
}

// As `--bot --seed` plays for 20 000 frames on the local network's usual ads.
class AutoPlayerSeededRunTest : public AutoPlayerPanelsTest {
protected:
    AutoPlayerSeededRunTest() : AutoPlayerPanelsTest("") {}
};

TEST_F(AutoPlayerSeededRunTest, TwentyThousandFramesReachLevelThree) {
    AutoPlayer bot(runtime());
    // Steps one frame at a time so that a bot that gives up ends the loop at once.
    for (int i = 0; i < 20000 && !bot.finished(); ++i)
        StepFrames(1);
    EXPECT_FALSE(bot.finished());
    EXPECT_GE(player().GetLevel(), 3);
    EXPECT_GT(stats.fusions(), 20);
}

}  // namespace
}  // namespace paneltest
