#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/device/Device.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/main/GameManager.h"
#include "game/play/GroundManager.h"
#include "game/play/MaxFusePos.h"
#include "game/play/SphereItem.h"
#include "game/player/PlayerManager.h"
#include "game/ui/PingFenPanel.h"
#include "game/ui/UIManager.h"
#include "tests/platform/GameWindowTest.h"

namespace {

// The game's interface drawn by the real window over a game in progress, in both languages, for
// a person to judge: readable, nothing overlapping, the HUD clear of the tray. The pictures are
// left under build/test-screenshots.
class HudScreenshotTest : public testsupport::GameWindowTest {
protected:
    // Level 7 with a few spheres on the board, the best score still ahead.
    static std::vector<Sphere> Pile() {
        return {{512, "-0.95,-1.7,0"}, {256, "0.35,-1.8,0"}, {64, "1.15,-1.9,0"},
                {128, "-0.6,-0.5,0"},  {32, "0.5,-0.6,0"},   {16, "1.2,-0.8,0"},
                {8, "-1.2,0.3,0"},     {4, "0,0.6,0"},       {2, "0.9,0.4,0"}};
    }
    void StartGame(const char* language, const std::vector<Sphere>& spheres, int settleFrames) {
        engine::Device::Instance().SetLanguageOverride(language);
        GameWindowTest::StartGame(R"({"maxScore":15320,"currentScore":9876,"playerLevel":7,)"
                                  R"("currentFuseNum":6,"coinNum":1250,"maxSphereNum":2,)"
                                  R"("isPingFen":0,)" + BoardMember(spheres) + "}");
        Frames(settleFrames);
    }
    // The HUD's text is drawn: white ink inside the score bar.
    void ExpectInkIn(const platform::FrameCapture& f, const char* path) {
        const engine::Rect r = ScreenRect(path);
        int ink = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
                ink += f.At(x, y).r > 0.95f && f.At(x, y).g > 0.95f && f.At(x, y).b > 0.95f;
        EXPECT_GT(ink, 30) << path;
    }
    engine::Vector2 ScreenCentre(const char* path) { return ScreenRect(path).center(); }
    std::string TextOf(const char* path) {
        const auto* text = Find(path)->GetComponent<engine::Text>();
        return text ? text->text : "";
    }
    // Where the game camera draws a sphere's centre, and how far its rim is from there.
    static engine::Vector2 OnScreen(const engine::Vector3& world) {
        const engine::Vector3 p = GameManager::Instance()->GameCamera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static engine::Vector2 OnScreen(const SphereItem& s) {
        return OnScreen(s.transform()->position());
    }
    // As drawn now, grown or shrunk by its animations.
    static float ScreenRadius(const SphereItem& s) {
        const engine::Vector3 c = s.transform()->position();
        const float r =
            s._collider->gameObject()->GetComponent<engine::Renderer>()->bounds().size().x / 2;
        return glm::distance(OnScreen(c + engine::Vector3(r, 0, 0)), OnScreen(c));
    }
    // The colour drawn halfway between a sphere's centre and its lower rim, clear of the number
    // on it: the mean of a small block, so no single pixel decides.
    static engine::Color Below(const platform::FrameCapture& f, const SphereItem& s) {
        const engine::Vector2 at = OnScreen(s) - engine::Vector2(0, ScreenRadius(s) * 0.55f);
        engine::Color sum{0};
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                sum += f.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
        return sum / 25.0f;
    }
    void ShootHudAndPanels() {
        const platform::FrameCapture& game = Shoot();
        ExpectInkIn(game, "Top/ScoreSlider");
        ExpectInkIn(game, "Top/Coin");
        Find("SettingPanel")->SetActive(true);
        Shoot("settings");
        Find("SettingPanel")->SetActive(false);
        PingFenPanel* prompt = UIManager::Instance()->pingFenPanel;
        prompt->Show();
        window->Step();
        Shoot("rating");
        prompt->slider->SetValue(4);
        Shoot("rating-4");
        prompt->ClickTrue();
        Shoot("rating-thanks");
    }
};

TEST_F(HudScreenshotTest, InEnglish) {
    StartGame("English", Pile(), 120);  // the board settles, the bars fill
    ShootHudAndPanels();
}

TEST_F(HudScreenshotTest, InChinese) {
    StartGame("Chinese", Pile(), 120);
    ShootHudAndPanels();
}

bool Orange(const engine::Color& c) {
    return c.r > 0.8f && c.g > 0.3f && c.b < 0.45f;
}
bool Pink(const engine::Color& c) {
    return c.r > 0.7f && c.b > 0.6f && c.g < c.b;
}

// Two 2048 spheres meet: the top sphere pops out in front of the tray and flies to the counter,
// which counts it when it arrives.
TEST_F(HudScreenshotTest, TheTopSphereOnItsWayToTheCounter) {
    std::vector<Sphere> board = Pile();
    board.push_back({2048, "-0.755,1.0,0"});
    board.push_back({2048, "0.755,1.05,0"});
    StartGame("English", board, 1);
    const auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i)
            window->Step();
    };
    auto& holder = static_cast<MaxFusePos&>(*GroundManager::Instance()->maxFuse);
    const engine::Vector2 counter = ScreenCentre("Top/maxSphereNum/Image");
    EXPECT_EQ(TextOf("Top/maxSphereNum/Text"), "x2");

    seconds(2.5);
    ASSERT_TRUE(holder.IsRot);
    const platform::FrameCapture& spinning = Shoot("spinning");
    for (const SphereItem* twin : {holder.top, holder.bom}) {
        const engine::Color c = Below(spinning, *twin);
        EXPECT_TRUE(Orange(c)) << "a 2048 drawn where it spins: " << c.r << " " << c.g << " "
                               << c.b;
    }

    seconds(2);
    ASSERT_NE(holder.sphereMax, nullptr);
    const platform::FrameCapture& shown = Shoot("shown");
    const engine::Color top = Below(shown, *holder.sphereMax);
    EXPECT_TRUE(Pink(top)) << "the 4096 drawn in front: " << top.r << " " << top.g << " " << top.b;
    const float far = glm::distance(OnScreen(*holder.sphereMax), counter);
    const float wide = ScreenRadius(*holder.sphereMax);

    seconds(0.9);
    ASSERT_NE(holder.sphereMax, nullptr);
    const platform::FrameCapture& flying = Shoot("flying");
    const engine::Color flown = Below(flying, *holder.sphereMax);
    EXPECT_TRUE(Pink(flown)) << "the 4096 drawn on its way: " << flown.r << " " << flown.g << " "
                             << flown.b;
    EXPECT_LT(glm::distance(OnScreen(*holder.sphereMax), counter), far - 20);
    EXPECT_LT(ScreenRadius(*holder.sphereMax), wide);
    EXPECT_EQ(TextOf("Top/maxSphereNum/Text"), "x2") << "counted only when it arrives";

    seconds(0.5);
    EXPECT_EQ(holder.sphereMax, nullptr) << "arrived and put away";
    EXPECT_EQ(TextOf("Top/maxSphereNum/Text"), "x3");
}

}  // namespace
