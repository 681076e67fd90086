#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "engine/core/Subscription.h"
#include "engine/run/SceneInstance.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/CSJAdsMgr.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "services/adsdk/LocalAdSettings.h"
#include "services/adsdk/ScriptedAdNetwork.h"
#include "services/store/AndroidStandIns.h"
#include "services/store/PlayerActivityStandIn.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace adstest {

// The ad slots of a run, as the ad settings file lists them.
struct Slots {
    std::vector<std::string> banner{"948215301"};
    std::vector<std::string> reward{"948215302"};
    std::vector<std::string> video{"948215303"};
    std::vector<std::string> draw{"948215304"};
    std::string splash = "887415305";
};

// The facade and the network manager of a run on the scripted network, with what the game hears
// written down in order: "ready true", "play", "stop", "close Rewarded", "close Interstitial" and
// "reward" for a reward callback.
class AdsTest : public testsupport::EngineTest {
protected:
    AdsTest()
        : net(services::ScriptedAdNetwork::Install(runtime())),
          activity(services::AndroidStandIns::Install(runtime())) {
        // The run's clock, moved by hand so that pacing is measured to the second.
        runtime().time().SetWallClock([this] { return clock; });
    }

    // The game on the local network with these settings instead, as the program plays; its
    // answers come on the run's clock, which then keeps pace with the frames.
    services::LocalAdNetwork& UseLocalNetwork(const char* localAds) {
        services::LocalAdSettings settings;
        settings.Apply(localAds, "test");
        services::LocalAdNetwork& local = services::LocalAdNetwork::Install(runtime(), settings);
        runtime().time().SetWallClock(
            [this] { return clock + static_cast<double>(runtime().time().frameCount) / 60; });
        return local;
    }

    // Settings with other slots than the shipped ones; before Start.
    void UseSlots(const Slots& slots) {
        auto list = [](const std::vector<std::string>& ids) {
            std::string s;
            for (const auto& id : ids)
                s += (s.empty() ? "\"" : ", \"") + id + "\"";
            return "[" + s + "]";
        };
        std::filesystem::create_directories(root_ / "Config");
        std::ofstream(root_ / "Config" / "AdsSettings.json")
            << "{\"csjAdsBannerIdList\": " << list(slots.banner)
            << ", \"csjAdsRewardIdList\": " << list(slots.reward)
            << ", \"csjAdsVideoIdList\": " << list(slots.video)
            << ", \"csjAdsDrawIdList\": " << list(slots.draw) << ", \"csjAdsSplashId\": \""
            << slots.splash << "\"}";
        engine::Resources::Instance().SetRoot(root_.path());
    }

    // The facade's start-up step, heard from before it.
    AdsMgr& Start() {
        AdsMgr& ads = engine::SceneInstance<AdsMgr>::Create("AdsMgr");
        engine::SceneInstance<CSJAdsMgr>::Create("CSJAdsMgr");
        Listen(ads);
        ads.Init();
        return ads;
    }
    void Listen(AdsMgr& ads) {
        play_ = ads.OnPlayFullScreenAds.Connect([this] { heard.push_back("play"); });
        stop_ = ads.OnStopFullScreenAds.Connect([this] { heard.push_back("stop"); });
        ads.OnAdsCloseEvent.Subscribe([this](AdsMgr::AdsType t) {
            heard.push_back(t == AdsMgr::AdsType::Rewarded ? "close Rewarded"
                                                           : "close Interstitial");
        });
        ads.OnRewardedReadyChanged.Subscribe(
            [this](bool ready) { heard.push_back(ready ? "ready true" : "ready false"); });
    }
    CSJAdsMgr& mgr() { return CSJAdsMgr::Instance(); }

    // The SDK's answers arrive in the next frame.
    void Deliver() { StepFrames(1); }
    // Moves the run's clock on; the frame loop's own time is left alone.
    void Wait(double seconds) { clock += seconds; }

    // Fills the latest rewarded load and delivers it.
    engine::Shared<services::RewardVideoAd> ReadyReward(std::size_t load = kLast) {
        auto ad = net.FillReward(load);
        Deliver();
        return ad;
    }
    engine::Shared<services::FullScreenVideoAd> ReadyVideo(std::size_t load = kLast) {
        auto ad = net.FillVideo(load);
        Deliver();
        return ad;
    }
    // A reward that writes itself down when it runs.
    engine::Function<void()> Reward() {
        return [this] { heard.push_back("reward"); };
    }
    void Press() { AdsMgr::Instance().ShowRewardedVideo(Reward()); }

    std::string Heard() const {
        std::string s;
        for (const auto& h : heard)
            s += (s.empty() ? "" : ", ") + h;
        return s;
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), what));
    }
    // Requests of one kind the game made ("LoadRewardVideoAd 948215302").
    int Calls(const std::string& call) const {
        return static_cast<int>(std::count(net.calls.begin(), net.calls.end(), call));
    }

    static constexpr std::size_t kLast = services::ScriptedAdNetwork::kLast;
    services::ScriptedAdNetwork& net;
    // The game's activity, which banners are shown in.
    engine::Shared<services::PlayerActivityStandIn> activity;
    std::vector<std::string> heard;
    double clock = 1000;

private:
    testsupport::TempDir root_;
    engine::Subscription play_;
    engine::Subscription stop_;
};

}  // namespace adstest
