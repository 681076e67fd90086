#pragma once

#include <memory>

#include "services/adsdk/FullScreenVideoAd.h"

class CSJVideoAdListener;
class CSJVideoAdInteractionListener;

// One full-screen-video slot. A loaded video that is no longer ready is being shown.
struct CSJVideoData {
    std::shared_ptr<services::FullScreenVideoAd> videoAd;
    std::shared_ptr<CSJVideoAdListener> CsjVideoAdListener;
    std::shared_ptr<CSJVideoAdInteractionListener> CsjVideoAdInteractionListener;
    bool isReady = false;
};
