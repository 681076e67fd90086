/*
 * Checks what the ad managers request at start-up, what they write to the log, and how splash and
 * draw-feed slots load when asked for. Slots must be set with UseSlots before Start, because Start
 * sends the banner, rewarded and full-screen requests. The tests then answer requests with a fill
 * or a failure, call Deliver, and read the network's call list, the captured log and the managers'
 * own fields. Separate tests cover components already in the scene, an empty configuration and
 * answers that arrive after CSJAdsMgr is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/tables/Const.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using services::AdOrientation;
using services::AdSlot;

class StartUpTest : public adstest::AdsTest {
protected:
    // What every request of the game carries.
    static void ExpectCommon(const AdSlot& slot) {
        EXPECT_TRUE(slot.supportDeepLink());
        EXPECT_EQ(slot.imageAcceptedWidth(), 1080);
        EXPECT_EQ(slot.imageAcceptedHeight(), 1920);
        EXPECT_EQ(slot.orientation(), AdOrientation::Vertical);
    }
};

TEST_F(StartUpTest, RequestsBannersThenRewardedThenFullScreenSlotsInListOrder) {
    adstest::Slots slots;
    slots.banner = {"900000001", "900000002"};
    slots.reward = {"900000003", "900000004"};
    slots.video = {"900000005"};
    UseSlots(slots);
    Start();
    const std::vector<std::string> expected = {
        "RequestPermissionIfNecessary",  "LoadExpressBannerAd 900000001",
        "LoadExpressBannerAd 900000002", "LoadRewardVideoAd 900000003",
        "LoadRewardVideoAd 900000004",   "LoadFullScreenVideoAd 900000005"};
    // The whole list is compared, so the order between formats counts as well as the order within
    // one.
    EXPECT_EQ(net.calls, expected) << "splash and draw-feed slots wait to be asked for";

    const AdSlot& banner = net.bannerLoads[0].slot;
    ExpectCommon(banner);
    EXPECT_EQ(banner.expressViewAcceptedWidth(), 600);
    EXPECT_EQ(banner.expressViewAcceptedHeight(), 0);
    EXPECT_EQ(banner.adCount(), 1);

    const AdSlot& reward = net.rewardLoads[0].slot;
    ExpectCommon(reward);
    // Without this check an empty id on both sides would let the next line pass.
    EXPECT_FALSE(Const::deviceId().empty());
    EXPECT_EQ(reward.userId(), Const::deviceId());
    EXPECT_EQ(reward.rewardName(), "");
    EXPECT_EQ(reward.rewardAmount(), 0);

    const AdSlot& video = net.videoLoads[0].slot;
    ExpectCommon(video);
    // Unlike the rewarded request, this one carries no user id.
    EXPECT_EQ(video.userId(), "");

    // The managers are the scene objects the game looks for.
    EXPECT_EQ(runtime().scene().Find("AdsMgr")->GetComponent<AdsMgr>(), &AdsMgr::Instance());
    EXPECT_EQ(runtime().scene().Find("CSJAdsMgr")->GetComponent<CSJAdsMgr>(), &mgr());
    EXPECT_EQ(mgr()._adsMgr, &AdsMgr::Instance());
}

TEST_F(StartUpTest, AComponentAlreadyInTheSceneIsTheInstance) {
    // Both components are added before Instance is called here and must be adopted by it. An
    // object named AdsMgr would mean that a second one had been made, which the last check rules
    // out.
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdsMgr>();
    auto* network = engine::GameObject::Create("Network")->AddComponent<CSJAdsMgr>();
    EXPECT_EQ(&AdsMgr::Instance(), ads);
    EXPECT_EQ(&CSJAdsMgr::Instance(), network);
    EXPECT_EQ(runtime().scene().Find("AdsMgr"), nullptr);
}

TEST_F(StartUpTest, NoSlotsConfiguredNoRequestsAndNothingReady) {
    UseSlots({{}, {}, {}, {}, ""});
    AdsMgr& ads = Start();
    EXPECT_EQ(net.calls, std::vector<std::string>{"RequestPermissionIfNecessary"});
    // An ask that finds no slot is dropped without a notice, so the heard text at the end is
    // empty.
    ads.ShowRewardedVideo(Reward());
    ads.ShowInterstitial();
    EXPECT_FALSE(ads.IsAdsReady(AdsMgr::AdsType::Rewarded));
    EXPECT_FALSE(ads.IsAdsReady(AdsMgr::AdsType::Interstitial));
    EXPECT_FALSE(ads.IsAdsReady(static_cast<AdsMgr::AdsType>(7)));
    EXPECT_EQ(Heard(), "");
}

TEST_F(StartUpTest, LogTellsTheLoadShowAndCloseOfEveryFormat) {
    AdsMgr& ads = Start();
    auto reward = ReadyReward();
    auto video = ReadyVideo();
    net.FailBanner(-2, "timeout");
    Deliver();
    ads.ShowRewardedVideo(Reward());
    net.FireReward(reward, [](services::IRewardAdInteractionListener& l) {
        l.OnAdShow();
        l.OnAdVideoBarClick();
    });
    // Only the show and the click are fired by hand above; this call supplies the completion and
    // the close that the expected texts need.
    net.WatchRewardToEnd(reward);
    Deliver();
    ads.ShowInterstitial();
    net.FireVideo(video, [](services::IFullScreenVideoAdInteractionListener& l) {
        l.OnAdShow();
        l.OnAdVideoBarClick();
        l.OnVideoComplete();
        l.OnSkippedVideo();
        l.OnAdClose();
    });
    Deliver();
    // The reloads come back with errors.
    net.FailReward(-3, "no slot");
    net.FailVideo(-3, "no slot");
    Deliver();
    // With the reload failed no rewarded slot is ready, and asking leaves the text that ends the
    // list below.
    EXPECT_FALSE(ads.IsAdsReady(AdsMgr::AdsType::Rewarded));

    const char* texts[] = {
        "穿山甲Reward广告加载成功可以在线播放,广告位ID:948215302",
        "穿山甲Reward广告缓存成功可以离线播放,广告位ID:948215302",
        "穿山甲Video加载成功,广告位ID948215303",
        "穿山甲插屏广告缓存成功可以离线播放,广告位ID:948215303",
        "穿山甲Banner加载错误,错误代码:-2,错误信息timeout",
        "穿山甲激励视频广告正在播放,广告位ID948215302",
        "穿山甲激励视频广告被点击了,广告位ID948215302",
        "穿山甲激励视频广告播放完成了,广告位ID948215302",
        "穿山甲激励视频广告播被关闭了,广告位ID948215302",
        "发放观看广告奖励,广告id948215302",
        "穿山甲插屏广告正在播放,广告位ID948215303",
        "穿山甲插屏广告被点击了,广告位ID948215303",
        "穿山甲插屏视频广告播放完成了,广告位ID948215303",
        "穿山甲插屏视频广告被跳过了,广告位ID948215303",
        "穿山甲插屏广告被关闭,广告位ID948215303",
        "穿山甲Reward加载错误,错误代码:-3,错误信息no slot",
        "穿山甲Video加载错误,错误代码:-3,错误信息no slot",
        "穿山甲激励视频广告没有准备好",
    };
    for (const char* text : texts)
        EXPECT_TRUE(log().Contains(text)) << text;
    // Load failures must be logged as errors; other lines may have any level here.
    for (const auto& line : log().Captured()) {
        if (line.text.find("加载错误") != std::string::npos) {
            EXPECT_EQ(line.level, engine::LogLevel::Error) << line.text;
        }
    }
}

TEST_F(StartUpTest, LogTellsAVideoClosedEarlyOrFailing) {
    AdsMgr& ads = Start();
    auto reward = ReadyReward();
    auto video = ReadyVideo();
    ads.ShowRewardedVideo(Reward());
    net.FireReward(reward, [](services::IRewardAdInteractionListener& l) { l.OnAdClose(); });
    ads.ShowInterstitial();
    net.FireVideo(video,
                  [](services::IFullScreenVideoAdInteractionListener& l) { l.OnVideoError(); });
    Deliver();
    // The early close made the slot load again, so a second ad can be used for the error path.
    auto again = ReadyReward();
    ads.ShowRewardedVideo(Reward());
    net.FireReward(again, [](services::IRewardAdInteractionListener& l) { l.OnVideoError(); });
    Deliver();
    for (const char* text : {"广告没有观看完不发放观看广告奖励,广告id948215302",
                             "穿山甲插屏视频广告播放错误,广告位ID948215303",
                             "穿山甲激励视频广告播放错误,广告位ID948215302"})
        EXPECT_TRUE(log().Contains(text)) << text;
    EXPECT_EQ(Count("reward"), 0);
}

TEST_F(StartUpTest, AnswersAfterTheManagerIsGoneFindNobody) {
    AdsMgr& ads = Start();
    auto reward = ReadyReward();
    ads.ShowRewardedVideo(Reward());
    // Only CSJAdsMgr goes; AdsMgr and its listeners remain, so a notification that still got
    // through would be heard.
    engine::Destroy(mgr().gameObject());
    StepFrames(1);
    net.WatchRewardToEnd(reward);
    // The banner and full-screen requests of the start-up are still open, so their answers also
    // arrive too late.
    net.FillVideo();
    net.FillBanner();
    Deliver();
    // The list stops at play: the end of the video brings no stop, close or reward any more.
    EXPECT_EQ(Heard(), "ready true, ready false, play");
}

class LoadedOnRequestTest : public adstest::AdsTest {};

TEST_F(LoadedOnRequestTest, SplashLoadsWithTheUserIdAndIsNeverShownOrRetried) {
    Start();
    // Start leaves the splash slot alone, so the request has to be made here.
    mgr().InitSplashAd();
    ASSERT_EQ(net.splashLoads.size(), 1u);
    EXPECT_EQ(net.splashLoads[0].slot.codeId(), "887415305");
    EXPECT_EQ(net.splashLoads[0].slot.userId(), Const::deviceId());
    EXPECT_EQ(net.splashLoads[0].timeoutMs, 0);
    auto splash = net.FillSplash();
    Deliver();
    EXPECT_EQ(mgr().csjvSplashData.splashad, splash);
    EXPECT_NE(splash->interactionListener(), nullptr);
    EXPECT_TRUE(log().Contains("播放穿山甲开屏广告"));
    net.FireSplash(splash, [](services::ISplashAdInteractionListener& l) {
        l.OnAdShow(1);
        l.OnAdClicked(1);
        l.OnAdSkip();
        l.OnAdTimeOver();
    });
    Deliver();
    for (const char* text :
         {"开屏广告开始播放", "开屏广告被点击了", "跳过开屏广告", "开屏广告超时"})
        EXPECT_TRUE(log().Contains(text)) << text;

    mgr().InitSplashAd();
    net.FailSplash(-2, "timeout");
    Deliver();
    EXPECT_TRUE(log().Contains("穿山甲Splash加载错误,错误代码:-2,错误信息timeout"));
    StepSeconds(20);
    // The two InitSplashAd calls account for both requests; twenty seconds after the failure no
    // retry has been added.
    EXPECT_EQ(net.splashLoads.size(), 2u);
    EXPECT_EQ(net.shownBanners.size(), 0u);
}

TEST_F(LoadedOnRequestTest, DrawFeedSlotsLoadKeepTheirAdsAndRetry) {
    adstest::Slots slots;
    slots.draw = {"900000001", "900000002"};
    UseSlots(slots);
    Start();
    mgr().InitDraw();
    EXPECT_EQ(Calls("LoadDrawFeedAd 900000001"), 1);
    EXPECT_EQ(Calls("LoadDrawFeedAd 900000002"), 1);
    EXPECT_EQ(net.feedLoads.size(), 0u) << "the feed listener is kept, not sent";
    // One slot is filled and the other fails, so the checks below can tell a loaded slot from one
    // that needs a retry.
    auto ads = net.FillDraw(0, 2);
    net.FailDraw(-2, "timeout", 1);
    Deliver();
    const CSJDrawData* first = mgr().drawDic.Find("900000001");
    EXPECT_TRUE(first->isReady);
    EXPECT_EQ(first->ads, ads);
    EXPECT_TRUE(log().Contains("信息流广告加载成功"));
    EXPECT_TRUE(log().Contains("穿山甲DrawFeed加载错误,错误代码:-2,错误信息timeout"));
    StepSeconds(10.1);
    // The first request and one retry make 2; the retry has gone out by 10.1 seconds after the
    // failure.
    EXPECT_EQ(Calls("LoadDrawFeedAd 900000002"), 2);
    // A loaded slot is left alone.
    mgr().LoadDrawAD("900000001");
    // Still the one request from InitDraw: neither the time stepped nor the direct call above has
    // loaded the ready slot again.
    EXPECT_EQ(Calls("LoadDrawFeedAd 900000001"), 1);
}

}  // namespace
