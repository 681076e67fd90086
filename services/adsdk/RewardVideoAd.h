#pragma once

#include "engine/core/Shared.h"
#include "services/adsdk/AdHandle.h"
#include "services/adsdk/IRewardAdInteractionListener.h"

namespace services {

// A loaded rewarded video.
class RewardVideoAd : public AdHandle {
public:
    using AdHandle::AdHandle;

    void SetRewardAdInteractionListener(engine::Shared<IRewardAdInteractionListener> listener) {
        listener_ = std::move(listener);
    }
    const engine::Shared<IRewardAdInteractionListener>& interactionListener() const {
        return listener_;
    }
    // Plays the video over the whole game. Returns at once; what happens arrives through the
    // interaction listener in later frames.
    void ShowRewardVideoAd();

private:
    engine::Shared<IRewardAdInteractionListener> listener_;
};

}  // namespace services
