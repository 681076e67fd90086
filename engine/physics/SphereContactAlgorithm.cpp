#include "engine/physics/SphereContactAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine {

namespace {

bool IsSphere(const btCollisionObjectWrapper* w) {
    return w->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

// The closest approach of a sphere to another shape: `normal` points from the other shape
// towards the sphere, `onOther` lies on the other shape's surface and `distance` is negative
// while they overlap.
struct Approach {
    btVector3 normal;
    btVector3 onOther;
    btScalar distance;
};

// With centres 3 apart and radii 1 and 1.5 the distance is 3 - 1 - 1.5 = 0.5; at 2 apart it is
// -0.5, an overlap.
Approach SphereSphere(const btVector3& center, btScalar radius, const btVector3& otherCenter,
                      btScalar otherRadius) {
    const btVector3 d = center - otherCenter;
    const btScalar len = d.length();
    // Concentric spheres have no preferred side; up is as good as any in the play plane.
    const btVector3 n = len > SIMD_EPSILON ? d / len : btVector3(0, 1, 0);
    return {n, otherCenter + n * otherRadius, len - radius - otherRadius};
}

Approach SphereBox(const btVector3& center, btScalar radius, const btTransform& box,
                   const btVector3& half) {
    // Works in the box's own frame, where its faces are axis-aligned and clamping the centre to
    // the half extents yields the closest point. With half extents 1, radius 0.5 and a local
    // centre of (0, 3, 0), that point is (0, 1, 0) and the distance 2 - 0.5 = 1.5.
    const btVector3 local = box.invXform(center);
    btVector3 closest = local;
    closest.setMax(-half);
    closest.setMin(half);
    const btVector3 out = local - closest;
    const btScalar outLen2 = out.length2();
    // A centre on or inside the box clamps to itself and leaves no direction to normalise, so it
    // needs the face search below.
    if (outLen2 > SIMD_EPSILON * SIMD_EPSILON) {
        const btScalar outLen = btSqrt(outLen2);
        return {box.getBasis() * (out / outLen), box(closest), outLen - radius};
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    btScalar depth = half[0] - btFabs(local[0]);
    for (int i = 1; i < 3; ++i) {
        const btScalar d = half[i] - btFabs(local[i]);
        // Strict comparison, so equal depths keep the lower axis.
        if (d < depth) {
            depth = d;
            axis = i;
        }
    }
    btVector3 n(0, 0, 0);
    n[axis] = local[axis] < 0 ? btScalar(-1) : btScalar(1);
    btVector3 face = local;
    face[axis] = n[axis] * half[axis];
    // The centre must travel depth to reach the face and radius more to clear it: at local x 0.8
    // in a box of half extent 1 with radius 0.5, that is -0.2 - 0.5 = -0.7.
    return {box.getBasis() * n, box(face), -depth - radius};
}

}  // namespace

// Borrows the manifold passed in the construction info if there is one; otherwise takes one from
// the dispatcher, which the destructor must return.
SphereContactAlgorithm::SphereContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(ci.m_manifold) {
    if (!manifold_) {
        manifold_ =
            m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownsManifold_ = true;
    }
}

SphereContactAlgorithm::~SphereContactAlgorithm() {
    if (ownsManifold_ && manifold_)
        m_dispatcher->releaseManifold(manifold_);
}

void SphereContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1,
                                              const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_)
        return;
    result->setPersistentManifold(manifold_);
    const bool sphereFirst = IsSphere(body0);
    const btCollisionObjectWrapper* sphere = sphereFirst ? body0 : body1;
    const btCollisionObjectWrapper* other = sphereFirst ? body1 : body0;
    const btVector3& center = sphere->getWorldTransform().getOrigin();
    const btScalar radius =
        static_cast<const btSphereShape*>(sphere->getCollisionShape())->getRadius();
    const Approach a =
        IsSphere(other)
            ? SphereSphere(
                  center, radius, other->getWorldTransform().getOrigin(),
                  static_cast<const btSphereShape*>(other->getCollisionShape())->getRadius())
            : SphereBox(center, radius, other->getWorldTransform(),
                        static_cast<const btBoxShape*>(other->getCollisionShape())
                            ->getHalfExtentsWithMargin());

    // In Bullet's terms: the normal on body 1 points towards body 0, the point lies on body 1.
    const btVector3 normalOnB = sphereFirst ? a.normal : -a.normal;
    const btVector3 pointOnB = sphereFirst ? a.onOther : center - a.normal * radius;

    if (!ownsManifold_) {
        // A manifold shared with other child pairs of a compound: Bullet's usual upkeep.
        result->addContactPoint(normalOnB, pointOnB, a.distance);
        result->refreshContactPoints();
        return;
    }
    // A contact begins when the two touch and lasts until they are more than the breaking
    // threshold apart, so a pair resting at about that distance does not touch anew every step.
    const bool lasting = manifold_->getNumContacts() == 1;
    if (a.distance > (lasting ? manifold_->getContactBreakingThreshold() : btScalar(0))) {
        manifold_->clearManifold();
        return;
    }
    if (!lasting) {
        manifold_->clearManifold();
        result->addContactPoint(normalOnB, pointOnB, a.distance);
        return;
    }
    // The same contact as last step, moved: keep its impulses and surface properties.
    btManifoldPoint& p = manifold_->getContactPoint(0);
    const btVector3 pointOnA = pointOnB + normalOnB * a.distance;
    const bool swapped = manifold_->getBody0() != body0->getCollisionObject();
    p.m_positionWorldOnA = swapped ? pointOnB : pointOnA;
    p.m_positionWorldOnB = swapped ? pointOnA : pointOnB;
    p.m_normalWorldOnB = swapped ? -normalOnB : normalOnB;
    p.m_distance1 = a.distance;
    // The points in each body's own frame are left as the contact began: they serve only to
    // refresh and match the points of a shared manifold, which this one is not, and the solver
    // reads the world points.
    ++p.m_lifeTime;
}

btScalar SphereContactAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*,
                                                       const btDispatcherInfo&, btManifoldResult*) {
    // Fast bodies are swept by the world's continuous pass, not per pair.
    return btScalar(1);
}

// A borrowed manifold is left for its owner to report.
void SphereContactAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownsManifold_)
        manifolds.push_back(manifold_);
}

// The object is built in the dispatcher's memory, so it must be destroyed and freed through the
// dispatcher, never with delete.
btCollisionAlgorithm* SphereContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereContactAlgorithm));
    return new (memory) SphereContactAlgorithm(ci, body0, body1);
}

}  // namespace engine
