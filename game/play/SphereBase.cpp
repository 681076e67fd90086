/*
 * Gives a sphere its place in the frame loop, its sideways aiming and its switch between frozen
 * and free. Each placing form subscribes to GameManager's update, and that subscription is also
 * what placed() reports, so SphereDestroy ends both together. Down frees the body and ends the
 * guide line; SphereRest freezes it again for storage.
 */
#include "game/play/SphereBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/run/Runtime.h"
#include "game/play/GameManager.h"
#include "game/play/GroundManager.h"

using engine::CollisionDetectionMode;
using engine::Vector3;

void SphereBase::Awake() {
    _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
    _collider = gameObject()->GetComponentInChildren<engine::Collider>(true);
}

void SphereBase::SubscribeUpdate() {
    updateSubscription_ = GameManager::Instance()->OnUpdate.Connect([this] { OnUpdate(); });
}

void SphereBase::UnsubscribeUpdate() {
    updateSubscription_.Reset();
}

void SphereBase::Init() {
    SubscribeUpdate();
    transform()->SetPosition({0, topY, 0});
}

void SphereBase::Init(const Vector3& pos) {
    SubscribeUpdate();
    transform()->SetPosition(pos);
}

void SphereBase::RecoveryInit(const Vector3& pos) {
    SubscribeUpdate();
    transform()->SetPosition(pos);
}

// Shifts the sphere along its own x axis and snaps any overshoot to the edge at drop height. With
// maxX 2, moving an unrotated sphere from 1.9 by 0.3 gives 2.2, which becomes 2.
void SphereBase::Move(float x) {
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->TransformDirection({x, 0, 0}));
    const float px = t->position().x;
    if (px <= minX) {
        t->SetPosition({minX, topY, 0});
        return;
    }
    if (px >= maxX)
        t->SetPosition({maxX, topY, 0});
    isSunline = true;
}

bool SphereBase::GetIsDown() {
    return true;
}

// Keeps collider and body in step: free means colliding and moved by physics, otherwise neither.
void SphereBase::SetPhysics(bool free, bool speculative) {
    _rigidbody->SetCollisionDetectionMode(speculative
                                              ? CollisionDetectionMode::ContinuousSpeculative
                                              : CollisionDetectionMode::ContinuousDynamic);
    _collider->SetEnabled(free);
    _rigidbody->SetKinematic(!free);
}

void SphereBase::Down() {
    SetPhysics(true, false);
    isSunline = false;
    GroundManager::Instance()->CloseSubline();
}

void SphereBase::ClosePhysics() {
    SetPhysics(false, true);
}

void SphereBase::OpenPhysics() {
    SetPhysics(true, false);
}

void SphereBase::SphereDestroy() {
    UnsubscribeUpdate();
}

void SphereBase::SphereRest() {
    _collider->SetEnabled(false);
    _rigidbody->SetKinematic(true);
    // Put away highlighted (popped by the needle, fused under it): it must not spin when it
    // comes back.
    isHighlight = false;
}

void SphereBase::OnUpdate() {
    if (isSunline)
        GroundManager::Instance()->ShowSubline(transform());
    if (isHighlight)
        Rot();
}

void SphereBase::Rot() {
    // Scaled by frame time: at 180 a frame of 0.02 s turns it 3.6 degrees, whatever the frame
    // rate.
    transform()->Rotate({0, engine::Runtime::Current().time().deltaTime * rotSpeed, 0});
}

void SphereBase::HighlightingEnable() {
    if (isHighlight)
        return;
    engine::Log::Info("高亮", sphereName);
    isHighlight = true;
}

void SphereBase::HighlightingDisable() {
    // Without this check, a call on a sphere that isn't highlighted would reset its rotation.
    if (!isHighlight)
        return;
    engine::Log::Info("关闭高亮", sphereName);
    isHighlight = false;
    transform()->SetLocalRotation({1, 0, 0, 0});
}
