/*
 * Drives full-screen videos through AdsMgr and checks the notifications heard, the videos shown,
 * the slot requests made and the log. A test starts the managers, lets ReadyVideo answer a slot's
 * request, asks through ShowInterstitial, then fires listener callbacks on that ad; Deliver has to
 * follow before the results are read. Two tables cover a single showing from ask to close and the
 * interval between showings. The remaining tests cover the clock, the choice among slots and the
 * rivalry with rewarded videos.
 */
#include <gtest/gtest.h>

#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using services::IFullScreenVideoAdInteractionListener;
using Listener = IFullScreenVideoAdInteractionListener;

// Ask is the game's own call; the other steps are callbacks the network makes on the ad's
// listener.
enum class Step { Ask, Show, Complete, Skip, Close, Error };

struct VideoCase {
    const char* name;
    // When false the ad handle stays empty, so such a case can only ask and must not fire
    // callbacks.
    bool loaded;
    std::vector<Step> steps;
    const char* heard;
    int shows;
    int loads;  // requests for the slot, the start-up one included
};

// A close announces itself before stop, while an error gives stop alone. Each showing that ends
// costs one reload: with the start-up request that makes 1 + 1 = 2 loads, and a repeated close
// adds neither a third load nor another stop.
const VideoCase kVideoCases[] = {
    {"NoReadySlot", false, {Step::Ask}, "", 0, 1},
    {"WatchedToItsEnd",
     true,
     {Step::Ask, Step::Show, Step::Complete, Step::Close},
     "play, close Interstitial, stop",
     1,
     2},
    // Unlike a rewarded video, a full-screen one counts as watched however it was closed.
    {"SkippedThenClosed",
     true,
     {Step::Ask, Step::Show, Step::Skip, Step::Close},
     "play, close Interstitial, stop",
     1,
     2},
    {"FailsWhilePlaying", true, {Step::Ask, Step::Show, Step::Error}, "play, stop", 1, 2},
    // Asked for twice before it began to play: shown once.
    {"TwoAsksBeforeItPlays",
     true,
     {Step::Ask, Step::Ask, Step::Show, Step::Ask, Step::Close},
     "play, close Interstitial, stop",
     1,
     2},
    {"CloseHeardTwice",
     true,
     {Step::Ask, Step::Show, Step::Close, Step::Close},
     "play, close Interstitial, stop",
     1,
     2},
};

class FullScreenContractTest : public adstest::AdsTest,
                               public ::testing::WithParamInterface<VideoCase> {};

TEST_P(FullScreenContractTest, NotificationsInOrder) {
    const VideoCase& c = GetParam();
    Start();
    engine::Shared<services::FullScreenVideoAd> ad;
    if (c.loaded)
        ad = ReadyVideo();
    heard.clear();
    for (Step step : c.steps) {
        auto fire = [&](engine::Function<void(Listener&)> call) {
            net.FireVideo(ad, std::move(call));
            Deliver();
        };
        switch (step) {
            case Step::Ask:
                AdsMgr::Instance().ShowInterstitial();
                break;
            case Step::Show:
                fire([](Listener& l) { l.OnAdShow(); });
                break;
            case Step::Complete:
                fire([](Listener& l) { l.OnVideoComplete(); });
                break;
            case Step::Skip:
                fire([](Listener& l) { l.OnSkippedVideo(); });
                break;
            case Step::Close:
                fire([](Listener& l) { l.OnAdClose(); });
                break;
            case Step::Error:
                fire([](Listener& l) { l.OnVideoError(); });
                break;
        }
    }
    StepFrames(2);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(net.shownVideos.size(), static_cast<std::size_t>(c.shows));
    EXPECT_EQ(Calls("LoadFullScreenVideoAd 948215303"), c.loads);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullScreenContractTest, ::testing::ValuesIn(kVideoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a full-screen video may be shown, some seconds after the last one began.
struct PacingCase {
    const char* name;
    double secondsAfterShow;  // < 0: no full-screen video yet in this run
    bool slotReady;
    bool ready;
};

// The limit itself still refuses: at 90 seconds the answer is false even with a ready slot, at 91
// it is true. From there on, and before the first video, the slot alone decides.
const PacingCase kPacingCases[] = {
    {"BeforeTheFirstVideo", -1, true, true}, {"BeforeTheFirstVideoNoSlot", -1, false, false},
    {"SixtySecondsAfter", 60, true, false},  {"NinetySecondsIsNotEnough", 90, true, false},
    {"NinetyOneSeconds", 91, true, true},    {"NinetyOneSecondsNoSlot", 91, false, false},
};

class PacingTest : public adstest::AdsTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTest, ReadyOnlyMoreThanNinetySecondsAfterTheLastBegan) {
    const PacingCase& c = GetParam();
    AdsMgr& ads = Start();
    if (c.secondsAfterShow >= 0) {
        auto ad = ReadyVideo();
        ads.ShowInterstitial();
        net.FireVideo(ad, [](Listener& l) { l.OnAdShow(); });
        Deliver();
        // The clock starts when the video begins to play, not when it was asked for.
        Wait(c.secondsAfterShow);
        // The close makes the slot request its next video, which ReadyVideo below can then answer.
        net.FireVideo(ad, [](Listener& l) { l.OnAdClose(); });
        Deliver();
    }
    if (c.slotReady)
        ReadyVideo();
    // Loading writes to the log too, so it is emptied to leave just what the readiness question
    // writes.
    log().ClearCaptured();
    EXPECT_EQ(ads.IsAdsReady(AdsMgr::AdsType::Interstitial), c.ready);
    // Within the interval the answer is silent; past it, the log tells whether a slot is ready.
    const bool paced = c.secondsAfterShow >= 0 && c.secondsAfterShow <= 90;
    EXPECT_EQ(log().Contains("穿山甲插屏广告准备好了"), c.ready);
    // At 91 seconds without a slot, paced and ready are both false, so the text is expected; at 90
    // paced is true and the log must stay silent.
    EXPECT_EQ(log().Contains("穿山甲插屏广告没有准备好"), !paced && !c.ready);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacingTest, ::testing::ValuesIn(kPacingCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FullScreenSlotTest : public adstest::AdsTest {};

TEST_F(FullScreenSlotTest, PacingIsMeasuredOnTheRunsOwnClockInRealSeconds) {
    AdsMgr& ads = Start();
    auto ad = ReadyVideo();
    ads.ShowInterstitial();
    net.FireVideo(ad, [](Listener& l) { l.OnAdShow(); });
    Deliver();
    EXPECT_EQ(mgr().InterstitiallastTime, runtime().time().RealtimeSinceStartup());
    net.FireVideo(ad, [](Listener& l) { l.OnAdClose(); });
    Deliver();
    ReadyVideo();

    // Game time running on (or a slowed game) moves nothing: only the run's clock counts.
    runtime().time().timeScale = 0.25f;
    StepSeconds(100);
    EXPECT_FALSE(ads.IsAdsReady(AdsMgr::AdsType::Interstitial));
    runtime().time().timeScale = 0;
    // With the game clock stopped, only the 91 seconds passed by Wait can turn the answer to true.
    Wait(91);
    StepFrames(1);
    EXPECT_TRUE(ads.IsAdsReady(AdsMgr::AdsType::Interstitial));
}

TEST_F(FullScreenSlotTest, AVideoAskedForIsNotReadyAnyMoreBeforeItPlays) {
    adstest::Slots slots;
    slots.video = {"900000001", "900000002"};
    UseSlots(slots);
    AdsMgr& ads = Start();
    auto first = ReadyVideo(0);
    ReadyVideo(1);
    ads.ShowInterstitial();
    // The ask itself takes the ready mark away, so a second ask before the show callback cannot
    // pick the same ad again.
    EXPECT_FALSE(mgr().videoDic.Find("900000001")->isReady);
    // The second slot waits: one full-screen video at a time.
    ads.ShowInterstitial();
    ASSERT_EQ(net.shownVideos.size(), 1u);
    EXPECT_EQ(net.shownVideos[0], first);
    net.FireVideo(first, [](Listener& l) { l.OnAdShow(); });
    net.FireVideo(first, [](Listener& l) { l.OnAdClose(); });
    Deliver();
    Wait(91);
    ads.ShowInterstitial();
    ASSERT_EQ(net.shownVideos.size(), 2u);
    // The first slot's reload was never answered, so the second slot is the one left ready.
    EXPECT_EQ(net.shownVideos[1]->codeId(), "900000002");
}

TEST_F(FullScreenSlotTest, OneVideoAtATimeWhateverItsKind) {
    AdsMgr& ads = Start();
    auto reward = ReadyReward();
    auto video = ReadyVideo();
    heard.clear();
    ads.ShowRewardedVideo(Reward());
    ads.ShowInterstitial();
    EXPECT_TRUE(net.shownVideos.empty()) << "asked for under a rewarded video";
    net.WatchRewardToEnd(reward);
    Deliver();

    // The ask refused above did not use the video up, so the same slot serves this one.
    ads.ShowInterstitial();
    ASSERT_EQ(net.shownVideos.size(), 1u);
    ReadyReward();
    ads.ShowRewardedVideo(Reward());
    EXPECT_EQ(net.shownRewards.size(), 1u) << "asked for under a full-screen video";
    net.FireVideo(video, [](Listener& l) { l.OnAdClose(); });
    Deliver();
    // The two kinds end in a different order: stop comes before close Rewarded, but after close
    // Interstitial. The second play is heard though no show callback was fired for the full-screen
    // video, so it follows from the ask.
    EXPECT_EQ(Heard(),
              "ready false, play, stop, close Rewarded, reward, play, ready true, close "
              "Interstitial, stop");
    ads.ShowRewardedVideo(Reward());
    EXPECT_EQ(net.shownRewards.size(), 2u);
}

}  // namespace
