#pragma once

#include <memory>
#include <string>

namespace services {

class SplashAd;

// Hears how a splash load ended.
class ISplashAdListener {
public:
    virtual ~ISplashAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnSplashAdLoad(std::shared_ptr<SplashAd> ad) = 0;
};

}  // namespace services
