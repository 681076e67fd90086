#pragma once

#include <memory>

#include "engine/core/Function.h"
#include "services/adsdk/RewardVideoAd.h"

class CSJRewardAdListener;
class CSJRewardAdInteractionListener;

// One rewarded-video slot. RewardBack is the reward of the showing under way; it is taken out of
// the record when the showing ends, whether it runs or not.
struct CSJRewardData {
    std::shared_ptr<services::RewardVideoAd> rewardAd;
    bool isReady = false;
    std::shared_ptr<CSJRewardAdListener> CsjRewardAdListener;
    std::shared_ptr<CSJRewardAdInteractionListener> CsjRewardAdInteractionListener;
    engine::Function<void()> RewardBack;
};
