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
// - The islands, which only decide who falls asleep (the contact solver takes the world whole),
//   were worked out on every step, though on a step in which every moving body is awake and
//   stays so none can: the board's spheres are woken before each step. Such a step hands the
//   world to the solver directly, after the one thing the islands do besides, a kinematic body
//   waking what it touches.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration);

    void updateAabbs() override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    void SphereAabb(btCollisionObject* object);
    // What the island pass would find for this step: whether no body can fall asleep, and
    // whether an awake kinematic body may wake another.
    void SeeWhoSleeps();
    void WakeWhatKinematicsTouch();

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
    bool allAwake_ = false;
    bool kinematicAwake_ = false;
    Keep linearKeep_;
    Keep angularKeep_;
};

}  // namespace engine
