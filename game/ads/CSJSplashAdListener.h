#pragma once

#include <string>

#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/ISplashAdListener.h"

// Hears how the splash load ended. A failed splash is never tried again.
class CSJSplashAdListener : public services::ISplashAdListener {
public:
    explicit CSJSplashAdListener(CSJAdsMgr& CsjAdsMgr);

    void OnError(int code, const std::string& message) override;
    void OnSplashAdLoad(engine::Shared<services::SplashAd> ad) override;

    const CSJAdsMgrRef CsjAdsMgr;
};
