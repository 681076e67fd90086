#pragma once

#include <string>

#include "engine/core/Shared.h"

namespace services {

class FullScreenVideoAd;

// Hears how a full-screen-video load ended.
class IFullScreenVideoAdListener {
public:
    virtual ~IFullScreenVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnFullScreenVideoAdLoad(engine::Shared<FullScreenVideoAd> ad) = 0;
    virtual void OnFullScreenVideoCached() = 0;
    // An SDK-rendered variant; the local networks never send it.
    virtual void OnExpressFullScreenVideoAdLoad(engine::Shared<FullScreenVideoAd> ad) = 0;
};

}  // namespace services
