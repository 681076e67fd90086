/*
 * Checks an ad network that answers only when the test tells it to. Requests are kept with their
 * slots in a list per kind and also written as text into one list of calls. The test then picks a
 * request to fill or fail, or fires a play callback on an ad. These answers are queued and reach
 * the listeners in the next frame or on AdSdk's Flush, so a test has to do one of the two before
 * it reads the log.
 */
#include "services/adsdk/ScriptedAdNetwork.h"

#include <gtest/gtest.h>

#include "engine/core/Shared.h"
#include "engine/device/JavaClass.h"
#include "services/adsdk/AdNative.h"
#include "services/adsdk/AdSdk.h"
#include "services/store/AndroidStandIns.h"
#include "services/store/PlayerActivityStandIn.h"
#include "tests/services/adsdk/AdListenerFakes.h"
#include "tests/support/EngineTest.h"

namespace {

class ScriptedAdNetworkTest : public testsupport::EngineTest {
protected:
    ScriptedAdNetworkTest()
        : net(services::ScriptedAdNetwork::Install(runtime())),
          native(services::AdSdk::Instance().CreateAdNative()) {}

    // Must stay declared before native: members are initialised in the order of declaration, and
    // the network has to be installed before the AdNative is created.
    services::ScriptedAdNetwork& net;
    engine::Shared<services::AdNative> native;
    adtest::CallLog heard;
};

TEST_F(ScriptedAdNetworkTest, KeepsEveryRequestWithItsSlot) {
    services::AdSdk::Instance().RequestPermissionIfNecessary();
    const auto slot = services::AdSlot::Builder()
                          .SetCodeId("900000002")
                          .SetSupportDeepLink(true)
                          .SetImageAcceptedSize(1080, 1920)
                          .SetExpressViewAcceptedSize(600, 0)
                          .SetAdCount(1)
                          .SetUserID("abc")
                          .SetOrientation(services::AdOrientation::Vertical)
                          .Build();
    native->LoadExpressBannerAd(slot, engine::MakeShared<adtest::BannerLoad>(heard));
    native->LoadRewardVideoAd(slot, engine::MakeShared<adtest::RewardLoad>(heard));
    native->LoadFullScreenVideoAd(slot, engine::MakeShared<adtest::VideoLoad>(heard));
    native->LoadSplashAd(slot, engine::MakeShared<adtest::SplashLoad>(heard), 3000);
    native->LoadDrawFeedAd(slot, engine::MakeShared<adtest::DrawLoad>(heard));
    native->LoadFeedAd(slot, engine::MakeShared<adtest::FeedLoad>(heard));
    native->LoadRewardVideoAd(slot, nullptr);  // no listener: not a request

    EXPECT_EQ(net.permissionRequests, 1);
    // The whole list is compared, so order counts and the load without a listener must leave no
    // entry. Its absence is checked a second time by the single entry in rewardLoads.
    const std::vector<std::string> expected = {
        "RequestPermissionIfNecessary", "LoadExpressBannerAd 900000002",
        "LoadRewardVideoAd 900000002",  "LoadFullScreenVideoAd 900000002",
        "LoadSplashAd 900000002",       "LoadDrawFeedAd 900000002",
        "LoadFeedAd 900000002"};
    EXPECT_EQ(net.calls, expected);
    // Stops the test if the count is wrong, because the next line takes the first entry.
    ASSERT_EQ(net.rewardLoads.size(), 1u);
    const auto& r = net.rewardLoads[0].slot;
    EXPECT_TRUE(r.supportDeepLink());
    EXPECT_EQ(r.imageAcceptedWidth(), 1080);
    EXPECT_EQ(r.imageAcceptedHeight(), 1920);
    EXPECT_EQ(r.expressViewAcceptedWidth(), 600);
    // The zero is kept as given and not replaced by a height.
    EXPECT_EQ(r.expressViewAcceptedHeight(), 0);
    EXPECT_EQ(r.userId(), "abc");
    EXPECT_EQ(net.splashLoads[0].timeoutMs, 3000);
    EXPECT_TRUE(heard.calls.empty()) << "nothing answers by itself";
    // Frames alone must not bring answers either.
    StepFrames(5);
    EXPECT_TRUE(heard.calls.empty());
}

TEST_F(ScriptedAdNetworkTest, AnswersComeInTheNextFrameOrOnFlush) {
    native->LoadRewardVideoAd(services::AdSlot::Builder().SetCodeId("1").Build(),
                              engine::MakeShared<adtest::RewardLoad>(heard));
    native->LoadRewardVideoAd(services::AdSlot::Builder().SetCodeId("2").Build(),
                              engine::MakeShared<adtest::RewardLoad>(heard));
    // Picks the load by its index, here the older one. The ad is returned at once, although the
    // listener hears of it only with the queued answer.
    auto ad = net.FillReward(0);
    net.FailReward(-2, "timeout");  // the latest load
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->codeId(), "1");
    EXPECT_TRUE(heard.calls.empty());
    StepFrames(1);
    // Answers arrive in the order in which they were queued, each at the listener of its own load.
    EXPECT_EQ(heard.Joined(), "reward.load, reward.cached, reward.error -2");

    heard.calls.clear();
    // A load can be answered again after it had its answer; requests aren't used up.
    net.FailReward(-3);
    // Delivers the queue right here, without stepping a frame.
    services::AdSdk::Instance().Flush();
    EXPECT_EQ(heard.Joined(), "reward.error -3");

    // Asking to answer a load that never came is a test mistake: logged, nothing sent.
    EXPECT_EQ(net.FillVideo(), nullptr);
    EXPECT_TRUE(log().Contains("no full-screen load"));
}

TEST_F(ScriptedAdNetworkTest, FiresPlayCallbacksOnTheListenerTheAdHasThen) {
    native->LoadRewardVideoAd(services::AdSlot::Builder().SetCodeId("7").SetRewardAmount(5).Build(),
                              engine::MakeShared<adtest::RewardLoad>(heard));
    auto ad = net.FillReward();
    services::AdSdk::Instance().Flush();
    // Set after the ad was filled and its load delivered. The callbacks fired below go to this
    // listener, because it is the one the ad has at that time.
    ad->SetRewardAdInteractionListener(engine::MakeShared<adtest::RewardPlay>(heard));
    // Showing is just recorded. The play callbacks have to be fired by hand, play.show included.
    ad->ShowRewardVideoAd();
    ASSERT_EQ(net.shownRewards.size(), 1u);
    EXPECT_EQ(net.calls.back(), "ShowRewardVideoAd 7");

    heard.calls.clear();
    net.FireReward(ad, [](services::IRewardAdInteractionListener& l) { l.OnAdShow(); });
    // Queues completion, verification and close in one go. The amount of 5 comes from the slot; no
    // reward name was set, so nothing follows the amount in the entry.
    net.WatchRewardToEnd(ad);
    StepFrames(1);
    EXPECT_EQ(heard.Joined(), "play.show, play.complete, play.verify true 5 , play.close");
}

TEST_F(ScriptedAdNetworkTest, BannerCallsStopOnceDestroyed) {
    native->LoadExpressBannerAd(services::AdSlot::Builder().SetCodeId("3").Build(),
                                engine::MakeShared<adtest::BannerLoad>(heard));
    // Answers the first banner load with two ads, which the log shows as the count after
    // banner.load.
    auto ads = net.FillBanner(0, 2);
    StepFrames(1);
    EXPECT_EQ(heard.Joined(), "banner.load 2");
    auto& sdk = services::AdSdk::Instance();
    auto activity = services::AndroidStandIns::Install(runtime());
    const engine::JavaObject current =
        engine::JavaClass(services::PlayerActivityStandIn::kPlayerClassName)
            .GetStatic<engine::JavaObject>("currentActivity");
    sdk.ShowExpressBannerAd(current, ads[0], engine::MakeShared<adtest::BannerShow>(heard),
                            engine::MakeShared<adtest::Dislike>(heard));
    EXPECT_EQ(net.calls.back(), "ShowExpressBannerAd 3 in " + activity->Label());
    heard.calls.clear();
    // The listener is taken as auto because its type need not be spelled out; banner callbacks
    // also receive the ad they concern.
    net.FireBanner(ads[0], [](auto& l, services::ExpressAd& a) { l.OnAdShow(a); });
    net.FireDislike(ads[0], [](services::IDislikeInteractionListener& l) { l.OnCancel(); });
    StepFrames(1);
    EXPECT_EQ(heard.Joined(), "banner.show, dislike.cancel");

    // Queued before the destroy and not yet delivered. Whether the ad is still alive counts at
    // delivery, so this close must not reach the listener.
    net.FireBanner(ads[0], [](auto& l, services::ExpressAd& a) { l.OnAdClose(a); });
    sdk.DestroyExpressAd(ads[0]);
    sdk.DestroyExpressAd(ads[0]);  // a second destroy is harmless
    StepFrames(1);
    EXPECT_EQ(heard.Joined(), "banner.show, dislike.cancel") << "queued call for a destroyed ad";
    // The second destroy adds no entry to the list.
    EXPECT_EQ(net.destroyedBanners.size(), 1u);
    EXPECT_EQ(net.calls.back(), "DestroyExpressAd 3");
}

}  // namespace
