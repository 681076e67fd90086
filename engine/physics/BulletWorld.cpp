#include "engine/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine {

namespace {

// Unity-style average of the two surfaces, rather than Bullet's product.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

}  // namespace

// Pools with room for the pairs a crowded tray has at once (a few hundred) instead of Bullet's
// 4096 manifolds and 4096 algorithms, which it writes through up front: some 3 MB of memory for
// nothing. A world that outgrows them has Bullet allocate the rest.
btDefaultCollisionConstructionInfo BulletWorld::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

BulletWorld::BulletWorld() {
    for (int other : {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, other, &sphereContacts);
        dispatcher.registerCollisionCreateFunc(other, SPHERE_SHAPE_PROXYTYPE, &sphereContacts);
    }
    world.setForceUpdateAllAabbs(false);
    // The contact solver takes the world whole and leaves sleeping bodies out itself.
    world.getSimulationIslandManager()->setSplitIslands(false);
    // Piles of spheres ten deep with a 16:1 mass ratio rest on these: every step starts from
    // all of last step's impulses (the manifold points last while spheres roll), friction
    // keeps to fixed tangents of the contact, so that it can start from last step's impulse
    // too, and every overlap is pushed out by split impulses, which move spheres without
    // speeding them up, so a resting pile does not buzz. The push is not warm started and
    // needs its iterations, and a gentle share of the overlap per step: with fewer than
    // eight iterations, or half the overlap or more at once, a pile can settle into a state
    // where its bottom sinks in every step and is pushed back out, never at rest.
    btContactSolverInfo& solverInfo = world.getSolverInfo();
    solverInfo.m_numIterations = 8;
    solverInfo.m_warmstartingFactor = 1;
    solverInfo.m_solverMode =
        SOLVER_USE_WARMSTARTING | SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
    solverInfo.m_erp2 = 0.4f;
    solverInfo.m_splitImpulsePenetrationThreshold = 0;
    solver.SetPushIterations(10);
    // A resting pile, warm started, is solved in an iteration or two; stop once no contact
    // changes its velocity (or its push) by more than 0.1 mm/s.
    solverInfo.m_leastSquaresResidualThreshold = 1e-8f;
    gCalculateCombinedRestitutionCallback = AverageRestitution;
    gCalculateCombinedFrictionCallback = AverageFriction;
}

}  // namespace engine
