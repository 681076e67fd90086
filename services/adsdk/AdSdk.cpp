/*
 * Ties the callback queue, the current ad network and the frame loop together. An Update hook
 * drains the queue each frame; networks put their answers in through Post. Game requests go to
 * whichever network is installed, and network() installs a local one on first need.
 */
#include "services/adsdk/AdSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "services/adsdk/AdNative.h"
#include "services/adsdk/AdNetwork.h"
#include "services/adsdk/ExpressAd.h"
#include "services/adsdk/LocalAdNetwork.h"

namespace services {

AdSdk::AdSdk(engine::Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddHook(engine::FramePhase::Update,
                             [this] { queue_.Drain(Now(), runtime_.time().frameCount); });
}

AdSdk::~AdSdk() {
    // The hook captures this, so it goes before the members it uses.
    runtime_.RemoveHook(hook_);
    // Queued calls hold listeners that may point into the network; drop them first.
    queue_.Clear();
    if (network_)
        network_->OnDetached();
    network_.reset();
}

AdSdk& AdSdk::Instance() {
    return engine::Runtime::Current().Get<AdSdk>();
}

void AdSdk::SetNetwork(engine::Shared<AdNetwork> network) {
    // Answers still queued belong to the network that is leaving.
    queue_.Clear();
    // The old network is detached before the new one is attached, so the two are never attached
    // together.
    if (network_)
        network_->OnDetached();
    network_ = std::move(network);
    if (network_)
        network_->OnAttached();
}

AdNetwork& AdSdk::network() {
    // Going through SetNetwork ensures the default network gets its OnAttached call too.
    if (!network_)
        SetNetwork(engine::MakeShared<LocalAdNetwork>(runtime_, *this, LocalAdSettings{}));
    return *network_;
}

void AdSdk::RequestPermissionIfNecessary() {
    network().RequestPermissionIfNecessary();
}

engine::Shared<AdNative> AdSdk::CreateAdNative() {
    // Called for its side effect: network_ must be set before the loader takes its weak reference.
    network();
    return engine::MakeShared<AdNative>(network_);
}

void AdSdk::ShowExpressBannerAd(const engine::JavaObject& activity,
                                const engine::Shared<ExpressAd>& ad,
                                engine::Shared<IExpressAdInteractionListener> listener,
                                engine::Shared<IDislikeInteractionListener> dislike) {
    if (!ad || ad->disposed()) {
        engine::Log::Warning(
            "ad sdk: ShowExpressBannerAd of a missing or destroyed banner is ignored");
        return;
    }
    ad->SetListeners(std::move(listener), std::move(dislike));
    network().ShowExpressBannerAd(activity, ad);
}

void AdSdk::DestroyExpressAd(const engine::Shared<ExpressAd>& ad) {
    if (!ad || ad->disposed())
        return;
    // Disposing first makes calls queued through PostFor drop themselves, and a second destroy
    // returns early above.
    ad->Dispose();
    network().DestroyExpressAd(ad);
}

void AdSdk::Post(engine::Function<void()> call, double delaySeconds) {
    // A negative delay counts as 0; the frame number still holds the call back from this frame's
    // Drain.
    queue_.Post(std::move(call), Now() + (delaySeconds > 0 ? delaySeconds : 0),
                runtime_.time().frameCount);
}

void AdSdk::Flush() {
    queue_.Flush(Now());
}

}  // namespace services
