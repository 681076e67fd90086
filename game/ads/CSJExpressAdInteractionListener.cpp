/*
 * Follows one banner from rendering to closing and writes its steps to the log. Two events go
 * further: a render error is handed to the manager's BannerLoadError with the SDK's code and
 * message, and a close releases the slot's banner. Each handler first asks Record whether this
 * listener is still the slot's own.
 */
#include "game/ads/CSJExpressAdInteractionListener.h"

#include "engine/core/Log.h"
#include "game/ads/CSJAdsMgr.h"

CSJExpressAdInteractionListener::CSJExpressAdInteractionListener(std::string codeID,
                                                                 CSJAdsMgr& csjAdsMgr, int type)
    : codeID(std::move(codeID)), csjAdsMgr(csjAdsMgr), type(type) {}

CSJBannerData* CSJExpressAdInteractionListener::Record() const {
    // Any type but the banner one yields no record, so this listener then stays silent.
    CSJAdsMgr* mgr = type == CSJAdsMgr::kBannerType ? csjAdsMgr.get() : nullptr;
    CSJBannerData* data = mgr ? mgr->bannerDic.Find(codeID) : nullptr;
    return data && data->CsjBannerAdInteractionListener.get() == this ? data : nullptr;
}

void CSJExpressAdInteractionListener::OnAdViewRenderSucc(services::ExpressAd&, float, float) {
    if (Record())
        engine::Log::Info("穿山甲横幅广告渲染成功,广告位id" + codeID);
}

void CSJExpressAdInteractionListener::OnAdViewRenderError(services::ExpressAd&, int code,
                                                          const std::string& message) {
    if (!Record())
        return;
    engine::Log::Info("穿山甲横幅广告渲染失败,广告位id" + codeID);
    csjAdsMgr.get()->BannerLoadError(codeID, code, message);
}

void CSJExpressAdInteractionListener::OnAdShow(services::ExpressAd&) {
    if (Record())
        engine::Log::Info("穿山甲横幅广告开始播放,广告位id" + codeID);
}

void CSJExpressAdInteractionListener::OnAdClicked(services::ExpressAd&) {
    if (Record())
        engine::Log::Info("穿山甲横幅广告被点击了,广告位id" + codeID);
}

void CSJExpressAdInteractionListener::OnAdClose(services::ExpressAd&) {
    CSJBannerData* data = Record();
    if (!data)
        return;
    engine::Log::Info("穿山甲横幅广告被关闭了,广告位id" + codeID);
    // Unlike the dislike callback, a close asks for no new load.
    csjAdsMgr.get()->ReleaseBanner(*data);
}
