/*
 * Copies simulation results from Bullet into the engine's transforms, skipping bodies that are
 * outside the world, kinematic or not active. For each remaining body the frozen axes are
 * corrected first, then the pose is written, then the record is marked synced.
 */
#include "engine/physics/WriteBack.h"

#include "engine/physics/BulletRotation.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

void WriteBack(const std::vector<PhysicsBodyRecord*>& bodies) {
    for (PhysicsBodyRecord* b : bodies) {
        if (!b->inWorld || b->kinematic)
            continue;
        btRigidBody* body = b->body.get();
        if (!body->isActive())
            continue;
        // A reference, so setOrigin below corrects the body itself, and the transform receives
        // that same held position.
        btTransform& x = body->getWorldTransform();
        if (b->linearFactor != Vector3(1)) {
            // The linear factor stops the solver, but hold the axis exactly anyway.
            btVector3 origin = x.getOrigin();
            btVector3 v = body->getLinearVelocity();
            for (int i = 0; i < 3; ++i) {
                if (b->linearFactor[i] == 0) {
                    origin[i] = b->anchor[i];
                    v[i] = 0;
                }
            }
            x.setOrigin(origin);
            body->setLinearVelocity(v);
        }
        b->rigidbody->transform()->SetPositionAndRotation(ToVec(x.getOrigin()),
                                                          ToQuat(x.getRotation()));
        b->MarkSynced();
    }
}

}  // namespace engine
