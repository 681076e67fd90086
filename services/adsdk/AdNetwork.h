#pragma once

#include <memory>

#include "engine/device/JavaObject.h"
#include "services/adsdk/AdSlot.h"

namespace services {

class ExpressAd;
class FullScreenVideoAd;
class IDrawFeedAdListener;
class IExpressAdListener;
class IFeedAdListener;
class IFullScreenVideoAdListener;
class IRewardVideoAdListener;
class ISplashAdListener;
class RewardVideoAd;

// Where the SDK's requests go: the local network that serves test ads in real play, or the
// scripted one that tests drive. Networks are held by shared pointers. A network answers only
// through the SDK's callback queue, so no listener ever runs inside the call that caused it.
class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
public:
    virtual ~AdNetwork() = default;

    // The SDK took this network on, or let it go; a network plugs into the frame and the
    // screen only while it is attached.
    virtual void OnAttached() {}
    virtual void OnDetached() {}

    virtual void RequestPermissionIfNecessary() = 0;
    virtual void LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l) = 0;
    virtual void LoadRewardVideoAd(const AdSlot& slot,
                                   std::shared_ptr<IRewardVideoAdListener> l) = 0;
    virtual void LoadFullScreenVideoAd(const AdSlot& slot,
                                       std::shared_ptr<IFullScreenVideoAdListener> l) = 0;
    virtual void LoadSplashAd(const AdSlot& slot, std::shared_ptr<ISplashAdListener> l,
                              int timeoutMs) = 0;
    virtual void LoadDrawFeedAd(const AdSlot& slot, std::shared_ptr<IDrawFeedAdListener> l) = 0;
    virtual void LoadFeedAd(const AdSlot& slot, std::shared_ptr<IFeedAdListener> l) = 0;

    virtual void ShowRewardVideoAd(const std::shared_ptr<RewardVideoAd>& ad) = 0;
    virtual void ShowFullScreenVideoAd(const std::shared_ptr<FullScreenVideoAd>& ad) = 0;
    // The ad carries its display and dislike listeners already.
    virtual void ShowExpressBannerAd(const engine::JavaObject& activity,
                                     const std::shared_ptr<ExpressAd>& ad) = 0;
    virtual void DestroyExpressAd(const std::shared_ptr<ExpressAd>& ad) = 0;
};

}  // namespace services
