#pragma once

#include <string>

#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/IRewardAdInteractionListener.h"

struct CSJRewardData;

// Hears one showing of a rewarded video. Each loaded video gets a fresh listener, so a
// completion counts only for the video it belongs to; calls for an earlier video are ignored.
class CSJRewardAdInteractionListener : public services::IRewardAdInteractionListener {
public:
    CSJRewardAdInteractionListener(std::string codeId, CSJAdsMgr& CsjAdsMgr);

    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnVideoError() override;
    // The network's confirmation does not matter: a video watched to its end is what pays.
    void OnRewardVerify(bool rewardVerify, int rewardAmount,
                        const std::string& rewardName) override;

    const std::string codeId;
    const CSJAdsMgrRef CsjAdsMgr;
    bool isComplete = false;

private:
    CSJRewardData* Record() const;
};
