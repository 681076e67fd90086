/*
 * Checks that GameManager::Init, followed by one frame, leaves a running game with a single
 * driver. One test looks up the managers by type and compares the engine's current driver with
 * GameManager::Instance. The other puts a GameManager into the scene first and expects Init to
 * take that one instead of adding its own.
 */
#include "game/main/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/run/Driver.h"
#include "engine/run/SceneInstance.h"
#include "engine/run/Single.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/CSJAdsMgr.h"
#include "game/analytics/AnalysisMgr.h"
#include "game/analytics/TouTiaoTongJi.h"
#include "game/controls/GameControls.h"
#include "game/play/AudioManager.h"
#include "game/play/CameraShake.h"
#include "game/play/EventManager.h"
#include "game/play/GroundManager.h"
#include "game/play/MBVibrations.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/PropManager.h"
#include "game/play/TrayFraming.h"
#include "game/player/PlayerManager.h"
#include "game/player/TableManager.h"
#include "game/shop/ShopManager.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/ModelManager.h"
#include "game/ui/LanguageMgr.h"
#include "game/ui/UIManager.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SceneInstance;
using engine::Single;

class GameManagerTest : public testsupport::EngineTest {
protected:
    // The frame after Init belongs to the start-up: a manager made only in that first frame still
    // counts as made.
    void StartGame() {
        GameManager::Init();
        StepFrames(1);
    }
};

// Everything the game looks up is made by the driver: a manager left out of the start-up would
// fail only on the first path that uses it.
TEST_F(GameManagerTest, TheStartUpMakesEveryManagerTheGameLooksUp) {
    StartGame();
    // Each row names the holder its manager lives in, Single or SceneInstance, and the Function's
    // return type turns what Find gives into a bool. A new manager needs a row here, since one
    // without a row is not checked.
    const std::vector<std::pair<const char*, engine::Function<bool()>>> made = {
        {"ModelManager", [] { return Single<Tables::ModelManager>::Find(); }},
        {"ConfigManager", [] { return Single<Manager::ConfigManager>::Find(); }},
        {"PlayerManager", [] { return Single<PlayerManager>::Find(); }},
        {"TableManager", [] { return Single<TableManager>::Find(); }},
        {"MBVibrations", [] { return Single<MBVibrations>::Find(); }},
        {"AdsMgr", [] { return SceneInstance<AdsMgr>::Find(); }},
        {"CSJAdsMgr", [] { return SceneInstance<CSJAdsMgr>::Find(); }},
        {"EventManager", [] { return Single<EventManager>::Find(); }},
        {"CameraShake", [] { return Single<CameraShake>::Find(); }},
        {"PropManager", [] { return Single<PropManager>::Find(); }},
        {"AnalysisMgr", [] { return SceneInstance<AnalysisMgr>::Find(); }},
        {"TouTiaoTongJi", [] { return SceneInstance<TouTiaoTongJi>::Find(); }},
        {"ShopManager", [] { return Single<ShopManager>::Find(); }},
        {"GroundManager", [] { return SceneInstance<GroundManager>::Find(); }},
        {"UIManager", [] { return SceneInstance<UIManager>::Find(); }},
        {"TrayFraming", [] { return Single<TrayFraming>::Find(); }},
        {"LanguageMgr", [] { return SceneInstance<LanguageMgr>::Find(); }},
        {"AudioManager", [] { return SceneInstance<AudioManager>::Find(); }},
        {"ObjectPool", [] { return Single<ObjectPool>::Find(); }},
        {"PlayManager", [] { return Single<PlayManager>::Find(); }},
        {"GameControls", [] { return Single<GameControls>::Find(); }},
    };
    // Expectations, not assertions, so one run names each manager that is absent instead of
    // stopping at the first.
    for (const auto& [name, found] : made)
        EXPECT_TRUE(found()) << name;
    EXPECT_EQ(&engine::Driver::Current(), GameManager::Instance());
}

TEST_F(GameManagerTest, AGameManagerAlreadyInTheSceneIsTheOnlyOne) {
    // Has to come before Init, which is what decides whether a driver is already there.
    auto* present = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameManager::Init();
    StepFrames(1);
    EXPECT_EQ(GameManager::Instance(), present);
    // Instance gives one object and could not show a second, so the scene's root objects are
    // counted; each comparison adds 1 or 0.
    int drivers = 0;
    for (engine::GameObject* go : runtime().scene().roots())
        drivers += go->GetComponent<GameManager>() != nullptr;
    EXPECT_EQ(drivers, 1);
}

}  // namespace
