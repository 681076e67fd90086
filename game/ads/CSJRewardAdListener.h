#pragma once

#include <string>

#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/IRewardVideoAdListener.h"

struct CSJRewardData;

// Hears how the load of one rewarded slot ended. Only the listener of the slot's latest load
// acts; an answer to a superseded load is ignored.
class CSJRewardAdListener : public services::IRewardVideoAdListener {
public:
    CSJRewardAdListener(std::string codeId, CSJAdsMgr& csjAdsMgr);

    void OnError(int code, const std::string& message) override;
    void OnRewardVideoAdLoad(engine::Shared<services::RewardVideoAd> ad) override;
    void OnRewardVideoCached() override;
    void OnExpressRewardVideoAdLoad(engine::Shared<services::RewardVideoAd> ad) override;

    const std::string codeId;
    const CSJAdsMgrRef csjAdsMgr;

private:
    CSJRewardData* Record() const;
};
