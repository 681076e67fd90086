#pragma once

// The physics world's own records of colliders and bodies and the conversions to Bullet's
// types (rotations in BulletRotation.h); shared by the world's parts, never included outside
// engine/physics.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"
#include "engine/core/Unique.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

struct PhysicsBodyRecord;

// Told apart through the Bullet object's user index.
constexpr int kStaticTag = 1;
constexpr int kBodyTag = 2;

struct PhysicsColliderRecord {
    std::uint64_t serial = 0;  // 0 while the slot is free
    std::uint32_t slot = 0;
    Collider* collider = nullptr;
    bool enabled = false;               // in the world: enabled and active
    PhysicsBodyRecord* body = nullptr;  // the body it moves with; nullptr when static
    int childIndex = -1;                // in the body's compound shape
    Unique<btConvexInternalShape> shape;
    float radius = -1;  // scaled, as the Bullet shape has it
    Vector3 halfExtents{-1};
    Vector3 center{0};  // scaled, in the object's space
    Unique<btCollisionObject> staticObject;
    bool staticInWorld = false;
    std::uint64_t syncedVersion = 0;

    PhysicsHandle handle() const { return {slot, serial}; }
};

struct PhysicsBodyRecord {
    std::uint64_t serial = 0;  // 0 while the slot is free
    std::uint32_t slot = 0;
    Rigidbody* rigidbody = nullptr;
    Unique<btRigidBody> body;
    Unique<btCompoundShape> compound;
    std::vector<PhysicsColliderRecord*> colliders;  // by creation order
    bool enabled = false;                           // the component is enabled on an active object
    bool inWorld = false;  // in the Bullet world; needs at least one collider
    bool kinematic = false;
    bool usesCompound = false;
    std::uint64_t syncedVersion = 0;
    Vector3 anchor{0};  // held on frozen position axes
    Vector3 linearFactor{1};
    Vector3 preStepVelocity{0};

    // The transforms as they are now count as followed.
    void MarkSynced() {
        syncedVersion = rigidbody->transform()->version();
        for (PhysicsColliderRecord* c : colliders)
            c->syncedVersion = c->collider->transform()->version();
    }
};

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 ToVec(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}

inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Spelled out rather than std::max's list form, whose <algorithm> every physics unit would read.
inline float MaxAbs(const Vector3& v) {
    float m = std::abs(v.x);
    if (m < std::abs(v.y))
        m = std::abs(v.y);
    if (m < std::abs(v.z))
        m = std::abs(v.z);
    return m;
}

inline const Vector3& CenterField(const Collider& c) {
    return c.shape() == ColliderShape::Sphere ? static_cast<const SphereCollider&>(c).center()
                                              : static_cast<const BoxCollider&>(c).center();
}

inline bool BySerial(const PhysicsColliderRecord* x, const PhysicsColliderRecord* y) {
    return x->serial < y->serial;
}

}  // namespace engine
