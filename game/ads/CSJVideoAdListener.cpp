/*
 * Fills a full-screen slot when its video loads, and may schedule another load when it fails. The
 * handlers act only while the slot record still holds this very listener, so the manager can start
 * a new load by storing a new one.
 */
#include "game/ads/CSJVideoAdListener.h"

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgr.h"
#include "game/ads/CSJVideoAdInteractionListener.h"

CSJVideoAdListener::CSJVideoAdListener(CSJAdsMgr& csjAdsMgr, std::string codeID)
    : csjAdsMgr(csjAdsMgr), codeID(std::move(codeID)) {}

CSJVideoData* CSJVideoAdListener::Record() const {
    CSJAdsMgr* mgr = csjAdsMgr.get();
    CSJVideoData* data = mgr ? mgr->videoDic.Find(codeID) : nullptr;
    return data && data->CsjVideoAdListener.get() == this ? data : nullptr;
}

void CSJVideoAdListener::OnError(int code, const std::string& message) {
    if (!Record())
        return;
    engine::Log::Error("穿山甲Video加载错误,错误代码:" + std::to_string(code) + ",错误信息" +
                       message);
    // An error code for which RetryDelay gives no delay ends the attempts here.
    if (auto delay = CSJAdsMgr::RetryDelay(code))
        csjAdsMgr.get()->LoadVideoErrorAgain(codeID, *delay);
}

void CSJVideoAdListener::OnFullScreenVideoAdLoad(engine::Shared<services::FullScreenVideoAd> ad) {
    CSJVideoData* data = Record();
    // A load answered without an ad changes nothing in the slot.
    if (!data || !ad)
        return;
    engine::Log::Info("穿山甲Video加载成功,广告位ID", codeID);
    data->videoAd = ad;
    data->isReady = true;
    // Each video gets its own listener; the previous one stops matching the record and its late
    // calls are ignored.
    data->CsjVideoAdInteractionListener =
        engine::MakeShared<CSJVideoAdInteractionListener>(codeID, *csjAdsMgr.get());
    // Nobody is notified after this, unlike with rewarded videos: the record is all that this load
    // leaves behind.
    ad->SetFullScreenVideoAdInteractionListener(data->CsjVideoAdInteractionListener);
}

void CSJVideoAdListener::OnFullScreenVideoCached() {
    if (Record())
        engine::Log::Info("穿山甲插屏广告缓存成功可以离线播放,广告位ID:", codeID);
}

void CSJVideoAdListener::OnExpressFullScreenVideoAdLoad(
    engine::Shared<services::FullScreenVideoAd>) {}
