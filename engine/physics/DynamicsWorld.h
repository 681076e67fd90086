#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

// Bullet's world, minus costs every body paid on every step:
// - The search for continuous contacts integrated each body's motion just to learn that it moves
//   too little to need one: how far a body moves in a step is its velocity times the step, so
//   only bodies fast enough for their sweep are handed to it.
// - The motion predicted before the collision pass, which only widens the bounds the broadphase
//   sees, turned every sphere too, though a sphere's bounds are the same at every turn.
// - Moving a body to where its velocities take it, and a sphere's bounds, went through calls
//   into the library (virtual ones for the bounds) per body; the same arithmetic is compiled in
//   here, and only a body too fast for its sweep still goes through Bullet's integration.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration);

    void updateAabbs() override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    void SphereAabb(btCollisionObject* object);

    // The share of a velocity a damping keeps over a step, for the last damping and step asked.
    class Keep {
    public:
        btScalar For(btScalar damping, btScalar timeStep);

    private:
        btScalar damping_ = -1;
        btScalar timeStep_ = -1;
        btScalar keep_ = 1;
    };

    btAlignedObjectArray<btRigidBody*> fast_;
    Keep linearKeep_;
    Keep angularKeep_;
};

}  // namespace engine
