#pragma once

#include <string>

#include "engine/core/Shared.h"

namespace services {

class RewardVideoAd;

// Hears how a rewarded-video load ended.
class IRewardVideoAdListener {
public:
    virtual ~IRewardVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad(engine::Shared<RewardVideoAd> ad) = 0;
    // The video is on the device and plays without the network.
    virtual void OnRewardVideoCached() = 0;
    // An SDK-rendered variant; the local networks never send it.
    virtual void OnExpressRewardVideoAdLoad(engine::Shared<RewardVideoAd> ad) = 0;
};

}  // namespace services
