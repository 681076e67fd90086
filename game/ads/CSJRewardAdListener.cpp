/*
 * Turns the outcome of a rewarded load into slot state. A loaded video is stored with a new
 * interaction listener and then announced as ready; an error clears the video and may schedule
 * another try. Both paths start from Record(), which compares this object with the listener stored
 * in the slot.
 */
#include "game/ads/CSJRewardAdListener.h"

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "game/ads/CSJAdsMgr.h"
#include "game/ads/CSJRewardAdInteractionListener.h"

CSJRewardAdListener::CSJRewardAdListener(std::string codeId, CSJAdsMgr& csjAdsMgr)
    : codeId(std::move(codeId)), csjAdsMgr(csjAdsMgr) {}

CSJRewardData* CSJRewardAdListener::Record() const {
    CSJAdsMgr* mgr = csjAdsMgr.get();
    CSJRewardData* data = mgr ? mgr->rewardDic.Find(codeId) : nullptr;
    return data && data->CsjRewardAdListener.get() == this ? data : nullptr;
}

void CSJRewardAdListener::OnError(int code, const std::string& message) {
    CSJRewardData* data = Record();
    if (!data)
        return;
    engine::Log::Error("穿山甲Reward加载错误,错误代码:" + std::to_string(code) + ",错误信息" +
                       message);
    data->rewardAd.reset();
    // The error code decides whether to try again and after how long; with no delay returned,
    // nothing is scheduled here.
    if (auto delay = CSJAdsMgr::RetryDelay(code))
        csjAdsMgr.get()->LoadRewardErrorAgain(codeId, *delay);
}

void CSJRewardAdListener::OnRewardVideoAdLoad(engine::Shared<services::RewardVideoAd> ad) {
    CSJRewardData* data = Record();
    // An empty ad leaves the slot untouched and starts no retry.
    if (!data || !ad)
        return;
    CSJAdsMgr& mgr = *csjAdsMgr.get();
    engine::Log::Info("穿山甲Reward广告加载成功可以在线播放,广告位ID:", codeId);
    data->rewardAd = ad;
    data->isReady = true;
    // The new object starts with isComplete false, and storing it over the old one makes late
    // calls for the previous video fail their Record() check.
    data->CsjRewardAdInteractionListener =
        engine::MakeShared<CSJRewardAdInteractionListener>(codeId, mgr);
    // Attached before anyone hears of the ad, so that a show asked for at once is heard.
    ad->SetRewardAdInteractionListener(data->CsjRewardAdInteractionListener);
    mgr._adsMgr->RewardedReadyChanged(true);
}

void CSJRewardAdListener::OnRewardVideoCached() {
    if (Record())
        engine::Log::Info("穿山甲Reward广告缓存成功可以离线播放,广告位ID:", codeId);
}

// Express videos are not stored; this answer leaves the slot as it was.
void CSJRewardAdListener::OnExpressRewardVideoAdLoad(engine::Shared<services::RewardVideoAd>) {}
