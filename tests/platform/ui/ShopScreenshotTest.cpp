/*
 * Drives the shop through a real window from a saved game that is written to disk just before
 * startup, so the coins, skins and board are known numbers. StartGame has to run first: it sets
 * the language, writes the profile, builds the scene and starts the game. ShootTheShop then works
 * by taps alone, stepping frames between a tap and its picture, and compares the player's skin and
 * coins with the values in that profile.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/main/GameManager.h"
#include "game/play/GroundManager.h"
#include "game/player/PlayerManager.h"
#include "game/shop/ShopHint.h"
#include "game/shop/ShopPanel.h"
#include "game/ui/UIManager.h"
#include "services/store/AndroidStandIns.h"
#include "tests/platform/WindowTest.h"

namespace {

using nlohmann::json;

// The shop drawn by the real window over a game in progress, in both languages, for a person to
// judge: both tabs, what a purchase shows, and the tray in its new skin once the shop is closed.
// The pictures are left under build/test-screenshots.
class ShopScreenshotTest : public testsupport::WindowTest {
protected:
    void StartGame(const char* language) {
        // Set before the scene is built and GameManager::Init runs, so startup already sees the
        // chosen language.
        engine::Device::Instance().SetLanguageOverride(language);
        const json board = json::array({{{"name", 256}, {"pos", "-0.9,-1.8,0"}},
                                        {{"name", 64}, {"pos", "0.4,-1.9,0"}},
                                        {{"name", 16}, {"pos", "1.2,-2.0,0"}},
                                        {{"name", 8}, {"pos", "-0.2,-1.0,0"}}});
        // The JSON library turns a braced list into an object when every element is a pair
        // starting with a string, so propDic becomes an object while playerAllSkin stays an array.
        // The 420 coins and skin 3 are what ShootTheShop checks against.
        const json profile = {{"currentScore", 820},
                              {"maxScore", 4310},
                              {"playerLevel", 4},
                              {"coinNum", 420},
                              {"isPingFen", 0},
                              {"currentSkin", 3},
                              {"playerAllSkin", {3, 0, 6}},
                              {"propDic", {{"0", 2}, {"1", 1}}},
                              {"gameScene", board}};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything below can read it.
        std::ofstream(dataDir() / PlayerManager::kFileName) << profile.dump();
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        services::AndroidStandIns::Install(runtime());
        GameManager::Init();
        Frames(90);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            window->Step();
    }
    engine::GameObject* Find(const std::string& path) {
        engine::Transform* t = UIManager::Instance()->uiCanvas->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // The canvases are updated first so the rectangle matches the present layout. A failed
    // assertion leaves only this helper, and the caller carries on with its next step.
    void Tap(const std::string& path) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r;
        ASSERT_TRUE(engine::Canvas::ScreenRectOf(Find(path), r)) << path;
        engine::Input::Instance().PressFinger(0, r.center());
        Frames(1);
        engine::Input::Instance().ReleaseFinger(0, r.center());
        Frames(1);
    }

    void ShootTheShop() {
        PlayerManager& player = PlayerManager::Instance();
        Tap("Top/ShopBtn");
        ASSERT_TRUE(Find("ShopPanel")->activeSelf());
        Frames(10);
        Shoot("skins");

        Tap("ShopPanel/View/ViewToggle/PropToggle");
        Frames(10);
        Shoot("props");
        Tap("ShopPanel/CoinBtn");
        Frames(30);
        Shoot("prop-bought");
        Tap("ShopPanel/Hint");

        Tap("ShopPanel/View/ViewToggle/SkinToggle");
        Tap("ShopPanel/CoinBtn");
        // Read after the purchase; anything but the profile's skin 3 shows that the bought skin is
        // now the one in use.
        const int skin = player.GetCurrentSkin();
        EXPECT_NE(skin, 3);
        Frames(60);
        Shoot("skin-bought");
        Tap("ShopPanel/Hint");
        Frames(10);
        Shoot("skins-after");
        Tap("ShopPanel/BackBtn");
        EXPECT_FALSE(Find("ShopPanel")->activeSelf());
        Frames(10);
        Shoot("tray-reskinned");
        // The prop and the skin together cost 150, so 270 of the 420 coins remain. An extra or a
        // missing purchase would change the sum.
        EXPECT_EQ(player.GetCoinNum(), 420 - 50 - 100);
    }
};

TEST_F(ShopScreenshotTest, InEnglish) {
    StartGame("English");
    ShootTheShop();
}

TEST_F(ShopScreenshotTest, InChinese) {
    StartGame("Chinese");
    ShootTheShop();
}

}  // namespace
