#pragma once

#include <string>
#include <vector>

#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/IFeedAdListener.h"

struct CSJDrawData;

// Hears how a feed load of a draw-feed slot ended; the ads are kept, never shown.
class FeedAdListener : public services::IFeedAdListener {
public:
    FeedAdListener(std::string codeid, CSJAdsMgr& CsjAdsMgr);

    void OnError(int code, const std::string& message) override;
    void OnFeedAdLoad(std::vector<engine::Shared<services::FeedAd>> ads) override;

    const std::string codeid;
    const CSJAdsMgrRef CsjAdsMgr;

private:
    CSJDrawData* Record() const;
};
