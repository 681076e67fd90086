/*
 * Adds to the base sphere its size and limits, the release test, landing and the claim of an equal
 * partner. Awake measures the sphere once, and the placing forms then decide whether its first
 * touch counts as a landing. Collisions report the landing first and then look for a partner; the
 * fusion itself is left to SphereHome, which receives both claims and spheres to put away.
 */
#include "game/play/SphereItem.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/play/MBVibrations.h"
#include "game/play/SphereHome.h"
#include "game/play/Tray.h"

using engine::Vector3;

void SphereItem::Describe(engine::FieldList<SphereItem>& f) {
    f("sphereName", &SphereBase::sphereName);
    f("rotSpeed", &SphereBase::rotSpeed);
}
ENGINE_REGISTER_COMPONENT(SphereItem)

void SphereItem::Awake() {
    // Must come first: it finds the _collider used below.
    SphereBase::Awake();
    // The release test runs in play; its list gets its room now.
    collidersTmp.reserve(kOverlapRoom);
    const auto* renderer = _collider->gameObject()->GetComponent<engine::Renderer>();
    const Vector3 size = renderer->bounds().size();
    radiusx = size.x / 2;
    radiusy = size.y / 2;
    const Tray& tray = Tray::Current();
    // The limits hold for the centre, so the sphere's edge stays inside: with sides at -2 and 2
    // and radiusx 0.5, x runs from -1.5 to 1.5.
    minX = tray.LeftSide() + radiusx;
    maxX = tray.RightSide() - radiusx;
    topY = tray.TopEdge() - radiusy;
}

void SphereItem::Init() {
    SphereBase::Init();
    // Arms the single Landed report; the other placing forms clear it, as their spheres do not
    // count as dropped.
    isNewSphere = true;
    SphereScaleAni();
}

void SphereItem::Init(const Vector3& pos) {
    SphereBase::Init(pos);
    isNewSphere = false;
    SphereRot();
    SphereScaleAni();
}

void SphereItem::RecoveryInit(const Vector3& pos) {
    SphereBase::RecoveryInit(pos);
    isNewSphere = false;
}

bool SphereItem::GetIsDown() {
    engine::Physics::OverlapSphere(transform()->position(), radiusx, collidersTmp);
    for (engine::Collider* c : collidersTmp) {
        const engine::GameObject* other = c->gameObject();
        // Comparing object names skips the sphere's own collider as well as spheres of the same
        // name, which it may be dropped onto. Colliders without the Sphere tag never block.
        if (!other->CompareTag("Sphere") || other->name == gameObject()->name)
            continue;
        SphereHome::Current().Blocked(this);
        return false;
    }
    return true;
}

void SphereItem::OnUpdate() {
    SphereBase::OnUpdate();
    // Board spheres are never left asleep: a pile that dozes off would ignore a sphere removed
    // from under it.
    if (!isFuse && _collider->enabled() && !_rigidbody->isKinematic())
        _rigidbody->WakeUp();
    else if (_rigidbody->IsSleeping())
        _rigidbody->WakeUp();
}

void SphereItem::SphereDestroy() {
    // The base form is not called: it would only stop the updates, leaving the sphere on the
    // board.
    SphereHome::Current().PutAway(this);
}

void SphereItem::SphereRest() {
    SphereBase::SphereRest();
    // With either flag left set, a reused sphere could never fuse. isNewSphere is not touched,
    // since each placing form sets it.
    isAttack = false;
    isFuse = false;
}

void SphereItem::OnCollisionEnter(const engine::Collision& collision) {
    // Runs before the tests below, so a landing is reported even when the touch leads to no
    // fusion.
    NewSphereBrom(collision);
    const engine::GameObject* other = collision.gameObject;
    if (isFuse || !_collider->enabled() || _rigidbody->isKinematic() || other->CompareTag("Wall"))
        return;
    MBVibrations::Instance().Vibrations(gameObject(), other);
    if (isAttack)
        return;
    // Both spheres of a contact get this call, and the lower one stops here: of centres at 1.2 and
    // 0.9, only the one at 1.2 goes on. At equal heights neither stops, and the claim flags
    // decide.
    if (transform()->position().y < other->transform()->position().y)
        return;
    otherSphereItemTmp = other->GetComponent<SphereItem>();
    SphereItem* partner = otherSphereItemTmp;
    // The partner is null for the floor. One already claimed is passed over, so a third sphere
    // cannot join its fusion.
    if (!partner || partner->sphereName != sphereName || partner->isAttack || partner->isFuse)
        return;
    SphereHome::Current().Claim(this, partner, collision.GetContact(0).point);
}

void SphereItem::NewSphereBrom(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject;
    if ((other->CompareTag("Ground") || other->CompareTag("Sphere")) && isNewSphere) {
        // Cleared before reporting, so a drop lands once however many things it touches.
        isNewSphere = false;
        SphereHome::Current().Landed();
    }
}

void SphereItem::CollisionMove(const Vector3& pos, engine::Function<void()> back) {
    // OnKill, not OnComplete: the fusion must follow even when the move is cut short.
    engine::Tween::Move(transform(), pos, 0.1f)
        .SetEase(engine::Ease::Linear)
        .OnKill(std::move(back));
}

void SphereItem::SphereRot() {
    // 720 is two whole turns about y.
    engine::Tween::LocalRotate(transform(), {0, 720, 0}, 0.5f, engine::RotateMode::FullTurn)
        .SetDelay(0.02f)
        .SetEase(engine::Ease::Linear);
}

void SphereItem::SphereScaleAni() {
    engine::Transform* t = transform();
    // The scale at the call is taken as the resting one, equal on all axes: from 1 it jumps to 1.2
    // and springs back to 1.
    const float s = t->localScale().x;
    t->SetLocalScale(Vector3(s * 1.2f));
    engine::Tween::Scale(t, s, 0.8f).SetEase(engine::Ease::OutElastic);
}
