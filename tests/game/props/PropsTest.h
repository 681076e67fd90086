#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/main/GameManager.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/PropManager.h"
#include "game/play/SphereItem.h"
#include "game/player/PlayerManager.h"
#include "game/props/NeedlePropItem.h"
#include "game/props/PropUI.h"
#include "game/ui/UIManager.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace propstest {

using Prop = PropManager::PropType;

// The real game started headless on a fresh data folder and the scripted ad network: the first
// scene with its camera, the driver's start-up hook and the first frame played, so the first
// sphere waits at the top. Props are used through the touch list, as a player would.
class PropsTest : public adstest::AdsTest {
protected:
    // With local ad settings, the game plays on the local network instead, as the program does.
    explicit PropsTest(const char* localAds = nullptr) {
        if (localAds)
            local = &UseLocalNetwork(localAds);
        StartGame();
    }

    void StartGame() {
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        GameManager::Init();
        StepFrames(1);
        RecordProps();
    }

    PlayManager& play() { return PlayManager::Instance(); }
    PlayerManager& player() { return PlayerManager::Instance(); }
    PropManager& props() { return PropManager::Instance(); }
    // Every component of this kind in the scene, inactive objects included.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        for (engine::GameObject* root : runtime().scene().roots())
            root->GetComponentsInChildren<T>(out, true);
        return out;
    }
    NeedlePropItem* needle() {
        const std::vector<NeedlePropItem*> found = All<NeedlePropItem>();
        EXPECT_EQ(found.size(), 1u) << "the pools made the one needle";
        return found.empty() ? nullptr : found.front();
    }
    bool NeedleShown() {
        NeedlePropItem* n = needle();
        return n && n->gameObject()->activeSelf();
    }

    // A sphere on the board at a point, kept there with its collider on, as a settled pile is.
    SphereItem* Fixed(int number, const engine::Vector3& at) {
        auto* s = static_cast<SphereItem*>(ObjectPool::Instance().GetSphere(number));
        s->transform()->SetParent(play()._sphereGroup->transform(), true);
        s->RecoveryInit(at);
        play().AddGameSphere(s);
        s->ClosePhysics();
        s->_collider->SetEnabled(true);
        return s;
    }

    // Where the needle's tip must be for the ray from the camera through it to meet this point
    // of the play plane.
    static engine::Vector3 AimAt(const engine::Vector3& onPlane) {
        const engine::Vector3 cam = engine::Camera::main()->transform()->position();
        const float z = 0.7f;  // the needle's distance in front of the play plane
        return cam + (onPlane - cam) * ((-z - cam.z) / (onPlane.z - cam.z));
    }
    // World units the needle moves per pixel of drag in one frame of 1/60 s.
    static float NeedlePerPixel() {
        return 1080.0f / static_cast<float>(engine::Screen::Instance().width()) / 60 * 0.5f;
    }

    engine::Vector2 Middle() const { return engine::Screen::Instance().size() * 0.5f; }
    void Press(const engine::Vector2& at) { engine::Input::Instance().PressFinger(0, at); }
    void Press() { Press(Middle()); }
    void Release() { engine::Input::Instance().ReleaseFinger(0); }
    // With the finger down, drags frame by frame until the needle's tip is at the point.
    void DragNeedleTo(engine::Vector3 tip, int maxFrames = 240) {
        engine::Input& input = engine::Input::Instance();
        NeedlePropItem* n = needle();
        tip.x = std::clamp(tip.x, n->clampMinX, n->clampMaxX);
        tip.y = std::clamp(tip.y, n->clampMinY, n->clampMaxY);
        for (int i = 0; i < maxFrames; ++i) {
            const engine::Vector3 at = n->transform()->position();
            const engine::Vector2 left{tip.x - at.x, tip.y - at.y};
            if (glm::length(left) < 0.01f)
                return;
            engine::Vector2 step = left / NeedlePerPixel();
            if (glm::length(step) > 40)
                step *= 40 / glm::length(step);
            input.MoveFingerBy(0, step);
            StepFrames(1);
        }
        ADD_FAILURE() << "the needle did not reach the point";
    }
    // Presses on the tray, steers the needle over the sphere and lifts the finger.
    void PokeAt(const SphereItem* sphere) {
        Press();
        StepFrames(1);
        DragNeedleTo(AimAt(sphere->transform()->position()));
        Release();
        StepFrames(1);
    }

    // A needle use started as the button starts one, paid from the stock.
    void UseNeedle() {
        player().AddPropNum(1, 1);
        player().UseProp(1, 1);
        props().UseNeedleProp(nullptr);
        StepFrames(1);
    }

    bool OnBoard(const SphereBase* s) {
        const auto& list = play().gameSphereList;
        return std::find(list.begin(), list.end(), s) != list.end();
    }
    // Every sphere object of the scene: none idle anywhere but at the parking point, none in
    // play there.
    void ExpectNoStraySphere() {
        const engine::Vector3 parking = ObjectPool::Instance().endPos;
        for (SphereItem* s : All<SphereItem>()) {
            const bool parked = s->transform()->position() == parking;
            if (s->placed())
                EXPECT_FALSE(parked) << s->sphereName << " in play at the parking point";
            else
                EXPECT_TRUE(parked && !s->gameObject()->activeSelf())
                    << s->sphereName << " put away but left out";
        }
    }

    // The prop bar on the interface canvas.
    PropUI& bar() { return *UIManager::Instance()->propUI; }
    engine::GameObject* Find(const std::string& path) {
        engine::Transform* t = bar().transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    T* Widget(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A finger on the tray during play, held for a frame and taken away without a drop.
    void TouchTheTray() {
        Press();
        StepFrames(1);
        engine::Input::Instance().CancelAll();
        StepFrames(1);
    }
    // The bar in and faded up, as a player's touch on the tray brings it.
    void ShowBar() {
        TouchTheTray();
        StepSeconds(PropUI::kFadeSeconds);
        ASSERT_TRUE(bar().gameObject()->activeSelf());
    }
    // A tap where a finger would tap the widget at this path under the bar.
    void Tap(const std::string& path) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r;
        ASSERT_TRUE(engine::Canvas::ScreenRectOf(Find(path), r)) << path;
        Press(r.center());
        StepFrames(1);
        engine::Input::Instance().ReleaseFinger(0, r.center());
        StepFrames(1);
    }

    // The prop manager's announcements, in order: "use needle", "end bomb", "click needle" ...
    void RecordProps() {
        const auto name = [](Prop p) { return p == Prop::Bomb ? "bomb" : "needle"; };
        props().OnClickPropEvent.Subscribe(
            [this, name](Prop p) { propEvents.push_back(std::string("click ") + name(p)); });
        props().OnUsePropEvent.Subscribe(
            [this, name](Prop p) { propEvents.push_back(std::string("use ") + name(p)); });
        props().OnUsePropEndEvent.Subscribe(
            [this, name](Prop p) { propEvents.push_back(std::string("end ") + name(p)); });
    }
    std::vector<std::string> propEvents;
    services::LocalAdNetwork* local = nullptr;
};

}  // namespace propstest
