#include "game/ui/UIManager.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/run/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/play/SceneInstance.h"
#include "game/props/PropUI.h"
#include "game/shop/ShopPanel.h"
#include "game/ui/GetPanel.h"
#include "game/ui/LevelUpPanel.h"
#include "game/ui/PingFenPanel.h"
#include "game/ui/PlayGuide.h"
#include "game/ui/RestGamePanel.h"
#include "game/ui/RevivePanel.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UITop.h"

ENGINE_REGISTER_COMPONENT(UIManager)

namespace {

engine::GameObject* Build(std::string_view path) {
    const auto* resource = engine::Resources::Instance().Load<engine::GameObject>(path);
    if (!resource) {
        engine::Log::Error("界面资源缺失 ", path);
        return nullptr;
    }
    return engine::Instantiate(resource);
}

template <class T>
T* ComponentOn(engine::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

UIManager* UIManager::Instance() {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto& slot = runtime.Get<SceneInstance<UIManager>>();
    if (slot.instance)
        return slot.instance;
    if (auto* found = runtime.scene().FindObjectOfType<UIManager>())
        return slot.instance = found;
    slot.instance = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    return slot.instance;
}

void UIManager::Awake() {
    auto& slot = engine::Runtime::Current().Get<SceneInstance<UIManager>>();
    if (!slot.instance)
        slot.instance = this;
}

void UIManager::Init() {
    uiCamera = ComponentOn<engine::Camera>(Build("UI/Camera"));
    uiCanvas = ComponentOn<engine::Canvas>(Build("UI/Canvas"));
    if (uiCanvas)
        uiCanvas->SetWorldCamera(uiCamera);
    uiEventSystem = ComponentOn<engine::EventSystem>(Build("UI/EventSystem"));
    if (engine::Transform* area = uiCanvas ? uiCanvas->transform()->Find("TrayArea") : nullptr)
        trayArea = area->gameObject();

    // Each panel subscribes in its Init, so this order is the order of the subscribers.
    _uiTop = InitPanel<UITop>("Top");
    restGamePanel = InitPanel<RestGamePanel>("RestGamePanel");
    revivePanel = InitPanel<RevivePanel>("RevivePanel");
    playGuide = InitPanel<PlayGuide>("PlayGuide");
    settingPanel = InitPanel<SettingPanel>("SettingPanel");
    levelUpPanel = InitPanel<LevelUpPanel>("LevelUpPanel");
    getPanel = InitPanel<GetPanel>("GetPanel");
    propUI = InitPanel<PropUI>("PropUI");
    shopPanel = InitPanel<ShopPanel>("ShopPanel");
    pingFenPanel = InitPanel<PingFenPanel>("PingFen");
    saveNotice = InitPanel<SaveNotice>("SaveNotice");
    OnUIInited.Raise();
}

template <class T>
T* UIManager::InitPanel(std::string_view name) {
    engine::Transform* child = uiCanvas ? uiCanvas->transform()->Find(name) : nullptr;
    T* panel = child ? child->gameObject()->GetComponent<T>() : nullptr;
    if (!panel) {
        engine::Log::Error("界面缺少面板 ", name);
        return nullptr;
    }
    panel->Init();
    return panel;
}

engine::Vector3 UIManager::GetMaxSphereUIPos() const {
    return _uiTop ? _uiTop->GetMaxSphereUIPos() : engine::Vector3(0);
}

void UIManager::AppOfScore(int num) {
    OnAppOfScoreEvent.Raise(num);
}

void UIManager::ClikRestBtn() {
    ClickRestBtnEvent.Raise();
}

void UIManager::ClickSettingBtn() {
    ClickSettingBtnEvent.Raise();
}

void UIManager::ClickShopBtn() {
    ClickShowShopEvent.Raise();
}
