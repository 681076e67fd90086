#pragma once

#include <memory>

#include "services/adsdk/AdHandle.h"
#include "services/adsdk/ISplashAdInteractionListener.h"

namespace services {

// A loaded splash ad. The local networks never put one on screen.
class SplashAd : public AdHandle {
public:
    using AdHandle::AdHandle;

    void SetSplashInteractionListener(std::shared_ptr<ISplashAdInteractionListener> listener) {
        listener_ = std::move(listener);
    }
    const std::shared_ptr<ISplashAdInteractionListener>& interactionListener() const {
        return listener_;
    }

private:
    std::shared_ptr<ISplashAdInteractionListener> listener_;
};

}  // namespace services
