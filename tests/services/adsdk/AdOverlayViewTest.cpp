/*
 * Paints ad overlays into a painter that merely records, then judges the recorded quads and texts.
 * The fixture puts the painter into the runtime and installs a local ad network with no latency
 * and a four-second rewarded video. The tests load an ad through the fixture's AdNative, show it,
 * let time pass, clear the recording and step one frame, so the checks see a single frame's
 * painting. The last test goes through the same steps with the interface in Chinese.
 */
#include "services/adsdk/AdOverlayView.h"

#include <gtest/gtest.h>

#include "engine/core/Shared.h"
#include "engine/core/Unique.h"
#include "engine/render/Painter2D.h"
#include "engine/ui/Localization.h"
#include "services/adsdk/AdNative.h"
#include "services/adsdk/AdSdk.h"
#include "services/store/AndroidStandIns.h"
#include "services/store/PlayerActivityStandIn.h"
#include "tests/services/adsdk/AdListenerFakes.h"
#include "tests/support/EngineTest.h"

namespace {

// Keeps what was painted in one frame: quads as their bounds and colour, texts as written.
class RecordingPainter : public engine::Painter2D {
public:
    struct Quad {
        engine::Rect bounds;
        engine::Color color;
    };
    struct Text {
        std::string text;
        engine::Vector2 origin;
    };
    std::vector<Quad> quads;
    std::vector<Text> texts;
    // Reported as the screen size. The expected numbers in the tests rest on it: the video's 540
    // by 960 quad and the banner's 540 * 0.15 = 81 high strip.
    engine::Vector2 size{540, 960};

    // The four corners are reduced to the box around them. Texture and texture coordinates are
    // dropped, so a test can tell where something was painted and in which colour, but not with
    // what picture.
    void DrawQuad(const engine::Vector2 c[4], const engine::Vector2[4], const engine::Color& color,
                  const engine::Texture2D*) override {
        // Starting from corner 0 and widening by the other three makes the result independent of
        // the order in which the corners are given.
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
            y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
        }
        quads.push_back({{x0, y0, x1 - x0, y1 - y0}, color});
    }
    void DrawText(std::string_view utf8, const engine::Vector2& origin, float,
                  const engine::Color&) override {
        // The text is copied because a string_view doesn't own its characters, and the test reads
        // them after the frame has ended.
        texts.push_back({std::string(utf8), origin});
    }
    // Made-up metrics that need no font: half the pixel size per byte and 1.2 times the pixel size
    // in height. "TEST AD" at 20 px measures 7 * 20 * 0.5 = 70 by 24. Bytes are counted, not
    // characters, so a Chinese character of three UTF-8 bytes comes out 1.5 times the pixel size
    // wide.
    engine::Vector2 MeasureText(std::string_view utf8, float px) override {
        return {utf8.size() * px * 0.5f, px * 1.2f};
    }
    float Ascent(float px) override { return px * 0.9f; }
    // Clips are ignored, so quads are recorded at their full extent even where a clip would cut
    // them.
    void PushClip(const engine::Rect&) override {}
    void PopClip() override {}
    engine::Vector2 ScreenSize() const override { return size; }

    // The fragment must lie within one DrawText call; words spread over two calls aren't joined.
    bool Wrote(const std::string& fragment) const {
        for (const auto& t : texts)
            if (t.text.find(fragment) != std::string::npos)
                return true;
        return false;
    }
    void Clear() {
        quads.clear();
        texts.clear();
    }
};

class AdOverlayViewTest : public testsupport::EngineTest {
protected:
    AdOverlayViewTest() {
        auto p = engine::MakeUnique<RecordingPainter>();
        // The plain pointer is taken before the move, which leaves p empty. The runtime owns the
        // painter from then on, and the test just looks into it.
        painter = p.get();
        runtime().Set<engine::Painter2D>(std::move(p));
        services::LocalAdSettings settings;
        // Four seconds give round figures: after one second, three remain and a quarter of the bar
        // is filled.
        settings.Apply("latency=0,reward.duration=4", "test");
        network = &services::LocalAdNetwork::Install(runtime(), settings);
        native = services::AdSdk::Instance().CreateAdNative();
    }
    RecordingPainter* painter;
    services::LocalAdNetwork* network;
    engine::Shared<services::AdNative> native;
    // The listener fakes need a log to write to; the tests here judge by the painting instead.
    adtest::CallLog heard;
};

TEST_F(AdOverlayViewTest, VideoCoversTheWindowWithCountdownAndProgress) {
    auto load = engine::MakeShared<adtest::RewardLoad>(heard);
    native->LoadRewardVideoAd(services::AdSlot::Builder().SetCodeId("5").Build(), load);
    // Stops the test if no ad came, since the lines below dereference it.
    ASSERT_TRUE(RunUntil([&] { return load->ad != nullptr; }));
    load->ad->SetRewardAdInteractionListener(engine::MakeShared<adtest::RewardPlay>(heard));
    load->ad->ShowRewardVideoAd();
    StepSeconds(1);
    // Throws away the frames of the past second, so that front() below is the first quad of one
    // frame and thus the one lying under all others.
    painter->Clear();
    StepFrames(1);

    ASSERT_FALSE(painter->quads.empty());
    const auto& first = painter->quads.front();
    EXPECT_EQ(first.bounds, (engine::Rect{0, 0, 540, 960})) << "the video hides the game";
    EXPECT_EQ(first.color.a, 1);
    EXPECT_TRUE(painter->Wrote("Reward in 3 s"));
    EXPECT_TRUE(painter->Wrote("TEST AD"));

    // The progress fill grows from the bar's left edge in proportion to the time watched.
    const auto layout = network->Layout();
    // A quad at the bar's corner with the bar's full width is passed over; the narrower one is the
    // fill. The pointer reaches into the recorded vector, so it must not be used after the next
    // paint or Clear.
    const RecordingPainter::Quad* fill = nullptr;
    for (const auto& q : painter->quads)
        if (q.bounds.x == layout.videoProgress.x && q.bounds.y == layout.videoProgress.y &&
            q.bounds.width < layout.videoProgress.width)
            fill = &q;
    ASSERT_NE(fill, nullptr);
    // One of four seconds is 0.25. The tolerance of 0.03 equals 0.12 s of play, which leaves room
    // for the extra frames stepped.
    EXPECT_NEAR(fill->bounds.width / layout.videoProgress.width, 0.25f, 0.03f);

    // Brings the play time past 4.1 s, beyond the end of the video.
    StepSeconds(3.1);
    painter->Clear();
    StepFrames(1);
    EXPECT_TRUE(painter->Wrote("Reward earned"));
}

TEST_F(AdOverlayViewTest, BannerIsAStripAlongTheBottomWithItsChoices) {
    auto load = engine::MakeShared<adtest::BannerLoad>(heard);
    native->LoadExpressBannerAd(services::AdSlot::Builder().SetCodeId("6").Build(), load);
    ASSERT_TRUE(RunUntil([&] { return !load->ads.empty(); }));
    auto activity = services::AndroidStandIns::Install(runtime());
    services::AdSdk::Instance().ShowExpressBannerAd(engine::JavaObject(activity), load->ads[0],
                                                    nullptr, nullptr);
    painter->Clear();
    StepFrames(1);
    ASSERT_FALSE(painter->quads.empty());
    const auto strip = painter->quads.front().bounds;
    // The y axis points up here, so 0 is the bottom edge of the window.
    EXPECT_EQ(strip.y, 0);
    EXPECT_EQ(strip.width, 540);
    EXPECT_NEAR(strip.height, 540 * 0.15f, 0.01f);
    EXPECT_TRUE(painter->Wrote("Not interested"));
    EXPECT_TRUE(painter->Wrote("Test banner"));

    network->CloseBanner();
    painter->Clear();
    StepFrames(1);
    EXPECT_TRUE(painter->quads.empty());
}

// In the Chinese interface the overlays speak Chinese, and neither shows the slot it came from.
TEST_F(AdOverlayViewTest, TheOverlaysFollowTheInterfaceLanguageAndShowNoSlot) {
    ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage("Chinese"));
    // Checks whatever the recording holds when it is called, and passes on an empty one, so the
    // calls below follow checks that some text was written. The search minds case: "Test banner"
    // would be caught by "banner", not by "TEST".
    const auto noSlotNorEnglish = [this] {
        for (const auto& t : painter->texts) {
            EXPECT_EQ(t.text.find("4711"), std::string::npos) << t.text;
            EXPECT_EQ(t.text.find("slot"), std::string::npos) << t.text;
            for (const char* english : {"TEST", "Reward", "video", "banner", "interested"})
                EXPECT_EQ(t.text.find(english), std::string::npos) << t.text;
        }
    };
    auto reward = engine::MakeShared<adtest::RewardLoad>(heard);
    native->LoadRewardVideoAd(services::AdSlot::Builder().SetCodeId("4711").Build(), reward);
    ASSERT_TRUE(RunUntil([&] { return reward->ad != nullptr; }));
    reward->ad->SetRewardAdInteractionListener(engine::MakeShared<adtest::RewardPlay>(heard));
    reward->ad->ShowRewardVideoAd();
    StepSeconds(1);
    painter->Clear();
    StepFrames(1);
    EXPECT_TRUE(painter->Wrote("测试广告"));
    EXPECT_TRUE(painter->Wrote("激励视频"));
    EXPECT_TRUE(painter->Wrote("3 秒后获得奖励"));
    noSlotNorEnglish();
    StepSeconds(3.1);
    painter->Clear();
    StepFrames(1);
    EXPECT_TRUE(painter->Wrote("已获得奖励"));
    noSlotNorEnglish();
    // A finished video stays up until it is closed, and its texts would otherwise mix with those
    // of the banner.
    network->CloseVideo();

    auto banner = engine::MakeShared<adtest::BannerLoad>(heard);
    native->LoadExpressBannerAd(services::AdSlot::Builder().SetCodeId("4711").Build(), banner);
    ASSERT_TRUE(RunUntil([&] { return !banner->ads.empty(); }));
    auto activity = services::AndroidStandIns::Install(runtime());
    services::AdSdk::Instance().ShowExpressBannerAd(engine::JavaObject(activity), banner->ads[0],
                                                    nullptr, nullptr);
    painter->Clear();
    StepFrames(1);
    EXPECT_TRUE(painter->Wrote("广告"));
    EXPECT_TRUE(painter->Wrote("测试横幅广告"));
    EXPECT_TRUE(painter->Wrote("不感兴趣"));
    noSlotNorEnglish();
}

}  // namespace
