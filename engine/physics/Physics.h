#pragma once

#include <span>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Shorthands for the current runtime's physics world, for game code.
class Physics {
public:
    static constexpr int kAllLayers = PhysicsWorld::kAllLayers;
    // What a ray cast meets unless told otherwise: every layer but "Ignore Raycast" (layer 2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = PhysicsWorld::kInfinity;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = kAllLayers);
    static void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                              int layerMask = kAllLayers);
    static int OverlapSphereNonAlloc(const Vector3& center, float radius,
                                     std::span<Collider*> results, int layerMask = kAllLayers);
};

}  // namespace engine
