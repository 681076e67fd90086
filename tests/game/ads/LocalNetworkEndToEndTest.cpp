#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "game/ads/AdsMgr.h"
#include "game/main/GameManager.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "services/store/AndroidStandIns.h"
#include "tests/support/EngineTest.h"

namespace {

// The whole game started headless on the local ad network, as the program runs it: the ads
// arrive after the network's latency, the video plays for its length frame by frame, and the
// player closes it with the overlay's close button.
class LocalNetworkEndToEndTest : public testsupport::EngineTest {
protected:
    LocalNetworkEndToEndTest() {
        services::LocalAdSettings settings;
        settings.Apply("latency=0.5,reward.duration=3", "test");
        network = &services::LocalAdNetwork::Install(runtime(), settings);
        services::AndroidStandIns::Install(runtime());
        GameManager::Init();
        AdsMgr& ads = AdsMgr::Instance();
        play_ = ads.OnPlayFullScreenAds.Connect([this] { heard.push_back("play"); });
        stop_ = ads.OnStopFullScreenAds.Connect([this] { heard.push_back("stop"); });
        ads.OnAdsCloseEvent.Subscribe([this](AdsMgr::AdsType) { heard.push_back("close"); });
        ads.OnRewardedReadyChanged.Subscribe(
            [this](bool ready) { heard.push_back(ready ? "ready true" : "ready false"); });
    }

    void Tap(const engine::Vector2& at) {
        engine::Input::Instance().PressFinger(0, at);
        StepFrames(1);
        engine::Input::Instance().ReleaseFinger(0, at);
        StepFrames(2);
    }

    services::LocalAdNetwork* network;
    std::vector<std::string> heard;
    engine::Subscription play_;
    engine::Subscription stop_;
};

TEST_F(LocalNetworkEndToEndTest, RewardedVideoWatchedToItsEndPaysOnceWhenClosed) {
    AdsMgr& ads = AdsMgr::Instance();
    EXPECT_FALSE(ads.IsAdsReady(AdsMgr::AdsType::Rewarded));
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }, 120));
    EXPECT_EQ(heard, std::vector<std::string>{"ready true"});
    EXPECT_NE(network->banner(), nullptr) << "the banner is up by itself";

    int rewards = 0;
    heard.clear();
    ads.ShowRewardedVideo([&] {
        ++rewards;
        heard.push_back("reward");
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"ready false", "play"}));
    ASSERT_NE(network->video(), nullptr);

    // The game goes on under the video, but its touches go to the video.
    const auto frames = runtime().time().frameCount;
    const engine::Vector2 middle = network->Layout().videoPicture.center();
    engine::Input::Instance().PressFinger(1, middle);
    StepFrames(1);
    EXPECT_TRUE(engine::Input::Instance().touches().empty());
    EXPECT_EQ(engine::Input::Instance().overlayTouches().size(), 1u);
    engine::Input::Instance().ReleaseFinger(1, middle);

    ASSERT_TRUE(RunUntil([&] { return network->video()->completed; }, 4 * 60));
    EXPECT_GE(runtime().time().frameCount - frames, 3 * 60);
    StepFrames(5);
    EXPECT_EQ(rewards, 0) << "paid before the close";

    Tap(network->Layout().videoClose.center());
    EXPECT_EQ(network->video(), nullptr);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"ready false", "play", "stop", "close", "reward"}));

    // The slot loads its next video, and nothing pays again.
    heard.clear();
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }, 120));
    EXPECT_EQ(heard, std::vector<std::string>{"ready true"});
    StepFrames(60);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
