#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace engine {

// Contact between a sphere and another sphere or a box, in closed form instead of Bullet's
// general convex test. A sphere touches anything convex at one point, so the pair keeps exactly
// one manifold point: the new point of each step replaces the old one and inherits its
// impulses, which keeps warm starting intact while a sphere rolls (Bullet's own caching drops a
// rolling point's impulse as soon as the point has moved on the surface). A pair's contact
// begins when the two touch and lasts until they are more than the breaking threshold apart.
class SphereContactAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SphereContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                           const btCollisionObjectWrapper* body0,
                           const btCollisionObjectWrapper* body1);
    ~SphereContactAlgorithm() override;
    SphereContactAlgorithm(const SphereContactAlgorithm&) = delete;
    SphereContactAlgorithm& operator=(const SphereContactAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Registered for sphere-sphere, sphere-box and box-sphere pairs.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownsManifold_ = false;
};

}  // namespace engine
