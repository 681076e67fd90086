#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ray.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transient.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/TweenHandle.h"
#include "game/play/PooledProp.h"

namespace engine {
class Camera;
}
class SphereItem;

// The needle the player steers over the tray to pop one sphere of any number. While it is out it
// owns touch input: a drag moves it in the screen's plane, the sphere it points at is highlighted,
// and lifting the finger pokes that sphere, which bursts and leaves the board; then the needle is
// put away and play resumes. The object pools hold the one needle and hand it out for each use.
class NeedlePropItem : public engine::ComponentOf<NeedlePropItem, PooledProp> {
public:
    // Fixed values of the needle, not authored in its template.
    const engine::Vector3 initPos{0, 1.342f, -0.7f};
    const engine::Vector3 rotAngel{-23.24f, 21.005f, -41.312f};
    const float clampMinX = -1.5f;
    const float clampMaxX = 1.5f;
    const float clampMinY = -1.7f;
    const float clampMaxY = 1.754f;

    bool isUse = false;
    engine::Camera* cam = nullptr;
    bool isOnUI = false;
    engine::Ray ray;
    engine::RaycastHit raycastHit;
    SphereItem* sphereItemTmp = nullptr;
    SphereItem* sphereItemTmp1 = nullptr;

    NeedlePropItem() = default;
    // A copy is a needle of its own: it hears nothing and holds no use until its own Init.
    NeedlePropItem(const NeedlePropItem& other) : ComponentOf(other) {}

    void Awake() override;
    // Prepares a use; the object pools call it before they show the needle.
    void Init() override;
    // Starts the poke if a sphere is selected; called when the finger lifts.
    void UseNeedle();
    // Puts the needle away without popping anything.
    void DestroyNeedle();
    void PutAway() override { DestroyNeedle(); }

    // Shown for a use, from Init until it is put away.
    bool isOut() const { return update_.Active(); }
    // The 0.4 s poke is running; its end pops the selected sphere.
    bool isPoking() const { return poke_.IsActive(); }

private:
    void OnUpdate();
    void OnClickScreen();
    void MoveNeedle();
    void ExitClickScreen();
    void Move(float x, float y);
    void SelectSphere();
    void Select(SphereItem* candidate);
    void Pop();
    void OnAppPause(bool paused);
    void OnAppQuit();

    engine::Subscription update_;
    engine::Subscription restGame_;
    engine::Subscription reviveGame_;
    engine::Subscription pause_;
    engine::Subscription quit_;
    engine::Transient<engine::TweenHandle> poke_;
    // The paid use went back into the stock while the application was away, so that it is not
    // lost if the application is closed there; a resume takes it out again.
    bool stockHeld_ = false;
};
