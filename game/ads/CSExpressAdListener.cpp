/*
 * Receives the SDK's answer to one banner load, stores a loaded ad in the slot's record and has
 * the manager show it, or passes the error on.
 */
#include "game/ads/CSExpressAdListener.h"

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgr.h"

CSExpressAdListener::CSExpressAdListener(CSJAdsMgr& csjAdsMgr, std::string codeId, int type)
    : csjAdsMgr(csjAdsMgr), codeId(std::move(codeId)), type(type) {}

// Null unless the slot's record still holds this very listener. LoadBannerAd puts a new listener
// in the record with each request, so a late answer to an earlier request is dropped.
CSJBannerData* CSExpressAdListener::Record() const {
    CSJAdsMgr* mgr = type == CSJAdsMgr::kBannerType ? csjAdsMgr.get() : nullptr;
    CSJBannerData* data = mgr ? mgr->bannerDic.Find(codeId) : nullptr;
    return data && data->CsjBannerAdListener.get() == this ? data : nullptr;
}

void CSExpressAdListener::OnError(int code, const std::string& message) {
    if (Record())
        csjAdsMgr.get()->BannerLoadError(codeId, code, message);
}

void CSExpressAdListener::OnExpressAdLoad(std::vector<engine::Shared<services::ExpressAd>> ads) {
    CSJBannerData* data = Record();
    if (!data || ads.empty() || !ads.front())
        return;
    // Copied before the move below, which leaves nothing dependable in ads to read.
    data->mExpressBannerAd = ads.front();
    data->bannerAds = std::move(ads);
    data->isReady = true;
    engine::Log::Info("穿山甲Banner广告加载成功,广告位ID:", codeId);
    csjAdsMgr.get()->ShowBanner();
}
