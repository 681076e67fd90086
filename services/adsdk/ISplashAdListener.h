#pragma once

#include <string>

#include "engine/core/Shared.h"

namespace services {

class SplashAd;

// Hears how a splash load ended.
class ISplashAdListener {
public:
    virtual ~ISplashAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnSplashAdLoad(engine::Shared<SplashAd> ad) = 0;
};

}  // namespace services
