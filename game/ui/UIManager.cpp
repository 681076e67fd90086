/*
 * Builds the interface from resources and serves as the meeting point between its parts. Init
 * makes the camera, canvas and event system, then sets up the panels found under the canvas by
 * name, and finally announces that the interface is ready. Afterwards the object mostly relays:
 * its click and score methods raise events that panels and other code subscribe to, so a caller
 * needs no pointer to the receiver.
 */
#include "game/ui/UIManager.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/run/Runtime.h"
#include "engine/run/SceneInstance.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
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

// A missing resource is logged and gives nullptr, which ComponentOn passes on, so Init can chain
// the two without a check between them.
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
    return &engine::SceneInstance<UIManager>::Get();
}

void UIManager::Awake() {
    // Has to happen before Init, because panels such as SettingPanel call Instance() in their own
    // Init to subscribe.
    engine::SceneInstance<UIManager>::Register(this);
}

void UIManager::Init() {
    // The camera is built before the canvas because the canvas is handed it just below.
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
    // Optional hook for panels set up elsewhere; it must be assigned before Init runs, and its
    // subscribers fall between those of GetPanel and PingFenPanel.
    if (initOuterPanels)
        initOuterPanels(*this);
    pingFenPanel = InitPanel<PingFenPanel>("PingFen");
    saveNotice = InitPanel<SaveNotice>("SaveNotice");
    // Raised last, so handlers find the panel members already assigned.
    OnUIInited.Raise();
}

engine::GameObject* UIManager::PanelObject(std::string_view name) const {
    engine::Transform* child = uiCanvas ? uiCanvas->transform()->Find(name) : nullptr;
    if (!child)
        engine::Log::Error("界面缺少面板 ", name);
    return child ? child->gameObject() : nullptr;
}

// Without the top bar the result is the zero vector, which a caller cannot tell from a real
// position at the origin.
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
