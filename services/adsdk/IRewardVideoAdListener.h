#pragma once

#include <memory>
#include <string>

namespace services {

class RewardVideoAd;

// Hears how a rewarded-video load ended.
class IRewardVideoAdListener {
public:
    virtual ~IRewardVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
    // The video is on the device and plays without the network.
    virtual void OnRewardVideoCached() = 0;
    // An SDK-rendered variant; the local networks never send it.
    virtual void OnExpressRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
};

}  // namespace services
