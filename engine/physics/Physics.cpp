/*
 * Forwards each call to the PhysicsWorld of the current runtime, which is looked up anew on every
 * call, so no state is kept here.
 */
#include "engine/physics/Physics.h"

namespace engine {

Vector3 Physics::gravity() {
    return PhysicsWorld::Instance().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::Instance().SetGravity(g);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
    return PhysicsWorld::Instance().Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask) {
    // The world's query needs somewhere to write its hit; this one is dropped and just the yes or
    // no is returned.
    RaycastHit hit;
    return PhysicsWorld::Instance().Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    return PhysicsWorld::Instance().OverlapSphere(center, radius, layerMask);
}

// Refills the caller's vector, which the world clears first, so its earlier contents are lost.
void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                            int layerMask) {
    PhysicsWorld::Instance().OverlapSphere(center, radius, results, layerMask);
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                   std::span<Collider*> results, int layerMask) {
    return PhysicsWorld::Instance().OverlapSphereNonAlloc(center, radius, results, layerMask);
}

}  // namespace engine
