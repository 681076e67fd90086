#pragma once

#include <string>
#include <vector>

#include "engine/core/Shared.h"

namespace services {

class DrawFeedAd;

// Hears how a draw-feed load ended.
class IDrawFeedAdListener {
public:
    virtual ~IDrawFeedAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnDrawFeedAdLoad(std::vector<engine::Shared<DrawFeedAd>> ads) = 0;
};

}  // namespace services
