#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/AutoPlayer.h"
#include "game/bot/PropPlayer.h"
#include "game/bot/RunStats.h"
#include "tests/game/props/PropsTest.h"

namespace propstest {
namespace {

using engine::Vector3;

float Radius(int number) {
    const float art[] = {60, 66, 76, 88, 104, 120, 138, 154, 176, 194, 216, 244};
    return art[static_cast<int>(std::log2(number)) - 1] * 3.2f / 453 / 2;
}

class PropPlayerTest : public PropsTest {
protected:
    explicit PropPlayerTest(const char* localAds = nullptr) : PropsTest(localAds) {}

    // Three rows of small spheres and a column of them up the left side past the middle.
    void Crowd() {
        const int numbers[] = {2, 4, 8, 16, 4, 2};
        int k = 0;
        for (float y : {-2.15f, -1.65f, -1.15f})
            for (float x = -1.25f; x <= 1.3f; x += 0.5f)
                Fixed(numbers[k++ % 6], {x, y, 0});
        for (float y : {-0.65f, -0.15f, 0.35f})
            Fixed(8, {-1.3f, y, 0});
    }
    // A 128 resting on a 16 that rests on another 128: without the 16 the two would fuse.
    SphereItem* Blocked() {
        const float bottom = -2.4f + Radius(128), middle = bottom + Radius(128) + Radius(16);
        Fixed(128, {-0.4f, bottom, 0});
        Fixed(128, {-0.4f, middle + Radius(16) + Radius(128), 0});
        return Fixed(16, {-0.4f, middle, 0});
    }
    // A turn of the bot's: a new sphere waits, and it may reach for a prop instead of aiming.
    bool Turn(PropPlayer& hand) {
        play().DestroyCurrentSphere();
        play().SphereBron();
        return play().sphereTmp && hand.Consider(*play().sphereTmp);
    }
    // Turns go by until it reaches for a prop.
    bool ReachesForAProp(PropPlayer& hand) {
        for (int i = 0; i <= PropPlayer::kDropsApart; ++i)
            if (Turn(hand))
                return true;
        return false;
    }
    // Its hand, frame by frame, for as long as it holds a prop, and the frame its last touch
    // lands in.
    void Play(PropPlayer& hand, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            const bool holding = (local && local->video()) || hand.Step();
            StepFrames(1);
            if (!holding)
                return;
        }
        ADD_FAILURE() << "the prop is still in hand";
    }
};

TEST_F(PropPlayerTest, ReadsTheBoardForTheBombAndTheNeedle) {
    EXPECT_FALSE(PropPlayer::Crowded()) << "an empty tray";
    EXPECT_EQ(PropPlayer::Blocker(), nullptr);
    SphereItem* blocker = Blocked();
    EXPECT_EQ(PropPlayer::Blocker(), blocker);
    EXPECT_TRUE(PropPlayer(AutoPlayer::kFinger).NeedleWorthIt());
    EXPECT_FALSE(PropPlayer::Crowded()) << "three spheres";

    play().RestGame();
    // A pair too small to bother, and a pair with nothing between them.
    Fixed(8, {-1.0f, -2.4f + Radius(8), 0});
    Fixed(4, {-1.0f, -2.4f + 2 * Radius(8) + Radius(4), 0});
    Fixed(8, {-1.0f, -2.4f + 3 * Radius(8) + 2 * Radius(4), 0});
    Fixed(256, {1.0f, 0.5f, 0});
    Fixed(256, {-0.3f, 0.5f, 0});
    EXPECT_EQ(PropPlayer::Blocker(), nullptr);
    Crowd();
    EXPECT_TRUE(PropPlayer::Crowded());
}

TEST_F(PropPlayerTest, TapsTheBombNowAndThenWhenTheTrayIsCrowdedWithSmallSpheres) {
    Crowd();
    player().AddPropNum(0, 2);
    PropPlayer hand(AutoPlayer::kFinger);
    for (int i = 0; i < PropPlayer::kDropsApart; ++i) {
        ShowBar();
        EXPECT_FALSE(Turn(hand)) << "not at every turn";
        EXPECT_FALSE(hand.Consider(*play().sphereTmp)) << "nor at a sphere's second try";
    }
    ShowBar();
    ASSERT_TRUE(Turn(hand));
    Play(hand, 10);
    EXPECT_EQ(propEvents, (std::vector<std::string>{"click bomb", "use bomb"}));
    EXPECT_EQ(player().GetPropNum(0), 1);
    ASSERT_TRUE(RunUntil([&] { return play().isGame; }, 300));
    EXPECT_FALSE(PropPlayer::Crowded());
    ShowBar();
    EXPECT_FALSE(ReachesForAProp(hand)) << "the board is no longer crowded";
}

TEST_F(PropPlayerTest, TakesTheNeedleToTheSphereThatKeepsAPairApart) {
    SphereItem* blocker = Blocked();
    player().AddPropNum(1, 1);
    PropPlayer hand(AutoPlayer::kFinger);
    ShowBar();
    ASSERT_TRUE(ReachesForAProp(hand));
    Play(hand, 600);
    EXPECT_EQ(propEvents, (std::vector<std::string>{"click needle", "use needle", "end needle"}));
    EXPECT_FALSE(OnBoard(blocker));
    EXPECT_EQ(play().gameSphereList.size(), 2u) << "only the blocker popped";
    EXPECT_EQ(player().GetPropNum(1), 0);
}

// Its sphere gone before the needle got there, it picks the smallest sphere it can reach: small
// ones low on the floor are out of the needle's reach.
TEST_F(PropPlayerTest, AUseEndsWithAPopWhenItsSphereGoesOnTheWay) {
    SphereItem* blocker = Blocked();
    SphereItem* low = Fixed(2, {1.2f, -2.4f + Radius(2), 0});
    player().AddPropNum(1, 1);
    PropPlayer hand(AutoPlayer::kFinger);
    ShowBar();
    ASSERT_TRUE(ReachesForAProp(hand));
    ASSERT_TRUE(RunUntil([&] { return !hand.Step() || NeedleShown(); }, 30));
    blocker->SphereDestroy();
    Play(hand, 900);
    EXPECT_TRUE(OnBoard(low));
    EXPECT_EQ(play().gameSphereList.size(), 2u) << "one of the 128s popped";
    EXPECT_EQ(std::count(propEvents.begin(), propEvents.end(), "end needle"), 1);
}

class PropPlayerVideoTest : public PropPlayerTest {
protected:
    PropPlayerVideoTest() : PropPlayerTest("latency=0.1,duration=1") {}
};

TEST_F(PropPlayerVideoTest, WithNoStockItWatchesAVideoForTheNeedle) {
    SphereItem* blocker = Blocked();
    ASSERT_TRUE(
        RunUntil([&] { return AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded); }, 60));
    PropPlayer hand(AutoPlayer::kFinger);
    ShowBar();
    ASSERT_TRUE(ReachesForAProp(hand));
    ASSERT_TRUE(RunUntil([&] { return local->video() || !hand.Step(); }, 10));
    ASSERT_NE(local->video(), nullptr) << "the video paying for it";
    ASSERT_TRUE(RunUntil([&] { return local->video()->completed; }, 120));
    local->CloseVideo();  // as the built-in player closes it
    StepFrames(1);
    Play(hand, 600);
    EXPECT_FALSE(OnBoard(blocker));
    EXPECT_EQ(std::count(propEvents.begin(), propEvents.end(), "end needle"), 1);
}

TEST_F(PropPlayerTest, TheBuiltInPlayerUsesThePropsAndTheRunCountsThem) {
    Crowd();
    player().AddPropNum(0, 1);
    player().SetLevel(30);  // no level-up to stop for on the way
    RunStats stats(runtime());
    AutoPlayer bot(runtime());
    ASSERT_TRUE(RunUntil([&] { return stats.props() >= 1 || bot.finished(); }, 60 * 120));
    ASSERT_GE(stats.props(), 1);
    EXPECT_EQ(player().GetPropNum(0), 0);
    EXPECT_FALSE(bot.finished());
    const int drops = stats.drops();
    ASSERT_TRUE(RunUntil([&] { return stats.drops() > drops; }, 60 * 10)) << "and plays on";
}

}  // namespace
}  // namespace propstest
