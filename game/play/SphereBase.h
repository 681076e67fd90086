#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider;
class Renderer;
class Rigidbody;
}  // namespace engine

// What every numbered sphere can do: switch its body between frozen and free, follow the finger
// at the top of the tray, show the guide line and spin while highlighted. SphereItem adds the
// fusion and landing rules.
class SphereBase : public engine::Component {
public:
    int sphereName = 0;

    engine::Rigidbody* _rigidbody = nullptr;
    engine::Collider* _collider = nullptr;
    float minX = 0;
    float maxX = 0;
    float topY = 0;
    float radiusx = 0;
    float radiusy = 0;
    bool isSunline = false;
    bool isHighlight = false;
    float rotSpeed = 180;

    void Awake() override;
    virtual void Init();
    virtual void Init(const engine::Vector3& pos);
    virtual void RecoveryInit(const engine::Vector3& pos);
    virtual void Move(float x);
    virtual bool GetIsDown();
    virtual void Down();
    virtual void OnUpdate();
    virtual void ClosePhysics();
    virtual void OpenPhysics();
    virtual void SphereDestroy();
    virtual void SphereRest();
    virtual void HighlightingEnable();
    virtual void HighlightingDisable();
    void Rot();
    // The waiting sphere's answer to a refused drop: a short sideways shake that ends where it
    // began, and the guide line shown below it.
    void ShakeRefused();

    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeWidth = 0.06f;  // world units either way

    // Where a stored place puts this sphere: inside the tray's sides and below its top, on the
    // play plane. A board saved during the top-sphere sequence has two spheres in the holder, in
    // front of the tray; a sphere a push has pressed into a wall is a little beyond its side; a
    // hand-edited file may hold anything.
    engine::Vector3 InsideTray(const engine::Vector3& at) const;
    // The place the board's save stores: where the next start will put it back.
    engine::Vector3 SavedPosition() const;

    // True from placing until put away; the pool and the board never hold a sphere twice.
    bool placed() const { return updateSubscription_.Active(); }
    // Leaves the driver's per-frame list: a sphere put away takes no more frames.
    void UnsubscribeUpdate();

protected:
    // Joins the driver's per-frame list; every placing form starts with it.
    void SubscribeUpdate();
    void SetPhysics(bool free, bool speculative);
    // While it waits at the top the sphere is drawn over the pile it may hang in.
    void DrawInFront(bool inFront);

private:
    // Back in place: where the sphere would stand without the shake; else left where it is.
    void StopShake(bool backInPlace);

    engine::Subscription updateSubscription_;
    engine::Renderer* renderer_ = nullptr;
    engine::TweenHandle shake_;
    float shakeOffset_ = 0;
};
