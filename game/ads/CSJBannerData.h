#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/adsdk/ExpressAd.h"

class CSExpressAdListener;
class CSJExpressAdInteractionListener;
class CSJExpressAdDislikeCallback;

// One banner slot: its loaded banners and the one on screen. Ready only while an ad is behind it.
struct CSJBannerData {
    std::string codeId;
    std::vector<std::shared_ptr<services::ExpressAd>> bannerAds;
    std::shared_ptr<services::ExpressAd> mExpressBannerAd;
    bool isReady = false;
    std::shared_ptr<CSExpressAdListener> CsjBannerAdListener;
    std::shared_ptr<CSJExpressAdInteractionListener> CsjBannerAdInteractionListener;
    std::shared_ptr<CSJExpressAdDislikeCallback> CsjExpressAdDislikeCallback;
};
