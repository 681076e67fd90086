#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/play/GameManager.h"
#include "game/player/PlayerManager.h"
#include "game/ui/PingFenPanel.h"
#include "game/ui/UIManager.h"
#include "services/store/AndroidStandIns.h"
#include "tests/platform/WindowTest.h"

namespace {

using nlohmann::json;

// The game's interface drawn by the real window over a game in progress, in both languages, for
// a person to judge: readable, nothing overlapping, the HUD clear of the tray. The pictures are
// left under build/test-screenshots.
class HudScreenshotTest : public testsupport::WindowTest {
protected:
    struct Sphere {
        int number;
        const char* pos;
    };
    // Level 7 with a few spheres on the board, the best score still ahead.
    static std::vector<Sphere> Pile() {
        return {{512, "-0.95,-1.7,0"}, {256, "0.35,-1.8,0"}, {64, "1.15,-1.9,0"},
                {128, "-0.6,-0.5,0"},  {32, "0.5,-0.6,0"},   {16, "1.2,-0.8,0"},
                {8, "-1.2,0.3,0"},     {4, "0,0.6,0"},       {2, "0.9,0.4,0"}};
    }
    void StartGame(const char* language, const std::vector<Sphere>& spheres, int settleFrames) {
        engine::Device::Instance().SetLanguageOverride(language);
        json board = json::array();
        for (const Sphere& s : spheres)
            board.push_back({{"name", s.number}, {"pos", s.pos}});
        const json profile = {{"maxScore", 15320},   {"currentScore", 9876}, {"playerLevel", 7},
                              {"currentFuseNum", 6}, {"coinNum", 1250},      {"maxSphereNum", 2},
                              {"isPingFen", 0},      {"gameScene", board}};
        std::ofstream(dataDir() / PlayerManager::kFileName) << profile.dump();
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        services::AndroidStandIns::Install(runtime());
        GameManager::Init();
        for (int i = 0; i < settleFrames; ++i)
            window->Step();
    }
    engine::GameObject* Find(const char* path) {
        return UIManager::Instance()->uiCanvas->transform()->Find(path)->gameObject();
    }
    engine::Rect ScreenRect(const char* path) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r;
        EXPECT_TRUE(engine::Canvas::ScreenRectOf(Find(path), r)) << path;
        return r;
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

// Two 2048 spheres meet: the top sphere pops out in front of the tray and flies to the counter.
TEST_F(HudScreenshotTest, TheTopSphereOnItsWayToTheCounter) {
    std::vector<Sphere> board = Pile();
    board.push_back({2048, "-0.755,1.0,0"});
    board.push_back({2048, "0.755,1.05,0"});
    StartGame("English", board, 1);
    const auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i)
            window->Step();
    };
    seconds(2.5);
    Shoot("spinning");
    seconds(2);
    Shoot("shown");
    seconds(0.9);
    Shoot("flying");
}

}  // namespace
