#pragma once

#include "engine/core/Shared.h"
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
    explicit AdNative(engine::Weak<AdNetwork> network) : network_(std::move(network)) {}

    void LoadExpressBannerAd(const AdSlot& slot, engine::Shared<IExpressAdListener> listener);
    void LoadRewardVideoAd(const AdSlot& slot, engine::Shared<IRewardVideoAdListener> listener);
    void LoadFullScreenVideoAd(const AdSlot& slot,
                               engine::Shared<IFullScreenVideoAdListener> listener);
    // timeoutMs 0 leaves the time-out to the network.
    void LoadSplashAd(const AdSlot& slot, engine::Shared<ISplashAdListener> listener,
                      int timeoutMs = 0);
    void LoadDrawFeedAd(const AdSlot& slot, engine::Shared<IDrawFeedAdListener> listener);
    void LoadFeedAd(const AdSlot& slot, engine::Shared<IFeedAdListener> listener);

private:
    engine::Shared<AdNetwork> Network(const void* listener, const char* what) const;

    engine::Weak<AdNetwork> network_;
};

}  // namespace services
