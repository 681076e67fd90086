/*
 * Picks out the active dynamic bodies whose travel in this step exceeds their motion threshold and
 * passes just those to Bullet's predictive contact search.
 */
#include "engine/physics/DynamicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    fast_.resizeNoInitialize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        // Already squared, so it compares with length2 below; zero turns the sweep off.
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (getDispatchInfo().m_useContinuous && threshold > 0 && body->isActive() &&
            !body->isStaticOrKinematicObject() &&
            (body->getLinearVelocity() * timeStep).length2() > threshold)
            fast_.push_back(body);
    }
    if (fast_.size() > 0)
        createPredictiveContactsInternal(&fast_[0], fast_.size(), timeStep);
}

}  // namespace engine
