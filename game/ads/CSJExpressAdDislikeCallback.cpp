/*
 * Turns the player's choice into releasing the banner and asking the manager for another. Record
 * gates this: the type must be the banner one, the manager alive, and the slot must still hold
 * this very callback. Cancelling only logs.
 */
#include "game/ads/CSJExpressAdDislikeCallback.h"

#include "engine/core/Log.h"
#include "game/ads/CSJAdsMgr.h"

CSJExpressAdDislikeCallback::CSJExpressAdDislikeCallback(CSJAdsMgr& csjAdsMgr, std::string codeId,
                                                         int type)
    : csjAdsMgr(csjAdsMgr), codeId(std::move(codeId)), type(type) {}

CSJBannerData* CSJExpressAdDislikeCallback::Record() const {
    CSJAdsMgr* mgr = type == CSJAdsMgr::kBannerType ? csjAdsMgr.get() : nullptr;
    CSJBannerData* data = mgr ? mgr->bannerDic.Find(codeId) : nullptr;
    return data && data->CsjExpressAdDislikeCallback.get() == this ? data : nullptr;
}

void CSJExpressAdDislikeCallback::OnSelected(int, const std::string&) {
    CSJBannerData* data = Record();
    // A slot with no banner on screen is left alone, with no new load.
    if (!data || !data->mExpressBannerAd)
        return;
    engine::Log::Error("释放穿山甲横幅广告,广告位id" + codeId);
    // Released, the slot is neither loaded nor ready until its next banner arrives.
    csjAdsMgr.get()->ReleaseBanner(*data);
    csjAdsMgr.get()->LoadBannerErrorAgain(codeId);
}

void CSJExpressAdDislikeCallback::OnCancel() {
    engine::Log::Error("express dislike OnCancel");
}
