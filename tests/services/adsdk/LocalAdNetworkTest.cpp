/*
 * Drives the local ad network through the calls a game makes and judges it by the order of entries
 * the listener fakes write into one log and by the video or banner it reports on screen. Tests
 * install a network from a settings text, load and show ads through the fixture's helpers, then
 * step frames or seconds, because listeners are answered in a later frame and not inside the call.
 * Install must run before the load and show helpers, which go through pointers it sets. Touch
 * tests press fingers on the overlay's layout and check who receives them.
 */
#include "services/adsdk/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include "engine/core/Shared.h"
#include "engine/device/JavaClass.h"
#include "engine/input/Input.h"
#include "services/adsdk/AdErrorCodes.h"
#include "services/adsdk/AdNative.h"
#include "services/adsdk/AdSdk.h"
#include "services/store/AndroidStandIns.h"
#include "services/store/PlayerActivityStandIn.h"
#include "tests/services/adsdk/AdListenerFakes.h"
#include "tests/support/EngineTest.h"

namespace {

using adtest::CallLog;
using services::AdFormat;

// The network and AdNative pointers are null until Install has run, so network(), native() and the
// helpers built on them must not be used earlier. Slot is static and needs neither.
class LocalAdNetworkTest : public testsupport::EngineTest {
protected:
    // May be called again within a test: the new network and a fresh AdNative take the place of
    // the ones the helpers used before.
    services::LocalAdNetwork& Install(std::string_view settingsText) {
        services::LocalAdSettings settings;
        // A settings text that isn't accepted fails the test and is printed with the failure.
        // EXPECT is used because ASSERT can't stand in a function that returns a value.
        EXPECT_EQ(settings.Apply(settingsText, "test"), std::nullopt) << settingsText;
        network_ = &services::LocalAdNetwork::Install(runtime(), settings);
        native_ = sdk().CreateAdNative();
        return *network_;
    }
    services::AdSdk& sdk() { return services::AdSdk::Instance(); }
    // The activity banners are shown in, as the game fetches it.
    engine::JavaObject Activity() {
        services::AndroidStandIns::Install(runtime());
        return engine::JavaClass(services::PlayerActivityStandIn::kPlayerClassName)
            .GetStatic<engine::JavaObject>("currentActivity");
    }
    services::LocalAdNetwork& network() { return *network_; }
    services::AdNative& native() { return *native_; }

    // A request as the game builds it.
    static services::AdSlot Slot(const std::string& id = "900000001") {
        // The reward of 3 coins comes back in the log as "play.verify true 3 coins". The express
        // size of 600 by 0 leaves the height to the network, which renders the banner at 600x90.
        return services::AdSlot::Builder()
            .SetCodeId(id)
            .SetSupportDeepLink(true)
            .SetImageAcceptedSize(1080, 1920)
            .SetExpressViewAcceptedSize(600, 0)
            .SetAdCount(1)
            .SetUserID("device")
            .SetRewardName("coins")
            .SetRewardAmount(3)
            .SetOrientation(services::AdOrientation::Vertical)
            .Build();
    }

    // Returns the listener at once, while its ad is still null; the caller has to step frames
    // until the answer arrives.
    engine::Shared<adtest::RewardLoad> LoadReward() {
        auto load = engine::MakeShared<adtest::RewardLoad>(heard);
        native().LoadRewardVideoAd(Slot(), load);
        return load;
    }
    engine::Shared<adtest::VideoLoad> LoadVideo() {
        auto load = engine::MakeShared<adtest::VideoLoad>(heard);
        native().LoadFullScreenVideoAd(Slot(), load);
        return load;
    }
    // A banner answer carries a list, so callers wait for ads to become non-empty instead of
    // testing a single pointer.
    engine::Shared<adtest::BannerLoad> LoadBanner() {
        auto load = engine::MakeShared<adtest::BannerLoad>(heard);
        native().LoadExpressBannerAd(Slot(), load);
        return load;
    }

    // Loads a rewarded video and puts it on screen; the log then starts at its show.
    // The test holds the ad as the game would: an ad nobody holds leaves the screen.
    [[nodiscard]] engine::Shared<services::RewardVideoAd> ShowReward() {
        auto load = LoadReward();
        // Steps frames until the ad is there. Other answers due in those frames are delivered too;
        // clearing the log below removes them along with the load's own entries.
        EXPECT_TRUE(RunUntil([&] { return load->ad != nullptr; }));
        auto ad = load->ad;
        // The listener is set before the show, so that it is in place for the first play callback.
        ad->SetRewardAdInteractionListener(engine::MakeShared<adtest::RewardPlay>(heard));
        heard.calls.clear();
        ad->ShowRewardVideoAd();
        return ad;
    }
    // Works like ShowReward for the full-screen format, and the result must be held for the same
    // reason.
    [[nodiscard]] engine::Shared<services::FullScreenVideoAd> ShowVideo() {
        auto load = LoadVideo();
        EXPECT_TRUE(RunUntil([&] { return load->ad != nullptr; }));
        auto ad = load->ad;
        ad->SetFullScreenVideoAdInteractionListener(engine::MakeShared<adtest::VideoPlay>(heard));
        heard.calls.clear();
        ad->ShowFullScreenVideoAd();
        return ad;
    }
    // Differs from the videos in that the SDK shows the banner, and the listeners are handed over
    // with that call instead of being set on the ad. The log is cleared after loading, so it
    // starts with the render result.
    [[nodiscard]] engine::Shared<services::ExpressAd> ShowBanner() {
        auto load = LoadBanner();
        EXPECT_TRUE(RunUntil([&] { return !load->ads.empty(); }));
        auto ad = load->ads.front();
        heard.calls.clear();
        sdk().ShowExpressBannerAd(Activity(), ad, engine::MakeShared<adtest::BannerShow>(heard),
                                  engine::MakeShared<adtest::Dislike>(heard));
        return ad;
    }

    // A tap at a window point through the touch list.
    void Tap(const engine::Vector2& at) {
        auto& input = engine::Input::Instance();
        // The finger stays down for one frame, so that the press and the release are seen in
        // separate frames.
        input.PressFinger(0, at);
        StepFrames(1);
        input.ReleaseFinger(0, at);
        // Two frames: one in which the release is handled, and one in which the callback it queued
        // reaches the listener.
        StepFrames(2);
    }

    // Shared by the fakes of a test, so Joined() shows the order of callbacks across ads and
    // formats.
    CallLog heard;

private:
    services::LocalAdNetwork* network_ = nullptr;
    engine::Shared<services::AdNative> native_;
};

// The reward's own latency of 1.5 s overrides the general 0.5 s, which still holds for the banner.
// The log is checked shortly before and after both moments.
TEST_F(LocalAdNetworkTest, LoadsAnswerAfterTheirFormatsLatency) {
    Install("latency=0.5,reward.latency=1.5");
    auto reward = LoadReward();
    auto banner = LoadBanner();

    // Just short of the 0.5 s; the next step reaches 0.55 s, when the banner alone has answered.
    StepSeconds(0.45);
    EXPECT_TRUE(heard.calls.empty()) << heard.Joined();
    StepSeconds(0.1);
    EXPECT_EQ(heard.Joined(), "banner.load 1");
    StepSeconds(0.8);  // 1.35 s
    EXPECT_EQ(reward->ad, nullptr);
    StepSeconds(0.2);  // 1.55 s
    EXPECT_EQ(heard.Joined(), "banner.load 1, reward.load, reward.cached");
    ASSERT_NE(reward->ad, nullptr);
    EXPECT_EQ(reward->ad->codeId(), "900000001");
    // Ten seconds is the length used when the settings name none.
    EXPECT_EQ(reward->ad->videoSeconds, 10);
}

TEST_F(LocalAdNetworkTest, AnswersNeverArriveInsideTheCallOrInItsFrame) {
    // No latency is the hardest case: the answer is due at once and still has to wait for the next
    // frame.
    Install("latency=0");
    auto load = LoadReward();
    EXPECT_TRUE(heard.calls.empty()) << "answered inside the load call";

    // The listener shows the video from inside its load callback and reloads from inside the
    // close: every answer must wait for a later frame.
    std::int64_t showFrame = 0;
    // Setting the callback after the load was asked for is in time, since the answer can't arrive
    // before a frame is stepped.
    load->onLoad = [&](adtest::RewardLoad& l) {
        auto play = engine::MakeShared<adtest::RewardPlay>(heard);
        play->onClose = [&] {
            const std::size_t before = heard.calls.size();
            // A game typically loads its next ad here. The log must not grow during the call, even
            // though this load is due immediately as well.
            native().LoadRewardVideoAd(Slot(), engine::MakeShared<adtest::RewardLoad>(heard));
            EXPECT_EQ(heard.calls.size(), before) << "reload answered inside the close";
        };
        l.ad->SetRewardAdInteractionListener(play);
        showFrame = runtime().time().frameCount;
        l.ad->ShowRewardVideoAd();
        EXPECT_FALSE(heard.Has("play.show")) << "show answered inside ShowRewardVideoAd";
    };
    // This frame delivers the load, and the callback asks for the show. The show's own answer is
    // held back for the following frame, which is why the log ends at reward.cached.
    StepFrames(1);
    EXPECT_EQ(heard.Joined(), "reward.load, reward.cached");
    EXPECT_EQ(showFrame, runtime().time().frameCount);
    StepFrames(1);
    EXPECT_EQ(heard.calls.back(), "play.show");

    // From here the chain takes two frames: the first delivers the close, whose callback asks for
    // the reload, and the second delivers the reload's answer.
    network().CloseVideo();
    EXPECT_EQ(heard.calls.back(), "play.show") << "close answered inside CloseVideo";
    StepFrames(1);
    EXPECT_EQ(heard.calls.back(), "play.close");
    StepFrames(1);
    EXPECT_EQ(heard.calls.back(), "reward.cached");
    EXPECT_EQ(heard.nested, 0) << heard.Joined();
}

// With fill at 0 all six formats answer with the no-fill code, in the order in which they were
// asked.
TEST_F(LocalAdNetworkTest, FillDecidesWhetherLoadsReturnAds) {
    Install("latency=0,fill=0");
    LoadReward();
    LoadVideo();
    LoadBanner();
    auto splash = engine::MakeShared<adtest::SplashLoad>(heard);
    native().LoadSplashAd(Slot(), splash);
    auto draw = engine::MakeShared<adtest::DrawLoad>(heard);
    native().LoadDrawFeedAd(Slot(), draw);
    auto feed = engine::MakeShared<adtest::FeedLoad>(heard);
    native().LoadFeedAd(Slot(), feed);
    StepFrames(2);
    const std::string noFill = std::to_string(services::AdErrorCodes::kNoFill);
    EXPECT_EQ(heard.Joined(), "reward.error " + noFill + ", video.error " + noFill +
                                  ", banner.error " + noFill + ", splash.error " + noFill +
                                  ", draw.error " + noFill + ", feed.error " + noFill);

    // Half the loads fill, give or take what a seeded draw gives.
    network().settings().For(AdFormat::Reward).fill = 0.5;
    // The settings were changed on the installed network and apply to the loads that follow; just
    // the log has to start afresh.
    heard.calls.clear();
    for (int i = 0; i < 200; ++i)
        LoadReward();
    StepFrames(2);
    int filled = 0;
    // Adds one for an exact "reward.load" entry. The "reward.cached" that follows a filled load
    // and the error entries add nothing.
    for (const auto& c : heard.calls)
        filled += c == "reward.load";
    // At 0.5, 200 loads fill 100 times on average with a standard deviation of about 7, so 70 to
    // 130 lies more than four deviations to either side.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
}

TEST_F(LocalAdNetworkTest, ConfiguredErrorCodesReachEveryFormatsListener) {
    // The codes the game retries after, and one it does not.
    const int codes[] = {-11, -10, -8, -5, -2, -1, 101, 105, 106, 107, 50001, -3};
    for (int code : codes) {
        const std::string c = std::to_string(code);
        // A new network for each code, with the same code set for all three formats.
        Install("latency=0,reward.error=" + c + ",video.error=" + c + ",banner.error=" + c);
        // Drops the entries of the round before, as the log outlives the networks.
        heard.calls.clear();
        LoadReward();
        LoadVideo();
        LoadBanner();
        StepFrames(2);
        EXPECT_EQ(heard.Joined(),
                  "reward.error " + c + ", video.error " + c + ", banner.error " + c);
    }
    // An error set for one format leaves the others filling.
    Install("latency=0,reward.error=-2");
    heard.calls.clear();
    LoadReward();
    LoadVideo();
    StepFrames(2);
    // The reward fails with its code while the full-screen video loads normally: the error setting
    // belongs to one format.
    EXPECT_EQ(heard.Joined(), "reward.error -2, video.load, video.cached");
}

TEST_F(LocalAdNetworkTest, RequestWithoutSlotIdFails) {
    Install("latency=0");
    auto load = engine::MakeShared<adtest::RewardLoad>(heard);
    // The builder is given no code id. The request isn't dropped silently: the listener hears the
    // bad-slot code.
    native().LoadRewardVideoAd(services::AdSlot::Builder().Build(), load);
    StepFrames(2);
    EXPECT_EQ(heard.Joined(), "reward.error " + std::to_string(services::AdErrorCodes::kBadSlot));
}

// Completion and verification come when the playing time is up, not when the player closes. The
// entries are compared in full, so an extra or misplaced callback fails the test too.
TEST_F(LocalAdNetworkTest, RewardedVideoWatchedToItsEndCompletesBeforeClose) {
    Install("latency=0,reward.duration=2");
    auto ad = ShowReward();
    StepFrames(2);
    EXPECT_EQ(heard.Joined(), "play.show");
    ASSERT_NE(network().video(), nullptr);
    EXPECT_EQ(network().video()->format, AdFormat::Reward);

    StepSeconds(1.5);
    EXPECT_EQ(heard.Joined(), "play.show");
    // Brings the play time to a little over 2.1 s, past the end at 2 s.
    StepSeconds(0.6);
    EXPECT_EQ(heard.Joined(), "play.show, play.complete, play.verify true 3 coins");
    // The finished video waits for the player.
    StepSeconds(3);
    ASSERT_NE(network().video(), nullptr);
    EXPECT_TRUE(network().video()->completed);

    // Nothing closes the video by itself, as no autoClose is set.
    network().CloseVideo();
    StepFrames(1);
    EXPECT_EQ(heard.Joined(), "play.show, play.complete, play.verify true 3 coins, play.close");
    EXPECT_EQ(network().video(), nullptr);
}

TEST_F(LocalAdNetworkTest, RewardedVideoClosedEarlyDoesNotComplete) {
    Install("latency=0,reward.duration=2");
    auto ad = ShowReward();
    StepSeconds(1);
    network().CloseVideo();
    // Runs well past the video's two seconds, so a completion still pending after the early close
    // would turn up in the log.
    StepSeconds(3);
    EXPECT_EQ(heard.Joined(), "play.show, play.close");
    EXPECT_EQ(network().video(), nullptr);

    // A video plays once: showing it again does nothing.
    ad->ShowRewardVideoAd();
    StepFrames(2);
    EXPECT_EQ(network().video(), nullptr);
    EXPECT_EQ(heard.Joined(), "play.show, play.close");
}

// The extra time counts from the end of the video: 1 s of play and 0.5 s of waiting make 1.5 s. At
// 1.2 s the finished video is still up, at 1.7 s it has gone and its close was reported.
TEST_F(LocalAdNetworkTest, AutoCloseEndsAFinishedVideoByItself) {
    Install("latency=0,reward.duration=1,reward.autoClose=0.5");
    auto reward = ShowReward();
    StepSeconds(1.2);
    EXPECT_NE(network().video(), nullptr);
    StepSeconds(0.5);
    EXPECT_EQ(network().video(), nullptr);
    EXPECT_EQ(heard.Joined(), "play.show, play.complete, play.verify true 3 coins, play.close");
}

// Three videos run one after the other on the same network. ShowVideo clears the log before
// showing, so each comparison covers one run.
TEST_F(LocalAdNetworkTest, FullScreenVideoClosedEarlyWatchedOrFailing) {
    Install("latency=0,video.duration=1");
    auto early = ShowVideo();
    StepSeconds(0.5);
    network().CloseVideo();
    StepFrames(1);
    // An early close of this format reports skipped before close; the rewarded video reports close
    // alone.
    EXPECT_EQ(heard.Joined(), "play.show, play.skipped, play.close");

    auto watched = ShowVideo();
    StepSeconds(1.1);
    network().CloseVideo();
    StepFrames(1);
    EXPECT_EQ(heard.Joined(), "play.show, play.complete, play.close");

    network().settings().For(AdFormat::FullScreenVideo).playError = 1;
    auto failing = ShowVideo();
    // Longer than the video's one second, so the log also proves that neither a completion nor a
    // close follows the error.
    StepSeconds(1.5);
    EXPECT_EQ(heard.Joined(), "play.show, play.error");
    EXPECT_EQ(network().video(), nullptr) << "a failed video leaves the screen";
}

TEST_F(LocalAdNetworkTest, RewardedVideoCanFailWhilePlaying) {
    Install("latency=0,reward.duration=2,reward.playError=1");
    auto reward = ShowReward();
    // Three seconds outlast the two-second video: after the error there is no completion, no
    // verification and no close.
    StepSeconds(3);
    EXPECT_EQ(heard.Joined(), "play.show, play.error");
    EXPECT_EQ(network().video(), nullptr);
}

TEST_F(LocalAdNetworkTest, SecondVideoWhileOneIsUpFails) {
    Install("latency=0");
    auto first = ShowReward();
    auto second = LoadVideo();
    // The frames stepped here also deliver the first video's play.show, which the clearing below
    // removes. The error is then the sole entry expected.
    ASSERT_TRUE(RunUntil([&] { return second->ad != nullptr; }));
    second->ad->SetFullScreenVideoAdInteractionListener(
        engine::MakeShared<adtest::VideoPlay>(heard));
    heard.calls.clear();
    second->ad->ShowFullScreenVideoAd();
    StepFrames(1);
    EXPECT_EQ(heard.Joined(), "play.error");
    // The refusal goes to the second ad's listener and leaves the rewarded video on screen.
    EXPECT_EQ(network().video()->format, AdFormat::Reward);
}

// A show asked for again before the video began to play, or while it plays, is refused: the
// video on screen plays on and its listener hears nothing of the second ask.
TEST_F(LocalAdNetworkTest, AVideoAskedForAgainPlaysOn) {
    Install("latency=0,reward.duration=1,video.duration=1");
    auto video = ShowVideo();
    // Asked before a frame was stepped, so the video has not begun to play.
    video->ShowFullScreenVideoAd();
    StepFrames(1);
    // Asked again while it plays. Had this restarted the video or failed it, the completion after
    // 1.1 s would be missing or joined by other entries.
    video->ShowFullScreenVideoAd();
    StepSeconds(1.1);
    ASSERT_NE(network().video(), nullptr);
    EXPECT_TRUE(network().video()->completed);
    EXPECT_EQ(heard.Joined(), "play.show, play.complete");
    EXPECT_TRUE(log().Contains("a full-screen video plays once"));
    // Frees the screen for the rewarded video. The close this queues arrives while ShowReward
    // waits for its load, and is cleared from the log there.
    network().CloseVideo();

    auto reward = ShowReward();
    reward->ShowRewardVideoAd();
    StepSeconds(1.1);
    ASSERT_NE(network().video(), nullptr);
    EXPECT_EQ(heard.Joined(), "play.show, play.complete, play.verify true 3 coins");
}

// Closing and disliking are two separate ways off the screen: the first reports banner.close, the
// second just the selected reason with its index.
TEST_F(LocalAdNetworkTest, BannerRendersShowsAndCanBeClosedOrDisliked) {
    Install("latency=0");
    auto ad = ShowBanner();
    StepFrames(1);
    EXPECT_EQ(heard.Joined(), "banner.rendered 600x90, banner.show");
    ASSERT_NE(network().banner(), nullptr);

    network().CloseBanner();
    // The state changes inside the call, while the listener hears of it a frame later.
    EXPECT_EQ(network().banner(), nullptr) << "the strip goes at once";
    StepFrames(1);
    EXPECT_EQ(heard.calls.back(), "banner.close");

    auto second = ShowBanner();
    StepFrames(1);
    network().DislikeBanner();
    StepFrames(1);
    EXPECT_EQ(heard.Joined(),
              "banner.rendered 600x90, banner.show, dislike.selected 0 Not interested");
    EXPECT_EQ(network().banner(), nullptr);
}

TEST_F(LocalAdNetworkTest, BannerRotatesItsCreativeAtTheSlideInterval) {
    Install("latency=0");
    auto ad = ShowBanner();
    // The interval is in milliseconds: at 0.5 s the first creative is still up, and at 1.1 s the
    // second has replaced it.
    ad->SetSlideIntervalTime(1000);
    StepSeconds(0.5);
    EXPECT_EQ(network().banner()->creative, 0);
    StepSeconds(0.6);
    EXPECT_EQ(network().banner()->creative, 1);
}

TEST_F(LocalAdNetworkTest, BannerRenderErrorKeepsItOffScreen) {
    const std::string renderError =
        "banner.renderError " + std::to_string(services::AdErrorCodes::kRenderFailed);
    Install("latency=0,banner.renderError=1");
    auto banner = ShowBanner();
    StepFrames(1);
    // The render error is the sole entry; no banner.show may follow it.
    EXPECT_EQ(heard.Joined(), renderError);
    EXPECT_EQ(network().banner(), nullptr);

    // No activity to show it in: the same.
    Install("latency=0");
    auto load = LoadBanner();
    ASSERT_TRUE(RunUntil([&] { return !load->ads.empty(); }));
    heard.calls.clear();
    // An empty JavaObject stands for the absent activity. The load itself succeeds, so the failure
    // comes from the show.
    sdk().ShowExpressBannerAd(engine::JavaObject(), load->ads[0],
                              engine::MakeShared<adtest::BannerShow>(heard), nullptr);
    StepFrames(1);
    EXPECT_EQ(heard.Joined(), renderError);
    EXPECT_EQ(network().banner(), nullptr);
}

TEST_F(LocalAdNetworkTest, CallsForADestroyedOrDroppedAdAreDropped) {
    Install("latency=0,reward.duration=1");
    // Destroyed in the frame it was shown: its render and show calls never come.
    auto banner = ShowBanner();
    // No frame has been stepped since the show, so its callbacks are still queued when the ad is
    // destroyed.
    sdk().DestroyExpressAd(banner);
    StepFrames(2);
    EXPECT_TRUE(heard.calls.empty()) << heard.Joined();
    EXPECT_EQ(network().banner(), nullptr);
    // A destroyed ad can't be shown again either: the call passes without a callback, not even an
    // error.
    sdk().ShowExpressBannerAd(Activity(), banner, engine::MakeShared<adtest::BannerShow>(heard),
                              nullptr);
    StepFrames(2);
    EXPECT_TRUE(heard.calls.empty()) << heard.Joined();

    // A rewarded video the game lets go of while it plays leaves the screen without a word.
    auto reward = ShowReward();
    StepFrames(1);
    // Drops play.show, so the check at the end sees just what comes after the ad is let go.
    heard.calls.clear();
    // Gives up the test's hold on the ad while it plays. The two seconds that follow run past the
    // one-second video, so a completion, error or close would show up in the log.
    reward.reset();
    StepSeconds(2);
    EXPECT_EQ(network().video(), nullptr);
    EXPECT_TRUE(heard.calls.empty()) << heard.Joined();
}

TEST_F(LocalAdNetworkTest, VideoOverlayTakesEveryTouchAndItsCloseButtonCloses) {
    // Five seconds keep the video from ending during the few frames stepped below, so the close at
    // the end is an early one.
    Install("latency=0,reward.duration=5");
    auto reward = ShowReward();
    StepFrames(1);
    const auto layout = network().Layout();
    auto& input = engine::Input::Instance();

    // A press in the middle of the screen never reaches the game; on the picture it is a click.
    input.PressFinger(0, layout.videoPicture.center());
    StepFrames(1);
    // The press shows up in the overlay's own touches and not in the list the game reads.
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.overlayTouches().size(), 1u);
    input.ReleaseFinger(0, layout.videoPicture.center());
    StepFrames(2);
    EXPECT_TRUE(heard.Has("play.click"));

    // Press on close, slide off and release elsewhere: no close.
    input.PressFinger(0, layout.videoClose.center());
    StepFrames(1);
    input.ReleaseFinger(0, layout.screen.center());
    StepFrames(2);
    EXPECT_NE(network().video(), nullptr);

    Tap(layout.videoClose.center());
    EXPECT_EQ(network().video(), nullptr);
    EXPECT_EQ(heard.calls.back(), "play.close");
    // The close button ended the video before its time, so no completion may be reported.
    EXPECT_FALSE(heard.Has("play.complete"));

    // With the overlay gone the game has its touches back.
    input.PressFinger(0, layout.screen.center());
    StepFrames(1);
    EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(LocalAdNetworkTest, TouchDownBeforeTheVideoStaysWithTheGame) {
    Install("latency=0");
    auto& input = engine::Input::Instance();
    const engine::Vector2 at{100, 500};
    // The finger goes down while no overlay is up, and that decides who owns the touch until it is
    // lifted.
    input.PressFinger(3, at);
    StepFrames(1);
    auto reward = ShowReward();
    StepFrames(1);
    ASSERT_EQ(input.touchCount(), 1);
    input.ReleaseFinger(3, at);
    StepFrames(1);
    ASSERT_EQ(input.touchCount(), 1);
    // The game must still see the touch end; otherwise it would take the finger to be held down
    // for as long as the video plays.
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
}

// Unlike the video, the banner leaves the rest of the screen to the game. Two fingers pressed in
// the same frame, one above the strip and one on it, must be sorted apart.
TEST_F(LocalAdNetworkTest, BannerTakesOnlyTheTouchesOnItsStrip) {
    Install("latency=0");
    auto first = ShowBanner();
    StepFrames(1);
    const auto layout = network().Layout();
    auto& input = engine::Input::Instance();

    // The strip lies at the bottom with y pointing up, so yMax() + 20 is just above it.
    input.PressFinger(0, {layout.screen.center().x, layout.banner.yMax() + 20});
    input.PressFinger(1, layout.banner.center());
    StepFrames(1);
    ASSERT_EQ(input.touchCount(), 1);
    // The finger on the strip is missing from the game's list, and the other keeps its id.
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    input.ReleaseFinger(0);
    input.ReleaseFinger(1, layout.banner.center());
    StepFrames(2);
    EXPECT_TRUE(heard.Has("banner.click"));

    Tap(layout.bannerDislike.center());
    EXPECT_EQ(heard.calls.back(), "dislike.selected 0 Not interested");
    EXPECT_EQ(network().banner(), nullptr);

    auto second = ShowBanner();
    StepFrames(1);
    // The layout taken for the first banner is used again, as the second occupies the same strip.
    Tap(layout.bannerClose.center());
    EXPECT_EQ(heard.calls.back(), "banner.close");

    // No banner: the strip's place belongs to the game again.
    input.PressFinger(0, layout.banner.center());
    StepFrames(1);
    EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(LocalAdNetworkTest, SplashTimesOutWhenSlowerThanItsTimeout) {
    Install("latency=2");
    auto splash = engine::MakeShared<adtest::SplashLoad>(heard);
    // The timeout is in milliseconds and runs out at 0.5 s, well before the 2 s latency. The
    // listener hears of it then, without waiting for the late answer.
    native().LoadSplashAd(Slot(), splash, 500);
    StepSeconds(0.6);
    EXPECT_EQ(heard.Joined(),
              "splash.error " + std::to_string(services::AdErrorCodes::kSplashTimeout));
    // Without a timeout argument the same latency is waited out, and the splash loads after 2 s.
    native().LoadSplashAd(Slot(), splash);
    StepSeconds(2.1);
    EXPECT_EQ(heard.calls.back(), "splash.load");
}

// Install is left out on purpose here: the SDK must have a working network without being set up.
// For that reason the test makes its own AdNative and uses none of the load helpers.
TEST_F(LocalAdNetworkTest, DefaultNetworkIsLocalWithDefaults) {
    auto& sdkRef = services::AdSdk::Instance();
    auto native = sdkRef.CreateAdNative();
    auto load = engine::MakeShared<adtest::RewardLoad>(heard);
    native->LoadRewardVideoAd(Slot(), load);
    EXPECT_TRUE(RunUntil([&] { return load->ad != nullptr; }, 120));
    // The cast gives null unless the network in use is a LocalAdNetwork.
    EXPECT_NE(dynamic_cast<services::LocalAdNetwork*>(&sdkRef.network()), nullptr);
}

}  // namespace
