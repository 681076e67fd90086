#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

// Bullet's world, minus a cost every body paid on every step: the search for continuous
// contacts integrated each body's motion just to learn that it moves too little to need one.
// How far a body moves in a step is its velocity times the step, so only bodies fast enough
// for their sweep are handed to it.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;

private:
    btAlignedObjectArray<btRigidBody*> fast_;
};

}  // namespace engine
