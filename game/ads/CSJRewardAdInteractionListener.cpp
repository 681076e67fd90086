/*
 * Settles one showing of a rewarded video: reaching the end sets a flag, and the close then pays
 * or withholds the reward and starts the next load. A playback error ends the showing without pay
 * and reloads the slot too. The handlers that act first look up the slot record through the
 * manager, and do nothing if it no longer names this listener.
 */
#include "game/ads/CSJRewardAdInteractionListener.h"

#include <utility>

#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "game/ads/CSJAdsMgr.h"

CSJRewardAdInteractionListener::CSJRewardAdInteractionListener(std::string codeId,
                                                               CSJAdsMgr& CsjAdsMgr)
    : codeId(std::move(codeId)), CsjAdsMgr(CsjAdsMgr) {}

CSJRewardData* CSJRewardAdInteractionListener::Record() const {
    CSJAdsMgr* mgr = CsjAdsMgr.get();
    CSJRewardData* data = mgr ? mgr->rewardDic.Find(codeId) : nullptr;
    // The same record gets a new listener with its next video, so finding the slot is not enough:
    // an older listener must get null here.
    return data && data->CsjRewardAdInteractionListener.get() == this ? data : nullptr;
}

void CSJRewardAdInteractionListener::OnAdShow() {
    if (Record())
        engine::Log::Info("穿山甲激励视频广告正在播放,广告位ID", codeId);
}

void CSJRewardAdInteractionListener::OnAdVideoBarClick() {
    if (Record())
        engine::Log::Info("穿山甲激励视频广告被点击了,广告位ID", codeId);
}

void CSJRewardAdInteractionListener::OnVideoComplete() {
    if (!Record())
        return;
    // OnAdClose reads this flag, so the completion has to arrive before the close for the reward
    // to be paid.
    isComplete = true;
    engine::Log::Info("穿山甲激励视频广告播放完成了,广告位ID", codeId);
}

void CSJRewardAdInteractionListener::OnRewardVerify(bool, int, const std::string&) {}

void CSJRewardAdInteractionListener::OnVideoError() {
    CSJRewardData* data = Record();
    if (!data)
        return;
    // Record() found something, so the manager is alive and the pointer is not null.
    CSJAdsMgr& mgr = *CsjAdsMgr.get();
    engine::Log::Info("穿山甲激励视频广告播放错误,广告位ID", codeId);
    // Dropped without running, so the next showing cannot pay for this one.
    data->RewardBack = nullptr;
    data->rewardAd.reset();
    mgr._adsMgr->StopFullScreenAds();
    mgr.LoadRewareAd(codeId);
}

void CSJRewardAdInteractionListener::OnAdClose() {
    CSJRewardData* data = Record();
    if (!data)
        return;
    CSJAdsMgr& mgr = *CsjAdsMgr.get();
    AdsMgr& ads = *mgr._adsMgr;
    const std::string id = codeId;
    // The video is over: out of the record before anyone hears of it, the reward too, so that
    // no later path finds it there to run it again.
    data->rewardAd.reset();
    engine::Function<void()> back = std::exchange(data->RewardBack, nullptr);
    ads.StopFullScreenAds();
    engine::Log::Info("穿山甲激励视频广告播被关闭了,广告位ID", id);
    if (isComplete) {
        engine::Log::Info("发放观看广告奖励,广告id", id);
        // Reached only for a video watched to its end, and before the reward itself runs.
        ads.OnAdsClose(AdsMgr::AdsType::Rewarded);
        if (back)
            back();
    } else {
        engine::Log::Info("广告没有观看完不发放观看广告奖励,广告id", id);
    }
    // The reload drops this listener from the record; only locals are used from here on.
    mgr.LoadRewareAd(id);
    if (mgr.isAdsReady(AdsMgr::AdsType::Rewarded))
        ads.RewardedReadyChanged(true);
}
