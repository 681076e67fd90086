/*
 * Times a headless frame with a banner ad showing, with or without a rewarded video, and reports
 * allocations per frame. Two listeners keep the ads that the load calls deliver while the platform
 * steps; the benchmark then shows them, steps a little more and starts counting.
 */
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Shared.h"
#include "engine/run/Runtime.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/adsdk/AdNative.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/ExpressAd.h"
#include "services/adsdk/IExpressAdListener.h"
#include "services/adsdk/IRewardVideoAdListener.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "services/adsdk/RewardVideoAd.h"
#include "services/store/AndroidStandIns.h"
#include "services/store/PlayerActivityStandIn.h"

namespace {

struct KeepReward : services::IRewardVideoAdListener {
    // Holds the ad after the load callback returns, so the benchmark can show it later.
    engine::Shared<services::RewardVideoAd> ad;
    void OnError(int, const std::string&) override {}
    void OnRewardVideoAdLoad(engine::Shared<services::RewardVideoAd> a) override { ad = a; }
    void OnRewardVideoCached() override {}
    void OnExpressRewardVideoAdLoad(engine::Shared<services::RewardVideoAd>) override {}
};

struct KeepBanner : services::IExpressAdListener {
    std::vector<engine::Shared<services::ExpressAd>> ads;
    void OnError(int, const std::string&) override {}
    void OnExpressAdLoad(std::vector<engine::Shared<services::ExpressAd>> a) override { ads = a; }
};

// A frame of play with the banner up and, when asked, a rewarded video playing over the game:
// the overlays must not allocate while nothing happens to them.
void BM_AdOverlayFrame(benchmark::State& state) {
    engine::Runtime runtime;
    platform::HeadlessPlatform headless(runtime);
    services::LocalAdSettings settings;
    // The settings must be complete before Install below is handed them.
    settings.Apply("latency=0,reward.duration=100000", "bench");
    services::LocalAdNetwork::Install(runtime, settings);
    auto& sdk = services::AdSdk::Instance();
    auto native = sdk.CreateAdNative();
    auto banner = engine::MakeShared<KeepBanner>();
    auto reward = engine::MakeShared<KeepReward>();
    native->LoadExpressBannerAd(services::AdSlot::Builder().SetCodeId("1").Build(), banner);
    native->LoadRewardVideoAd(services::AdSlot::Builder().SetCodeId("2").Build(), reward);
    // Loading finishes during these steps, and they must come before the ads are used: at(0)
    // throws if no banner has arrived.
    for (int i = 0; i < 3; ++i)
        headless.Step();
    auto activity = services::AndroidStandIns::Install(runtime);
    sdk.ShowExpressBannerAd(engine::JavaObject(activity), banner->ads.at(0), nullptr, nullptr);
    // Argument 0 leaves the loaded video unshown, so both runs share the same setup.
    if (state.range(0))
        reward->ad->ShowRewardVideoAd();
    // Lets the work of putting the ads up happen before the count starts.
    for (int i = 0; i < 3; ++i)
        headless.Step();

    bench::AllocationScope allocs;
    for (auto _ : state)
        headless.Step();
    // kAvgIterations divides by the number of iterations: 600 allocations over 200 frames would
    // show as 3.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AdOverlayFrame)->Arg(0)->Arg(1);

}  // namespace
