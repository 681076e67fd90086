/*
 * Records the requests the game makes and lets a test produce the answers by hand. A load call
 * appends its slot and listener to the list for its format; the Fill and Fail methods pick an
 * entry by index and post the listener's callback to the AdSdk queue. The Fire methods post calls
 * for a single ad and look up its listener only on delivery. Nothing here removes an entry, so
 * indexes stay stable and one load can be answered more than once.
 */
#include "services/adsdk/ScriptedAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/DrawFeedAd.h"
#include "services/adsdk/ExpressAd.h"
#include "services/adsdk/FeedAd.h"
#include "services/adsdk/FullScreenVideoAd.h"
#include "services/adsdk/IDrawFeedAdListener.h"
#include "services/adsdk/IExpressAdListener.h"
#include "services/adsdk/IFeedAdListener.h"
#include "services/adsdk/IFullScreenVideoAdListener.h"
#include "services/adsdk/IRewardVideoAdListener.h"
#include "services/adsdk/ISplashAdListener.h"
#include "services/adsdk/RewardVideoAd.h"
#include "services/adsdk/SplashAd.h"

namespace services {

// The reference is taken before the move, because network is empty afterwards. It stays usable
// only while something, normally the SDK, still owns the network.
ScriptedAdNetwork& ScriptedAdNetwork::Install(engine::Runtime& runtime) {
    AdSdk& sdk = runtime.Get<AdSdk>();
    auto network = engine::MakeShared<ScriptedAdNetwork>(sdk);
    ScriptedAdNetwork& ref = *network;
    sdk.SetNetwork(std::move(network));
    return ref;
}

// The result points into the list and is invalidated when a further load of that format makes the
// vector grow, so callers copy the listener out of it before they return.
template <class L>
const ScriptedAdNetwork::Load<L>* ScriptedAdNetwork::Find(const std::vector<Load<L>>& loads,
                                                          std::size_t index, const char* what) {
    // kLast is the largest size_t and would fail the range check, hence its exemption; an empty
    // list fails for either kind of index. With two loads, kLast finds entry 1 and index 2 is
    // logged as an error.
    if (loads.empty() || (index != kLast && index >= loads.size())) {
        engine::Log::Error(std::string("scripted ad network: no ") + what + " load " +
                           (index == kLast ? std::string("yet") : std::to_string(index)) +
                           " to answer");
        return nullptr;
    }
    return &loads[index == kLast ? loads.size() - 1 : index];
}

// The ad gets only a weak reference to the network, so it does not keep the network alive.
// videoSeconds is read now: a test must set it before the Fill call, and a later change does not
// reach ads already made.
template <class Ad>
engine::Shared<Ad> ScriptedAdNetwork::Make(AdFormat format, const AdSlot& slot) {
    auto ad = engine::MakeShared<Ad>(format, slot, weak_from_this());
    ad->videoSeconds = videoSeconds;
    ad->title = "scripted";
    return ad;
}

// The posted call owns copies of the listener, code and message, so it does not depend on the list
// still being the same on delivery. If there is no such load, Find logs it and nothing is posted.
template <class L>
void ScriptedAdNetwork::Fail(const std::vector<Load<L>>& loads, std::size_t load, int code,
                             std::string message, const char* what) {
    if (auto* l = Find(loads, load, what))
        sdk_.Post([listener = l->listener, code, message] { listener->OnError(code, message); });
}

// ---- requests ----

void ScriptedAdNetwork::RequestPermissionIfNecessary() {
    // Counted and recorded only; no answer is posted.
    ++permissionRequests;
    calls.push_back("RequestPermissionIfNecessary");
}

// The entry's position in the list is the index that FillBanner and FailBanner take. The other
// load methods pair with their Fill and Fail methods in the same way.
void ScriptedAdNetwork::LoadExpressBannerAd(const AdSlot& slot,
                                            engine::Shared<IExpressAdListener> l) {
    bannerLoads.push_back({slot, std::move(l)});
    calls.push_back("LoadExpressBannerAd " + slot.codeId());
}

void ScriptedAdNetwork::LoadRewardVideoAd(const AdSlot& slot,
                                          engine::Shared<IRewardVideoAdListener> l) {
    rewardLoads.push_back({slot, std::move(l)});
    calls.push_back("LoadRewardVideoAd " + slot.codeId());
}

void ScriptedAdNetwork::LoadFullScreenVideoAd(const AdSlot& slot,
                                              engine::Shared<IFullScreenVideoAdListener> l) {
    videoLoads.push_back({slot, std::move(l)});
    calls.push_back("LoadFullScreenVideoAd " + slot.codeId());
}

// The timeout is only stored for the test to inspect. No timer starts here, so a test that wants a
// timeout has to fire the answer itself.
void ScriptedAdNetwork::LoadSplashAd(const AdSlot& slot, engine::Shared<ISplashAdListener> l,
                                     int timeoutMs) {
    splashLoads.push_back({slot, std::move(l), timeoutMs});
    calls.push_back("LoadSplashAd " + slot.codeId());
}

void ScriptedAdNetwork::LoadDrawFeedAd(const AdSlot& slot, engine::Shared<IDrawFeedAdListener> l) {
    drawLoads.push_back({slot, std::move(l)});
    calls.push_back("LoadDrawFeedAd " + slot.codeId());
}

void ScriptedAdNetwork::LoadFeedAd(const AdSlot& slot, engine::Shared<IFeedAdListener> l) {
    feedLoads.push_back({slot, std::move(l)});
    calls.push_back("LoadFeedAd " + slot.codeId());
}

// The ad is marked as shown at once, not in a later frame, but no listener is called. The list
// shares ownership, so a shown ad outlives the game's own reference to it.
void ScriptedAdNetwork::ShowRewardVideoAd(const engine::Shared<RewardVideoAd>& ad) {
    ad->MarkShown();
    shownRewards.push_back(ad);
    calls.push_back("ShowRewardVideoAd " + ad->codeId());
}

void ScriptedAdNetwork::ShowFullScreenVideoAd(const engine::Shared<FullScreenVideoAd>& ad) {
    ad->MarkShown();
    shownVideos.push_back(ad);
    calls.push_back("ShowFullScreenVideoAd " + ad->codeId());
}

void ScriptedAdNetwork::ShowExpressBannerAd(const engine::JavaObject& activity,
                                            const engine::Shared<ExpressAd>& ad) {
    ad->MarkShown();
    shownBanners.push_back(ad);
    // A null activity is recorded as "null" instead of being asked for its label.
    calls.push_back("ShowExpressBannerAd " + ad->codeId() + " in " +
                    (activity ? activity.standIn()->Label() : std::string("null")));
}

// Only records the call and keeps a reference to the ad; the ad itself is not changed here.
void ScriptedAdNetwork::DestroyExpressAd(const engine::Shared<ExpressAd>& ad) {
    destroyedBanners.push_back(ad);
    calls.push_back("DestroyExpressAd " + ad->codeId());
}

// ---- answers ----

engine::Shared<RewardVideoAd> ScriptedAdNetwork::FillReward(std::size_t load) {
    auto* l = Find(rewardLoads, load, "rewarded");
    if (!l)
        return nullptr;
    auto ad = Make<RewardVideoAd>(AdFormat::Reward, l->slot);
    // The load callback is posted before the cached one, so the listener is handed the ad before
    // it hears that the video is cached. The ad returned to the test is the same object, ready to
    // be passed to FireReward.
    sdk_.Post([listener = l->listener, ad] { listener->OnRewardVideoAdLoad(ad); });
    sdk_.Post([listener = l->listener] { listener->OnRewardVideoCached(); });
    return ad;
}

// Same two-step answer as FillReward: loaded first, then cached.
engine::Shared<FullScreenVideoAd> ScriptedAdNetwork::FillVideo(std::size_t load) {
    auto* l = Find(videoLoads, load, "full-screen");
    if (!l)
        return nullptr;
    auto ad = Make<FullScreenVideoAd>(AdFormat::FullScreenVideo, l->slot);
    sdk_.Post([listener = l->listener, ad] { listener->OnFullScreenVideoAdLoad(ad); });
    sdk_.Post([listener = l->listener] { listener->OnFullScreenVideoCached(); });
    return ad;
}

// All the ads arrive in a single callback. A count of 0 still posts that callback with an empty
// list, whereas a missing load posts nothing; the returned vector is empty in both cases.
std::vector<engine::Shared<ExpressAd>> ScriptedAdNetwork::FillBanner(std::size_t load, int count) {
    std::vector<engine::Shared<ExpressAd>> ads;
    auto* l = Find(bannerLoads, load, "banner");
    if (!l)
        return ads;
    for (int i = 0; i < count; ++i)
        ads.push_back(Make<ExpressAd>(AdFormat::Banner, l->slot));
    sdk_.Post([listener = l->listener, ads] { listener->OnExpressAdLoad(ads); });
    return ads;
}

// A splash load is answered with one callback; there is no cached step as there is for videos.
engine::Shared<SplashAd> ScriptedAdNetwork::FillSplash(std::size_t load) {
    auto* l = Find(splashLoads, load, "splash");
    if (!l)
        return nullptr;
    auto ad = Make<SplashAd>(AdFormat::Splash, l->slot);
    sdk_.Post([listener = l->listener, ad] { listener->OnSplashAdLoad(ad); });
    return ad;
}

// Works like FillBanner, with every ad built from the slot of the same load.
std::vector<engine::Shared<DrawFeedAd>> ScriptedAdNetwork::FillDraw(std::size_t load, int count) {
    std::vector<engine::Shared<DrawFeedAd>> ads;
    auto* l = Find(drawLoads, load, "draw-feed");
    if (!l)
        return ads;
    for (int i = 0; i < count; ++i)
        ads.push_back(Make<DrawFeedAd>(AdFormat::DrawFeed, l->slot));
    sdk_.Post([listener = l->listener, ads] { listener->OnDrawFeedAdLoad(ads); });
    return ads;
}

std::vector<engine::Shared<FeedAd>> ScriptedAdNetwork::FillFeed(std::size_t load, int count) {
    std::vector<engine::Shared<FeedAd>> ads;
    auto* l = Find(feedLoads, load, "feed");
    if (!l)
        return ads;
    for (int i = 0; i < count; ++i)
        ads.push_back(Make<FeedAd>(AdFormat::Feed, l->slot));
    sdk_.Post([listener = l->listener, ads] { listener->OnFeedAdLoad(ads); });
    return ads;
}

// In this and the following Fail methods the last argument only names the format in the log when
// no such load exists.
void ScriptedAdNetwork::FailBanner(int code, std::string message, std::size_t load) {
    Fail(bannerLoads, load, code, std::move(message), "banner");
}
void ScriptedAdNetwork::FailReward(int code, std::string message, std::size_t load) {
    Fail(rewardLoads, load, code, std::move(message), "rewarded");
}
void ScriptedAdNetwork::FailVideo(int code, std::string message, std::size_t load) {
    Fail(videoLoads, load, code, std::move(message), "full-screen");
}
void ScriptedAdNetwork::FailSplash(int code, std::string message, std::size_t load) {
    Fail(splashLoads, load, code, std::move(message), "splash");
}
void ScriptedAdNetwork::FailDraw(int code, std::string message, std::size_t load) {
    Fail(drawLoads, load, code, std::move(message), "draw-feed");
}
void ScriptedAdNetwork::FailFeed(int code, std::string message, std::size_t load) {
    Fail(feedLoads, load, code, std::move(message), "feed");
}

// ---- listener calls ----

void ScriptedAdNetwork::FireReward(const engine::Shared<RewardVideoAd>& ad,
                                   engine::Function<void(IRewardAdInteractionListener&)> call) {
    // The listener is read from the ad on delivery, so one set after this call but before delivery
    // still receives it. If the ad has no listener by then, the call is dropped.
    sdk_.PostFor(ad, [call = std::move(call)](RewardVideoAd& live) {
        if (auto l = live.interactionListener())
            call(*l);
    });
}

void ScriptedAdNetwork::FireVideo(
    const engine::Shared<FullScreenVideoAd>& ad,
    engine::Function<void(IFullScreenVideoAdInteractionListener&)> call) {
    sdk_.PostFor(ad, [call = std::move(call)](FullScreenVideoAd& live) {
        if (auto l = live.interactionListener())
            call(*l);
    });
}

// The callback also receives the ad, because it is handed the live object only on delivery and
// need not capture a reference of its own.
void ScriptedAdNetwork::FireBanner(
    const engine::Shared<ExpressAd>& ad,
    engine::Function<void(IExpressAdInteractionListener&, ExpressAd&)> call) {
    sdk_.PostFor(ad, [call = std::move(call)](ExpressAd& live) {
        if (auto l = live.interactionListener())
            call(*l, live);
    });
}

// Goes to the dislike listener, which is held apart from the interaction listener FireBanner uses;
// setting one does not make the other receive calls.
void ScriptedAdNetwork::FireDislike(const engine::Shared<ExpressAd>& ad,
                                    engine::Function<void(IDislikeInteractionListener&)> call) {
    sdk_.PostFor(ad, [call = std::move(call)](ExpressAd& live) {
        if (auto l = live.dislikeListener())
            call(*l);
    });
}

void ScriptedAdNetwork::FireSplash(const engine::Shared<SplashAd>& ad,
                                   engine::Function<void(ISplashAdInteractionListener&)> call) {
    sdk_.PostFor(ad, [call = std::move(call)](SplashAd& live) {
        if (auto l = live.interactionListener())
            call(*l);
    });
}

// Posts three separate calls, and each looks up the listener afresh, so a listener replaced during
// OnVideoComplete gets the later two. The ad must not be null, as its slot is read at once.
void ScriptedAdNetwork::WatchRewardToEnd(const engine::Shared<RewardVideoAd>& ad) {
    FireReward(ad, [](IRewardAdInteractionListener& l) { l.OnVideoComplete(); });
    // Amount and name are copied out of the slot now, so the posted call carries its own values.
    // The reward is reported as verified with exactly what the load's slot asked for.
    const int amount = ad->slot().rewardAmount();
    const std::string name = ad->slot().rewardName();
    FireReward(ad, [amount, name](IRewardAdInteractionListener& l) {
        l.OnRewardVerify(true, amount, name);
    });
    FireReward(ad, [](IRewardAdInteractionListener& l) { l.OnAdClose(); });
}

}  // namespace services
