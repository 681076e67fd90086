/*
 * Follows banner ads from load to removal on the scripted ad network. A test starts the facade,
 * fills a load through Shown, then fires a listener callback by hand and delivers it in the next
 * frame. The outcome is read from the network's call list, the ad's disposed state, the log and
 * the slot's entry in bannerDic. The cases differ in what comes after: a banner closed by the
 * player is not loaded again, a disliked one is replaced after ten seconds, and a render error is
 * retried or not by its code.
 */
#include <gtest/gtest.h>

#include "engine/core/Shared.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using services::ExpressAd;
using services::IDislikeInteractionListener;
using services::IExpressAdInteractionListener;

class BannerTest : public adstest::AdsTest {
protected:
    // The banner of the latest load, on screen.
    engine::Shared<ExpressAd> Shown(std::size_t load = kLast) {
        // Filling only queues the answer; the ad reaches the game, and goes on screen, in the
        // frame that Deliver steps. An empty fill gives null, which callers compare or assert on.
        auto ads = net.FillBanner(load);
        Deliver();
        return ads.empty() ? nullptr : ads.front();
    }
    std::string ShowCall(const std::string& codeId) const {
        return "ShowExpressBannerAd " + codeId + " in " + activity->Label();
    }
};

TEST_F(BannerTest, ALoadedBannerGoesOnScreenWithoutACallFromTheGame) {
    Start();
    auto ad = Shown();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(net.calls.back(), ShowCall("948215301"));
    ASSERT_EQ(net.shownBanners.size(), 1u);
    EXPECT_EQ(net.shownBanners[0], ad);
    EXPECT_EQ(ad->slideIntervalTime(), 30000);
    EXPECT_NE(ad->interactionListener(), nullptr);
    EXPECT_NE(ad->dislikeListener(), nullptr);
    EXPECT_TRUE(log().Contains("穿山甲Banner广告加载成功,广告位ID:948215301"));

    net.FireBanner(ad, [](IExpressAdInteractionListener& l, ExpressAd& a) {
        l.OnAdViewRenderSucc(a, 600, 90);
        l.OnAdShow(a);
        l.OnAdClicked(a);
    });
    Deliver();
    for (const char* text :
         {"穿山甲横幅广告渲染成功,广告位id948215301", "穿山甲横幅广告开始播放,广告位id948215301",
          "穿山甲横幅广告被点击了,广告位id948215301"})
        EXPECT_TRUE(log().Contains(text)) << text;
    // Showing leaves the slot ready; nothing is loaded again.
    EXPECT_TRUE(mgr().bannerDic.Find("948215301")->isReady);
    // The count is still the one load made at start-up, so neither showing nor clicking the banner
    // asked for another.
    EXPECT_EQ(Calls("LoadExpressBannerAd 948215301"), 1);
}

TEST_F(BannerTest, ClosedByThePlayerItStaysAwayForTheRun) {
    Start();
    auto ad = Shown();
    net.FireBanner(ad, [](IExpressAdInteractionListener& l, ExpressAd& a) { l.OnAdClose(a); });
    Deliver();
    EXPECT_EQ(net.calls.back(), "DestroyExpressAd 948215301");
    EXPECT_TRUE(ad->disposed());
    EXPECT_TRUE(log().Contains("穿山甲横幅广告被关闭了,广告位id948215301"));
    // Far longer than the ten seconds after which a disliked banner is replaced, so a reload on
    // that delay would show up in the count.
    StepSeconds(120);
    EXPECT_EQ(Calls("LoadExpressBannerAd 948215301"), 1);
    // The slot's entry outlives the ad: it stays in the dictionary, but not ready and with no ad
    // held.
    const CSJBannerData* data = mgr().bannerDic.Find("948215301");
    EXPECT_FALSE(data->isReady);
    EXPECT_TRUE(data->bannerAds.empty());
    EXPECT_EQ(data->mExpressBannerAd, nullptr);
}

TEST_F(BannerTest, DislikedItIsReplacedTenSecondsLater) {
    Start();
    auto ad = Shown();
    net.FireDislike(ad, [](IDislikeInteractionListener& l) { l.OnSelected(0, "Not interested"); });
    Deliver();
    EXPECT_EQ(net.calls.back(), "DestroyExpressAd 948215301");
    EXPECT_TRUE(log().Contains("释放穿山甲横幅广告,广告位id948215301"));
    EXPECT_FALSE(mgr().bannerDic.Find("948215301")->isReady) << "ready with no ad behind it";
    // The two steps bracket the delay: nothing at 9.9 seconds, the second load by 10.1.
    StepSeconds(9.9);
    EXPECT_EQ(Calls("LoadExpressBannerAd 948215301"), 1);
    StepSeconds(0.2);
    EXPECT_EQ(Calls("LoadExpressBannerAd 948215301"), 2);
    // Shown takes the latest load by default, which is now the replacement.
    auto next = Shown();
    EXPECT_EQ(net.shownBanners.back(), next);
    EXPECT_EQ(net.calls.back(), ShowCall("948215301"));
}

TEST_F(BannerTest, DislikedSlotIsPassedOverWhenAnotherSlotsBannerArrives) {
    adstest::Slots slots;
    slots.banner = {"900000001", "900000002"};
    // The settings file has to be in place before Start, which is when the slots are loaded.
    UseSlots(slots);
    Start();
    // Load 0 belongs to the first slot and load 1 to the second. The dislike comes while load 1 is
    // still unanswered, so when that banner arrives the first slot has no ad to show and the
    // second must be chosen.
    auto first = Shown(0);
    net.FireDislike(first, [](IDislikeInteractionListener& l) { l.OnSelected(0, "x"); });
    Deliver();
    auto second = Shown(1);
    ASSERT_EQ(net.shownBanners.size(), 2u);
    EXPECT_EQ(net.shownBanners[1], second);
    EXPECT_EQ(net.calls.back(), ShowCall("900000002"));
}

TEST_F(BannerTest, DislikeCancelledOnlyTellsTheLog) {
    Start();
    auto ad = Shown();
    net.FireDislike(ad, [](IDislikeInteractionListener& l) { l.OnCancel(); });
    Deliver();
    EXPECT_TRUE(log().Contains("express dislike OnCancel"));
    // Cancelling keeps the ad and the slot's ready state, unlike a selected reason, which destroys
    // the banner.
    EXPECT_FALSE(ad->disposed());
    EXPECT_TRUE(mgr().bannerDic.Find("948215301")->isReady);
}

// The name becomes the test's suffix, so it must be unique and made of letters and digits; retried
// says whether a second load is expected after the delay.
struct RenderErrorCase {
    const char* name;
    int code;
    bool retried;
};

// Adds the parameter to the existing fixture, so the parameterised test keeps Shown and the
// scripted network.
class BannerRenderErrorTest : public BannerTest,
                              public ::testing::WithParamInterface<RenderErrorCase> {};

TEST_P(BannerRenderErrorTest, TakenAsAFailedLoad) {
    Start();
    auto ad = Shown();
    const int code = GetParam().code;
    net.FireBanner(ad, [code](IExpressAdInteractionListener& l, ExpressAd& a) {
        l.OnAdViewRenderError(a, code, "no view");
    });
    Deliver();
    EXPECT_TRUE(ad->disposed());
    EXPECT_TRUE(log().Contains("穿山甲横幅广告渲染失败,广告位id948215301"));
    EXPECT_TRUE(log().Contains("穿山甲Banner加载错误,错误代码:" + std::to_string(code) +
                               ",错误信息no view"));
    EXPECT_FALSE(mgr().bannerDic.Find("948215301")->isReady);
    // Just past the ten-second delay: code 107 brings the count to 2, while code 4 leaves it at
    // the first load.
    StepSeconds(10.1);
    EXPECT_EQ(Calls("LoadExpressBannerAd 948215301"), GetParam().retried ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Codes, BannerRenderErrorTest,
                         ::testing::Values(RenderErrorCase{"RetryCode", 107, true},
                                           RenderErrorCase{"OtherCode", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
