/*
 * Stores the draw-feed ads of a finished load in the slot record, or clears the first ad and may
 * schedule a retry after an error. Both handlers give up if the record no longer holds this
 * listener.
 */
#include "game/ads/DrawFeedAdListener.h"

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgr.h"

DrawFeedAdListener::DrawFeedAdListener(std::string codeID, CSJAdsMgr& CsjAdsMgr)
    : codeID(std::move(codeID)), CsjAdsMgr(CsjAdsMgr) {}

CSJDrawData* DrawFeedAdListener::Record() const {
    ::CSJAdsMgr* mgr = CsjAdsMgr.get();
    CSJDrawData* data = mgr ? mgr->drawDic.Find(codeID) : nullptr;
    return data && data->DrawFeedAdListener.get() == this ? data : nullptr;
}

void DrawFeedAdListener::OnError(int code, const std::string& message) {
    CSJDrawData* data = Record();
    if (!data)
        return;
    engine::Log::Error("穿山甲DrawFeed加载错误,错误代码:" + std::to_string(code) + ",错误信息" +
                       message);
    data->DrawFeedAd.reset();
    if (auto delay = ::CSJAdsMgr::RetryDelay(code))
        CsjAdsMgr.get()->LoadDrawErrorAgain(codeID, *delay);
}

void DrawFeedAdListener::OnDrawFeedAdLoad(std::vector<engine::Shared<services::DrawFeedAd>> ads) {
    CSJDrawData* data = Record();
    // An empty list counts as no answer: the slot keeps what it had and no retry is scheduled.
    if (!data || ads.empty())
        return;
    data->isReady = true;
    // Taken before the move below, which empties the parameter. The first ad is then held twice,
    // here and at the head of the stored list.
    data->DrawFeedAd = ads.front();
    data->ads = std::move(ads);
    engine::Log::Info("信息流广告加载成功");
}
