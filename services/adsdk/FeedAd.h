#pragma once

#include "services/adsdk/AdHandle.h"

namespace services {

// One loaded feed ad (a card meant for a scrolling list).
class FeedAd : public AdHandle {
public:
    using AdHandle::AdHandle;
};

}  // namespace services
