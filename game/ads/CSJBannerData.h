#pragma once

#include <string>
#include <vector>

#include "engine/core/Shared.h"
#include "services/adsdk/ExpressAd.h"

class CSExpressAdListener;
class CSJExpressAdInteractionListener;
class CSJExpressAdDislikeCallback;

// One banner slot: its loaded banners and the one on screen. Ready only while an ad is behind it.
struct CSJBannerData {
    std::string codeId;
    std::vector<engine::Shared<services::ExpressAd>> bannerAds;
    engine::Shared<services::ExpressAd> mExpressBannerAd;
    bool isReady = false;
    engine::Shared<CSExpressAdListener> CsjBannerAdListener;
    engine::Shared<CSJExpressAdInteractionListener> CsjBannerAdInteractionListener;
    engine::Shared<CSJExpressAdDislikeCallback> CsjExpressAdDislikeCallback;
};
