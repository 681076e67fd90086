/*
 * Passes each load request on to the ad network, which is held weakly so that a loader the game
 * keeps does not keep the network alive. Each load asks Network first; without a listener or a
 * living network it gets null and the request ends there with no answer.
 */
#include "services/adsdk/AdNative.h"

#include <string>

#include "engine/core/Log.h"
#include "services/adsdk/AdNetwork.h"

namespace services {

// The listener comes as a bare pointer because only its presence matters, so one check serves all
// listener types. Only a missing listener is logged, with what naming the load. The shared pointer
// returned keeps the network alive during the load call.
std::shared_ptr<AdNetwork> AdNative::Network(const void* listener, const char* what) const {
    if (!listener) {
        engine::Log::Warning(std::string("ad sdk: ") + what + " without a listener is ignored");
        return nullptr;
    }
    return network_.lock();
}

void AdNative::LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l) {
    if (auto net = Network(l.get(), "LoadExpressBannerAd"))
        net->LoadExpressBannerAd(slot, std::move(l));
}

void AdNative::LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> l) {
    if (auto net = Network(l.get(), "LoadRewardVideoAd"))
        net->LoadRewardVideoAd(slot, std::move(l));
}

void AdNative::LoadFullScreenVideoAd(const AdSlot& slot,
                                     std::shared_ptr<IFullScreenVideoAdListener> l) {
    if (auto net = Network(l.get(), "LoadFullScreenVideoAd"))
        net->LoadFullScreenVideoAd(slot, std::move(l));
}

void AdNative::LoadSplashAd(const AdSlot& slot, std::shared_ptr<ISplashAdListener> l,
                            int timeoutMs) {
    if (auto net = Network(l.get(), "LoadSplashAd"))
        net->LoadSplashAd(slot, std::move(l), timeoutMs);
}

void AdNative::LoadDrawFeedAd(const AdSlot& slot, std::shared_ptr<IDrawFeedAdListener> l) {
    if (auto net = Network(l.get(), "LoadDrawFeedAd"))
        net->LoadDrawFeedAd(slot, std::move(l));
}

void AdNative::LoadFeedAd(const AdSlot& slot, std::shared_ptr<IFeedAdListener> l) {
    if (auto net = Network(l.get(), "LoadFeedAd"))
        net->LoadFeedAd(slot, std::move(l));
}

}  // namespace services
