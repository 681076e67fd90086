/*
 * Forwards load requests to the ad network, one method per format. Each method first asks Network
 * for a usable target, then passes on the slot and hands over the listener. The loader holds the
 * network weakly, so it does not keep a replaced network alive, and it does not switch to the new
 * one.
 */
#include "services/adsdk/AdNative.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "services/adsdk/AdNetwork.h"

namespace services {

// Returns null for a missing listener, with a warning naming the call, or for a network that is
// gone, without one. In the second case the load ends silently and the listener hears nothing. The
// shared pointer returned keeps the network alive during the forwarded call.
engine::Shared<AdNetwork> AdNative::Network(const void* listener, const char* what) const {
    if (!listener) {
        engine::Log::Warning(std::string("ad sdk: ") + what + " without a listener is ignored");
        return nullptr;
    }
    return network_.lock();
}

void AdNative::LoadExpressBannerAd(const AdSlot& slot, engine::Shared<IExpressAdListener> l) {
    if (auto net = Network(l.get(), "LoadExpressBannerAd"))
        net->LoadExpressBannerAd(slot, std::move(l));
}

void AdNative::LoadRewardVideoAd(const AdSlot& slot, engine::Shared<IRewardVideoAdListener> l) {
    if (auto net = Network(l.get(), "LoadRewardVideoAd"))
        net->LoadRewardVideoAd(slot, std::move(l));
}

void AdNative::LoadFullScreenVideoAd(const AdSlot& slot,
                                     engine::Shared<IFullScreenVideoAdListener> l) {
    if (auto net = Network(l.get(), "LoadFullScreenVideoAd"))
        net->LoadFullScreenVideoAd(slot, std::move(l));
}

void AdNative::LoadSplashAd(const AdSlot& slot, engine::Shared<ISplashAdListener> l,
                            int timeoutMs) {
    if (auto net = Network(l.get(), "LoadSplashAd"))
        net->LoadSplashAd(slot, std::move(l), timeoutMs);
}

void AdNative::LoadDrawFeedAd(const AdSlot& slot, engine::Shared<IDrawFeedAdListener> l) {
    if (auto net = Network(l.get(), "LoadDrawFeedAd"))
        net->LoadDrawFeedAd(slot, std::move(l));
}

void AdNative::LoadFeedAd(const AdSlot& slot, engine::Shared<IFeedAdListener> l) {
    if (auto net = Network(l.get(), "LoadFeedAd"))
        net->LoadFeedAd(slot, std::move(l));
}

}  // namespace services
