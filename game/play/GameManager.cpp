#include "game/play/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/run/Runtime.h"
#include "game/ads/AdsMgr.h"
#include "game/analytics/AnalysisMgr.h"
#include "game/controls/GameControls.h"
#include "game/play/AudioManager.h"
#include "game/play/CameraShake.h"
#include "game/play/EventManager.h"
#include "game/play/GroundManager.h"
#include "game/play/MBVibrations.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/SceneInstance.h"
#include "game/play/TrayFraming.h"
#include "game/player/PlayerManager.h"
#include "game/shop/ShopManager.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/ModelManager.h"
#include "game/ui/LanguageMgr.h"
#include "game/ui/UIManager.h"

void GameManager::Init() {
    if (engine::Runtime::Current().scene().FindObjectOfType<GameManager>())
        return;
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
}

GameManager* GameManager::Instance() {
    auto* slot = engine::Runtime::Current().Find<SceneInstance<GameManager>>();
    return slot ? slot->instance : nullptr;
}

void GameManager::Awake() {
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.log().SetEnabled(false);
    SceneInstance<GameManager>::Register(this);
    runtime.time().vSyncCount = 0;
    runtime.time().targetFrameRate = 60;

    // Every pooled sphere may be placed at once, each on the per-frame list.
    OnUpdate.Reserve(kUpdateSubscribers);

    // The order is load-bearing: the field before the pools (spheres read its bounds when they
    // are made), the camera before anything converts interface positions and aimed at the tray
    // as soon as the interface says where it goes, play last but for the keys, which answer the
    // interface and play.
    Tables::ModelManager::Instance().InitSystemData("");
    Manager::ConfigManager::Instance().Init();
    PlayerManager::Instance().Init();
    MBVibrations::Instance().Init();
    AdsMgr::Instance().Init();
    EventManager::Instance();
    CameraShake::Instance().Init();
    AnalysisMgr::Instance().Init();
    ShopManager::Instance().Init();
    GroundManager::Instance()->Init();
    GameCamera = engine::Camera::main();
    UIManager::Instance()->Init();
    TrayFraming::Instance().Init(GameCamera, GroundManager::Instance()->TrayBounds(),
                                 UIManager::Instance()->trayArea);
    LanguageMgr::Instance()->Init();
    AudioManager::Instance()->Init();
    ObjectPool::Instance().Init();
    PlayManager::Instance().Init(this);
    GameControls::Instance().Init(*this);
}

void GameManager::Start() {
    PlayManager::Instance().GameStart();
}

void GameManager::Update() {
    OnUpdate.Raise();
}

void GameManager::FixedUpdate() {
    OnFixeUpdate.Raise();
}

void GameManager::OnApplicationPause(bool paused) {
    OnApplicationPauseEvemt.Raise(paused);
}

void GameManager::OnApplicationQuit() {
    OnApplicationQuitEvent.Raise();
}

void GameManager::ShowInterstitial() {
    if (PlayerManager::Instance().GetLevel() > 3)
        AdsMgr::Instance().ShowInterstitial();
}
