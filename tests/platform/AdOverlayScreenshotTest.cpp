/*
 * Draws the local ad network's banner and rewarded video over a plain scene in a real window and
 * checks chosen pixels of the captures. The fixture builds the scene, installs the network and
 * keeps the client that loads ads. A load is answered through a listener while the window steps,
 * so a test steps until its listener holds an ad, then shows it, steps again and captures. Most
 * sample points come from the network's own layout, so they follow the overlays wherever they are
 * placed.
 */
#include <gtest/gtest.h>

#include "engine/core/Shared.h"
#include "engine/device/JavaClass.h"
#include "engine/input/Input.h"
#include "services/adsdk/AdNative.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/ExpressAd.h"
#include "services/adsdk/IExpressAdListener.h"
#include "services/adsdk/IRewardAdInteractionListener.h"
#include "services/adsdk/IRewardVideoAdListener.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "services/adsdk/RewardVideoAd.h"
#include "services/store/AndroidStandIns.h"
#include "services/store/PlayerActivityStandIn.h"
#include "tests/platform/WindowTest.h"

namespace {

using engine::Color;

// The ad arrives only through the callback, so the test steps the window until `ad` is set. Errors
// are dropped here and show up as an `ad` that is still null after the wait.
struct KeepReward : services::IRewardVideoAdListener {
    engine::Shared<services::RewardVideoAd> ad;
    void OnError(int, const std::string&) override {}
    void OnRewardVideoAdLoad(engine::Shared<services::RewardVideoAd> a) override { ad = a; }
    void OnRewardVideoCached() override {}
    void OnExpressRewardVideoAdLoad(engine::Shared<services::RewardVideoAd>) override {}
};

// Keeps the list from the latest load; after an error it stays empty, which the wait in ShowBanner
// turns into a failure.
struct KeepBanner : services::IExpressAdListener {
    std::vector<engine::Shared<services::ExpressAd>> ads;
    void OnError(int, const std::string&) override {}
    void OnExpressAdLoad(std::vector<engine::Shared<services::ExpressAd>> a) override { ads = a; }
};

// Counts closes rather than noting that one happened, so a close reported twice is caught.
struct CountClose : services::IRewardAdInteractionListener {
    int closes = 0;
    void OnAdShow() override {}
    void OnAdVideoBarClick() override {}
    void OnAdClose() override { ++closes; }
    void OnVideoComplete() override {}
    void OnVideoError() override {}
    void OnRewardVerify(bool, int, const std::string&) override {}
};

// The local network's overlays drawn by the real window over a game scene; the screenshots are
// left under build/test-screenshots for anyone to look at.
class AdOverlayScreenshotTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so it has
        // to be asked about here before anything uses the window.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Something of a game under the ads: a green field with a red block in the middle.
        MakeCamera({0, 0, -10}, kGame);
        MakeShape(engine::BuiltinMesh::Cube, {0, 0, 0}, {2, 2, 2},
                  MakeMaterial(nullptr, {0.9f, 0.15f, 0.1f, 1}, false));
        services::LocalAdSettings settings;
        // Without latency an ad is there within a few steps. Eight seconds of video leave room for
        // a capture in the middle and a short run to the end.
        settings.Apply("latency=0,reward.duration=8", "test");
        network = &services::LocalAdNetwork::Install(runtime(), settings);
        native = services::AdSdk::Instance().CreateAdNative();
        services::AndroidStandIns::Install(runtime());
        activity = engine::JavaClass(services::PlayerActivityStandIn::kPlayerClassName)
                       .GetStatic<engine::JavaObject>("currentActivity");
    }

    void ShowBanner() {
        auto load = engine::MakeShared<KeepBanner>();
        native->LoadExpressBannerAd(services::AdSlot::Builder()
                                        .SetCodeId("900000001")
                                        .SetExpressViewAcceptedSize(600, 0)
                                        .Build(),
                                    load);
        // Gives the answer up to three steps and stops at the first one that brings an ad.
        for (int i = 0; i < 3 && load->ads.empty(); ++i)
            window->Step();
        ASSERT_FALSE(load->ads.empty());
        // The listener is local to this function, so the fixture takes its own share of the ad to
        // keep it alive while the strip is on screen.
        banner = load->ads[0];
        services::AdSdk::Instance().ShowExpressBannerAd(activity, banner, nullptr, nullptr);
        window->Step();
    }

    // Both the camera's background and the colour looked for in the captures, so the two cannot
    // drift apart.
    static constexpr Color kGame{0.1f, 0.55f, 0.2f, 1};
    services::LocalAdNetwork* network = nullptr;
    engine::Shared<services::AdNative> native;
    engine::JavaObject activity;
    engine::Shared<services::ExpressAd> banner;
};

TEST_F(AdOverlayScreenshotTest, BannerStripAlongTheBottom) {
    ShowBanner();
    const auto layout = network->Layout();
    const platform::FrameCapture& f = Shoot();
    const int w = f.width;
    // Layout and capture have to agree in size, since layout positions are used directly as pixels
    // below.
    EXPECT_EQ(w, static_cast<int>(layout.screen.width));
    // The strip covers the bottom; the game shows above it.
    EXPECT_TRUE(testsupport::ColorNear(f.At(w / 4, static_cast<int>(layout.banner.yMax()) + 20),
                                       kGame, 0.05f));
    // In a capture y grows upwards from the bottom, so (4, 4) is in the strip's lower left corner,
    // while 20 pixels past its yMax was already the game.
    EXPECT_TRUE(testsupport::ColorNear(f.At(4, 4), {0.16f, 0.45f, 0.85f, 1}, 0.05f));
    // The "not interested" box is light, the close box dark with a white cross through it.
    const auto d = layout.bannerDislike;
    // Three pixels in from the corner keeps clear of the box's edge; red above 0.8 cannot be the
    // strip's own blue, whose red is 0.16.
    EXPECT_GT(f.At(static_cast<int>(d.x) + 3, static_cast<int>(d.y) + 3).r, 0.8f);
    const auto c = layout.bannerClose.center();
    // The strokes of the cross meet at the centre, so that is where white is certain to be found.
    EXPECT_TRUE(testsupport::ColorNear(f.At(static_cast<int>(c.x), static_cast<int>(c.y)),
                                       {1, 1, 1, 1}, 0.1f));
}

TEST_F(AdOverlayScreenshotTest, RewardedVideoCoversTheGame) {
    // The banner is up first, so the video has to cover a screen that already has an overlay.
    ShowBanner();
    auto load = engine::MakeShared<KeepReward>();
    native->LoadRewardVideoAd(services::AdSlot::Builder().SetCodeId("900000002").Build(), load);
    for (int i = 0; i < 3 && !load->ad; ++i)
        window->Step();
    ASSERT_NE(load->ad, nullptr);
    auto play = engine::MakeShared<CountClose>();
    load->ad->SetRewardAdInteractionListener(play);
    load->ad->ShowRewardVideoAd();
    for (int i = 0; i < 150; ++i)  // 2.5 s of the 8
        window->Step();
    // A copy taken while the video is open; its bar, close button and banner positions serve the
    // later captures too, also once the video is gone.
    const auto layout = network->Layout();
    const platform::FrameCapture& f = Shoot();

    // Nothing of the game or the banner shows anywhere.
    int gamePixels = 0;
    // Samples every eighth pixel both ways, so a patch of the green field 8 by 8 pixels or larger
    // cannot slip between the samples.
    for (int y = 0; y < f.height; y += 8)
        for (int x = 0; x < f.width; x += 8)
            gamePixels += testsupport::ColorNear(f.At(x, y), kGame, 0.05f) ? 1 : 0;
    EXPECT_EQ(gamePixels, 0);
    // The progress bar is filled about a third of its length.
    const auto bar = layout.videoProgress;
    const int barY = static_cast<int>(bar.center().y);
    const Color gold{1.0f, 0.78f, 0.2f, 1};
    // 2.5 of 8 seconds is 0.31 of the bar, so a quarter along is already gold and 0.45 along is
    // not yet.
    EXPECT_TRUE(testsupport::ColorNear(f.At(static_cast<int>(bar.x + bar.width * 0.25f), barY),
                                       gold, 0.05f));
    EXPECT_FALSE(testsupport::ColorNear(f.At(static_cast<int>(bar.x + bar.width * 0.45f), barY),
                                        gold, 0.05f));
    const auto c = layout.videoClose.center();
    EXPECT_TRUE(testsupport::ColorNear(f.At(static_cast<int>(c.x), static_cast<int>(c.y)),
                                       {1, 1, 1, 1}, 0.1f));

    // Played to its end the bar is full and the reward is announced.
    for (int i = 0; i < 6 * 60; ++i)
        window->Step();
    // The 150 steps before and these 360 make 510, or 8.5 seconds at 60 a second, just past the
    // video's 8.
    const platform::FrameCapture& end = Shoot("finished");
    // The video stays open at its end with its state still readable; the tap below is what takes
    // it away.
    EXPECT_TRUE(network->video()->completed);
    EXPECT_TRUE(testsupport::ColorNear(end.At(static_cast<int>(bar.x + bar.width * 0.95f), barY),
                                       gold, 0.05f));

    // A tap on its close button through the window's touch list closes it.
    engine::Input::Instance().PressFinger(0, c);
    // Press and release go in on separate frames, so one step sees the finger down before another
    // sees it lifted.
    window->Step();
    engine::Input::Instance().ReleaseFinger(0, c);
    for (int i = 0; i < 3; ++i)
        window->Step();
    // No current video is how the network shows that it has closed; the listener must have heard
    // of it exactly once.
    EXPECT_EQ(network->video(), nullptr);
    EXPECT_EQ(play->closes, 1);
    const platform::FrameCapture& after = Shoot("closed");
    // The same height above the strip as in the banner test, near the left edge and away from the
    // red block, so the green field must be back.
    EXPECT_TRUE(testsupport::ColorNear(after.At(4, static_cast<int>(layout.banner.yMax()) + 20),
                                       kGame, 0.05f));
}

}  // namespace
