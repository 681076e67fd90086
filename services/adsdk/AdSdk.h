#pragma once

#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "engine/device/JavaObject.h"
#include "engine/run/Runtime.h"
#include "services/adsdk/AdCallbackQueue.h"

namespace services {

class AdNative;
class AdNetwork;
class ExpressAd;
class IDislikeInteractionListener;
class IExpressAdInteractionListener;

// The advertising SDK as the game sees it: one per runtime. It hands out the ad loader, puts
// express banners on screen, and delivers every listener call of its network on the main thread
// from the frame loop, in a later frame than the call that caused it.
//
// The network behind it is the local ad network with its default settings unless another one
// was installed (LocalAdNetwork::Install, ScriptedAdNetwork::Install) before the game asks.
class AdSdk {
public:
    explicit AdSdk(engine::Runtime& runtime);
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;
    ~AdSdk();
    static AdSdk& Instance();

    void SetNetwork(engine::Shared<AdNetwork> network);
    AdNetwork& network();

    // Asks the player for what the SDK needs (phone state, storage) where the platform wants it.
    void RequestPermissionIfNecessary();
    engine::Shared<AdNative> CreateAdNative();

    // Lays a loaded express banner over the game in the activity (the engine's current
    // activity), with the listener for what happens to it and the one for the player's "not
    // interested" choice. Without an activity the banner fails to render.
    void ShowExpressBannerAd(const engine::JavaObject& activity,
                             const engine::Shared<ExpressAd>& ad,
                             engine::Shared<IExpressAdInteractionListener> listener,
                             engine::Shared<IDislikeInteractionListener> dislike);
    // Takes the banner off the screen for good; later listener calls for it are dropped.
    void DestroyExpressAd(const engine::Shared<ExpressAd>& ad);

    // For networks: queue a listener call delaySeconds from now (never earlier than next frame).
    void Post(engine::Function<void()> call, double delaySeconds = 0);
    // The same for a call about an ad; it is dropped if the ad is gone or disposed by then.
    template <class Ad, class Call>
    void PostFor(const engine::Shared<Ad>& ad, Call call, double delaySeconds = 0) {
        Post(
            [weak = engine::Weak<Ad>(ad), call = std::move(call)]() mutable {
                auto live = weak.lock();
                if (live && !live->disposed())
                    call(*live);
            },
            delaySeconds);
    }
    // Delivers what is due now, outside any SDK call; for tests that want an answer at once.
    void Flush();
    std::size_t pendingCalls() const { return queue_.size(); }

    // Seconds on the clock the SDK runs on: real time since start (game time when headless).
    double Now() const { return runtime_.time().RealtimeSinceStartup(); }
    engine::Runtime& runtime() { return runtime_; }

private:
    engine::Runtime& runtime_;
    AdCallbackQueue queue_;
    engine::Shared<AdNetwork> network_;
    engine::Runtime::HookId hook_ = 0;
};

}  // namespace services
