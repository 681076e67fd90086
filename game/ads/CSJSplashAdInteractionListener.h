#pragma once

#include "game/ads/CSJAdsMgrRef.h"
#include "services/adsdk/ISplashAdInteractionListener.h"

// Hears what happens to the splash ad; it only tells the log.
class CSJSplashAdInteractionListener : public services::ISplashAdInteractionListener {
public:
    explicit CSJSplashAdInteractionListener(CSJAdsMgr& CsjAdsMgr);

    void OnAdClicked(int type) override;
    void OnAdShow(int type) override;
    void OnAdSkip() override;
    void OnAdTimeOver() override;

    const CSJAdsMgrRef CsjAdsMgr;
};
