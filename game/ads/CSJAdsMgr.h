#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "engine/device/JavaObject.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/CSJBannerData.h"
#include "game/ads/CSJDrawData.h"
#include "game/ads/CSJRewardData.h"
#include "game/ads/CSJSplashData.h"
#include "game/ads/CSJVideoData.h"
#include "game/ads/SlotDic.h"
#include "services/adsdk/AdSlot.h"

namespace services {
class AdNative;
}

// Talks to the advertising SDK for the facade: requests one ad per configured slot at start-up,
// keeps a record per slot, shows rewarded and full-screen videos when asked, shows banners by
// itself as they arrive, reloads a slot after use, retries failed loads and paces full-screen
// videos. Every listener call of the SDK arrives on the main thread in a later frame.
//
// Retries are per slot: each failed slot is loaded again on its own after its delay.
class CSJAdsMgr : public engine::ComponentOf<CSJAdsMgr> {
public:
    // Seconds before a failed load is tried again, for the codes that are worth it.
    static constexpr float kRetrySeconds = 10;
    // An empty answer is worth asking again, but not at the pace of a network fault.
    static constexpr float kNoFillRetrySeconds = 30;
    static constexpr int kBannerSlideIntervalMs = 30000;
    // The banner classes act only for this type, the one the manager makes them with.
    static constexpr int kBannerType = 1;

    CSJAdsMgr() = default;
    // A copy is a manager of its own: no slots, no loader, nothing pending.
    CSJAdsMgr(const CSJAdsMgr& other) : ComponentOf(other) {}

    // The manager of the current runtime, made by the driver at start-up.
    static CSJAdsMgr& Instance();

    // Keeps the facade, takes the slot lists, and requests every banner, rewarded and
    // full-screen slot in list order.
    void Init(AdsMgr& adsMgr);

    // Neither shows anything while one of the manager's videos is on its way or on screen.
    void ShowReward(engine::Function<void()> back);
    void ShowVideoAd();
    bool isAdsReady(AdsMgr::AdsType type);
    void ShowBanner();

    // Splash and draw-feed slots are loaded on request only, and never shown.
    void InitSplashAd();
    void ShowSplashAd();
    void InitDraw();

    // Loading one slot: a slot whose ad is there is left alone.
    void LoadBannerAd(const std::string& codeId);
    void LoadRewareAd(const std::string& codeId);
    void LoadVideoAd(const std::string& code);
    void LoadDrawAD(const std::string& code);

    // Schedules one more load of this slot after the given seconds.
    void LoadBannerErrorAgain(const std::string& codeID, float seconds = kRetrySeconds);
    void LoadRewardErrorAgain(const std::string& codeID, float seconds = kRetrySeconds);
    void LoadVideoErrorAgain(const std::string& codeID, float seconds = kRetrySeconds);
    void LoadDrawErrorAgain(const std::string& codeID, float seconds = kRetrySeconds);
    // Seconds to wait before a load that failed with this code is tried again; none when the
    // slot is not to be tried again in this run.
    static std::optional<float> RetryDelay(int code);

    // Logs a failed banner load (or render) and releases the slot; retried for a retry code.
    void BannerLoadError(const std::string& codeId, int code, const std::string& message);
    // Takes the slot's banner off the screen for good; the slot is then empty and not ready.
    void ReleaseBanner(CSJBannerData& data);

    engine::JavaObject GetActivity();
    // Seconds on the run's monotonic clock: pacing is immune to changes of the device's date.
    static double Now();

    AdsMgr* _adsMgr = nullptr;
    engine::Shared<services::AdNative> adNative;
    std::vector<std::string> bannerCodeIds;
    std::vector<std::string> rewardCodeIds;
    std::vector<std::string> videoCodeIds;
    std::vector<std::string> drawIdListCodeIds;
    std::string splashCodeIds;
    SlotDic<CSJBannerData> bannerDic;
    SlotDic<CSJRewardData> rewardDic;
    SlotDic<CSJVideoData> videoDic;
    SlotDic<CSJDrawData> drawDic;
    CSJSplashData csjvSplashData;
    engine::JavaObject activity;
    // When a full-screen video last began to play; before the first one, long ago.
    double InterstitiallastTime = -std::numeric_limits<double>::infinity();

    void OnDestroy() override;

private:
    void InitBannerAds();
    void InitRewardAds();
    void InitVideoAds();
    void LoadSplashAd();
    bool VideoShowing();
    // The SDK's ad loader, made on first need.
    services::AdNative& Native();
    // What every request carries: the slot, deep links, the image size and the orientation.
    static services::AdSlot::Builder SlotRequest(const std::string& codeId);
};
