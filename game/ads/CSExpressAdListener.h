#pragma once

#include <string>
#include <vector>

#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/IExpressAdListener.h"

struct CSJBannerData;

// Hears how the load of one banner slot ended; a loaded banner goes on screen at once.
class CSExpressAdListener : public services::IExpressAdListener {
public:
    CSExpressAdListener(CSJAdsMgr& csjAdsMgr, std::string codeId, int type);

    void OnError(int code, const std::string& message) override;
    void OnExpressAdLoad(std::vector<engine::Shared<services::ExpressAd>> ads) override;

    const CSJAdsMgrRef csjAdsMgr;
    const std::string codeId;
    const int type;

private:
    CSJBannerData* Record() const;
};
