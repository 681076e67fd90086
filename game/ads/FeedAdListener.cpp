/*
 * Stores the feed ads of a finished load in the draw-feed slot record, beside the draw-feed ads
 * that another listener puts there. An error clears the first feed ad and may schedule a retry.
 */
#include "game/ads/FeedAdListener.h"

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgr.h"

FeedAdListener::FeedAdListener(std::string codeid, CSJAdsMgr& CsjAdsMgr)
    : codeid(std::move(codeid)), CsjAdsMgr(CsjAdsMgr) {}

CSJDrawData* FeedAdListener::Record() const {
    ::CSJAdsMgr* mgr = CsjAdsMgr.get();
    CSJDrawData* data = mgr ? mgr->drawDic.Find(codeid) : nullptr;
    return data && data->FeedAdListener.get() == this ? data : nullptr;
}

void FeedAdListener::OnError(int code, const std::string& message) {
    CSJDrawData* data = Record();
    if (!data)
        return;
    engine::Log::Error("穿山甲DrawFeed加载错误,错误代码:" + std::to_string(code) + ",错误信息" +
                       message);
    data->FeedAd.reset();
    // The retry uses the same manager call as the draw-feed listener, since both serve one slot.
    if (auto delay = ::CSJAdsMgr::RetryDelay(code))
        CsjAdsMgr.get()->LoadDrawErrorAgain(codeid, *delay);
}

void FeedAdListener::OnFeedAdLoad(std::vector<engine::Shared<services::FeedAd>> ads) {
    CSJDrawData* data = Record();
    if (!data || ads.empty())
        return;
    // DrawFeedAdListener sets this same flag, so true does not tell which of the two kinds has
    // arrived.
    data->isReady = true;
    // Must come before the move, while the parameter still holds its ads.
    data->FeedAd = ads.front();
    data->FeedAds = std::move(ads);
    engine::Log::Info("信息流广告加载成功");
}
