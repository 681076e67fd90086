#pragma once

#include <string>

#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/IFullScreenVideoAdListener.h"

struct CSJVideoData;

// Hears how the load of one full-screen slot ended; only the listener of the slot's latest load
// acts.
class CSJVideoAdListener : public services::IFullScreenVideoAdListener {
public:
    CSJVideoAdListener(CSJAdsMgr& csjAdsMgr, std::string codeID);

    void OnError(int code, const std::string& message) override;
    void OnFullScreenVideoAdLoad(engine::Shared<services::FullScreenVideoAd> ad) override;
    void OnFullScreenVideoCached() override;
    void OnExpressFullScreenVideoAdLoad(engine::Shared<services::FullScreenVideoAd> ad) override;

    const CSJAdsMgrRef csjAdsMgr;
    const std::string codeID;

private:
    CSJVideoData* Record() const;
};
