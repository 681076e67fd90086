/*
 * Answers ray and sphere-overlap queries by testing the colliders one by one, without using
 * Bullet. Each query rejects unusable input, skips destroyed objects and layers outside the mask,
 * then builds a world-space shape from the collider's current transform and runs an exact sphere
 * or box test on it. Nothing is cached between queries, so a moved object is seen at once, and the
 * cost grows with the number of colliders.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// A collider's shape in world space, straight from its transform.
struct WorldShape {
    // Spheres use radius and leave halfExtents at zero; boxes do the opposite.
    ColliderShape kind = ColliderShape::Sphere;
    Vector3 center{0};
    Quaternion rotation{1, 0, 0, 0};
    float radius = 0;
    Vector3 halfExtents{0};
};

WorldShape ShapeOf(const Collider& c) {
    const Transform* t = c.transform();
    WorldShape s;
    s.kind = c.shape();
    const Vector3 scale = t->lossyScale();
    if (s.kind == ColliderShape::Sphere) {
        const auto& sc = static_cast<const SphereCollider&>(c);
        s.center = t->TransformPoint(sc.center());
        // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with
        // scale (1, 2, -3) becomes 1.5.
        s.radius = sc.radius() * MaxAbs(scale);
    } else {
        const auto& bc = static_cast<const BoxCollider&>(c);
        s.center = t->TransformPoint(bc.center());
        // The absolute value keeps mirrored objects valid, since the clamp and slab tests need
        // extents that are not negative. Size 2 with scale -3 gives a half extent of 3.
        s.halfExtents = glm::abs(bc.size() * scale) * 0.5f;
    }
    s.rotation = t->rotation();
    return s;
}

// Touching counts as overlapping. For a box, the sphere's centre is taken into the box's space and
// clamped to the nearest point of the box: with half extents of 1, a centre at (3, 0, 0) clamps to
// (1, 0, 0), so a radius of 2 just reaches. A centre inside clamps to itself and overlaps even at
// radius 0.
bool OverlapsSphere(const WorldShape& s, const Vector3& p, float r) {
    if (s.kind == ColliderShape::Sphere) {
        const Vector3 d = p - s.center;
        const float reach = r + s.radius;
        return glm::dot(d, d) <= reach * reach;
    }
    const Vector3 local = glm::inverse(s.rotation) * (p - s.center);
    const Vector3 closest = glm::clamp(local, -s.halfExtents, s.halfExtents);
    const Vector3 d = local - closest;
    return glm::dot(d, d) <= r * r;
}

// Distance along a unit ray to where it enters the shape; false when it misses or starts inside.
bool RayEnters(const WorldShape& s, const Vector3& origin, const Vector3& dir, float& t,
               Vector3& normal) {
    if (s.kind == ColliderShape::Sphere) {
        const Vector3 oc = origin - s.center;
        // Negative exactly when the origin lies inside the sphere.
        const float c = glm::dot(oc, oc) - s.radius * s.radius;
        if (c < 0)
            return false;
        const float b = glm::dot(oc, dir);
        // The quadratic for a unit direction, with the factors of 2 cancelled. From (0, 0, -5)
        // along +z to a unit sphere at the origin, c = 24, b = -5 and disc = 1, so t = 4. A
        // direction of another length would make t wrong.
        const float disc = b * b - c;
        if (disc < 0)
            return false;
        t = -b - std::sqrt(disc);
        if (t < 0)
            return false;
        const Vector3 n = origin + dir * t - s.center;
        const float len = glm::length(n);
        // A sphere of radius zero has no outward direction at the hit, so the normal faces back
        // along the ray instead of dividing by zero.
        normal = len > 0 ? n / len : -dir;
        return true;
    }
    // Rotation keeps lengths, so a distance found in the box's space is also the distance in the
    // world.
    const Quaternion inv = glm::inverse(s.rotation);
    const Vector3 o = inv * (origin - s.center);
    const Vector3 d = inv * dir;
    const Vector3& h = s.halfExtents;
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z)
        return false;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses if it runs outside
        // them, otherwise this axis sets no limit.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i])
                return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        float enterSign = -1;
        // Moving toward negative, the ray meets the positive face first. From 5 with direction -1
        // and half extent 1, t1 = 6 and t2 = 4 are swapped, and the normal points to +.
        if (t1 > t2) {
            std::swap(t1, t2);
            enterSign = 1;
        }
        // The ray is inside the box only once it has entered all three slabs, so the latest entry
        // is the hit and its axis gives the normal.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = enterSign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    if (axis < 0 || tmin < 0)
        return false;
    t = tmin;
    Vector3 n{0};
    n[axis] = sign;
    normal = s.rotation * n;
    return true;
}

// The shortcut also admits layers outside 0 to 31, which other masks refuse because shifting by
// such a number is undefined.
bool LayerInMask(int layer, int mask) {
    if (mask == PhysicsWorld::kAllLayers)
        return true;
    if (layer < 0 || layer > 31)
        return false;
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}

}  // namespace

// Hands overlapping colliders to the sink in creation order until it returns false. The sink runs
// inside the loop over colliders_, so it must not add or remove colliders.
template <class Sink>
void PhysicsQueries::ForEachOverlap(const Vector3& center, float radius, int layerMask,
                                  Sink&& sink) const {
    // The negated comparison turns away a NaN radius as well as a negative one; zero is allowed
    // and tests a point.
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius))
        return;
    for (const PhysicsColliderRecord* r : colliders_) {
        Collider* c = r->collider;
        const GameObject* go = c->gameObject();
        if (go->destroyed() || !LayerInMask(go->layer, layerMask))
            continue;
        if (OverlapsSphere(ShapeOf(*c), center, radius) && !sink(c))
            return;
    }
}

void PhysicsQueries::OverlapSphere(const Vector3& center, float radius,
                                 std::vector<Collider*>& results, int layerMask) const {
    results.clear();
    ForEachOverlap(center, radius, layerMask, [&](Collider* c) {
        results.push_back(c);
        return true;
    });
}

int PhysicsQueries::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                        std::span<Collider*> results, int layerMask) const {
    std::size_t n = 0;
    // The sink writes before it checks for room, so an empty span has to be turned away first.
    if (results.empty())
        return 0;
    ForEachOverlap(center, radius, layerMask, [&](Collider* c) {
        results[n++] = c;
        // Stops the search once the span is full; the oldest overlapping colliders are the ones
        // kept.
        return n < results.size();
    });
    return static_cast<int>(n);
}

// Finds the nearest entry by narrowing best as hits come in. On a miss, hit is left untouched. An
// infinite maxDistance is accepted, a NaN one is not.
bool PhysicsQueries::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) const {
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0))
        return false;
    const float len = glm::length(direction);
    if (!(len > 1e-12f))
        return false;
    const Vector3 dir = direction / len;
    bool any = false;
    float best = maxDistance;
    for (const PhysicsColliderRecord* r : colliders_) {
        Collider* c = r->collider;
        const GameObject* go = c->gameObject();
        if (go->destroyed() || !LayerInMask(go->layer, layerMask))
            continue;
        float t = 0;
        Vector3 n{0};
        if (!RayEnters(ShapeOf(*c), origin, dir, t, n))
            continue;
        // The first hit may lie exactly at maxDistance, but later ones must be strictly nearer, so
        // of two colliders at the same distance the older wins.
        if (any ? t >= best : t > best)
            continue;
        any = true;
        best = t;
        hit.collider = c;
        hit.distance = t;
        hit.point = origin + dir * t;
        hit.normal = n;
    }
    return any;
}

}  // namespace engine
