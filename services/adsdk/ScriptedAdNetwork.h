#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "engine/run/Runtime.h"
#include "services/adsdk/AdFormat.h"
#include "services/adsdk/AdNetwork.h"
#include "services/adsdk/AdSlot.h"

namespace services {

class AdSdk;
class DrawFeedAd;
class FeedAd;
class IDislikeInteractionListener;
class IExpressAdInteractionListener;
class IFullScreenVideoAdInteractionListener;
class IRewardAdInteractionListener;
class ISplashAdInteractionListener;
class SplashAd;

// An ad network for tests: it keeps every request and answers nothing by itself; the test fires
// the answer or the listener call it wants. Fired calls go through the SDK's queue like a real
// network's: they arrive in the next frame, or at once with AdSdk::Flush().
class ScriptedAdNetwork : public AdNetwork {
public:
    static constexpr std::size_t kLast = std::numeric_limits<std::size_t>::max();

    explicit ScriptedAdNetwork(AdSdk& sdk) : sdk_(sdk) {}
    static ScriptedAdNetwork& Install(engine::Runtime& runtime);

    template <class Listener>
    struct Load {
        AdSlot slot;
        engine::Shared<Listener> listener;
        int timeoutMs = 0;
    };
    std::vector<Load<IExpressAdListener>> bannerLoads;
    std::vector<Load<IRewardVideoAdListener>> rewardLoads;
    std::vector<Load<IFullScreenVideoAdListener>> videoLoads;
    std::vector<Load<ISplashAdListener>> splashLoads;
    std::vector<Load<IDrawFeedAdListener>> drawLoads;
    std::vector<Load<IFeedAdListener>> feedLoads;
    int permissionRequests = 0;
    std::vector<engine::Shared<RewardVideoAd>> shownRewards;
    std::vector<engine::Shared<FullScreenVideoAd>> shownVideos;
    std::vector<engine::Shared<ExpressAd>> shownBanners;
    std::vector<engine::Shared<ExpressAd>> destroyedBanners;
    // Every call the game made, in order: "LoadRewardVideoAd 900000001", "ShowRewardVideoAd
    // 900000001", "ShowExpressBannerAd 900000003 in android.app.Activity#3", ...
    std::vector<std::string> calls;

    // Successful answers to a load (the latest by default); null or empty if there is no such
    // load. Videos play for videoSeconds as far as anything asks.
    engine::Shared<RewardVideoAd> FillReward(std::size_t load = kLast);
    engine::Shared<FullScreenVideoAd> FillVideo(std::size_t load = kLast);
    std::vector<engine::Shared<ExpressAd>> FillBanner(std::size_t load = kLast, int count = 1);
    engine::Shared<SplashAd> FillSplash(std::size_t load = kLast);
    std::vector<engine::Shared<DrawFeedAd>> FillDraw(std::size_t load = kLast, int count = 1);
    std::vector<engine::Shared<FeedAd>> FillFeed(std::size_t load = kLast, int count = 1);

    // Error answers to a load.
    void FailBanner(int code, std::string message = "scripted error", std::size_t load = kLast);
    void FailReward(int code, std::string message = "scripted error", std::size_t load = kLast);
    void FailVideo(int code, std::string message = "scripted error", std::size_t load = kLast);
    void FailSplash(int code, std::string message = "scripted error", std::size_t load = kLast);
    void FailDraw(int code, std::string message = "scripted error", std::size_t load = kLast);
    void FailFeed(int code, std::string message = "scripted error", std::size_t load = kLast);

    // A call to the listener an ad has when the call is delivered; dropped if the ad has been
    // destroyed or dropped by then.
    void FireReward(const engine::Shared<RewardVideoAd>& ad,
                    engine::Function<void(IRewardAdInteractionListener&)> call);
    void FireVideo(const engine::Shared<FullScreenVideoAd>& ad,
                   engine::Function<void(IFullScreenVideoAdInteractionListener&)> call);
    void FireBanner(const engine::Shared<ExpressAd>& ad,
                    engine::Function<void(IExpressAdInteractionListener&, ExpressAd&)> call);
    void FireDislike(const engine::Shared<ExpressAd>& ad,
                     engine::Function<void(IDislikeInteractionListener&)> call);
    void FireSplash(const engine::Shared<SplashAd>& ad,
                    engine::Function<void(ISplashAdInteractionListener&)> call);

    // What a player watching a rewarded video to its end causes: complete, reward verified, close.
    void WatchRewardToEnd(const engine::Shared<RewardVideoAd>& ad);

    void RequestPermissionIfNecessary() override;
    void LoadExpressBannerAd(const AdSlot& slot, engine::Shared<IExpressAdListener> l) override;
    void LoadRewardVideoAd(const AdSlot& slot, engine::Shared<IRewardVideoAdListener> l) override;
    void LoadFullScreenVideoAd(const AdSlot& slot,
                               engine::Shared<IFullScreenVideoAdListener> l) override;
    void LoadSplashAd(const AdSlot& slot, engine::Shared<ISplashAdListener> l,
                      int timeoutMs) override;
    void LoadDrawFeedAd(const AdSlot& slot, engine::Shared<IDrawFeedAdListener> l) override;
    void LoadFeedAd(const AdSlot& slot, engine::Shared<IFeedAdListener> l) override;
    void ShowRewardVideoAd(const engine::Shared<RewardVideoAd>& ad) override;
    void ShowFullScreenVideoAd(const engine::Shared<FullScreenVideoAd>& ad) override;
    void ShowExpressBannerAd(const engine::JavaObject& activity,
                             const engine::Shared<ExpressAd>& ad) override;
    void DestroyExpressAd(const engine::Shared<ExpressAd>& ad) override;

    double videoSeconds = 15;

private:
    template <class L>
    const Load<L>* Find(const std::vector<Load<L>>& loads, std::size_t index, const char* what);
    template <class Ad>
    engine::Shared<Ad> Make(AdFormat format, const AdSlot& slot);
    template <class L>
    void Fail(const std::vector<Load<L>>& loads, std::size_t load, int code, std::string message,
              const char* what);

    AdSdk& sdk_;
};

}  // namespace services
