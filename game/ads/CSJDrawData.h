#pragma once

#include <vector>

#include "engine/core/Shared.h"
#include "services/adsdk/DrawFeedAd.h"
#include "services/adsdk/FeedAd.h"

class DrawFeedAdListener;
class FeedAdListener;

// One draw-feed slot: the loaded draw-feed ads (DrawFeedAd the first of them) and the feed ads.
struct CSJDrawData {
    engine::Shared<services::DrawFeedAd> DrawFeedAd;
    engine::Shared<services::FeedAd> FeedAd;
    std::vector<engine::Shared<services::FeedAd>> FeedAds;
    bool isReady = false;
    engine::Shared<::DrawFeedAdListener> DrawFeedAdListener;
    std::vector<engine::Shared<services::DrawFeedAd>> ads;
    engine::Shared<::FeedAdListener> FeedAdListener;
};
