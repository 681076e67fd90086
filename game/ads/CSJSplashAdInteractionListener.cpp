/*
 * Writes a log line for each splash event; the handlers never ask whether the manager is alive, so
 * a late call is still logged.
 */
#include "game/ads/CSJSplashAdInteractionListener.h"

#include "engine/core/Log.h"

CSJSplashAdInteractionListener::CSJSplashAdInteractionListener(CSJAdsMgr& CsjAdsMgr)
    : CsjAdsMgr(CsjAdsMgr) {}

void CSJSplashAdInteractionListener::OnAdClicked(int) {
    engine::Log::Info("开屏广告被点击了");
}

void CSJSplashAdInteractionListener::OnAdShow(int) {
    engine::Log::Info("开屏广告开始播放");
}

void CSJSplashAdInteractionListener::OnAdSkip() {
    engine::Log::Info("跳过开屏广告");
}

void CSJSplashAdInteractionListener::OnAdTimeOver() {
    engine::Log::Info("开屏广告超时");
}
