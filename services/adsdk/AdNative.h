#pragma once

#include <memory>

#include "services/adsdk/AdSlot.h"

namespace services {

class AdNetwork;
class IDrawFeedAdListener;
class IExpressAdListener;
class IFeedAdListener;
class IFullScreenVideoAdListener;
class IRewardVideoAdListener;
class ISplashAdListener;

// The ad loader the game creates once: every load takes a slot request and the listener that
// hears how it ended, in a later frame.
class AdNative {
public:
    explicit AdNative(std::weak_ptr<AdNetwork> network) : network_(std::move(network)) {}

    void LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> listener);
    void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> listener);
    void LoadFullScreenVideoAd(const AdSlot& slot,
                               std::shared_ptr<IFullScreenVideoAdListener> listener);
    // timeoutMs 0 leaves the time-out to the network.
    void LoadSplashAd(const AdSlot& slot, std::shared_ptr<ISplashAdListener> listener,
                      int timeoutMs = 0);
    void LoadDrawFeedAd(const AdSlot& slot, std::shared_ptr<IDrawFeedAdListener> listener);
    void LoadFeedAd(const AdSlot& slot, std::shared_ptr<IFeedAdListener> listener);

private:
    std::shared_ptr<AdNetwork> Network(const void* listener, const char* what) const;

    std::weak_ptr<AdNetwork> network_;
};

}  // namespace services
