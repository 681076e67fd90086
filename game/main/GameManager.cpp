#include "game/main/GameManager.h"

#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/run/Runtime.h"
#include "engine/run/SceneInstance.h"
#include "engine/run/Single.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/CSJAdsMgr.h"
#include "game/analytics/AnalysisMgr.h"
#include "game/analytics/TouTiaoTongJi.h"
#include "game/controls/GameControls.h"
#include "game/play/AudioManager.h"
#include "game/play/Board.h"
#include "game/play/CameraShake.h"
#include "game/play/EventManager.h"
#include "game/play/GroundManager.h"
#include "game/play/MBVibrations.h"
#include "game/play/MaxFusePos.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/PropManager.h"
#include "game/play/TrayFraming.h"
#include "game/player/PlayerManager.h"
#include "game/player/TableManager.h"
#include "game/props/PropUI.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopPanel.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/ModelManager.h"
#include "game/ui/GameTools.h"
#include "game/ui/LanguageMgr.h"
#include "game/ui/LevelUpPanel.h"
#include "game/ui/UIManager.h"

using engine::SceneInstance;
using engine::Single;

namespace {

// A scene manager that comes with a prefab: the prefab's own component registers itself in its
// Awake; without the prefab, a bare object carries it.
template <class T>
T& CreateFromPrefab(std::string_view name, std::string_view resource) {
    if (!SceneInstance<T>::Find()) {
        if (const auto* prefab = engine::Resources::Instance().Load<engine::GameObject>(resource))
            engine::Instantiate(prefab);
    }
    return SceneInstance<T>::Create(name);
}

}  // namespace

void GameManager::Init() {
    if (engine::Runtime::Current().scene().FindObjectOfType<GameManager>())
        return;
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
}

GameManager* GameManager::Instance() {
    return &SceneInstance<GameManager>::Get();
}

void GameManager::Awake() {
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.log().SetEnabled(false);
    SceneInstance<GameManager>::Register(this);
    Install();
    runtime.time().vSyncCount = 0;
    runtime.time().targetFrameRate = 60;

    // Every pooled sphere may be placed at once, each on the per-frame list.
    OnUpdate.Reserve(kUpdateSubscribers);

    // The order is load-bearing: the field before the pools (spheres read its bounds when they
    // are made), the camera before anything converts interface positions and aimed at the tray
    // as soon as the interface says where it goes, play last but for the keys, which answer the
    // interface and play. A manager is made at its turn, or earlier where one before it hears
    // its events; each is initialised exactly at its turn.
    Single<Tables::ModelManager>::Create().InitSystemData("");
    Single<Manager::ConfigManager>::Create().Init();
    PlayerManager& player = Single<PlayerManager>::Create();
    player.Init();
    Single<TableManager>::Create();
    UIManager& ui = SceneInstance<UIManager>::Create("UIManager");
    // The board before the play controller that runs the game on it.
    Single<Board>::Create();
    PlayManager& play = Single<PlayManager>::Create();
    // The freshly built interface is filled with every stored value; a new round re-arms the
    // award flags.
    player.SubscribeUIInited(ui.OnUIInited);
    player.SubscribeRestGame(play.OnRestGame);
    Single<MBVibrations>::Create().Init();
    AdsMgr& ads = SceneInstance<AdsMgr>::Create("AdsMgr");
    ads.ListenToPause(OnApplicationPauseEvemt);
    SceneInstance<CSJAdsMgr>::Create("CSJAdsMgr");
    ads.Init();
    Single<EventManager>::Create();
    Single<CameraShake>::Create().Init();
    Single<PropManager>::Create();
    AnalysisMgr& analysis = SceneInstance<AnalysisMgr>::Create("AnalysisMgr");
    SceneInstance<TouTiaoTongJi>::Create("TouTiaoTongJi");
    analysis.Init();
    Single<ShopManager>::Create().Init();
    GroundManager& ground = CreateFromPrefab<GroundManager>("GroundManager", "Ground/Level");
    ground.Init();
    GameCamera = engine::Camera::main();
    Wire();
    ui.Init();
    Single<TrayFraming>::Create().Init(GameCamera, ground.TrayBounds(), ui.trayArea);
    if (ui.levelUpPanel)
        subscriptions_.push_back(
            ui.levelUpPanel->OnInterstitialWanted.Connect([this] { ShowInterstitial(); }));
    LanguageMgr& language = SceneInstance<LanguageMgr>::Create("LanguageMgr");
    language.ListenToPause(OnApplicationPauseEvemt);
    language.Init();
    CreateFromPrefab<AudioManager>("AudioManager", "SceneGo/AudioManager").Init();
    Single<ObjectPool>::Create().Init();
    play.Init(this);
    Single<GameControls>::Create().Init(*this);
}

// The calls from the play field and the interface up into the subsystems above them.
void GameManager::Wire() {
    if (auto* holder = dynamic_cast<MaxFusePos*>(GroundManager::Instance()->maxFuse)) {
        holder->counterAt = [](float z) {
            return GameTools::UI2WorldPos(UIManager::Instance()->GetMaxSphereUIPos(), z);
        };
    }
    UIManager::Instance()->initOuterPanels = [](UIManager& ui) {
        ui.propUI = ui.InitPanel<PropUI>("PropUI");
        ui.shopPanel = ui.InitPanel<ShopPanel>("ShopPanel");
    };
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

void GameManager::OnDestroy() {
    Uninstall();
    SceneInstance<GameManager>::Forget(this);
}

void GameManager::ShowInterstitial() {
    if (PlayerManager::Instance().GetLevel() > 3)
        AdsMgr::Instance().ShowInterstitial();
}
