#pragma once

#include <string>

namespace services {

// Hears what happens while a rewarded video is on screen.
class IRewardAdInteractionListener {
public:
    virtual ~IRewardAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    // The video has played to its end.
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoError() = 0;
    // The network's confirmation of the reward, sent after OnVideoComplete.
    virtual void OnRewardVerify(bool rewardVerify, int rewardAmount,
                                const std::string& rewardName) = 0;
};

}  // namespace services
