#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/SerialPool.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

struct BulletWorld;

// The records of the world's colliders and bodies, and Bullet's objects kept in step with them:
// shapes with the colliders' sizes, bodies with the Rigidbody settings, colliders attached to the
// nearest enabled body above them (or static), and, before each step, bodies and static
// colliders moved to wherever game code put their transforms.
class BodySync {
public:
    explicit BodySync(BulletWorld& bullet);
    ~BodySync();
    BodySync(const BodySync&) = delete;
    BodySync& operator=(const BodySync&) = delete;

    PhysicsColliderRecord* Find(PhysicsHandle h) const { return colliderPool_.Find(h.slot, h.serial); }
    PhysicsBodyRecord* FindBody(PhysicsHandle h) const { return bodyPool_.Find(h.slot, h.serial); }
    const SerialPool<PhysicsColliderRecord>& colliderPool() const { return colliderPool_; }
    // Colliders in the world, by creation order.
    const std::vector<PhysicsColliderRecord*>& colliders() const { return colliders_; }
    // Bodies whose component is enabled on an active object.
    const std::vector<PhysicsBodyRecord*>& bodies() const { return bodies_; }

    PhysicsHandle CreateCollider(Collider* collider);
    void EnableCollider(PhysicsColliderRecord& r);
    // Returns whether it was in the world.
    bool DisableCollider(PhysicsColliderRecord& r);
    void DestroyCollider(PhysicsColliderRecord& r);
    void ReattachCollider(PhysicsColliderRecord& r);
    void ColliderChanged(PhysicsColliderRecord& r);

    PhysicsHandle CreateBody(Rigidbody* rigidbody);
    void EnableBody(PhysicsBodyRecord& b);
    void DisableBody(PhysicsBodyRecord& b);
    void DestroyBody(PhysicsBodyRecord& b);
    void BodySettingsChanged(PhysicsBodyRecord& b, bool membership);

    void SetGravity(const Vector3& g);
    // Before a step of dt: damping for the step's length, bodies and statics where their
    // transforms are, each body's velocity as the step finds it.
    void PrepareStep(float dt);

private:
    void AddToWorld(PhysicsBodyRecord& b);
    void RemoveFromWorld(PhysicsBodyRecord& b);
    void ApplyMass(PhysicsBodyRecord& b);
    void ApplyCcd(PhysicsBodyRecord& b);
    void ApplySurface(PhysicsBodyRecord& b);
    void ApplySettings(PhysicsBodyRecord& b);
    void RebuildBody(PhysicsBodyRecord& b);
    void Teleport(PhysicsBodyRecord& b);
    void SyncBody(PhysicsBodyRecord& b);
    void PlaceStatic(PhysicsColliderRecord& r);
    void ApplyStaticSurface(PhysicsColliderRecord& r);
    PhysicsBodyRecord* FindOwner(const PhysicsColliderRecord& r) const;
    void Attach(PhysicsColliderRecord& r, PhysicsBodyRecord* owner);
    void Detach(PhysicsColliderRecord& r);
    void LeaveStatics(PhysicsColliderRecord& r);

    BulletWorld& bullet_;
    SerialPool<PhysicsColliderRecord> colliderPool_;
    SerialPool<PhysicsBodyRecord> bodyPool_;
    std::vector<PhysicsColliderRecord*> colliders_;  // in the world, by creation order
    std::vector<PhysicsColliderRecord*> statics_;
    std::vector<PhysicsBodyRecord*> bodies_;  // enabled
    // Colliders of a body being switched off; room for one from the start, as every body has.
    std::vector<PhysicsColliderRecord*> orphans_ = std::vector<PhysicsColliderRecord*>(1);
    float appliedDt_ = 0.02f;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
