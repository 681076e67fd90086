#pragma once

#include <string>

#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/IDislikeInteractionListener.h"

struct CSJBannerData;

// Hears the player's "not interested" choice on a banner: that banner goes, and the slot loads
// another one a little later.
class CSJExpressAdDislikeCallback : public services::IDislikeInteractionListener {
public:
    CSJExpressAdDislikeCallback(CSJAdsMgr& csjAdsMgr, std::string codeId, int type);

    void OnSelected(int index, const std::string& reason) override;
    void OnCancel() override;

    const CSJAdsMgrRef csjAdsMgr;
    const std::string codeId;
    const int type;

private:
    CSJBannerData* Record() const;
};
