/*
 * Checks what a rewarded video announces, when it pays and how its slot is loaded again. A press
 * hands AdsMgr a reward callback and shows the first ready slot; the network's callbacks then
 * decide how the showing ends. The reward is paid at the close, and only if the completion of that
 * same showing came earlier; either way the slot requests a new video. The table runs one slot
 * through different orders of callbacks, and the tests after it follow reloads, two slots, a
 * dropped reward and a reward that asks for another video.
 */
#include <gtest/gtest.h>

#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using services::IRewardAdInteractionListener;

// What happens after the player presses a reward button with one rewarded slot.
enum class RewardStep { Press, Show, Complete, Verify, Close, Error };

struct RewardCase {
    const char* name;
    bool loaded;  // the slot's video arrived before the presses
    std::vector<RewardStep> steps;
    const char* heard;
    int shows;
    int loads;  // requests for the slot, the start-up one included
};

// Completion followed by close is what pays: TwoPressesInOneFrame has no Verify and still earns
// its reward, VerifiedButNotWatched has no Complete and earns none. An error before the close
// drops the reward even after Complete, while one after the close changes nothing. Close Rewarded
// is announced just for a showing that pays. Each ended showing adds one request to the start-up
// one, giving 2 loads.
const RewardCase kRewardCases[] = {
    {"NoReadySlot", false, {RewardStep::Press}, "", 0, 1},
    {"WatchedToItsEnd",
     true,
     {RewardStep::Press, RewardStep::Show, RewardStep::Complete, RewardStep::Verify, RewardStep::Close},
     "ready false, play, stop, close Rewarded, reward",
     1,
     2},
    {"TwoPressesInOneFrame",
     true,
     {RewardStep::Press, RewardStep::Press, RewardStep::Show, RewardStep::Complete, RewardStep::Close},
     "ready false, play, stop, close Rewarded, reward",
     1,
     2},
    {"ClosedBeforeItsEnd",
     true,
     {RewardStep::Press, RewardStep::Show, RewardStep::Close},
     "ready false, play, stop",
     1,
     2},
    // The network's reward confirmation alone pays nothing.
    {"VerifiedButNotWatched",
     true,
     {RewardStep::Press, RewardStep::Show, RewardStep::Verify, RewardStep::Close},
     "ready false, play, stop",
     1,
     2},
    {"FailsWhilePlaying",
     true,
     {RewardStep::Press, RewardStep::Show, RewardStep::Error},
     "ready false, play, stop",
     1,
     2},
    {"FailsAfterItsEnd",
     true,
     {RewardStep::Press, RewardStep::Show, RewardStep::Complete, RewardStep::Error},
     "ready false, play, stop",
     1,
     2},
    // A close heard twice grants once and reloads once.
    {"CloseHeardTwice",
     true,
     {RewardStep::Press, RewardStep::Show, RewardStep::Complete, RewardStep::Close, RewardStep::Close},
     "ready false, play, stop, close Rewarded, reward",
     1,
     2},
    {"ErrorAfterTheClose",
     true,
     {RewardStep::Press, RewardStep::Complete, RewardStep::Close, RewardStep::Error},
     "ready false, play, stop, close Rewarded, reward",
     1,
     2},
};

class RewardContractTest : public adstest::AdsTest,
                           public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardContractTest, NotificationsAndRewardInOrder) {
    const RewardCase& c = GetParam();
    Start();
    engine::Shared<services::RewardVideoAd> ad;
    if (c.loaded) {
        ad = ReadyReward();
        // Checked before the list is cleared, since the texts in the table leave this notice out.
        ASSERT_EQ(Heard(), "ready true");
    }
    heard.clear();
    for (RewardStep step : c.steps) {
        auto fire = [&](engine::Function<void(IRewardAdInteractionListener&)> call) {
            net.FireReward(ad, std::move(call));
            Deliver();
        };
        switch (step) {
            case RewardStep::Press: {
                // The count is taken around the call because the reward may run only after the
                // showing closes, never while the game is still asking for the video.
                const int before = Count("reward");
                Press();
                EXPECT_EQ(Count("reward"), before) << "the reward ran inside the call";
                break;
            }
            case RewardStep::Show:
                fire([](IRewardAdInteractionListener& l) { l.OnAdShow(); });
                break;
            case RewardStep::Complete:
                fire([](IRewardAdInteractionListener& l) { l.OnVideoComplete(); });
                break;
            case RewardStep::Verify:
                fire([](IRewardAdInteractionListener& l) { l.OnRewardVerify(true, 1, "coin"); });
                break;
            case RewardStep::Close:
                fire([](IRewardAdInteractionListener& l) { l.OnAdClose(); });
                break;
            case RewardStep::Error:
                fire([](IRewardAdInteractionListener& l) { l.OnVideoError(); });
                break;
        }
    }
    StepFrames(2);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(net.shownRewards.size(), static_cast<std::size_t>(c.shows));
    EXPECT_EQ(Calls("LoadRewardVideoAd 948215302"), c.loads);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardContractTest, ::testing::ValuesIn(kRewardCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RewardSlotTest : public adstest::AdsTest {};

TEST_F(RewardSlotTest, ReloadedSlotAnnouncesItselfAndStartsWithAFreshPlayListener) {
    Start();
    auto first = ReadyReward();
    Press();
    net.WatchRewardToEnd(first);
    Deliver();
    ASSERT_EQ(Count("reward"), 1);
    ASSERT_EQ(net.rewardLoads.size(), 2u);
    // The reload has been requested but not answered, so the slot is not ready yet.
    EXPECT_FALSE(AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded));

    heard.clear();
    auto second = ReadyReward();
    EXPECT_EQ(Heard(), "ready true");
    EXPECT_TRUE(AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded));
    // A separate listener for the new video keeps the watched state of one showing from leaking
    // into the next.
    EXPECT_NE(second->interactionListener(), first->interactionListener());

    // The first video's completion, late or repeated, does not count for the second.
    heard.clear();
    Press();
    net.FireReward(first, [](IRewardAdInteractionListener& l) { l.OnVideoComplete(); });
    net.FireReward(first, [](IRewardAdInteractionListener& l) { l.OnAdClose(); });
    // Only this close belongs to the current showing. It had no completion of its own, so it ends
    // without a reward.
    net.FireReward(second, [](IRewardAdInteractionListener& l) { l.OnAdClose(); });
    Deliver();
    EXPECT_EQ(Heard(), "ready false, play, stop");
    // Start-up, the first video's close and the second video's close make 3; the repeated close of
    // the first adds none.
    EXPECT_EQ(net.rewardLoads.size(), 3u);
}

TEST_F(RewardSlotTest, FirstReadySlotInListOrderAndTheOtherIsReadyAtOnceAfterTheClose) {
    adstest::Slots slots;
    slots.reward = {"900000001", "900000002"};
    UseSlots(slots);
    Start();
    // The second slot is filled first, so showing the first one proves that list order decides and
    // not arrival.
    auto second = ReadyReward(1);
    auto first = ReadyReward(0);
    heard.clear();

    Press();
    ASSERT_EQ(net.shownRewards.size(), 1u);
    EXPECT_EQ(net.shownRewards[0], first);
    net.WatchRewardToEnd(first);
    Deliver();
    // The last notice comes without any new load being answered: the other slot was ready all
    // along.
    EXPECT_EQ(Heard(), "ready false, play, stop, close Rewarded, reward, ready true");
    EXPECT_EQ(net.calls.back(), "LoadRewardVideoAd 900000001");

    // The second press takes the other slot.
    Press();
    ASSERT_EQ(net.shownRewards.size(), 2u);
    EXPECT_EQ(net.shownRewards[1], second);
}

TEST_F(RewardSlotTest, RewardIsDroppedWithAShowingThatDoesNotPay) {
    Start();
    auto ad = ReadyReward();
    int runs = 0;
    AdsMgr::Instance().ShowRewardedVideo([&runs] { ++runs; });
    // The pointer is read again after the close, so the entry must stay in place in rewardDic
    // meanwhile.
    const CSJRewardData* data = mgr().rewardDic.Find("948215302");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->RewardBack);
    net.FireReward(ad, [](IRewardAdInteractionListener& l) { l.OnAdClose(); });
    Deliver();
    EXPECT_FALSE(data->RewardBack) << "kept after a showing that ended";

    // Watched to its end later: still nothing, the early close ended that showing.
    net.FireReward(ad, [](IRewardAdInteractionListener& l) { l.OnVideoComplete(); });
    net.FireReward(ad, [](IRewardAdInteractionListener& l) { l.OnAdClose(); });
    Deliver();
    EXPECT_EQ(runs, 0);
}

TEST_F(RewardSlotTest, RewardMayAskForTheNextVideoFromInsideItself) {
    adstest::Slots slots;
    slots.reward = {"900000001", "900000002"};
    UseSlots(slots);
    Start();
    auto first = ReadyReward(0);
    auto second = ReadyReward(1);
    int runs = 0;
    engine::Function<void()> again = [&] {
        ++runs;
        AdsMgr::Instance().ShowRewardedVideo([&] { ++runs; });
    };
    AdsMgr::Instance().ShowRewardedVideo(again);
    // By the time the reward runs, the first showing must already count as over, or the ask made
    // inside it would be refused. That ask takes the second slot, whose own reward raises runs
    // from 1 to 2.
    net.WatchRewardToEnd(first);
    Deliver();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(net.shownRewards.size(), 2u);
    EXPECT_EQ(net.shownRewards[1], second);
    net.WatchRewardToEnd(second);
    Deliver();
    EXPECT_EQ(runs, 2);
}

}  // namespace
