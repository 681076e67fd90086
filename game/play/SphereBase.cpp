/*
 * Carries a sphere through one use: a placing form subscribes it to the frame update and sets its
 * position, Down frees its body, and SphereRest readies it for the next use. Between those,
 * OnUpdate reads isSunline and isHighlight each frame to show the guide line and spin the sphere,
 * so the other methods mostly just set these flags. The refused-drop shake runs as a tween beside
 * this and has to be ended before the sphere drops or is put away.
 */
#include "game/play/SphereBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/run/Driver.h"
#include "engine/run/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/play/Tray.h"

using engine::CollisionDetectionMode;
using engine::Vector3;

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

// Sides and top are limited but y has no lower bound. The limits must already be set, since
// std::clamp needs minX no greater than maxX.
engine::Vector3 SphereBase::InsideTray(const engine::Vector3& at) const {
    // NaN would pass through clamp and min unchanged, so it becomes 0 first; an infinite value
    // also becomes 0 rather than the nearest limit.
    const auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    return {std::clamp(finite(at.x), minX, maxX), std::min(finite(at.y), topY), 0.0f};
}

engine::Vector3 SphereBase::SavedPosition() const {
    return InsideTray(transform()->position());
}

void SphereBase::Awake() {
    _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
    _collider = gameObject()->GetComponentInChildren<engine::Collider>(true);
    renderer_ = gameObject()->GetComponentInChildren<engine::Renderer>(true);
}

void SphereBase::DrawInFront(bool inFront) {
    if (renderer_)
        renderer_->drawInFront = inFront;
}

void SphereBase::SubscribeUpdate() {
    updateSubscription_ = engine::Driver::Current().FrameUpdate().Connect([this] { OnUpdate(); });
}

void SphereBase::UnsubscribeUpdate() {
    updateSubscription_.Reset();
}

// Only this form places the sphere at the top to wait, so only it draws in front; Down or
// SphereRest ends that.
void SphereBase::Init() {
    SubscribeUpdate();
    transform()->SetPosition({0, topY, 0});
    DrawInFront(true);
}

void SphereBase::Init(const Vector3& pos) {
    SubscribeUpdate();
    transform()->SetPosition(pos);
}

void SphereBase::RecoveryInit(const Vector3& pos) {
    SubscribeUpdate();
    transform()->SetPosition(pos);
}

void SphereBase::Move(float x) {
    engine::Transform* t = transform();
    // The step is taken along the sphere's own x axis, turned into world space.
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

// Callers pass the flags as opposites: free is (true, false), frozen is (false, true).
void SphereBase::SetPhysics(bool free, bool speculative) {
    _rigidbody->SetCollisionDetectionMode(speculative
                                              ? CollisionDetectionMode::ContinuousSpeculative
                                              : CollisionDetectionMode::ContinuousDynamic);
    _collider->SetEnabled(free);
    _rigidbody->SetKinematic(!free);
}

void SphereBase::Down() {
    // The shake is undone first, so the sphere falls from where it was aimed and not from
    // mid-swing.
    StopShake(true);
    DrawInFront(false);
    SetPhysics(true, false);
    // Cleared along with closing the line; left set, the next OnUpdate would show it again.
    isSunline = false;
    Tray::Current().CloseSubline();
}

void SphereBase::ClosePhysics() {
    SetPhysics(false, true);
}

void SphereBase::OpenPhysics() {
    SetPhysics(true, false);
}

// After this placed() is false. SphereItem replaces it with a return through the board.
void SphereBase::SphereDestroy() {
    UnsubscribeUpdate();
}

void SphereBase::SphereRest() {
    // The position may stay mid-shake here, because each placing form sets a new one.
    StopShake(false);
    DrawInFront(false);
    _collider->SetEnabled(false);
    _rigidbody->SetKinematic(true);
    // Put away highlighted (popped by the needle, fused under it): it must not spin when it
    // comes back.
    isHighlight = false;
}

void SphereBase::OnUpdate() {
    if (isSunline)
        Tray::Current().ShowSubline(transform());
    if (isHighlight)
        Rot();
}

void SphereBase::Rot() {
    // Scaled by frame time to keep the speed even: at 180, a frame of 0.02 s turns it by 3.6.
    transform()->Rotate({0, engine::Runtime::Current().time().deltaTime * rotSpeed, 0});
}

void SphereBase::HighlightingEnable() {
    if (isHighlight)
        return;
    engine::Log::Info("高亮", sphereName);
    isHighlight = true;
}

void SphereBase::HighlightingDisable() {
    if (!isHighlight)
        return;
    engine::Log::Info("关闭高亮", sphereName);
    isHighlight = false;
    // The spin can stop at any angle, so the rotation is set back here.
    transform()->SetLocalRotation({1, 0, 0, 0});
}

void SphereBase::ShakeRefused() {
    // Ends a shake still running and takes its offset out, so repeated refusals do not push the
    // sphere sideways.
    StopShake(true);
    isSunline = true;
    // Moved by the change of the offset alone, so that aiming during the shake still counts.
    shake_ = engine::Tween::To(
                 this, [] { return 0.0f; },
                 [this](float t) {
                     // Three full swings that fade to nothing: at t = 1/12 the sine is 1 and the
                     // offset 0.06 * 11/12 = 0.055; at t = 1 it is 0.
                     const float offset = kShakeWidth * std::sin(t * 6 * kPi) * (1 - t);
                     engine::Transform* tf = transform();
                     tf->SetPosition(tf->position() + Vector3(offset - shakeOffset_, 0, 0));
                     shakeOffset_ = offset;
                 },
                 1, kShakeSeconds)
                 .SetEase(engine::Ease::Linear);
}

void SphereBase::StopShake(bool backInPlace) {
    // The offset is reset only after the kill, since a last step back into place still subtracts
    // it.
    shake_.Kill(backInPlace);
    shakeOffset_ = 0;
}
