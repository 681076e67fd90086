#pragma once

#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Camera;
class Canvas;
class EventSystem;
}  // namespace engine
class GetPanel;
class LevelUpPanel;
class PingFenPanel;
class PlayGuide;
class PropUI;
class RestGamePanel;
class RevivePanel;
class SaveNotice;
class SettingPanel;
class ShopPanel;
class UITop;

// The root of the interface: builds it from its three resources at start-up, initialises every
// panel under the canvas in a fixed order and then announces that the interface is ready. The
// HUD's buttons and the rating prompt reach the rest of the game through its events.
class UIManager : public engine::ComponentOf<UIManager> {
public:
    // The scene's UIManager, made by the driver at start-up.
    static UIManager* Instance();

    engine::Event<> OnUIInited;
    engine::Event<> ClickRestBtnEvent;
    engine::Event<> ClickSettingBtnEvent;
    engine::Event<> ClickShowShopEvent;
    engine::Event<int> OnAppOfScoreEvent;  // stars 1-5, or 0 when the prompt was dismissed

    engine::Canvas* uiCanvas = nullptr;
    engine::Camera* uiCamera = nullptr;
    engine::EventSystem* uiEventSystem = nullptr;
    UITop* _uiTop = nullptr;
    RestGamePanel* restGamePanel = nullptr;
    RevivePanel* revivePanel = nullptr;
    PlayGuide* playGuide = nullptr;
    SettingPanel* settingPanel = nullptr;
    LevelUpPanel* levelUpPanel = nullptr;
    GetPanel* getPanel = nullptr;
    PropUI* propUI = nullptr;
    ShopPanel* shopPanel = nullptr;
    PingFenPanel* pingFenPanel = nullptr;
    // Where the layout leaves room for the tray, between the HUD and the prop bar: the game
    // camera frames the tray there (nothing is drawn on it).
    engine::GameObject* trayArea = nullptr;
    SaveNotice* saveNotice = nullptr;

    UIManager() = default;
    // A copy builds and subscribes to nothing until its own Init.
    UIManager(const UIManager& o) : ComponentOf(o) {}

    void Awake() override;
    // Once, at its turn in the start-up order.
    void Init();
    // Initialises the panels that belong to the subsystems above the interface (the prop bar,
    // the shop) in their place among the others, so that every panel subscribes in the same
    // order. Set by whoever wires the game together, before Init.
    engine::Function<void(UIManager&)> initOuterPanels;
    // The panel object `name` under the canvas; null, logged, when there is none.
    engine::GameObject* PanelObject(std::string_view name) const;
    // The panel T on that object, initialised; null, logged, when it is missing.
    template <class T>
    T* InitPanel(std::string_view name) const;

    // The world position, in the interface's space, of the HUD's top-sphere icon.
    engine::Vector3 GetMaxSphereUIPos() const;

    void AppOfScore(int num);
    void ClikRestBtn();
    void ClickSettingBtn();
    void ClickShopBtn();
};

template <class T>
T* UIManager::InitPanel(std::string_view name) const {
    engine::GameObject* go = PanelObject(name);
    T* panel = go ? go->GetComponent<T>() : nullptr;
    if (!panel) {
        if (go)
            engine::Log::Error("界面缺少面板 ", name);
        return nullptr;
    }
    panel->Init();
    return panel;
}
