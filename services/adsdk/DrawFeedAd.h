#pragma once

#include "services/adsdk/AdHandle.h"

namespace services {

// One loaded draw-feed ad (a full-screen video meant for a vertical feed).
class DrawFeedAd : public AdHandle {
public:
    using AdHandle::AdHandle;
};

}  // namespace services
