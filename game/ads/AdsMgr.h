#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Function.h"

// The only door through which the game asks for advertising: rewarded videos that pay the player
// for something, and full-screen videos between levels. Every request goes on to the ad network
// manager (CSJAdsMgr), which reports back through the four notifications here. A request that
// cannot be served does nothing; callers keep their ad buttons unusable while IsAdsReady says no.
// Banners never pass through here: the network manager shows them by itself.
class AdsMgr : public engine::ComponentOf<AdsMgr> {
public:
    enum class AdsType : int { Rewarded = 0, Interstitial = 1 };

    AdsMgr() = default;
    // A copy is a facade of its own, with no subscribers.
    AdsMgr(const AdsMgr& other) : ComponentOf(other) {}

    // The facade of the current runtime, made by the driver at start-up.
    static AdsMgr& Instance();

    // Once, at its turn in the start-up order: starts the ad network manager, which requests
    // the first ads.
    void Init();
    // The driver's pause list, through which the facade hears the application's resume.
    void ListenToPause(engine::Event<bool>& applicationPause);

    // The reward runs at most once, after a video watched to its end has been closed, never
    // inside this call; with no rewarded video ready nothing at all happens.
    void ShowRewardedVideo(engine::Function<void()> action);
    // Shows the first ready full-screen video. No pacing test here: callers ask IsAdsReady first.
    void ShowInterstitial();
    bool IsAdsReady(AdsType adsType);

    // Raised by the ad network manager only.
    void RewardedReadyChanged(bool isbool);
    void OnAdsClose(AdsType adsType);
    void PlayFullScreenAds();
    void StopFullScreenAds();

    // Just before a rewarded or full-screen video starts.
    engine::Event<> OnPlayFullScreenAds;
    // When such a video has been closed or has failed while playing.
    engine::Event<> OnStopFullScreenAds;
    // An ad closed in a way that counts as watched.
    engine::Event<AdsType> OnAdsCloseEvent;
    // Whether a rewarded video can be shown.
    engine::Event<bool> OnRewardedReadyChanged;

    void OnDestroy() override;

private:
    void OnAppPause(bool obj);

    engine::Subscription pause_;
};
