#pragma once

#include <string>
#include <vector>

#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/IDrawFeedAdListener.h"

struct CSJDrawData;

// Hears how the load of one draw-feed slot ended; the ads are kept, never shown.
class DrawFeedAdListener : public services::IDrawFeedAdListener {
public:
    DrawFeedAdListener(std::string codeID, CSJAdsMgr& CsjAdsMgr);

    void OnError(int code, const std::string& message) override;
    void OnDrawFeedAdLoad(std::vector<engine::Shared<services::DrawFeedAd>> ads) override;

    const std::string codeID;
    const CSJAdsMgrRef CsjAdsMgr;

private:
    CSJDrawData* Record() const;
};
