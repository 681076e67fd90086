#pragma once

#include <memory>
#include <string>
#include <vector>

namespace services {

class FeedAd;

// Hears how a feed load ended.
class IFeedAdListener {
public:
    virtual ~IFeedAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnFeedAdLoad(std::vector<std::shared_ptr<FeedAd>> ads) = 0;
};

}  // namespace services
