/*
 * Replaces several stages of a Bullet simulation step with leaner ones that fall back on the
 * library for the cases they leave out. Bullet runs the stages in a fixed order: damp and predict
 * motion, make predictive contacts, refresh bounds, work out islands, solve, then move the bodies.
 * Data follows that order: the transform predicted first widens the sphere bounds later, and the
 * flags set in the island stage decide how the solver is called. A stage run out of turn would
 * work from the previous step's values.
 */
#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>

namespace engine {

// Remembers a single pair of inputs, so the power is reworked whenever either one differs from the
// last call. With damping 0.05 and a step of 0.02 it gives 0.95 to the power 0.02, about 0.99897.
// Bodies that alternate between two dampings get correct results but no saving.
btScalar DynamicsWorld::Keep::For(btScalar damping, btScalar timeStep) {
    if (damping != damping_ || timeStep != timeStep_) {
        damping_ = damping;
        timeStep_ = timeStep;
        keep_ = btPow(btScalar(1) - damping, timeStep);
    }
    return keep_;
}

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    fast_.reserve(64);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject())
            continue;
        // Bullet's damping, velocity times (1 - damping) to the power of the step, with the
        // power worked out once for the bodies that share a damping (all spheres do). The
        // engine never turns on Bullet's additional damping, which this leaves out.
        body->setLinearVelocity(body->getLinearVelocity() *
                                linearKeep_.For(body->getLinearDamping(), timeStep));
        // The angular damping has its own cache; sharing one with the linear damping would
        // recompute the power twice per body whenever the two differ.
        body->setAngularVelocity(body->getAngularVelocity() *
                                 angularKeep_.For(body->getAngularDamping(), timeStep));
        // A reference into the body, so both branches below write the body's interpolation
        // transform itself, which SphereAabb reads later in the step.
        btTransform& predicted = body->getInterpolationWorldTransform();
        if (body->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
            body->predictIntegratedTransform(timeStep, predicted);
            continue;
        }
        // The same sum Bullet's integration makes for the centre.
        const btTransform& now = body->getWorldTransform();
        predicted.setBasis(now.getBasis());
        // Uses the velocity just damped, so the damping above has to come first.
        predicted.setOrigin(now.getOrigin() + body->getLinearVelocity() * timeStep);
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    // The last step's predictive manifolds go back to the dispatcher before new ones are made,
    // even when no body turns out to be fast.
    releasePredictiveContacts();
    // Empties the list but keeps its storage, so steps after the first rarely allocate.
    fast_.resizeNoInitialize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        // Both sides are squared lengths. At speed 10 and a step of 0.02 a body moves 0.2, so 0.04
        // is compared with the threshold; a threshold of 0 turns the sweep off for that body.
        if (getDispatchInfo().m_useContinuous && threshold > 0 && body->isActive() &&
            !body->isStaticOrKinematicObject() &&
            (body->getLinearVelocity() * timeStep).length2() > threshold)
            fast_.push_back(body);
    }
    // Taking the address of the first element is only valid when there is one.
    if (fast_.size() > 0)
        createPredictiveContactsInternal(&fast_[0], fast_.size(), timeStep);
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    // Bullet's own pass also applies restitution at the predictive contacts after moving the
    // bodies, which the loop below does not do, so with that option on the whole stage is left to
    // it.
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (!body->isActive() || body->isStaticOrKinematicObject())
            continue;
        btTransform predicted;
        // Works on a local copy; the body itself has not moved yet, so Bullet's integration below
        // can still start from its old place.
        btTransformUtil::integrateTransform(body->getWorldTransform(), body->getLinearVelocity(),
                                            body->getAngularVelocity(), timeStep, predicted);
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        const btScalar motion =
            (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
        if (continuous && threshold != 0 && threshold < motion &&
            body->getCollisionShape()->isConvex()) {
            // Too fast for its sweep: Bullet's integration, which clamps it at the first hit.
            integrateTransformsInternal(&body, 1, timeStep);
            // Bullet has already moved this body, perhaps only as far as its first hit. Going on
            // to the unclamped transform would carry it past that hit.
            continue;
        }
        body->proceedToTransform(predicted);
    }
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        // Sleeping objects have not moved, so their old bounds still hold unless the world is told
        // to refresh them all.
        if (!m_forceUpdateAllAabbs && !object->isActive())
            continue;
        if (object->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            SphereAabb(object);
        else
            updateSingleAabb(object);
    }
}

// Bullet's bounds of a sphere (the engine's spheres are plain btSphereShapes, whose margin is
// their radius), widened by the contact threshold and, for a moving body, over the motion
// predicted for the step.
void DynamicsWorld::SphereAabb(btCollisionObject* object) {
    const btScalar radius =
        static_cast<const btSphereShape*>(object->getCollisionShape())->getRadius();
    const btVector3 extent(radius, radius, radius);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    const btVector3& center = object->getWorldTransform().getOrigin();
    btVector3 lower = center - extent;
    btVector3 upper = center + extent;
    lower -= threshold;
    upper += threshold;
    if (getDispatchInfo().m_useContinuous &&
        object->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !object->isStaticOrKinematicObject()) {
        // The box must cover both the present and the predicted place. With radius 0.5, a
        // threshold of 0.02 and a centre going from x = 0 to x = 1, it spans -0.52 to 1.52.
        const btVector3& predicted = object->getInterpolationWorldTransform().getOrigin();
        btVector3 lower2 = predicted - extent;
        btVector3 upper2 = predicted + extent;
        lower2 -= threshold;
        upper2 += threshold;
        lower.setMin(lower2);
        upper.setMax(upper2);
    }
    // Written as a negated comparison so that a NaN size also takes this branch. The limit is on
    // the squared diagonal, so it corresponds to a diagonal of a million units.
    if (!object->isStaticObject() && !((upper - lower).length2() < btScalar(1e12))) {
        updateSingleAabb(object);  // Bullet's handling of a body gone astray
        return;
    }
    m_broadphasePairCache->setAabb(object->getBroadphaseHandle(), lower, upper, m_dispatcher1);
}

// Sets the two flags solveConstraints relies on later in the step. Constraints or split islands
// rule out the direct path at once. The loop stops at the first moving body that is not firmly
// awake, which can leave kinematicAwake_ incomplete, but that flag is only read when allAwake_ is
// true.
void DynamicsWorld::SeeWhoSleeps() {
    allAwake_ = m_constraints.size() == 0 && !getSimulationIslandManager()->getSplitIslands();
    kinematicAwake_ = false;
    for (int i = 0; allAwake_ && i < m_collisionObjects.size(); ++i) {
        const btCollisionObject* object = m_collisionObjects[i];
        const int state = object->getActivationState();
        if (object->isKinematicObject())
            kinematicAwake_ |= state != ISLAND_SLEEPING;
        else if (!object->isStaticObject())
            allAwake_ = state == ACTIVE_TAG || state == DISABLE_DEACTIVATION;
    }
}

void DynamicsWorld::calculateSimulationIslands() {
    SeeWhoSleeps();
    // When the pass is skipped the island data is stale, so solveConstraints has to test the same
    // flag before it calls Bullet's version, which reads that data.
    if (!allAwake_)
        btDiscreteDynamicsWorld::calculateSimulationIslands();
}

// As the island pass does it, over every manifold in the dispatcher's order.
void DynamicsWorld::WakeWhatKinematicsTouch() {
    // With deterministic pairs on, manifolds can exist without any contact point, and those must
    // not count as touching.
    const bool deterministic = getDispatchInfo().m_deterministicOverlappingPairs;
    for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i) {
        const btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
        if (deterministic && m->getNumContacts() == 0)
            continue;
        btCollisionObject* a = const_cast<btCollisionObject*>(m->getBody0());
        btCollisionObject* b = const_cast<btCollisionObject*>(m->getBody1());
        if (a->getActivationState() == ISLAND_SLEEPING &&
            b->getActivationState() == ISLAND_SLEEPING)
            continue;
        // On this path the moving bodies are awake already, so what activate() changes is their
        // deactivation time, which goes back to zero: resting on an awake kinematic body keeps
        // them from dozing off. Objects without contact response wake nothing.
        if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING &&
            a->hasContactResponse())
            b->activate();
        if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING &&
            b->hasContactResponse())
            a->activate();
    }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    // The second test guards the address of the first object taken below, which needs a non-empty
    // array.
    if (!allAwake_ || m_collisionObjects.size() == 0) {
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
        return;
    }
    // Has to come before the solve, as the island pass would have done it.
    if (kinematicAwake_)
        WakeWhatKinematicsTouch();
    // The world whole, as the island manager hands it over when it does not split it.
    m_constraintSolver->prepareSolve(m_collisionObjects.size(), m_dispatcher1->getNumManifolds());
    // Passing no constraints loses nothing, since allAwake_ is only true when the world has none.
    m_constraintSolver->solveGroup(&m_collisionObjects[0], m_collisionObjects.size(),
                                   m_dispatcher1->getInternalManifoldPointer(),
                                   m_dispatcher1->getNumManifolds(), nullptr, 0, solverInfo,
                                   m_debugDrawer, m_dispatcher1);
    m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

}  // namespace engine
