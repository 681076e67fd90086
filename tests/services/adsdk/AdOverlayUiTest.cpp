/*
 * Checks how ad overlays share the screen with the game's interface: what is painted on top and
 * who receives a tap. The fixture installs a local ad network and builds two buttons that count
 * their clicks. Each test loads an ad through the recording listeners, shows it, steps a frame and
 * taps at places taken from the network's own layout. A tap is judged from both sides, by the
 * button's counter and by the words in the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Shared.h"
#include "engine/device/JavaClass.h"
#include "engine/ui/Button.h"
#include "services/adsdk/AdNative.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "services/store/AndroidStandIns.h"
#include "services/store/PlayerActivityStandIn.h"
#include "tests/engine/ui/UiTest.h"
#include "tests/services/adsdk/AdListenerFakes.h"

namespace {

// The game's interface under the overlays: a big button in the middle and one along the bottom,
// where the banner strip lies.
constexpr const char* kInterface = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Middle", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [800, 400]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Bottom", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
        "anchoredPosition": [0, 0], "sizeDelta": [0, 400]},
       {"type": "Image"}, {"type": "Button"}]}
  ]})";

class AdOverlayUiTest : public testsupport::UiTest {
protected:
    // The settings are filled in before Install because they are passed to it, and the network is
    // installed before the AdNative that the tests load through is created.
    AdOverlayUiTest() {
        services::LocalAdSettings settings;
        settings.Apply("latency=0,reward.duration=3", "test");
        network = &services::LocalAdNetwork::Install(runtime(), settings);
        native = services::AdSdk::Instance().CreateAdNative();
        services::AndroidStandIns::Install(runtime());
        ui = Build(kInterface);
        middle = ui->transform()->Find("Middle")->gameObject();
        bottom = ui->transform()->Find("Bottom")->gameObject();
        middle->GetComponent<engine::Button>()->onClick += [this] { ++middleClicks; };
        bottom->GetComponent<engine::Button>()->onClick += [this] { ++bottomClicks; };
    }

    // Points at the network that Install returned by reference; the fixture does not delete it.
    services::LocalAdNetwork* network;
    engine::Shared<services::AdNative> native;
    engine::GameObject* ui;
    engine::GameObject* middle;
    engine::GameObject* bottom;
    int middleClicks = 0;
    int bottomClicks = 0;
    adtest::CallLog heard;
};

TEST_F(AdOverlayUiTest, VideoIsDrawnOverTheInterfaceAndTakesItsTaps) {
    auto load = engine::MakeShared<adtest::RewardLoad>(heard);
    native->LoadRewardVideoAd(services::AdSlot::Builder().SetCodeId("1").Build(), load);
    // The load answers through the listener, so frames are run until it has stored the ad; the
    // lines below dereference it.
    ASSERT_TRUE(RunUntil([&] { return load->ad != nullptr; }));
    // Attached before the ad is shown, so callbacks from the showing itself reach the log too.
    load->ad->SetRewardAdInteractionListener(engine::MakeShared<adtest::RewardPlay>(heard));
    load->ad->ShowRewardVideoAd();
    StepFrames(1);

    // The canvas paints first; the overlay's full-window backdrop comes after its quads.
    const auto& quads = painter().quads();
    // The list's size stands for "not found": if no quad matches, the ASSERT_LT below fails
    // instead of a wrong index being used.
    std::size_t backdrop = quads.size();
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const auto& c = quads[i].corners;
        // Corners 0 and 2 lie diagonally opposite, so these two points are enough to pick out a
        // quad covering the whole 1080 by 1920 window. The first match ends the search.
        if (c[0] == engine::Vector2(0, 0) && c[2] == engine::Vector2(1080, 1920)) {
            backdrop = i;
            break;
        }
    }
    ASSERT_LT(backdrop, quads.size());
    EXPECT_GT(backdrop, 0u) << "the interface drew before the overlay";

    Tap(middle);
    StepFrames(1);
    EXPECT_EQ(middleClicks, 0) << "the button under the video heard the tap";
    EXPECT_TRUE(heard.Has("play.click"));

    Tap(network->Layout().videoClose.center());
    StepFrames(1);
    EXPECT_EQ(network->video(), nullptr);
    Tap(middle);
    // Exactly 1 also shows that the earlier tap on the video was not held back and delivered to
    // the button later.
    EXPECT_EQ(middleClicks, 1) << "with the video gone the interface has its taps back";
}

TEST_F(AdOverlayUiTest, BannerTakesTapsOnItsStripOnly) {
    auto load = engine::MakeShared<adtest::BannerLoad>(heard);
    native->LoadExpressBannerAd(services::AdSlot::Builder().SetCodeId("2").Build(), load);
    // Waiting for a non-empty list is what makes ads[0] below valid.
    ASSERT_TRUE(RunUntil([&] { return !load->ads.empty(); }));
    const auto activity = engine::JavaClass(services::PlayerActivityStandIn::kPlayerClassName)
                              .GetStatic<engine::JavaObject>("currentActivity");
    services::AdSdk::Instance().ShowExpressBannerAd(
        activity, load->ads[0], engine::MakeShared<adtest::BannerShow>(heard), nullptr);
    StepFrames(1);
    const auto strip = network->Layout().banner;
    // The bottom button is 400 high, so a lower strip leaves part of it uncovered for the second
    // tap.
    ASSERT_LT(strip.height, 400) << "the bottom button reaches above the strip";

    // Three tenths of the width left of centre is a fifth of the way in from the left edge: x =
    // 200 on a strip running from 0 to 1000.
    Tap({strip.center().x - strip.width * 0.3f, strip.center().y});
    StepFrames(1);
    EXPECT_EQ(bottomClicks, 0);
    EXPECT_TRUE(heard.Has("banner.click"));

    // 40 above the strip's top edge is outside the banner but has to be still on the button. The
    // count of 1 covers this tap alone, since the one on the strip added nothing.
    Tap({strip.center().x, strip.yMax() + 40});
    EXPECT_EQ(bottomClicks, 1) << "above the strip the button is the player's";
}

}  // namespace
