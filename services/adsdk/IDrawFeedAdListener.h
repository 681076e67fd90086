#pragma once

#include <memory>
#include <string>
#include <vector>

namespace services {

class DrawFeedAd;

// Hears how a draw-feed load ended.
class IDrawFeedAdListener {
public:
    virtual ~IDrawFeedAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnDrawFeedAdLoad(std::vector<std::shared_ptr<DrawFeedAd>> ads) = 0;
};

}  // namespace services
