#pragma once

#include "engine/core/Shared.h"
#include "services/adsdk/AdHandle.h"
#include "services/adsdk/ISplashAdInteractionListener.h"

namespace services {

// A loaded splash ad. The local networks never put one on screen.
class SplashAd : public AdHandle {
public:
    using AdHandle::AdHandle;

    void SetSplashInteractionListener(engine::Shared<ISplashAdInteractionListener> listener) {
        listener_ = std::move(listener);
    }
    const engine::Shared<ISplashAdInteractionListener>& interactionListener() const {
        return listener_;
    }

private:
    engine::Shared<ISplashAdInteractionListener> listener_;
};

}  // namespace services
