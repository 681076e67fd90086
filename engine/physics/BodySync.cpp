/*
 * Mirrors the engine's colliders and rigidbodies as Bullet objects and keeps the two in step. A
 * collider is either listed on the nearest enabled body above it or stands in the world as a
 * static object of its own, and attaching, detaching and switching bodies move it between the two.
 * RebuildBody is the central step when a body's colliders change: it takes the body out of the
 * world, picks a shape, applies surface and settings and puts it back. Moved transforms are not
 * followed at once: PrepareStep finds them by version number, so it has to run before the
 * simulation step.
 */
#include "engine/physics/BodySync.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Unique.h"
#include "engine/physics/BulletRotation.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsShapes.h"

namespace engine {

namespace {

constexpr float kLinearSleepThreshold = 0.08f;
constexpr float kAngularSleepThreshold = 0.1f;

// Drag as velocity *= 1 / (1 + drag * dt) per step, expressed as Bullet's per-second damping.
btScalar DampingFor(float drag, float dt) {
    // Without drag there is nothing to damp, and a zero dt would make 1 / dt below divide by zero.
    if (drag <= 0 || dt <= 0)
        return 0;
    // Bullet scales velocity by (1 - damping)^dt in a step, so the factor kept per step is raised
    // to 1 / dt to get the one kept per second. Drag 1 at dt 0.02 keeps 1 / 1.02 per step, which
    // to the 50th power is about 0.372, so the damping is about 0.628.
    const double keepPerStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    const double keepPerSecond = std::pow(keepPerStep, 1.0 / dt);
    return static_cast<btScalar>(std::clamp(1.0 - keepPerSecond, 0.0, 1.0));
}

}  // namespace

BodySync::BodySync(BulletWorld& bullet) : bullet_(bullet) {}

// The records own the Bullet objects, so these must leave the world before the pools are
// destroyed, or the world would hold dangling pointers. For the same reason the BulletWorld has to
// outlive this object. Slots with serial 0 are skipped.
BodySync::~BodySync() {
    for (std::size_t i = 0; i < colliderPool_.size(); ++i) {
        PhysicsColliderRecord& r = colliderPool_[i];
        if (r.serial != 0 && r.staticInWorld)
            bullet_.world.removeCollisionObject(r.staticObject.get());
    }
    for (std::size_t i = 0; i < bodyPool_.size(); ++i) {
        PhysicsBodyRecord& b = bodyPool_[i];
        if (b.serial != 0 && b.inWorld)
            bullet_.world.removeRigidBody(b.body.get());
    }
}

// --- bodies -------------------------------------------------------------------------------

void BodySync::AddToWorld(PhysicsBodyRecord& b) {
    // A body without colliders stays out of the world: it has only the empty shape. RebuildBody
    // adds it once a collider arrives.
    if (b.inWorld || b.colliders.empty())
        return;
    btRigidBody* body = b.body.get();
    bullet_.world.addRigidBody(body);
    // Has to follow addRigidBody, which can give the body the world's gravity.
    if (!b.kinematic && !b.rigidbody->useGravity())
        body->setGravity(btVector3(0, 0, 0));
    if (!b.kinematic)
        body->activate(true);
    b.inWorld = true;
}

void BodySync::RemoveFromWorld(PhysicsBodyRecord& b) {
    if (!b.inWorld)
        return;
    bullet_.world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void BodySync::ApplyMass(PhysicsBodyRecord& b) {
    btRigidBody* body = b.body.get();
    if (b.kinematic) {
        // Bullet's setMassProps marks a body of zero mass as static, so the static flag is cleared
        // and the kinematic one set only after this call.
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const float mass = b.rigidbody->mass();
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = body->getCollisionShape();
        // With the empty shape the inertia stays zero, which Bullet takes as a body that torques
        // cannot turn.
        if (shape && shape != &bullet_.emptyShape)
            shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        // With the same inertia about every axis (a lone sphere) the gyroscopic torque is
        // exactly zero; Bullet would still work it out for every body on every step.
        const bool isotropic = inertia.x() == inertia.y() && inertia.y() == inertia.z();
        body->setFlags(isotropic ? body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                                 : body->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
    body->updateInertiaTensor();
}

// Sets continuous collision from the body's inner radius. Bullet sweeps a sphere only when a
// step's motion exceeds the threshold: an inner radius of 0.5 gives a threshold of 0.25 and a
// swept sphere of 0.45. Zero for both turns the sweep off.
void BodySync::ApplyCcd(PhysicsBodyRecord& b) {
    btRigidBody* body = b.body.get();
    const float inner = InnerRadius(b);
    if (b.kinematic || inner <= 0 ||
        b.rigidbody->collisionDetectionMode() == CollisionDetectionMode::Discrete) {
        body->setCcdMotionThreshold(0);
        body->setCcdSweptSphereRadius(0);
        return;
    }
    body->setCcdMotionThreshold(inner * 0.5f);
    body->setCcdSweptSphereRadius(inner * 0.9f);
}

void BodySync::ApplySurface(PhysicsBodyRecord& b) {
    btRigidBody* body = b.body.get();
    if (b.colliders.empty())
        return;
    // Bullet keeps one restitution and friction per body, so the first collider in the BySerial
    // order decides for all of them.
    const PhysicMaterial& m = b.colliders.front()->collider->material();
    body->setRestitution(m.bounciness);
    body->setFriction(m.friction);
    // The contact response flag is also per body: a single collider that is not a trigger makes
    // the whole body solid.
    bool allTriggers = true;
    for (const PhysicsColliderRecord* c : b.colliders)
        allTriggers &= c->collider->isTrigger();
    int flags = body->getCollisionFlags();
    flags = allTriggers ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                        : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
}

// Everything the Rigidbody's fields decide, except membership changes.
void BodySync::ApplySettings(PhysicsBodyRecord& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody* body = b.body.get();
    const bool kinematic = rb.isKinematic();
    // Only a real switch between kinematic and dynamic drops the velocities and forces; other
    // setting changes keep the body moving.
    if (kinematic != b.kinematic) {
        b.kinematic = kinematic;
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->clearForces();
        if (kinematic) {
            // A kinematic body is moved from outside, so it must not fall asleep. The force
            // variant is needed in both directions, because Bullet's plain setActivationState will
            // not leave DISABLE_DEACTIVATION.
            body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // ApplyMass sets the kinematic flag but does not clear it in its dynamic branch, so it
            // is cleared here.
            body->setCollisionFlags(body->getCollisionFlags() &
                                    ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0);
        }
        // The interpolation state is brought to the current pose at rest, so that nothing of the
        // motion before the switch carries over.
        const btTransform& x = body->getWorldTransform();
        body->setInterpolationWorldTransform(x);
        body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    // Mass goes before gravity, because Bullet's setGravity stores a force worked out from the
    // current mass.
    ApplyMass(b);
    if (rb.useGravity()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(kinematic ? btVector3(0, 0, 0) : ToBt(gravity_));
    } else {
        // The flag keeps Bullet from giving this body the world's gravity when it is added or when
        // that gravity changes.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->setDamping(DampingFor(rb.drag(), appliedDt_), DampingFor(rb.angularDrag(), appliedDt_));
    const RigidbodyConstraints c = rb.constraints();
    b.linearFactor = Vector3(HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                             HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                             HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
    body->setLinearFactor(ToBt(b.linearFactor));
    body->setAngularFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                     HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                     HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    // The linear factor only limits what is applied later, so velocity already present on a frozen
    // axis is removed here. With FreezePositionY, (3, 2, 0) becomes (3, 0, 0).
    body->setLinearVelocity(body->getLinearVelocity() * ToBt(b.linearFactor));
    b.anchor = ToVec(body->getWorldTransform().getOrigin());
    body->setSleepingThresholds(kLinearSleepThreshold, kAngularSleepThreshold);
    ApplyCcd(b);
}

// Picks the body's Bullet shape from its colliders and puts it (back) into the world.
void BodySync::RebuildBody(PhysicsBodyRecord& b) {
    btRigidBody* body = b.body.get();
    // The body leaves the world before its shape is exchanged, and goes back only after
    // ApplySettings, since Bullet's addRigidBody chooses the collision filter from the static and
    // kinematic flags.
    RemoveFromWorld(b);
    if (b.colliders.empty()) {
        body->setCollisionShape(&bullet_.emptyShape);
        b.usesCompound = false;
        return;
    }
    // Sizes are brought up to date first, because the shapes, and the mass and sweep radius
    // derived from them, are used below.
    for (PhysicsColliderRecord* c : b.colliders)
        UpdateDims(*c);
    if (SingleShape(b)) {
        b.usesCompound = false;
        b.colliders.front()->childIndex = -1;
        body->setCollisionShape(b.colliders.front()->shape.get());
    } else {
        if (!b.compound)
            b.compound = MakeUnique<btCompoundShape>(false, 4);
        // The compound is reused between rebuilds. It is emptied first so that each collider's
        // index in the list is also its child index, which SyncBody relies on.
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        for (std::size_t i = 0; i < b.colliders.size(); ++i) {
            PhysicsColliderRecord& c = *b.colliders[i];
            c.childIndex = static_cast<int>(i);
            b.compound->addChildShape(ChildPose(b, c), c.shape.get());
        }
        b.usesCompound = true;
        body->setCollisionShape(b.compound.get());
    }
    ApplySurface(b);
    ApplySettings(b);
    AddToWorld(b);
}

// Puts the body at its transform's pose and leaves its velocity alone. The interpolation transform
// is set too, so the jump is not taken for motion.
void BodySync::Teleport(PhysicsBodyRecord& b) {
    btRigidBody* body = b.body.get();
    const btTransform x = PoseOf(*b.rigidbody->transform());
    body->setWorldTransform(x);
    body->setInterpolationWorldTransform(x);
    b.anchor = ToVec(x.getOrigin());
    if (!b.kinematic)
        body->activate(true);
    // BulletWorld turns off the refresh of all bounding boxes on every step, so the broadphase is
    // told about the new place here.
    if (b.inWorld)
        bullet_.world.updateSingleAabb(body);
}

// Follows what game code did to the transforms since the last step.
void BodySync::SyncBody(PhysicsBodyRecord& b) {
    // Colliders are compared as well as the body, since a child can be moved or scaled while the
    // body's own transform stays put.
    bool moved = b.rigidbody->transform()->version() != b.syncedVersion;
    for (PhysicsColliderRecord* c : b.colliders)
        moved |= c->collider->transform()->version() != c->syncedVersion;
    if (!moved)
        return;
    bool resized = false;
    // The |= does not short-circuit, so every collider's size is updated even after one has
    // reported a change.
    for (PhysicsColliderRecord* c : b.colliders)
        resized |= UpdateDims(*c);
    if (b.usesCompound) {
        // The false puts off the compound's bounding box, which is then recalculated once for all
        // children.
        for (PhysicsColliderRecord* c : b.colliders)
            b.compound->updateChildTransform(c->childIndex, ChildPose(b, *c), false);
        b.compound->recalculateLocalAabb();
    }
    // Inertia and sweep radius depend on size, so only a resize needs them worked out again.
    if (resized) {
        ApplyMass(b);
        ApplyCcd(b);
    }
    Teleport(b);
    b.MarkSynced();
}

void BodySync::PlaceStatic(PhysicsColliderRecord& r) {
    const Transform* t = r.collider->transform();
    // A static object has no compound to hold an offset, so the collider's center is turned into a
    // world position and becomes the object's origin.
    btTransform x(ToBt(t->rotation()), ToBt(t->TransformPoint(CenterField(*r.collider))));
    r.staticObject->setWorldTransform(x);
    r.staticObject->setInterpolationWorldTransform(x);
    if (r.staticInWorld)
        bullet_.world.updateSingleAabb(r.staticObject.get());
    r.syncedVersion = t->version();
}

void BodySync::ApplyStaticSurface(PhysicsColliderRecord& r) {
    btCollisionObject* o = r.staticObject.get();
    o->setRestitution(r.collider->material().bounciness);
    o->setFriction(r.collider->material().friction);
    int flags = o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    flags = r.collider->isTrigger() ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                    : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
}

void BodySync::SetGravity(const Vector3& g) {
    gravity_ = g;
    bullet_.world.setGravity(ToBt(g));
    // Bullet's own world setGravity passes over sleeping bodies. This loop reaches them and wakes
    // them, so that a resting body reacts to the new direction.
    for (PhysicsBodyRecord* b : bodies_) {
        if (b->kinematic || !b->rigidbody->useGravity())
            continue;
        b->body->setGravity(ToBt(g));
        b->body->activate(true);
    }
}

void BodySync::PrepareStep(float dt) {
    // Damping was computed for one step length, so a different dt needs it again for every enabled
    // body. Bodies enabled later pick up appliedDt_ in ApplySettings.
    if (dt != appliedDt_) {
        appliedDt_ = dt;
        for (PhysicsBodyRecord* b : bodies_)
            b->body->setDamping(DampingFor(b->rigidbody->drag(), dt),
                                DampingFor(b->rigidbody->angularDrag(), dt));
    }
    for (PhysicsBodyRecord* b : bodies_) {
        SyncBody(*b);
        // Read after the sync and before the step, so it is the velocity the body enters the step
        // with; a kinematic body counts as standing still.
        b->preStepVelocity = b->kinematic ? Vector3(0) : ToVec(b->body->getLinearVelocity());
    }
    for (PhysicsColliderRecord* r : statics_) {
        if (r->collider->transform()->version() == r->syncedVersion)
            continue;
        UpdateDims(*r);
        PlaceStatic(*r);
    }
}

// --- attachment ---------------------------------------------------------------------------

PhysicsBodyRecord* BodySync::FindOwner(const PhysicsColliderRecord& r) const {
    // The search starts at the collider's own object and goes up. Disabled bodies are passed over,
    // so a collider under a disabled body under an enabled one belongs to the upper one. Null
    // means the collider is static.
    for (const Transform* t = r.collider->transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            const auto* rb = dynamic_cast<const Rigidbody*>(comp.get());
            if (!rb)
                continue;
            PhysicsBodyRecord* b = FindBody(rb->physicsHandle());
            if (b && b->enabled)
                return b;
        }
    }
    return nullptr;
}

// Expects a collider that is attached to nothing, as Detach leaves it; otherwise it would be
// listed twice.
void BodySync::Attach(PhysicsColliderRecord& r, PhysicsBodyRecord* owner) {
    UpdateDims(r);
    if (owner) {
        r.body = owner;
        auto& list = owner->colliders;
        // Inserting in serial order keeps the list sorted: 5 goes between 3 and 7. The order
        // settles the child indices and whose material counts.
        list.insert(std::upper_bound(list.begin(), list.end(), &r, BySerial), &r);
        RebuildBody(*owner);
        owner->syncedVersion = 0;  // the next step places it where its transform is now
        return;
    }
    // The static object is made on first use and kept when the collider moves to a body, so later
    // returns reuse it.
    if (!r.staticObject) {
        r.staticObject = MakeUnique<btCollisionObject>();
        r.staticObject->setUserIndex(kStaticTag);
        r.staticObject->setUserPointer(&r);
    }
    r.staticObject->setCollisionShape(r.shape.get());
    ApplyStaticSurface(r);
    PlaceStatic(r);
    // Static objects are filtered against each other, as a pair of them has nothing to resolve.
    bullet_.world.addCollisionObject(r.staticObject.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    r.staticInWorld = true;
    statics_.push_back(&r);
}

void BodySync::LeaveStatics(PhysicsColliderRecord& r) {
    bullet_.world.removeCollisionObject(r.staticObject.get());
    r.staticInWorld = false;
    std::erase(statics_, &r);
}

void BodySync::Detach(PhysicsColliderRecord& r) {
    if (PhysicsBodyRecord* b = r.body) {
        std::erase(b->colliders, &r);
        r.body = nullptr;
        r.childIndex = -1;
        // If this was the last collider, RebuildBody leaves the body out of the world with the
        // empty shape.
        RebuildBody(*b);
    } else if (r.staticInWorld) {
        LeaveStatics(r);
    }
}

// --- colliders ----------------------------------------------------------------------------

PhysicsHandle BodySync::CreateCollider(Collider* collider) {
    PhysicsColliderRecord& r = colliderPool_.Acquire();
    r.collider = collider;
    UpdateDims(r);
    return r.handle();
}

void BodySync::EnableCollider(PhysicsColliderRecord& r) {
    if (r.enabled)
        return;
    r.enabled = true;
    colliders_.insert(std::upper_bound(colliders_.begin(), colliders_.end(), &r, BySerial), &r);
    Attach(r, FindOwner(r));
}

bool BodySync::DisableCollider(PhysicsColliderRecord& r) {
    if (!r.enabled)
        return false;
    Detach(r);
    r.enabled = false;
    std::erase(colliders_, &r);
    return true;
}

void BodySync::DestroyCollider(PhysicsColliderRecord& r) {
    // Detaching first makes the world, the body and the lists let go of the record before its slot
    // can be reused.
    DisableCollider(r);
    colliderPool_.Release(r);
}

void BodySync::ReattachCollider(PhysicsColliderRecord& r) {
    if (!r.enabled)
        return;
    // Runs in full even if the owner turns out to be the same, which costs a rebuild but leaves
    // the child poses fresh.
    Detach(r);
    Attach(r, FindOwner(r));
}

void BodySync::ColliderChanged(PhysicsColliderRecord& r) {
    // A disabled collider is in no list and has nothing to rebuild; the other settings are read
    // when it is attached.
    if (!r.enabled) {
        UpdateDims(r);
        return;
    }
    if (PhysicsBodyRecord* b = r.body) {
        RebuildBody(*b);
        b->syncedVersion = 0;
    } else if (r.staticInWorld) {
        UpdateDims(r);
        ApplyStaticSurface(r);
        PlaceStatic(r);
    }
}

// --- bodies' lives ------------------------------------------------------------------------

PhysicsHandle BodySync::CreateBody(Rigidbody* rigidbody) {
    PhysicsBodyRecord& b = bodyPool_.Acquire();
    b.rigidbody = rigidbody;
    // A pooled body's collider goes on and off all through play; its list is made once.
    b.colliders.reserve(1);
    // There is no motion state: poses are written directly by Teleport. Mass properties and
    // settings are completed by ApplySettings once the body has a collider.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody->mass(), nullptr, &bullet_.emptyShape);
    b.body = MakeUnique<btRigidBody>(info);
    b.body->setUserIndex(kBodyTag);
    // The tag and pointer lead from a Bullet object back to its record, so the record must stay at
    // its address while the body lives.
    b.body->setUserPointer(&b);
    b.kinematic = false;
    return {b.slot, b.serial};
}

void BodySync::EnableBody(PhysicsBodyRecord& b) {
    if (b.enabled)
        return;
    // Must be set before the search below, because FindOwner ignores bodies that are not enabled.
    b.enabled = true;
    bodies_.push_back(&b);
    btRigidBody* body = b.body.get();
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    Teleport(b);
    // Colliders below this body that no nearer body claims move with it from now on.
    const Transform* own = b.rigidbody->transform();
    bool adopted = false;
    for (PhysicsColliderRecord* r : colliders_) {
        if (r->body == &b || !r->collider->transform()->IsChildOf(own))
            continue;
        // A body nearer to the collider keeps it, even though the collider is also below this one.
        if (FindOwner(*r) != &b)
            continue;
        if (r->body) {
            PhysicsBodyRecord* previous = r->body;
            std::erase(previous->colliders, r);
            r->body = nullptr;
            // The previous body is rebuilt at once, so that it does not go on using the shape of a
            // collider it has lost.
            RebuildBody(*previous);
        } else if (r->staticInWorld) {
            LeaveStatics(*r);
        }
        r->body = &b;
        b.colliders.push_back(r);
        adopted = true;
    }
    if (adopted)
        std::sort(b.colliders.begin(), b.colliders.end(), BySerial);
    RebuildBody(b);
    b.syncedVersion = 0;
}

void BodySync::DisableBody(PhysicsBodyRecord& b) {
    if (!b.enabled)
        return;
    RemoveFromWorld(b);
    // Cleared before the colliders are attached again, so FindOwner passes this body over and they
    // go to one further up or become static.
    b.enabled = false;
    std::erase(bodies_, &b);
    // The body's list and the scratch list trade buffers, so switching pooled bodies off and on
    // keeps every list's room and allocates nothing.
    orphans_.clear();
    orphans_.swap(b.colliders);
    b.usesCompound = false;
    b.body->setCollisionShape(&bullet_.emptyShape);
    // A collider not attached again here has neither a body nor a place among the statics, so its
    // later Detach does nothing.
    for (PhysicsColliderRecord* r : orphans_) {
        r->body = nullptr;
        r->childIndex = -1;
        // A collider on an object that is going inactive leaves with its own OnDisable.
        if (r->collider->isActiveAndEnabled())
            Attach(*r, FindOwner(*r));
    }
}

void BodySync::DestroyBody(PhysicsBodyRecord& b) {
    DisableBody(b);
    bodyPool_.Release(b);
}

void BodySync::BodySettingsChanged(PhysicsBodyRecord& b, bool membership) {
    const bool wasIn = b.inWorld;
    // Bullet fixes the collision filter on insertion, so a change that affects it needs the body
    // out and in again. A body that was out stays out.
    if (membership)
        RemoveFromWorld(b);
    ApplySettings(b);
    if (membership && wasIn)
        AddToWorld(b);
}

}  // namespace engine
