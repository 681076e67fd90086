#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ContactSolver.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/SphereContactAlgorithm.h"

namespace engine {

// Bullet's world as the engine tunes it for piles of spheres: its own sphere contacts and
// contact solver, pools sized for a crowded tray, surfaces combined by their average.
struct BulletWorld {
    BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    static btDefaultCollisionConstructionInfo PoolSizes();

    btDefaultCollisionConfiguration config{PoolSizes()};
    SphereContactAlgorithm::CreateFunc sphereContacts;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    ContactSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // The shape of a body without colliders; it stays out of the world until it gets one.
    btCompoundShape emptyShape{false, 0};
};

}  // namespace engine
