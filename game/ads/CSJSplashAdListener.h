#pragma once

#include <memory>
#include <string>

#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/ISplashAdListener.h"

// Hears how the splash load ended. A failed splash is never tried again.
class CSJSplashAdListener : public services::ISplashAdListener {
public:
    explicit CSJSplashAdListener(CSJAdsMgr& CsjAdsMgr);

    void OnError(int code, const std::string& message) override;
    void OnSplashAdLoad(std::shared_ptr<services::SplashAd> ad) override;

    const CSJAdsMgrRef CsjAdsMgr;
};
