/*
 * Passes the game's ad requests on to the network manager and raises that manager's reports as
 * events, so game code can subscribe here and stay away from the SDK side. Init hands this object
 * to the manager, which keeps a plain pointer to it and calls through it when a video is shown, so
 * Init must come before the show calls.
 */
#include "game/ads/AdsMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/run/Runtime.h"
#include "engine/run/SceneInstance.h"
#include "game/ads/CSJAdsMgr.h"

AdsMgr& AdsMgr::Instance() {
    return engine::SceneInstance<AdsMgr>::Get();
}

void AdsMgr::OnDestroy() {
    engine::SceneInstance<AdsMgr>::Forget(this);
}

void AdsMgr::Init() {
    CSJAdsMgr::Instance().Init(*this);
}

void AdsMgr::ShowRewardedVideo(engine::Function<void()> action) {
    CSJAdsMgr::Instance().ShowReward(std::move(action));
}

void AdsMgr::ShowInterstitial() {
    CSJAdsMgr::Instance().ShowVideoAd();
}

bool AdsMgr::IsAdsReady(AdsType adsType) {
    return CSJAdsMgr::Instance().isAdsReady(adsType);
}

void AdsMgr::RewardedReadyChanged(bool isbool) {
    OnRewardedReadyChanged.Raise(isbool);
}

void AdsMgr::OnAdsClose(AdsType adsType) {
    OnAdsCloseEvent.Raise(adsType);
}

void AdsMgr::PlayFullScreenAds() {
    OnPlayFullScreenAds.Raise();
}

void AdsMgr::StopFullScreenAds() {
    OnStopFullScreenAds.Raise();
}

void AdsMgr::ListenToPause(engine::Event<bool>& applicationPause) {
    pause_ = applicationPause.Connect([this](bool paused) { OnAppPause(paused); });
}

// The argument is true on pause and false on resume. Readiness is asked only on resume, and with
// no rewarded video ready nothing is raised.
void AdsMgr::OnAppPause(bool obj) {
    // Buttons greyed while the application was away become usable again, changed or not.
    if (!obj && IsAdsReady(AdsType::Rewarded))
        RewardedReadyChanged(true);
}
