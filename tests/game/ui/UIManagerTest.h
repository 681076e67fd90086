#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/main/GameManager.h"
#include "game/play/PlayManager.h"
#include "game/player/PlayerManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITop.h"
#include "tests/support/EngineTest.h"

namespace uitest {

// The real program started headless on a fresh data folder: the first scene with its camera,
// then the driver's start-up hook, and the first frame played. Widgets are found by their path
// under the interface canvas and tapped through the touch list, as a player would.
class InterfaceTest : public testsupport::EngineTest {
protected:
    InterfaceTest() { Start(); }

    void Start() {
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        GameManager::Init();
        StepFrames(1);
    }
    // A new run of the program on the same data folder.
    void StartAgain() {
        Restart();
        Start();
    }
    // Replaces the saved profile with these members over a new player's defaults.
    void WriteProfile(const nlohmann::json& members) const {
        std::ofstream(dataDir() / PlayerManager::kFileName, std::ios::binary) << members.dump();
    }

    UIManager& ui() { return *UIManager::Instance(); }
    UITop& top() { return *ui()._uiTop; }
    PlayManager& play() { return PlayManager::Instance(); }
    PlayerManager& player() { return PlayerManager::Instance(); }

    engine::GameObject* Find(const std::string& path) {
        engine::Transform* t = ui().uiCanvas->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    T* Widget(const std::string& path) {
        engine::GameObject* go = Find(path);
        T* w = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(w, nullptr) << path;
        return w;
    }
    std::string TextOf(const std::string& path) {
        auto* t = Widget<engine::Text>(path);
        return t ? t->text : "";
    }
    bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }

    engine::Vector2 CentreOf(const engine::GameObject* go) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r;
        EXPECT_TRUE(engine::Canvas::ScreenRectOf(go, r));
        return r.center();
    }
    // A press and its release on later frames, where a finger would tap.
    void TapAt(const engine::Vector2& at) {
        engine::Input::Instance().PressFinger(0, at);
        StepFrames(1);
        engine::Input::Instance().ReleaseFinger(0, at);
        StepFrames(1);
    }
    void Tap(const std::string& path) { TapAt(CentreOf(Find(path))); }
};

}  // namespace uitest
