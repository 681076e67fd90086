#pragma once

#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "services/adsdk/RewardVideoAd.h"

class CSJRewardAdListener;
class CSJRewardAdInteractionListener;

// One rewarded-video slot. RewardBack is the reward of the showing under way; it is taken out of
// the record when the showing ends, whether it runs or not.
struct CSJRewardData {
    engine::Shared<services::RewardVideoAd> rewardAd;
    bool isReady = false;
    engine::Shared<CSJRewardAdListener> CsjRewardAdListener;
    engine::Shared<CSJRewardAdInteractionListener> CsjRewardAdInteractionListener;
    engine::Function<void()> RewardBack;
};
