/*
 * Starts the game from a profile the test supplies, steps its window and finds interface objects
 * by path. StartGame has to come first: Find goes through UIManager's canvas, and ScreenRect goes
 * through Find.
 */
#include "tests/platform/GameWindowTest.h"

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/main/GameManager.h"
#include "game/player/PlayerManager.h"
#include "game/ui/UIManager.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "services/store/AndroidStandIns.h"

namespace testsupport {

void GameWindowTest::StartGame(const std::string& profile, const char* ads) {
    // The temporary stream closes at the end of this statement, so the save is complete on disk
    // before the scene loads.
    std::ofstream(dataDir() / PlayerManager::kFileName) << profile;
    if (ads) {
        services::LocalAdSettings settings;
        settings.Apply(ads, "test");
        services::LocalAdNetwork::Install(runtime(), settings);
    }
    services::AndroidStandIns::Install(runtime());
    engine::Instantiate(engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
    GameManager::Init();
}

std::string GameWindowTest::BoardMember(const std::vector<Sphere>& spheres) {
    std::string text = "\"gameScene\":[";
    for (const auto& [number, pos] : spheres) {
        // Only the first entry follows the bracket, so every later one gets a comma before it; no
        // spheres gives an empty array.
        if (text.back() != '[')
            text += ',';
        text += "{\"name\":" + std::to_string(number) + ",\"pos\":\"" + pos + "\"}";
    }
    return text + "]";
}

void GameWindowTest::Frames(int n) {
    for (int i = 0; i < n; ++i)
        window->Step();
}

engine::GameObject* GameWindowTest::Find(const char* path) {
    return UIManager::Instance()->uiCanvas->transform()->Find(path)->gameObject();
}

engine::Rect GameWindowTest::ScreenRect(const char* path) {
    // Brings the layout up to date first, so the rectangle measured is the current one.
    engine::Canvas::ForceUpdateCanvases();
    engine::Rect r;
    EXPECT_TRUE(engine::Canvas::ScreenRectOf(Find(path), r)) << path;
    return r;
}

}  // namespace testsupport
