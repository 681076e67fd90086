/*
 * Keeps a record per ad slot, in one dictionary per ad kind, and drives loading, showing and
 * retrying from those records. Init takes the slot lists and sends the first requests; the
 * listeners given to the SDK bring the answers back later. For videos the ad pointer and isReady
 * together carry the state: no ad means the slot can be loaded, an ad that is ready can be shown,
 * and an ad that is not ready is on its way or on screen. Loading, showing and VideoShowing all
 * read that pair, so a change to one has to respect the others.
 */
#include "game/ads/CSJAdsMgr.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "engine/device/JavaClass.h"
#include "engine/run/DelayedCalls.h"
#include "engine/run/Runtime.h"
#include "engine/run/SceneInstance.h"
#include "game/ads/CSExpressAdListener.h"
#include "game/ads/CSJExpressAdDislikeCallback.h"
#include "game/ads/CSJExpressAdInteractionListener.h"
#include "game/ads/CSJRewardAdListener.h"
#include "game/ads/CSJSplashAdListener.h"
#include "game/ads/CSJVideoAdListener.h"
#include "game/ads/DrawFeedAdListener.h"
#include "game/ads/FeedAdListener.h"
#include "game/tables/Const.h"
#include "services/adsdk/AdErrorCodes.h"
#include "services/adsdk/AdNative.h"
#include "services/adsdk/AdSdk.h"
#include "services/store/PlayerActivityStandIn.h"

namespace {

// Load errors the network may get over by itself: a time-out, a network or server fault.
constexpr std::array kRetryCodes{-11, -10, -8, -5, -2, -1, 101, 105, 106, 107, 50001};

}  // namespace

CSJAdsMgr& CSJAdsMgr::Instance() {
    return engine::SceneInstance<CSJAdsMgr>::Get();
}

void CSJAdsMgr::OnDestroy() {
    engine::SceneInstance<CSJAdsMgr>::Forget(this);
}

void CSJAdsMgr::Init(AdsMgr& adsMgr) {
    // Stored before anything is requested, because ShowReward and ShowVideoAd use the pointer
    // without testing it for null.
    _adsMgr = &adsMgr;
    bannerCodeIds = Const::csjAdsBannerIdList();
    rewardCodeIds = Const::csjAdsRewardIdList();
    videoCodeIds = Const::csjAdsVideoIdList();
    // The splash and draw slots are only noted here; their requests wait for InitSplashAd and
    // InitDraw.
    splashCodeIds = Const::csjAdsSplashId();
    drawIdListCodeIds = Const::csjAdsDrawIdList();

    services::AdSdk::Instance().RequestPermissionIfNecessary();
    // Called for its effect alone: the loader is made now, after the permission request and before
    // the first slot is loaded.
    Native();

    InitBannerAds();
    InitRewardAds();
    InitVideoAds();
}

double CSJAdsMgr::Now() {
    return engine::Runtime::Current().time().RealtimeSinceStartup();
}

services::AdNative& CSJAdsMgr::Native() {
    if (!adNative)
        adNative = services::AdSdk::Instance().CreateAdNative();
    return *adNative;
}

// Returned by value, so each caller adds its own settings without touching another request:
// banners a view size and a count, rewarded and splash requests the device id.
services::AdSlot::Builder CSJAdsMgr::SlotRequest(const std::string& codeId) {
    services::AdSlot::Builder builder;
    builder.SetCodeId(codeId)
        .SetSupportDeepLink(true)
        .SetImageAcceptedSize(1080, 1920)
        .SetOrientation(services::AdOrientation::Vertical);
    return builder;
}

// ---- loading ----

void CSJAdsMgr::InitBannerAds() {
    for (const std::string& id : bannerCodeIds)
        LoadBannerAd(id);
}

void CSJAdsMgr::InitRewardAds() {
    for (const std::string& id : rewardCodeIds)
        LoadRewareAd(id);
}

void CSJAdsMgr::InitVideoAds() {
    for (const std::string& id : videoCodeIds)
        LoadVideoAd(id);
}

void CSJAdsMgr::InitDraw() {
    for (const std::string& id : drawIdListCodeIds)
        LoadDrawAD(id);
}

void CSJAdsMgr::LoadBannerAd(const std::string& codeId) {
    // Only a delivered banner blocks a new load; a request still under way does not. A second call
    // then replaces the listener, and the answer to the first request is ignored. ReleaseBanner
    // empties bannerAds, which opens the slot again.
    if (CSJBannerData* data = bannerDic.Find(codeId); data && !data->bannerAds.empty()) {
        engine::Log::Error("穿山甲Banner广告已经加载");
        return;
    }
    CSJBannerData& data = bannerDic.GetOrAdd(codeId);
    data.bannerAds.clear();
    data.isReady = false;
    // The record must hold the same listener that goes to the SDK, since CSExpressAdListener
    // compares itself with this field before it accepts an answer.
    data.CsjBannerAdListener = engine::MakeShared<CSExpressAdListener>(*this, codeId, kBannerType);
    data.codeId = codeId;
    Native().LoadExpressBannerAd(
        SlotRequest(codeId).SetExpressViewAcceptedSize(600, 0).SetAdCount(1).Build(),
        data.CsjBannerAdListener);
}

void CSJAdsMgr::LoadRewareAd(const std::string& codeId) {
    // The test is on the ad, not on isReady: a video being shown has isReady false but still
    // blocks loading. Reloading after use therefore works only once rewardAd has been cleared.
    if (CSJRewardData* data = rewardDic.Find(codeId); data && data->rewardAd) {
        engine::Log::Error("穿山甲Reward广告已经加载");
        return;
    }
    CSJRewardData& data = rewardDic.GetOrAdd(codeId);
    data.isReady = false;
    data.rewardAd.reset();
    // A later video starts with a fresh play listener: an earlier completion never counts.
    data.CsjRewardAdInteractionListener.reset();
    data.CsjRewardAdListener = engine::MakeShared<CSJRewardAdListener>(codeId, *this);
    Native().LoadRewardVideoAd(SlotRequest(codeId).SetUserID(Const::deviceId()).Build(),
                               data.CsjRewardAdListener);
}

void CSJAdsMgr::LoadVideoAd(const std::string& code) {
    // Same rule as for rewarded slots, but a slot that still has its video is skipped without a
    // log line.
    if (CSJVideoData* data = videoDic.Find(code); data && data->videoAd)
        return;
    CSJVideoData& data = videoDic.GetOrAdd(code);
    data.isReady = false;
    data.videoAd.reset();
    // Calls about the video before are not this slot's business any more.
    data.CsjVideoAdInteractionListener.reset();
    data.CsjVideoAdListener = engine::MakeShared<CSJVideoAdListener>(*this, code);
    Native().LoadFullScreenVideoAd(SlotRequest(code).Build(), data.CsjVideoAdListener);
}

void CSJAdsMgr::LoadDrawAD(const std::string& code) {
    if (CSJDrawData* data = drawDic.Find(code); data && data->DrawFeedAd)
        return;
    CSJDrawData& data = drawDic.GetOrAdd(code);
    data.isReady = false;
    data.DrawFeedAd.reset();
    data.DrawFeedAdListener = engine::MakeShared<::DrawFeedAdListener>(code, *this);
    // Kept for the feed variant of the slot, which nothing requests.
    data.FeedAdListener = engine::MakeShared<::FeedAdListener>(code, *this);
    Native().LoadDrawFeedAd(SlotRequest(code).Build(), data.DrawFeedAdListener);
}

void CSJAdsMgr::InitSplashAd() {
    LoadSplashAd();
}

// Has no check for an earlier load: each call replaces the listener and sends another request.
void CSJAdsMgr::LoadSplashAd() {
    csjvSplashData.CsjSplashAdListener = engine::MakeShared<CSJSplashAdListener>(*this);
    Native().LoadSplashAd(SlotRequest(splashCodeIds).SetUserID(Const::deviceId()).Build(),
                          csjvSplashData.CsjSplashAdListener);
}

void CSJAdsMgr::ShowSplashAd() {
    engine::Log::Info("播放穿山甲开屏广告");
}

// ---- retries ----

std::optional<float> CSJAdsMgr::RetryDelay(int code) {
    // The list is searched first: -2 is in it and gives 10 seconds. The no-fill code gives 30, and
    // a code found in neither place gives no delay, so BannerLoadError schedules nothing.
    if (std::find(kRetryCodes.begin(), kRetryCodes.end(), code) != kRetryCodes.end())
        return kRetrySeconds;
    if (code == services::AdErrorCodes::kNoFill)
        return kNoFillRetrySeconds;
    return std::nullopt;
}

void CSJAdsMgr::LoadBannerErrorAgain(const std::string& codeID, float seconds) {
    // The id is captured by value because the caller's string may be gone when the call runs.
    // LoadBannerAd checks the slot again at that time, so a retry that finds a banner already
    // loaded changes nothing.
    engine::Invoke(
        this, [this, codeID] { LoadBannerAd(codeID); }, seconds);
}

void CSJAdsMgr::LoadRewardErrorAgain(const std::string& codeID, float seconds) {
    engine::Invoke(
        this, [this, codeID] { LoadRewareAd(codeID); }, seconds);
}

void CSJAdsMgr::LoadVideoErrorAgain(const std::string& codeID, float seconds) {
    engine::Invoke(
        this, [this, codeID] { LoadVideoAd(codeID); }, seconds);
}

void CSJAdsMgr::LoadDrawErrorAgain(const std::string& codeID, float seconds) {
    engine::Invoke(
        this, [this, codeID] { LoadDrawAD(codeID); }, seconds);
}

// ---- showing ----

bool CSJAdsMgr::VideoShowing() {
    // A loaded video that is no longer ready has been asked for and has not ended yet.
    return rewardDic.First([](const CSJRewardData& d) { return d.rewardAd && !d.isReady; }) ||
           videoDic.First([](const CSJVideoData& d) { return d.videoAd && !d.isReady; });
}

void CSJAdsMgr::ShowReward(engine::Function<void()> back) {
    // The player watches one video at a time; a second one would only fail under the first.
    if (VideoShowing())
        return;
    // If no slot qualifies, back is dropped without being run, as it is when another video is
    // showing.
    auto* entry = rewardDic.First([](const CSJRewardData& d) { return d.isReady && d.rewardAd; });
    if (!entry)
        return;
    CSJRewardData& data = *entry->record;
    // Sent even if another rewarded slot is ready, because VideoShowing holds back a second video
    // until this one has ended.
    _adsMgr->RewardedReadyChanged(false);
    _adsMgr->PlayFullScreenAds();
    // With rewardAd still set, this puts the slot in the state VideoShowing looks for, which
    // blocks full-screen videos as well as rewarded ones.
    data.isReady = false;
    // Stored before the show call, so the record already has the callback when the video's
    // listener calls arrive.
    data.RewardBack = std::move(back);
    data.rewardAd->ShowRewardVideoAd();
}

void CSJAdsMgr::ShowVideoAd() {
    if (VideoShowing())
        return;
    auto* entry = videoDic.First([](const CSJVideoData& d) { return d.isReady && d.videoAd; });
    if (!entry)
        return;
    CSJVideoData& data = *entry->record;
    _adsMgr->PlayFullScreenAds();
    // Not ready from the moment it is asked for, so a second ask before it plays finds none.
    data.isReady = false;
    data.videoAd->ShowFullScreenVideoAd();
}

// Looks at the records and the pacing only, not at VideoShowing. While one video plays, another
// ready slot can still give true, although a show call would then do nothing.
bool CSJAdsMgr::isAdsReady(AdsMgr::AdsType type) {
    switch (type) {
        case AdsMgr::AdsType::Interstitial:
            // An elapsed time exactly equal to the limit is still too soon. Before the first video
            // the last time is minus infinity, so the difference is infinite and the test passes.
            if (Now() - InterstitiallastTime <= Const::interstitiaTime)
                return false;
            if (videoDic.First([](const CSJVideoData& d) { return d.isReady && d.videoAd; })) {
                engine::Log::Info("穿山甲插屏广告准备好了");
                return true;
            }
            engine::Log::Info("穿山甲插屏广告没有准备好");
            return false;
        case AdsMgr::AdsType::Rewarded:
            if (rewardDic.First([](const CSJRewardData& d) { return d.isReady && d.rewardAd; })) {
                engine::Log::Info("穿山甲激励视频广告准备好了");
                return true;
            }
            engine::Log::Info("穿山甲激励视频广告没有准备好");
            return false;
    }
    // Reached only by a value outside the two enumerators.
    return false;
}

// ---- banners ----

void CSJAdsMgr::ShowBanner() {
    auto* entry =
        bannerDic.First([](const CSJBannerData& d) { return d.isReady && d.mExpressBannerAd; });
    if (!entry)
        return;
    CSJBannerData& data = *entry->record;
    data.mExpressBannerAd->SetSlideIntervalTime(kBannerSlideIntervalMs);
    // Both callbacks are made anew for each showing and kept in the record. They carry the slot's
    // id, so they can find the record again through the manager.
    data.CsjBannerAdInteractionListener =
        engine::MakeShared<CSJExpressAdInteractionListener>(entry->codeId, *this, kBannerType);
    data.CsjExpressAdDislikeCallback =
        engine::MakeShared<CSJExpressAdDislikeCallback>(*this, entry->codeId, kBannerType);
    services::AdSdk::Instance().ShowExpressBannerAd(GetActivity(), data.mExpressBannerAd,
                                                    data.CsjBannerAdInteractionListener,
                                                    data.CsjExpressAdDislikeCallback);
}

// Also works on a slot whose load failed before an ad arrived: there is nothing to destroy, and
// the rest is cleared. The SDK call needs the ad, so it comes before the reset. The listeners stay
// in place, because codeId in BannerLoadError can refer to a string inside the listener that is
// calling.
void CSJAdsMgr::ReleaseBanner(CSJBannerData& data) {
    if (data.mExpressBannerAd)
        services::AdSdk::Instance().DestroyExpressAd(data.mExpressBannerAd);
    data.mExpressBannerAd.reset();
    data.bannerAds.clear();
    data.isReady = false;
}

void CSJAdsMgr::BannerLoadError(const std::string& codeId, int code, const std::string& message) {
    engine::Log::Error("穿山甲Banner加载错误,错误代码:" + std::to_string(code) + ",错误信息" +
                       message);
    // Released before the retry is scheduled; a banner left in the record would make LoadBannerAd
    // turn the retry away.
    if (CSJBannerData* data = bannerDic.Find(codeId))
        ReleaseBanner(*data);
    if (auto delay = RetryDelay(code))
        LoadBannerErrorAgain(codeId, *delay);
}

engine::JavaObject CSJAdsMgr::GetActivity() {
    // Looked up through Java on the first call that finds none stored, then reused.
    if (!activity)
        activity = engine::JavaClass(services::PlayerActivityStandIn::kPlayerClassName)
                       .GetStatic<engine::JavaObject>("currentActivity");
    return activity;
}
