#pragma once

#include "engine/core/Shared.h"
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
class AdNetwork : public engine::EnableShared<AdNetwork> {
public:
    virtual ~AdNetwork() = default;

    // The SDK took this network on, or let it go; a network plugs into the frame and the
    // screen only while it is attached.
    virtual void OnAttached() {}
    virtual void OnDetached() {}

    virtual void RequestPermissionIfNecessary() = 0;
    virtual void LoadExpressBannerAd(const AdSlot& slot, engine::Shared<IExpressAdListener> l) = 0;
    virtual void LoadRewardVideoAd(const AdSlot& slot,
                                   engine::Shared<IRewardVideoAdListener> l) = 0;
    virtual void LoadFullScreenVideoAd(const AdSlot& slot,
                                       engine::Shared<IFullScreenVideoAdListener> l) = 0;
    virtual void LoadSplashAd(const AdSlot& slot, engine::Shared<ISplashAdListener> l,
                              int timeoutMs) = 0;
    virtual void LoadDrawFeedAd(const AdSlot& slot, engine::Shared<IDrawFeedAdListener> l) = 0;
    virtual void LoadFeedAd(const AdSlot& slot, engine::Shared<IFeedAdListener> l) = 0;

    virtual void ShowRewardVideoAd(const engine::Shared<RewardVideoAd>& ad) = 0;
    virtual void ShowFullScreenVideoAd(const engine::Shared<FullScreenVideoAd>& ad) = 0;
    // The ad carries its display and dislike listeners already.
    virtual void ShowExpressBannerAd(const engine::JavaObject& activity,
                                     const engine::Shared<ExpressAd>& ad) = 0;
    virtual void DestroyExpressAd(const engine::Shared<ExpressAd>& ad) = 0;
};

}  // namespace services
