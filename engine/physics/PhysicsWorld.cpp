/*
 * Drives one simulation step per fixed-update hook and routes component calls, by handle, to the
 * records that BodySync keeps. A step flows one way: pending changes go into Bullet, Bullet
 * advances, results go back to the transforms, and only then are contacts collected and reported.
 * Calls made through a handle look the record up first and do nothing, or return a neutral value,
 * when it is not found. Spatial queries are passed on to PhysicsQueries, which works on the same
 * collider list.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/WriteBack.h"
#include "engine/run/Runtime.h"

namespace engine {

// Declared in the order they are made: Bullet's world outlives the records that put objects
// into it.
struct PhysicsWorld::Impl {
    BulletWorld bullet;
    BodySync sync{bullet};
    // Built from the dispatcher and the collider pool, so it has to stay below both bullet and
    // sync.
    ContactTracker contacts{bullet.dispatcher, sync.colliderPool()};
    PhysicsQueries queries{sync.colliders()};
    // True from the start of a step until its last callback returns; Step uses it to refuse nested
    // calls.
    bool stepping = false;
};

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(MakeUnique<Impl>()) {
    // The default gravity has to be handed over here, as later only SetGravity passes it on.
    impl_->sync.SetGravity(gravity_);
    hook_ = runtime.AddHook(FramePhase::Physics, [this] { Step(runtime_.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook captures this, so it must be gone before the members are destroyed.
    runtime_.RemoveHook(hook_);
}

PhysicsWorld& PhysicsWorld::Instance() {
    return Runtime::Current().Get<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    // Refused before anything is stored, so gravity() and the simulation keep agreeing on the last
    // good value.
    if (!Finite(g)) {
        Log::Warning("Physics: gravity must be finite, ignored");
        return;
    }
    gravity_ = g;
    impl_->sync.SetGravity(g);
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    if (w.stepping) {
        Log::Warning("Physics: a step was asked for from inside a collision callback, ignored");
        return;
    }
    w.stepping = true;
    w.sync.PrepareStep(dt);
    // With 0 as the maximum of sub-steps Bullet runs in variable-step mode: it advances by dt at
    // once and carries no leftover time into the next call.
    w.bullet.world.stepSimulation(dt, 0, dt);
    // Comes before the callbacks, so they see transforms that match the finished step.
    WriteBack(w.sync.bodies());
    w.contacts.Collect();
    w.contacts.Dispatch();
    w.stepping = false;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   int layerMask) const {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask);
    return out;
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                 std::vector<Collider*>& results, int layerMask) const {
    impl_->queries.OverlapSphere(center, radius, results, layerMask);
}

int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                        std::span<Collider*> results, int layerMask) const {
    return impl_->queries.OverlapSphereNonAlloc(center, radius, results, layerMask);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) const {
    return impl_->queries.Raycast(origin, direction, hit, maxDistance, layerMask);
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->sync.colliders().size());
}

int PhysicsWorld::bodyCount() const {
    int n = 0;
    for (const PhysicsBodyRecord* b : impl_->sync.bodies())
        n += b->inWorld ? 1 : 0;
    return n;
}

// --- colliders ----------------------------------------------------------------------------

PhysicsHandle PhysicsWorld::CreateCollider(Collider* collider) {
    return impl_->sync.CreateCollider(collider);
}

void PhysicsWorld::EnableCollider(PhysicsHandle h) {
    if (PhysicsColliderRecord* r = impl_->sync.Find(h))
        impl_->sync.EnableCollider(*r);
}

void PhysicsWorld::DisableCollider(PhysicsHandle h) {
    PhysicsColliderRecord* r = impl_->sync.Find(h);
    // Contacts are forgotten only when BodySync reports that the disabling took effect; the serial
    // is the key the tracker knows the collider by.
    if (r && impl_->sync.DisableCollider(*r))
        impl_->contacts.Forget(h.serial);
}

void PhysicsWorld::DestroyCollider(PhysicsHandle h) {
    PhysicsColliderRecord* r = impl_->sync.Find(h);
    if (!r)
        return;
    // Disabling first lets the contact tracker drop the collider while its record can still be
    // found by handle.
    DisableCollider(h);
    impl_->sync.DestroyCollider(*r);
}

void PhysicsWorld::ReattachCollider(PhysicsHandle h) {
    if (PhysicsColliderRecord* r = impl_->sync.Find(h))
        impl_->sync.ReattachCollider(*r);
}

void PhysicsWorld::ColliderChanged(PhysicsHandle h) {
    if (PhysicsColliderRecord* r = impl_->sync.Find(h))
        impl_->sync.ColliderChanged(*r);
}

Rigidbody* PhysicsWorld::AttachedBody(PhysicsHandle h) const {
    const PhysicsColliderRecord* r = impl_->sync.Find(h);
    // A disabled collider reports no body, even if its record still points to one.
    return r && r->enabled && r->body ? r->body->rigidbody : nullptr;
}

bool PhysicsWorld::InWorld(PhysicsHandle h) const {
    const PhysicsColliderRecord* r = impl_->sync.Find(h);
    return r && r->enabled;
}

// --- bodies -------------------------------------------------------------------------------

PhysicsHandle PhysicsWorld::CreateBody(Rigidbody* body) {
    return impl_->sync.CreateBody(body);
}

void PhysicsWorld::EnableBody(PhysicsHandle h) {
    if (PhysicsBodyRecord* b = impl_->sync.FindBody(h))
        impl_->sync.EnableBody(*b);
}

void PhysicsWorld::DisableBody(PhysicsHandle h) {
    if (PhysicsBodyRecord* b = impl_->sync.FindBody(h))
        impl_->sync.DisableBody(*b);
}

void PhysicsWorld::DestroyBody(PhysicsHandle h) {
    if (PhysicsBodyRecord* b = impl_->sync.FindBody(h))
        impl_->sync.DestroyBody(*b);
}

void PhysicsWorld::BodySettingsChanged(PhysicsHandle h, bool membership) {
    if (PhysicsBodyRecord* b = impl_->sync.FindBody(h))
        impl_->sync.BodySettingsChanged(*b, membership);
}

Vector3 PhysicsWorld::Velocity(PhysicsHandle h) const {
    const PhysicsBodyRecord* b = impl_->sync.FindBody(h);
    // A kinematic body reads as zero, even while its transform is moving it.
    return !b || b->kinematic ? Vector3(0) : ToVec(b->body->getLinearVelocity());
}

Vector3 PhysicsWorld::AngularVelocity(PhysicsHandle h) const {
    const PhysicsBodyRecord* b = impl_->sync.FindBody(h);
    return !b || b->kinematic ? Vector3(0) : ToVec(b->body->getAngularVelocity());
}

void PhysicsWorld::SetVelocity(PhysicsHandle h, const Vector3& v) {
    PhysicsBodyRecord* b = impl_->sync.FindBody(h);
    if (!b || b->kinematic || !Finite(v))
        return;
    // The factor scales each axis: (1, 2, 3) with a factor of (1, 0, 1) becomes (1, 0, 3), so a
    // frozen axis gains no speed.
    b->body->setLinearVelocity(ToBt(v * b->linearFactor));
    // Setting zero does not wake a sleeping body; any other value must, or Bullet would not move
    // it.
    if (v != Vector3(0))
        b->body->activate(true);
}

void PhysicsWorld::SetAngularVelocity(PhysicsHandle h, const Vector3& w) {
    PhysicsBodyRecord* b = impl_->sync.FindBody(h);
    if (!b || b->kinematic || !Finite(w))
        return;
    // Same masking as in SetVelocity, but with the factor taken from the Bullet body.
    b->body->setAngularVelocity(ToBt(w) * b->body->getAngularFactor());
    if (w != Vector3(0))
        b->body->activate(true);
}

void PhysicsWorld::AddForce(PhysicsHandle h, const Vector3& f, int mode) {
    PhysicsBodyRecord* b = impl_->sync.FindBody(h);
    if (!b || b->kinematic || !Finite(f))
        return;
    btRigidBody* body = b->body.get();
    // Bullet divides forces and impulses by mass, so the two modes that ignore mass multiply by it
    // first: an acceleration of 3 on a mass of 2 is applied as a force of 6.
    const float mass = b->rigidbody->mass();
    switch (static_cast<ForceMode>(mode)) {
        case ForceMode::Force:
            body->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(ToBt(f * mass));
            break;
        // Impulses change the velocity at once, whereas the forces above are summed and act over
        // the next step.
        case ForceMode::Impulse:
            body->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(ToBt(f * mass));
            break;
    }
    // A sleeping body is not integrated, so without this the push would have no visible effect.
    body->activate(true);
}

bool PhysicsWorld::IsSleeping(PhysicsHandle h) const {
    const PhysicsBodyRecord* b = impl_->sync.FindBody(h);
    // A body that Bullet merely considers ready for sleep still counts as awake.
    return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(PhysicsHandle h) {
    PhysicsBodyRecord* b = impl_->sync.FindBody(h);
    if (b && !b->kinematic)
        b->body->activate(true);
}

void PhysicsWorld::Sleep(PhysicsHandle h) {
    PhysicsBodyRecord* b = impl_->sync.FindBody(h);
    if (!b || b->kinematic)
        return;
    // Velocities are cleared first, so the body does not resume its old motion when something
    // wakes it.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
