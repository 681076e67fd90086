#pragma once

#include <memory>

#include "services/adsdk/AdHandle.h"
#include "services/adsdk/IFullScreenVideoAdInteractionListener.h"

namespace services {

// A loaded full-screen video.
class FullScreenVideoAd : public AdHandle {
public:
    using AdHandle::AdHandle;

    void SetFullScreenVideoAdInteractionListener(
        std::shared_ptr<IFullScreenVideoAdInteractionListener> listener) {
        listener_ = std::move(listener);
    }
    const std::shared_ptr<IFullScreenVideoAdInteractionListener>& interactionListener() const {
        return listener_;
    }
    // Plays the video over the whole game; returns at once.
    void ShowFullScreenVideoAd();

private:
    std::shared_ptr<IFullScreenVideoAdInteractionListener> listener_;
};

}  // namespace services
