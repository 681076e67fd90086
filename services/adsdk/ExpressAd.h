#pragma once

#include "engine/core/Shared.h"
#include "services/adsdk/AdHandle.h"
#include "services/adsdk/IDislikeInteractionListener.h"
#include "services/adsdk/IExpressAdInteractionListener.h"

namespace services {

// A loaded express banner: the SDK renders it and lays it over the game when shown (see
// AdSdk::ShowExpressBannerAd).
class ExpressAd : public AdHandle {
public:
    using AdHandle::AdHandle;

    // Milliseconds between creatives while the banner is up; 0 keeps one creative.
    void SetSlideIntervalTime(int milliseconds) { slideIntervalMs_ = milliseconds; }
    int slideIntervalTime() const { return slideIntervalMs_; }

    const engine::Shared<IExpressAdInteractionListener>& interactionListener() const {
        return listener_;
    }
    const engine::Shared<IDislikeInteractionListener>& dislikeListener() const { return dislike_; }
    // Set by the SDK when the banner is shown.
    void SetListeners(engine::Shared<IExpressAdInteractionListener> listener,
                      engine::Shared<IDislikeInteractionListener> dislike) {
        listener_ = std::move(listener);
        dislike_ = std::move(dislike);
    }

private:
    int slideIntervalMs_ = 0;
    engine::Shared<IExpressAdInteractionListener> listener_;
    engine::Shared<IDislikeInteractionListener> dislike_;
};

}  // namespace services
