#pragma once

#include <memory>
#include <vector>

#include "services/adsdk/DrawFeedAd.h"
#include "services/adsdk/FeedAd.h"

class DrawFeedAdListener;
class FeedAdListener;

// One draw-feed slot: the loaded draw-feed ads (DrawFeedAd the first of them) and the feed ads.
struct CSJDrawData {
    std::shared_ptr<services::DrawFeedAd> DrawFeedAd;
    std::shared_ptr<services::FeedAd> FeedAd;
    std::vector<std::shared_ptr<services::FeedAd>> FeedAds;
    bool isReady = false;
    std::shared_ptr<::DrawFeedAdListener> DrawFeedAdListener;
    std::vector<std::shared_ptr<services::DrawFeedAd>> ads;
    std::shared_ptr<::FeedAdListener> FeedAdListener;
};
