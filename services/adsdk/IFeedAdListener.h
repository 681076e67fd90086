#pragma once

#include <string>
#include <vector>

#include "engine/core/Shared.h"

namespace services {

class FeedAd;

// Hears how a feed load ended.
class IFeedAdListener {
public:
    virtual ~IFeedAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnFeedAdLoad(std::vector<engine::Shared<FeedAd>> ads) = 0;
};

}  // namespace services
