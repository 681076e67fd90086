#pragma once

#include <memory>

#include "services/adsdk/AdHandle.h"
#include "services/adsdk/IRewardAdInteractionListener.h"

namespace services {

// A loaded rewarded video.
class RewardVideoAd : public AdHandle {
public:
    using AdHandle::AdHandle;

    void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) {
        listener_ = std::move(listener);
    }
    const std::shared_ptr<IRewardAdInteractionListener>& interactionListener() const {
        return listener_;
    }
    // Plays the video over the whole game. Returns at once; what happens arrives through the
    // interaction listener in later frames.
    void ShowRewardVideoAd();

private:
    std::shared_ptr<IRewardAdInteractionListener> listener_;
};

}  // namespace services
