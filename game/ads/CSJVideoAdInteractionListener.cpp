/*
 * Runs a full-screen video slot through a showing and on to its next load. A close and a playback
 * error both go through End, which empties the slot, then StopFullScreenAds, then Reload; a close
 * also reports an interstitial to OnAdsClose in between. Clicks, skips and completion only reach
 * the log.
 */
#include "game/ads/CSJVideoAdInteractionListener.h"

#include "engine/core/Log.h"
#include "game/ads/CSJAdsMgr.h"

CSJVideoAdInteractionListener::CSJVideoAdInteractionListener(std::string codeID,
                                                             CSJAdsMgr& csjAdsMgr)
    : codeID(std::move(codeID)), csjAdsMgr(csjAdsMgr) {}

CSJVideoData* CSJVideoAdInteractionListener::Record() const {
    CSJAdsMgr* mgr = csjAdsMgr.get();
    CSJVideoData* data = mgr ? mgr->videoDic.Find(codeID) : nullptr;
    // Null once a newer video has put its own listener in the slot.
    return data && data->CsjVideoAdInteractionListener.get() == this ? data : nullptr;
}

void CSJVideoAdInteractionListener::OnAdShow() {
    if (!Record())
        return;
    // Stamped when the video appears, not when it was loaded or closed.
    csjAdsMgr.get()->InterstitiallastTime = CSJAdsMgr::Now();
    engine::Log::Info("穿山甲插屏广告正在播放,广告位ID" + codeID);
}

void CSJVideoAdInteractionListener::OnAdVideoBarClick() {
    if (Record())
        engine::Log::Info("穿山甲插屏广告被点击了,广告位ID" + codeID);
}

void CSJVideoAdInteractionListener::OnVideoComplete() {
    if (Record())
        engine::Log::Info("穿山甲插屏视频广告播放完成了,广告位ID" + codeID);
}

void CSJVideoAdInteractionListener::OnSkippedVideo() {
    if (Record())
        engine::Log::Info("穿山甲插屏视频广告被跳过了,广告位ID" + codeID);
}

void CSJVideoAdInteractionListener::OnAdClose() {
    CSJVideoData* data = Record();
    if (!data)
        return;
    AdsMgr& ads = *csjAdsMgr.get()->_adsMgr;
    End(*data);
    ads.OnAdsClose(AdsMgr::AdsType::Interstitial);
    ads.StopFullScreenAds();
    engine::Log::Info("穿山甲插屏广告被关闭,广告位ID" + codeID);
    // Kept last, since this listener may not outlive the call.
    Reload();
}

void CSJVideoAdInteractionListener::OnVideoError() {
    CSJVideoData* data = Record();
    if (!data)
        return;
    engine::Log::Info("穿山甲插屏视频广告播放错误,广告位ID" + codeID);
    End(*data);
    csjAdsMgr.get()->_adsMgr->StopFullScreenAds();
    Reload();
}

void CSJVideoAdInteractionListener::End(CSJVideoData& data) {
    data.isReady = false;
    data.videoAd.reset();
}

void CSJVideoAdInteractionListener::Reload() {
    // The reload drops this listener from the record; only locals are used from here on.
    CSJAdsMgr& mgr = *csjAdsMgr.get();
    // The member codeID could die with the listener while LoadVideoAd still reads its argument.
    const std::string id = codeID;
    mgr.LoadVideoAd(id);
}
