#pragma once

#include <string>

#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/IExpressAdInteractionListener.h"

struct CSJBannerData;

// Hears what happens to a banner on screen. A banner the player closes stays away for the run.
class CSJExpressAdInteractionListener : public services::IExpressAdInteractionListener {
public:
    CSJExpressAdInteractionListener(std::string codeID, CSJAdsMgr& csjAdsMgr, int type);

    void OnAdViewRenderSucc(services::ExpressAd& ad, float width, float height) override;
    // Taken as a failed load of the slot.
    void OnAdViewRenderError(services::ExpressAd& ad, int code,
                             const std::string& message) override;
    void OnAdShow(services::ExpressAd& ad) override;
    void OnAdClicked(services::ExpressAd& ad) override;
    void OnAdClose(services::ExpressAd& ad) override;

    const std::string codeID;
    const CSJAdsMgrRef csjAdsMgr;
    const int type;

private:
    CSJBannerData* Record() const;
};
