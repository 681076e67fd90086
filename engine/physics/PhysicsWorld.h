#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Unique.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Runtime;
class Collider;
class Rigidbody;

// The rigid-body world of one runtime. Each fixed step it moves kinematic and teleported bodies
// to their transforms, advances the simulation by exactly one step, writes dynamic bodies back
// to their transforms and then calls OnCollisionEnter on both objects of every pair of colliders
// that started touching, in the order in which the colliders were created (see ContactTracker
// for what callbacks may do).
//
// Collider and Rigidbody components reach their records here by handle; a handle whose record
// is gone finds nothing, and a component that outlives the world learns it from lifetime().
class PhysicsWorld {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Instance();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    // One step of dt seconds; the runtime calls it once per fixed step.
    void Step(float dt);

    // The nearest collider the ray enters within maxDistance. A ray that starts inside a
    // collider does not hit that collider.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, int layerMask = kAllLayers) const;
    // Every collider that touches or lies inside the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                         int layerMask = kAllLayers) const;
    // The same into the caller's vector: cleared, then filled, allocating only to grow it.
    void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                       int layerMask = kAllLayers) const;
    // The same into a fixed buffer; returns how many were stored (the first ones in order).
    int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                              int layerMask = kAllLayers) const;

    // Colliders and bodies currently in the world.
    int colliderCount() const;
    int bodyCount() const;

    Lifetime::Watch lifetime() const { return lifetime_.watch(); }

    // A collider's life in the world, as its component goes through its own.
    PhysicsHandle CreateCollider(Collider* collider);
    void EnableCollider(PhysicsHandle h);
    void DisableCollider(PhysicsHandle h);
    void DestroyCollider(PhysicsHandle h);
    void ReattachCollider(PhysicsHandle h);
    void ColliderChanged(PhysicsHandle h);
    // The body the collider moves with; nullptr when it is static or not in the world.
    Rigidbody* AttachedBody(PhysicsHandle h) const;
    bool InWorld(PhysicsHandle h) const;

    // A body's life and state.
    PhysicsHandle CreateBody(Rigidbody* body);
    void EnableBody(PhysicsHandle h);
    void DisableBody(PhysicsHandle h);
    void DestroyBody(PhysicsHandle h);
    void BodySettingsChanged(PhysicsHandle h, bool membership);
    Vector3 Velocity(PhysicsHandle h) const;
    Vector3 AngularVelocity(PhysicsHandle h) const;
    void SetVelocity(PhysicsHandle h, const Vector3& v);
    void SetAngularVelocity(PhysicsHandle h, const Vector3& w);
    void AddForce(PhysicsHandle h, const Vector3& f, int mode);
    bool IsSleeping(PhysicsHandle h) const;
    void WakeUp(PhysicsHandle h);
    void Sleep(PhysicsHandle h);

private:
    struct Impl;

    Runtime& runtime_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    Unique<Impl> impl_;
    std::uint64_t hook_ = 0;
    Lifetime lifetime_;
};

}  // namespace engine
