#pragma once

#include <span>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
struct PhysicsColliderRecord;

// Ray and overlap queries over the colliders in the world, worked out from each collider's
// transform as it is now (not as of the last step), in creation order.
class PhysicsQueries {
public:
    explicit PhysicsQueries(const std::vector<PhysicsColliderRecord*>& colliders)
        : colliders_(colliders) {}

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance, int layerMask) const;
    void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                       int layerMask) const;
    int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                              int layerMask) const;

private:
    template <class Sink>
    void ForEachOverlap(const Vector3& center, float radius, int layerMask, Sink&& sink) const;

    const std::vector<PhysicsColliderRecord*>& colliders_;  // in creation order
};

}  // namespace engine
