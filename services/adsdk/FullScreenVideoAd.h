#pragma once

#include "engine/core/Shared.h"
#include "services/adsdk/AdHandle.h"
#include "services/adsdk/IFullScreenVideoAdInteractionListener.h"

namespace services {

// A loaded full-screen video.
class FullScreenVideoAd : public AdHandle {
public:
    using AdHandle::AdHandle;

    void SetFullScreenVideoAdInteractionListener(
        engine::Shared<IFullScreenVideoAdInteractionListener> listener) {
        listener_ = std::move(listener);
    }
    const engine::Shared<IFullScreenVideoAdInteractionListener>& interactionListener() const {
        return listener_;
    }
    // Plays the video over the whole game; returns at once.
    void ShowFullScreenVideoAd();

private:
    engine::Shared<IFullScreenVideoAdInteractionListener> listener_;
};

}  // namespace services
