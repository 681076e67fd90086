/*
 * Puts a loaded splash ad into the manager's single splash slot, connects its interaction listener
 * and shows it at once; an error is only logged.
 */
#include "game/ads/CSJSplashAdListener.h"

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgr.h"
#include "game/ads/CSJSplashAdInteractionListener.h"

CSJSplashAdListener::CSJSplashAdListener(CSJAdsMgr& CsjAdsMgr) : CsjAdsMgr(CsjAdsMgr) {}

void CSJSplashAdListener::OnError(int code, const std::string& message) {
    if (!CsjAdsMgr.get())
        return;
    engine::Log::Error("穿山甲Splash加载错误,错误代码:" + std::to_string(code) + ",错误信息" +
                       message);
}

void CSJSplashAdListener::OnSplashAdLoad(engine::Shared<services::SplashAd> ad) {
    CSJAdsMgr* mgr = CsjAdsMgr.get();
    // OnError needs just a living manager, but this path changes the slot, so it also requires
    // this to be the slot's current listener.
    if (!mgr || !ad || mgr->csjvSplashData.CsjSplashAdListener.get() != this)
        return;
    CSJSplashData& data = mgr->csjvSplashData;
    data.splashad = ad;
    data.CsjSplashAdInteractionListener = engine::MakeShared<CSJSplashAdInteractionListener>(*mgr);
    // Connected before the show, so the listener does not miss its first calls.
    ad->SetSplashInteractionListener(data.CsjSplashAdInteractionListener);
    mgr->ShowSplashAd();
}
