#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Runtime;
class Collider;
class Rigidbody;
struct PhysicsColliderRecord;
struct PhysicsBodyRecord;

// The rigid-body world of one runtime. Each fixed step it moves kinematic and teleported bodies
// to their transforms, advances the simulation by exactly one step, writes dynamic bodies back
// to their transforms and then calls OnCollisionEnter on both objects of every pair of colliders
// that started touching, in the order in which the colliders were created.
//
// Callbacks may switch colliders off, toggle kinematic, move, re-parent, deactivate or destroy
// objects. A pair is only delivered while both of its colliders are still in the world when its
// turn comes; once a pair's delivery has begun, its second object still hears of it (so a
// callback that freezes both objects cannot hide the contact from the other one), unless that
// object was deactivated or destroyed meanwhile.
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

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    // Collider lifecycle.
    PhysicsColliderRecord* CreateCollider(Collider* collider);
    void EnableCollider(PhysicsColliderRecord* rec);
    void DisableCollider(PhysicsColliderRecord* rec);
    void DestroyCollider(PhysicsColliderRecord* rec);
    void ReattachCollider(PhysicsColliderRecord* rec);
    void ColliderChanged(PhysicsColliderRecord* rec);
    static Rigidbody* AttachedBody(const PhysicsColliderRecord* rec);
    static bool InWorld(const PhysicsColliderRecord* rec);
    static std::uint64_t Serial(const PhysicsColliderRecord* rec);

    // Body lifecycle and state.
    PhysicsBodyRecord* CreateBody(Rigidbody* body);
    void EnableBody(PhysicsBodyRecord* rec);
    void DisableBody(PhysicsBodyRecord* rec);
    void DestroyBody(PhysicsBodyRecord* rec);
    void BodySettingsChanged(PhysicsBodyRecord* rec, bool membership);
    static Vector3 Velocity(const PhysicsBodyRecord* rec);
    static Vector3 AngularVelocity(const PhysicsBodyRecord* rec);
    static void SetVelocity(PhysicsBodyRecord* rec, const Vector3& v);
    static void SetAngularVelocity(PhysicsBodyRecord* rec, const Vector3& w);
    static void AddForce(PhysicsBodyRecord* rec, const Vector3& f, int mode);
    static bool IsSleeping(const PhysicsBodyRecord* rec);
    static void WakeUp(PhysicsBodyRecord* rec);
    static void Sleep(PhysicsBodyRecord* rec);

    template <class Sink>
    void ForEachOverlap(const Vector3& center, float radius, int layerMask, Sink&& sink) const;

    Runtime& runtime_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
    std::uint64_t hook_ = 0;
};

}  // namespace engine
