#pragma once

#include "engine/core/Shared.h"
#include "services/adsdk/FullScreenVideoAd.h"

class CSJVideoAdListener;
class CSJVideoAdInteractionListener;

// One full-screen-video slot. A loaded video that is no longer ready is being shown.
struct CSJVideoData {
    engine::Shared<services::FullScreenVideoAd> videoAd;
    engine::Shared<CSJVideoAdListener> CsjVideoAdListener;
    engine::Shared<CSJVideoAdInteractionListener> CsjVideoAdInteractionListener;
    bool isReady = false;
};
