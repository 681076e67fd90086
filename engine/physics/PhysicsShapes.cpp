/*
 * Keeps a Bullet sphere or box at its collider's scaled size and works out where colliders sit
 * relative to their body. UpdateDims caches the radius or half extents and the centre in the
 * record. InnerRadius reads those cached sizes, and ChildPose reads the cached centre for a
 * collider on the body's own object, so UpdateDims has to run first. Poses carry only rotation and
 * position; scale is already worked into sizes and offsets.
 */
#include "engine/physics/PhysicsShapes.h"

#include <algorithm>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Unique.h"
#include "engine/physics/BulletRotation.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

namespace {

// Bullet rounds box edges by the margin; small, so boxes stay visually sharp.
constexpr float kBoxMargin = 0.004f;
// Floor for radii and half extents, so a zero size or scale still gives Bullet a shape with some
// volume.
constexpr float kMinShapeSize = 1e-4f;

}  // namespace

bool UpdateDims(PhysicsColliderRecord& r) {
    const Collider& c = *r.collider;
    const Vector3 scale = c.transform()->lossyScale();
    bool changed = false;
    if (c.shape() == ColliderShape::Sphere) {
        const auto& sc = static_cast<const SphereCollider&>(c);
        const float radius = std::max(sc.radius() * MaxAbs(scale), kMinShapeSize);
        const Vector3 center = sc.center() * scale;
        if (!r.shape)
            r.shape = MakeUnique<btSphereShape>(radius);
        if (radius != r.radius) {
            static_cast<btSphereShape*>(r.shape.get())->setUnscaledRadius(radius);
            r.radius = radius;
            changed = true;
        }
        if (center != r.center) {
            r.center = center;
            changed = true;
        }
    } else {
        const auto& bc = static_cast<const BoxCollider&>(c);
        const Vector3 half = glm::max(glm::abs(bc.size() * scale) * 0.5f, Vector3(kMinShapeSize));
        const Vector3 center = bc.center() * scale;
        if (!r.shape)
            r.shape = MakeUnique<btBoxShape>(ToBt(half));
        if (half != r.halfExtents) {
            // Capping the margin at half the thinnest half extent keeps the core box positive: a
            // half height of 0.002 gets a margin of 0.001 and a core of 0.001.
            const float margin = std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z}));
            r.shape->setMargin(margin);
            // Set after the margin, because setMargin itself adjusts these dimensions from the old
            // margin to the new one.
            r.shape->setImplicitShapeDimensions(ToBt(half - Vector3(margin)));
            r.halfExtents = half;
            changed = true;
        }
        if (center != r.center) {
            r.center = center;
            changed = true;
        }
    }
    return changed;
}

float InnerRadius(const PhysicsBodyRecord& b) {
    float r = std::numeric_limits<float>::max();
    for (const PhysicsColliderRecord* c : b.colliders)
        r = std::min(r, c->collider->shape() == ColliderShape::Sphere
                            ? c->radius
                            : std::min({c->halfExtents.x, c->halfExtents.y, c->halfExtents.z}));
    return b.colliders.empty() ? 0.0f : r;
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

btTransform ChildPose(const PhysicsBodyRecord& b, const PhysicsColliderRecord& r) {
    const Transform* bt = b.rigidbody->transform();
    const Transform* ct = r.collider->transform();
    const Quaternion inv = glm::inverse(bt->rotation());
    // On a child object the centre goes to world space, then back through the body's position and
    // rotation but not its scale, so the offset stays in world units.
    const Vector3 local =
        ct == bt ? r.center : inv * (ct->TransformPoint(CenterField(*r.collider)) - bt->position());
    return btTransform(ToBt(inv * ct->rotation()), ToBt(local));
}

bool SingleShape(const PhysicsBodyRecord& b) {
    // Needs at least one collider, since front() is taken before the size is looked at.
    const PhysicsColliderRecord& first = *b.colliders.front();
    return b.colliders.size() == 1 && first.collider->gameObject() == b.rigidbody->gameObject() &&
           CenterField(*first.collider) == Vector3(0);
}

}  // namespace engine
