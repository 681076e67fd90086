/*
 * Mirrors colliders and rigidbodies into a Bullet world, steps it and reports new contacts. Each
 * component has a record that owns its Bullet objects; a collider belongs to the nearest enabled
 * body above it or else stands as a static object. A step copies changed transforms into Bullet,
 * simulates, writes poses back, compares the touching pairs with the last step's and then runs the
 * callbacks. Records destroyed during those callbacks are freed once they are over. Ray and sphere
 * queries skip Bullet and test the colliders' current transforms directly.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SphereContactAlgorithm.h"
#include "engine/run/Runtime.h"

namespace engine {

namespace {

// A pair counts as touching once its closest points are this near; it stays in contact (and
// does not report again) for as long as the contact keeps any point at all.
constexpr float kTouchDistance = 0.005f;
// Bullet rounds box edges by the margin; small, so boxes stay visually sharp.
constexpr float kBoxMargin = 0.004f;
// Floor for a sphere's radius and a box's half extents in Bullet, so a collider scaled to zero
// still gives a shape with some size.
constexpr float kMinShapeSize = 1e-4f;
constexpr float kLinearSleepThreshold = 0.08f;
constexpr float kAngularSleepThreshold = 0.1f;

// User index values that tell what a Bullet object's user pointer refers to: a collider record for
// statics, a body record for rigid bodies. Resolve must check the tag before it casts.
constexpr int kStaticTag = 1;
constexpr int kBodyTag = 2;

btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
Vector3 ToVec(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
// The constructor takes w first, while Bullet's takes it last, so the components are named one by
// one in both directions.
Quaternion ToQuat(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float MaxAbs(const Vector3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Unity-style average of the two surfaces, rather than Bullet's product.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

// Drag as velocity *= 1 / (1 + drag * dt) per step, expressed as Bullet's per-second damping.
btScalar DampingFor(float drag, float dt) {
    // Bullet scales velocity by (1 - damping)^dt in a step, so the share kept per step is raised
    // to 1/dt. With drag 1 and dt 0.02 a step keeps 1/1.02 = 0.980; over 50 steps that is about
    // 0.371, so the damping is about 0.629. The result depends on dt, which is why Step sets it
    // again when dt changes.
    if (drag <= 0 || dt <= 0)
        return 0;
    const double keepPerStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    const double keepPerSecond = std::pow(keepPerStep, 1.0 / dt);
    return static_cast<btScalar>(std::clamp(1.0 - keepPerSecond, 0.0, 1.0));
}

// A collider's shape in world space, straight from its transform.
struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    Vector3 center{0};
    Quaternion rotation{1, 0, 0, 0};
    float radius = 0;
    Vector3 halfExtents{0};
};

// Works from the transform as it is now, so queries see moves made since the last step. A sphere
// grows with its largest axis: radius 0.5 under scale (1, -3, 2) becomes 1.5. A box takes absolute
// values, so a mirrored scale still gives positive half extents.
WorldShape ShapeOf(const Collider& c) {
    const Transform* t = c.transform();
    WorldShape s;
    s.kind = c.shape();
    const Vector3 scale = t->lossyScale();
    if (s.kind == ColliderShape::Sphere) {
        const auto& sc = static_cast<const SphereCollider&>(c);
        s.center = t->TransformPoint(sc.center());
        s.radius = sc.radius() * MaxAbs(scale);
    } else {
        const auto& bc = static_cast<const BoxCollider&>(c);
        s.center = t->TransformPoint(bc.center());
        s.halfExtents = glm::abs(bc.size() * scale) * 0.5f;
    }
    s.rotation = t->rotation();
    return s;
}

bool OverlapsSphere(const WorldShape& s, const Vector3& p, float r) {
    if (s.kind == ColliderShape::Sphere) {
        const Vector3 d = p - s.center;
        const float reach = r + s.radius;
        return glm::dot(d, d) <= reach * reach;
    }
    // In the box's own axes the nearest point of the box is a clamp. With half extents of 1, the
    // point (3, 0, 0) clamps to (1, 0, 0), a distance of 2, so a radius of 2 just touches. A point
    // inside clamps to itself, and even radius 0 overlaps.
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
        // The ray meets the sphere where t^2 + 2bt + c = 0, with dir of unit length. From 5 away,
        // straight at radius 1: c = 24, b = -5, disc = 1, and the nearer root is 5 - 1 = 4. A
        // negative c means the origin is inside; exactly on the surface, a ray heading inwards
        // hits at 0.
        const float c = glm::dot(oc, oc) - s.radius * s.radius;
        if (c < 0)
            return false;
        const float b = glm::dot(oc, dir);
        const float disc = b * b - c;
        if (disc < 0)
            return false;
        t = -b - std::sqrt(disc);
        if (t < 0)
            return false;
        const Vector3 n = origin + dir * t - s.center;
        const float len = glm::length(n);
        normal = len > 0 ? n / len : -dir;
        return true;
    }
    // The ray is turned into the box's axes, where each axis bounds it by a pair of planes; the
    // ray is in the box between the latest entry and the earliest exit. A rotation keeps lengths,
    // so t is still a world distance.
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
        // A ray parallel to this pair of planes never crosses them, and dividing by d would blow
        // up. It either runs between them all the way or misses the box.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i])
                return false;
            continue;
        }
        // With half extent 1, origin -3 and direction +1, t1 = 2 and t2 = 4: the ray enters
        // through the negative face, so the normal's sign is -1. With direction -1 and origin 3
        // the two come out swapped and the sign is +1.
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        float enterSign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            enterSign = 1;
        }
        // The axis entered last is the face that is hit. On an exact tie, at an edge, the earlier
        // axis keeps the normal.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = enterSign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    // An origin inside was turned away above, so a negative entry distance means the box lies
    // behind the origin or the ray leaves from its surface.
    if (axis < 0 || tmin < 0)
        return false;
    t = tmin;
    Vector3 n{0};
    n[axis] = sign;
    normal = s.rotation * n;
    return true;
}

// The all-layers mask is tested first and so accepts layers outside 0 to 31, which no other mask
// can match. The mask is shifted as unsigned because masks such as ~(1 << 2) are negative; that
// one gives 0 for layer 2 and 1 for layer 3.
bool LayerInMask(int layer, int mask) {
    if (mask == PhysicsWorld::kAllLayers)
        return true;
    if (layer < 0 || layer > 31)
        return false;
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}

const Vector3& CenterField(const Collider& c) {
    return c.shape() == ColliderShape::Sphere ? static_cast<const SphereCollider&>(c).center()
                                              : static_cast<const BoxCollider&>(c).center();
}

bool CenterIsZero(const Collider& c) {
    return CenterField(c) == Vector3(0);
}

}  // namespace

// The world's side of one collider, kept from CreateCollider to DestroyCollider whether or not the
// collider is enabled. While enabled it is either in a body's list or in the world through
// staticObject, never both. The sizes start at -1, which no real shape has, so the first
// UpdateDims always counts as a change.
struct PhysicsColliderRecord {
    Collider* collider = nullptr;
    // Creation order, counted from 1 and never reused. It sorts the lists and names pairs in the
    // contact history, where a pointer could come back for another record.
    std::uint64_t serial = 0;
    bool enabled = false;               // in the world: enabled and active
    PhysicsBodyRecord* body = nullptr;  // the body it moves with; nullptr when static
    int childIndex = -1;                // in the body's compound shape
    std::unique_ptr<btConvexInternalShape> shape;
    float radius = -1;  // scaled, as the Bullet shape has it
    Vector3 halfExtents{-1};
    Vector3 center{0};  // scaled, in the object's space
    std::unique_ptr<btCollisionObject> staticObject;
    bool staticInWorld = false;
    std::uint64_t syncedVersion = 0;
};

// The world's side of one rigidbody. The order of colliders is also the order of the compound's
// children, so a change of the list must be followed by RebuildBody. The oldest collider comes
// first and supplies the body's surface.
struct PhysicsBodyRecord {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<PhysicsColliderRecord*> colliders;  // by creation order
    bool enabled = false;                           // the component is enabled on an active object
    bool inWorld = false;  // in the Bullet world; needs at least one collider
    bool kinematic = false;
    bool usesCompound = false;
    std::uint64_t syncedVersion = 0;
    Vector3 anchor{0};  // held on frozen position axes
    Vector3 linearFactor{1};
    // Velocity just before the simulation. By the time callbacks run the solver has changed the
    // velocity, so the approach speed has to come from here.
    Vector3 preStepVelocity{0};
};

struct PhysicsWorld::Impl {
    // Colliders of a body being switched off; room for one from the start, as every body has.
    std::vector<PhysicsColliderRecord*> orphans = std::vector<PhysicsColliderRecord*>(1);
    // Serials of the two colliders, the older first, so a pair has one key whichever of them
    // Bullet lists as body 0: colliders 7 and 3 always give {3, 7}.
    struct PairKey {
        std::uint64_t a;
        std::uint64_t b;
        bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    };
    // A collider pair with points in one manifold this step; `a` is the older collider.
    struct Seen {
        PairKey key;
        PhysicsColliderRecord* a;
        PhysicsColliderRecord* b;
        int manifold;  // in the dispatcher's list
        float minDistance;
    };
    // The contact of a pair that began to touch in this step.
    struct Contact {
        // Holds copied points and normals, since a callback may switch a collider off, and taking
        // its object out of the world releases the manifolds the values came from.
        PairKey key;
        PhysicsColliderRecord* a;
        PhysicsColliderRecord* b;
        int count;
        std::array<Vector3, Collision::kMaxContacts> point;
        std::array<Vector3, Collision::kMaxContacts> normalTowardA;
        std::array<float, Collision::kMaxContacts> separation;
    };

    // Pools with room for the pairs a crowded tray has at once (a few hundred) instead of
    // Bullet's 4096 manifolds and 4096 algorithms, which it writes through up front: some 3 MB
    // of memory for nothing. A world that outgrows them has Bullet allocate the rest.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    // The world keeps pointers to the dispatcher, broadphase, solver and configuration, so they
    // are declared before it: they are built first and destroyed after it.
    btDefaultCollisionConfiguration config{PoolSizes()};
    SphereContactAlgorithm::CreateFunc sphereContacts;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    ContactSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Held by bodies without colliders. ApplyMass knows it by address and leaves the inertia at
    // zero.
    btCompoundShape emptyShape{false, 0};

    std::vector<PhysicsColliderRecord*> allColliders;
    std::vector<PhysicsBodyRecord*> allBodies;
    std::vector<PhysicsColliderRecord*> colliders;  // in the world, by creation order
    std::vector<PhysicsColliderRecord*> statics;
    std::vector<PhysicsBodyRecord*> bodies;  // enabled
    std::uint64_t nextSerial = 0;

    // Sorted by key because CollectContacts walks it side by side with the pairs of the new step.
    // The four lists here are refilled every step and keep their room.
    std::vector<PairKey> contacts;  // sorted: pairs in contact after the last step
    std::vector<PairKey> nextContacts;
    std::vector<Seen> seen;
    std::vector<Contact> entered;
    // While this is set, destroyed records go to the doomed lists instead of being deleted,
    // because the contacts being delivered still point at them.
    bool dispatching = false;
    bool stepping = false;
    std::vector<PhysicsColliderRecord*> doomedColliders;  // freed once the dispatch is over
    std::vector<PhysicsBodyRecord*> doomedBodies;
    // The step length that the bodies' damping was last worked out for.
    float appliedDt = 0.02f;
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    Impl() {
        // Bullet looks algorithms up by the ordered pair of shape types, so sphere against box is
        // registered both ways round.
        for (int other : {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}) {
            dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, other, &sphereContacts);
            dispatcher.registerCollisionCreateFunc(other, SPHERE_SHAPE_PROXYTYPE, &sphereContacts);
        }
        // Bullet now refreshes bounds by itself for active objects alone, so code that moves a
        // static or sleeping object must call updateSingleAabb, as Teleport and PlaceStatic do.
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
        // These two hooks are globals of Bullet, so they apply to every Bullet world in the
        // process.
        gCalculateCombinedRestitutionCallback = AverageRestitution;
        gCalculateCombinedFrictionCallback = AverageFriction;
        seen.reserve(256);
        entered.reserve(64);
        contacts.reserve(256);
        nextContacts.reserve(256);
    }

    // --- shapes -------------------------------------------------------------------------

    // Brings the Bullet shape to the collider's scaled size; true when something changed.
    bool UpdateDims(PhysicsColliderRecord& r) {
        // Sizes are compared exactly with those last applied, so an unchanged collider costs no
        // write to Bullet. A caller that gets true has to redo what depends on size, such as the
        // mass properties and the sweep.
        const Collider& c = *r.collider;
        const Vector3 scale = c.transform()->lossyScale();
        bool changed = false;
        if (c.shape() == ColliderShape::Sphere) {
            const auto& sc = static_cast<const SphereCollider&>(c);
            const float radius = std::max(sc.radius() * MaxAbs(scale), kMinShapeSize);
            const Vector3 center = sc.center() * scale;
            if (!r.shape)
                r.shape = std::make_unique<btSphereShape>(radius);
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
            const Vector3 half =
                glm::max(glm::abs(bc.size() * scale) * 0.5f, Vector3(kMinShapeSize));
            const Vector3 center = bc.center() * scale;
            if (!r.shape)
                r.shape = std::make_unique<btBoxShape>(ToBt(half));
            if (half != r.halfExtents) {
                // Bullet adds the margin around the implicit box, so it is taken off the half
                // extents to keep the outer size. A half extent of 0.5 gives margin 0.004 and an
                // inner 0.496. For thin boxes the margin is at most half the thinnest side: 0.002
                // gives 0.001, and the inner box never reaches zero. The margin goes first, as a
                // box's setMargin changes the inner size itself.
                const float margin =
                    std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z}));
                r.shape->setMargin(margin);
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

    // Radius of a sphere that fits inside the body's shape, for the continuous sweep.
    static float InnerRadius(const PhysicsBodyRecord& b) {
        // The smallest radius or half extent among the colliders, or 0 without any. A box with
        // half extents (0.5, 0.2, 0.5) gives 0.2.
        float r = std::numeric_limits<float>::max();
        for (const PhysicsColliderRecord* c : b.colliders)
            r = std::min(r, c->collider->shape() == ColliderShape::Sphere
                                ? c->radius
                                : std::min({c->halfExtents.x, c->halfExtents.y, c->halfExtents.z}));
        return b.colliders.empty() ? 0.0f : r;
    }

    static btTransform PoseOf(const Transform& t) {
        return btTransform(ToBt(t.rotation()), ToBt(t.position()));
    }

    // A collider's place relative to its body's origin.
    static btTransform ChildPose(const PhysicsBodyRecord& b, const PhysicsColliderRecord& r) {
        // A collider on the body's own object needs just its scaled centre. One on another object
        // goes through world space and back, which takes in every transform between the two.
        const Transform* bt = b.rigidbody->transform();
        const Transform* ct = r.collider->transform();
        const Quaternion inv = glm::inverse(bt->rotation());
        const Vector3 local =
            ct == bt ? r.center
                     : inv * (ct->TransformPoint(CenterField(*r.collider)) - bt->position());
        return btTransform(ToBt(inv * ct->rotation()), ToBt(local));
    }

    // --- bodies -------------------------------------------------------------------------

    void AddToWorld(PhysicsBodyRecord& b) {
        // A body without colliders stays out of the world; the next Attach brings it in through
        // RebuildBody. Calling this for a body already inside does nothing, so Bullet never gets a
        // body twice.
        if (b.inWorld || b.colliders.empty())
            return;
        btRigidBody* body = b.body.get();
        world.addRigidBody(body);
        if (!b.kinematic && !b.rigidbody->useGravity())
            body->setGravity(btVector3(0, 0, 0));
        if (!b.kinematic)
            body->activate(true);
        b.inWorld = true;
    }

    void RemoveFromWorld(PhysicsBodyRecord& b) {
        if (!b.inWorld)
            return;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    // Works out inertia from the current collision shape, so the shape must be set first. It has
    // to run again after a change of mass, size or the kinematic setting.
    void ApplyMass(PhysicsBodyRecord& b) {
        btRigidBody* body = b.body.get();
        if (b.kinematic) {
            // Zero mass makes Bullet mark the body static, so that flag is taken off again and the
            // kinematic one is set in its place.
            body->setMassProps(0, btVector3(0, 0, 0));
            body->setCollisionFlags(
                (body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            const float mass = b.rigidbody->mass();
            btVector3 inertia(0, 0, 0);
            btCollisionShape* shape = body->getCollisionShape();
            if (shape && shape != &emptyShape)
                shape->calculateLocalInertia(mass, inertia);
            body->setMassProps(mass, inertia);
            // With the same inertia about every axis (a lone sphere) the gyroscopic torque is
            // exactly zero; Bullet would still work it out for every body on every step.
            const bool isotropic = inertia.x() == inertia.y() && inertia.y() == inertia.z();
            body->setFlags(isotropic ? body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                                     : body->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        }
        // The solver uses the inverse inertia in world axes, which follows from the local inertia
        // just set and the present rotation.
        body->updateInertiaTensor();
    }

    void ApplyCcd(PhysicsBodyRecord& b) {
        btRigidBody* body = b.body.get();
        const float inner = InnerRadius(b);
        if (b.kinematic || inner <= 0 ||
            b.rigidbody->collisionDetectionMode() == CollisionDetectionMode::Discrete) {
            body->setCcdMotionThreshold(0);
            body->setCcdSweptSphereRadius(0);
            return;
        }
        // With an inner radius of 0.2 the sweep starts once a step moves the body more than 0.1,
        // which at 0.02 s takes over 5 m/s, and it sweeps a sphere of radius 0.18. The sphere is
        // kept smaller than the shape.
        body->setCcdMotionThreshold(inner * 0.5f);
        body->setCcdSweptSphereRadius(inner * 0.9f);
    }

    void ApplySurface(PhysicsBodyRecord& b) {
        btRigidBody* body = b.body.get();
        if (b.colliders.empty())
            return;
        // Bullet keeps one friction and one restitution per body, so the oldest collider's
        // material stands for all of them. The no-response flag is per body too, and is set just
        // when every collider is a trigger.
        const PhysicMaterial& m = b.colliders.front()->collider->material();
        body->setRestitution(m.bounciness);
        body->setFriction(m.friction);
        bool allTriggers = true;
        for (const PhysicsColliderRecord* c : b.colliders)
            allTriggers &= c->collider->isTrigger();
        int flags = body->getCollisionFlags();
        flags = allTriggers ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                            : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
    }

    // Everything the Rigidbody's fields decide, except membership changes.
    void ApplySettings(PhysicsBodyRecord& b) {
        const Rigidbody& rb = *b.rigidbody;
        btRigidBody* body = b.body.get();
        const bool kinematic = rb.isKinematic();
        // A switch between kinematic and dynamic starts from rest, with no velocity or force
        // carried over. Kinematic bodies never fall asleep, as their motion comes from the
        // transform.
        if (kinematic != b.kinematic) {
            b.kinematic = kinematic;
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->clearForces();
            if (kinematic) {
                body->forceActivationState(DISABLE_DEACTIVATION);
            } else {
                body->setCollisionFlags(body->getCollisionFlags() &
                                        ~btCollisionObject::CF_KINEMATIC_OBJECT);
                // Forced, because the plain setter leaves a body in DISABLE_DEACTIVATION as it is,
                // and a body that stops being kinematic would then never sleep.
                body->forceActivationState(ACTIVE_TAG);
                body->setDeactivationTime(0);
            }
            const btTransform& x = body->getWorldTransform();
            // Bullet derives a kinematic body's velocity from the gap between its interpolation
            // and world transforms. Closing the gap keeps the switch from adding any.
            body->setInterpolationWorldTransform(x);
            body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
            body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        }
        // Mass comes before gravity, since setGravity turns the acceleration into a force with the
        // body's current inverse mass.
        ApplyMass(b);
        if (rb.useGravity()) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(kinematic ? btVector3(0, 0, 0) : ToBt(gravity));
        } else {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
        body->setDamping(DampingFor(rb.drag(), appliedDt), DampingFor(rb.angularDrag(), appliedDt));
        const RigidbodyConstraints c = rb.constraints();
        b.linearFactor = Vector3(HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                 HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                 HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
        body->setLinearFactor(ToBt(b.linearFactor));
        body->setAngularFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                         HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                         HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
        // A frozen axis loses the speed it had, and the place where the body is now becomes the
        // anchor that WriteBack holds it to.
        body->setLinearVelocity(body->getLinearVelocity() * ToBt(b.linearFactor));
        b.anchor = ToVec(body->getWorldTransform().getOrigin());
        body->setSleepingThresholds(kLinearSleepThreshold, kAngularSleepThreshold);
        ApplyCcd(b);
    }

    // Picks the body's Bullet shape from its colliders and puts it (back) into the world.
    void RebuildBody(PhysicsBodyRecord& b) {
        btRigidBody* body = b.body.get();
        // Bullet's pairs and contact algorithms are tied to the shape they were made for, so the
        // body leaves the world before its shape changes and returns through AddToWorld at the
        // end.
        RemoveFromWorld(b);
        if (b.colliders.empty()) {
            body->setCollisionShape(&emptyShape);
            b.usesCompound = false;
            return;
        }
        for (PhysicsColliderRecord* c : b.colliders)
            UpdateDims(*c);
        const PhysicsColliderRecord& first = *b.colliders.front();
        // A plain sphere or box has no offset of its own within the body, so it serves alone only
        // when it sits on the body's object with a centre of exactly zero. Anything else needs a
        // compound.
        const bool single = b.colliders.size() == 1 &&
                            first.collider->gameObject() == b.rigidbody->gameObject() &&
                            CenterIsZero(*first.collider);
        if (single) {
            b.usesCompound = false;
            b.colliders.front()->childIndex = -1;
            body->setCollisionShape(b.colliders.front()->shape.get());
        } else {
            if (!b.compound)
                b.compound = std::make_unique<btCompoundShape>(false, 4);
            // Taken from the back, so no other child has to move into the gap.
            while (b.compound->getNumChildShapes() > 0)
                b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
            for (std::size_t i = 0; i < b.colliders.size(); ++i) {
                PhysicsColliderRecord& c = *b.colliders[i];
                // Bullet reports this index with each contact point, and Resolve uses it to index
                // the body's colliders, so both lists must keep the same order.
                c.childIndex = static_cast<int>(i);
                b.compound->addChildShape(ChildPose(b, c), c.shape.get());
            }
            b.usesCompound = true;
            body->setCollisionShape(b.compound.get());
        }
        // Settings need the new shape for mass and sweep, and must be in place before the body is
        // added, because Bullet chooses its lists and collision filter from the static and
        // kinematic flags at that moment.
        ApplySurface(b);
        ApplySettings(b);
        AddToWorld(b);
    }

    // Puts the body where its transform is and keeps its velocity. Both Bullet transforms are set,
    // so the jump is not read as motion. A dynamic body is woken, as what it rested on may be
    // gone, and the frozen axes take the new place as their anchor.
    void Teleport(PhysicsBodyRecord& b) {
        btRigidBody* body = b.body.get();
        const btTransform x = PoseOf(*b.rigidbody->transform());
        body->setWorldTransform(x);
        body->setInterpolationWorldTransform(x);
        b.anchor = ToVec(x.getOrigin());
        if (!b.kinematic)
            body->activate(true);
        if (b.inWorld)
            world.updateSingleAabb(body);
    }

    // Notes the versions of the body's and its colliders' transforms as seen. It must follow every
    // write that physics makes to a transform, or SyncBody takes that write for a move by game
    // code.
    void MarkSynced(PhysicsBodyRecord& b) {
        b.syncedVersion = b.rigidbody->transform()->version();
        for (PhysicsColliderRecord* c : b.colliders)
            c->syncedVersion = c->collider->transform()->version();
    }

    // Follows what game code did to the transforms since the last step.
    void SyncBody(PhysicsBodyRecord& b) {
        // The colliders' versions are checked too, since a collider on a child object can move
        // while the body's own transform stays put.
        bool moved = b.rigidbody->transform()->version() != b.syncedVersion;
        for (PhysicsColliderRecord* c : b.colliders)
            moved |= c->collider->transform()->version() != c->syncedVersion;
        if (!moved)
            return;
        // The |= does not short-circuit, so every collider is brought up to date even after one
        // has reported a change.
        bool resized = false;
        for (PhysicsColliderRecord* c : b.colliders)
            resized |= UpdateDims(*c);
        if (b.usesCompound) {
            // The false puts off the compound's bounds, which are worked out once after all
            // children have moved.
            for (PhysicsColliderRecord* c : b.colliders)
                b.compound->updateChildTransform(c->childIndex, ChildPose(b, *c), false);
            b.compound->recalculateLocalAabb();
        }
        if (resized) {
            ApplyMass(b);
            ApplyCcd(b);
        }
        Teleport(b);
        MarkSynced(b);
    }

    // A static object has just one shape and no compound, so it stands at the collider's world
    // centre rather than at the transform's origin.
    void PlaceStatic(PhysicsColliderRecord& r) {
        const Transform* t = r.collider->transform();
        btTransform x(ToBt(t->rotation()), ToBt(t->TransformPoint(CenterField(*r.collider))));
        r.staticObject->setWorldTransform(x);
        r.staticObject->setInterpolationWorldTransform(x);
        if (r.staticInWorld)
            world.updateSingleAabb(r.staticObject.get());
        r.syncedVersion = t->version();
    }

    void ApplyStaticSurface(PhysicsColliderRecord& r) {
        btCollisionObject* o = r.staticObject.get();
        o->setRestitution(r.collider->material().bounciness);
        o->setFriction(r.collider->material().friction);
        int flags = o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
        flags = r.collider->isTrigger() ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                        : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
    }

    // --- attachment ---------------------------------------------------------------------

    static PhysicsBodyRecord* FindOwner(const PhysicsColliderRecord& r) {
        // Climbs from the collider's own object and takes the first enabled body. A disabled one
        // is passed over, so under a disabled parent the collider goes to an enabled grandparent,
        // or becomes static if there is none. EnableBody and DisableBody therefore set their flag
        // before they ask.
        for (const Transform* t = r.collider->transform(); t; t = t->parent()) {
            for (const auto& comp : t->gameObject()->components()) {
                const auto* rb = dynamic_cast<const Rigidbody*>(comp.get());
                if (rb && rb->record_ && rb->record_->enabled)
                    return rb->record_;
            }
        }
        return nullptr;
    }

    // Gives an enabled collider its place in the world. With an owner it is inserted by serial,
    // which keeps the oldest first, and the body is rebuilt around it; without one it becomes a
    // static object. It must not already be attached, or it would be listed twice.
    void Attach(PhysicsColliderRecord& r, PhysicsBodyRecord* owner) {
        UpdateDims(r);
        if (owner) {
            r.body = owner;
            auto& list = owner->colliders;
            list.insert(std::upper_bound(list.begin(), list.end(), &r,
                                         [](auto* x, auto* y) { return x->serial < y->serial; }),
                        &r);
            RebuildBody(*owner);
            owner->syncedVersion = 0;  // the next step places it where its transform is now
            return;
        }
        // Made the first time the collider stands alone and kept through later detaches, so going
        // static again does not allocate another.
        if (!r.staticObject) {
            r.staticObject = std::make_unique<btCollisionObject>();
            r.staticObject->setUserIndex(kStaticTag);
            r.staticObject->setUserPointer(&r);
        }
        r.staticObject->setCollisionShape(r.shape.get());
        ApplyStaticSurface(r);
        PlaceStatic(r);
        // The mask is every group but the static one, so two static colliders never form a pair.
        world.addCollisionObject(r.staticObject.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        r.staticInWorld = true;
        statics.push_back(&r);
    }

    // Undoes Attach. The collider leaves the list before the rebuild reads it; a body that loses
    // its last collider drops out of the world.
    void Detach(PhysicsColliderRecord& r) {
        if (PhysicsBodyRecord* b = r.body) {
            std::erase(b->colliders, &r);
            r.body = nullptr;
            r.childIndex = -1;
            RebuildBody(*b);
        } else if (r.staticInWorld) {
            world.removeCollisionObject(r.staticObject.get());
            r.staticInWorld = false;
            std::erase(statics, &r);
        }
    }

    // A disabled collider's pairs are dropped, so if it comes back while touching the same
    // surface, that counts as a new contact. Erasing keeps the rest sorted.
    void ForgetContacts(std::uint64_t serial) {
        std::erase_if(contacts,
                      [serial](const PairKey& k) { return k.a == serial || k.b == serial; });
    }

    // --- the step -----------------------------------------------------------------------

    PhysicsColliderRecord* Resolve(const btCollisionObject* o, int index) const {
        // Tells which collider a contact point belongs to. Statics point at their record; a body
        // with a plain shape has just one collider; in a compound the child index picks it. An
        // index out of range gives nullptr, and the point is skipped.
        if (o->getUserIndex() == kStaticTag)
            return static_cast<PhysicsColliderRecord*>(o->getUserPointer());
        if (o->getUserIndex() != kBodyTag)
            return nullptr;
        const auto* b = static_cast<const PhysicsBodyRecord*>(o->getUserPointer());
        if (b->colliders.empty())
            return nullptr;
        if (!b->usesCompound)
            return b->colliders.front();
        if (index < 0 || index >= static_cast<int>(b->colliders.size()))
            return nullptr;
        return b->colliders[static_cast<std::size_t>(index)];
    }

    // The two colliders a manifold point joins, older first; false when the point does not
    // count (a trigger, a collider gone from the world).
    bool Pair(const btPersistentManifold& m, const btManifoldPoint& pt, PhysicsColliderRecord*& a,
              PhysicsColliderRecord*& b, bool& swapped) const {
        PhysicsColliderRecord* c0 = Resolve(m.getBody0(), pt.m_index0);
        PhysicsColliderRecord* c1 = Resolve(m.getBody1(), pt.m_index1);
        if (!c0 || !c1 || c0 == c1 || !c0->enabled || !c1->enabled)
            return false;
        if (c0->collider->isTrigger() || c1->collider->isTrigger())
            return false;
        swapped = c1->serial < c0->serial;
        a = swapped ? c1 : c0;
        b = swapped ? c0 : c1;
        return true;
    }

    // Pairs in contact are only looked up by key; the points are read for new pairs alone.
    void CollectContacts() {
        // First gathers each pair once per manifold with its smallest distance, then sorts and
        // compares with the last step to find pairs that are new. It must run before callbacks,
        // which can change the manifolds.
        seen.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const std::size_t firstOfManifold = seen.size();
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                PhysicsColliderRecord* a = nullptr;
                PhysicsColliderRecord* b = nullptr;
                bool swapped = false;
                if (!Pair(*m, pt, a, b, swapped))
                    continue;
                const PairKey key{a->serial, b->serial};
                Seen* entry = nullptr;
                // Searches this manifold's entries alone, which are few. The same pair in another
                // manifold gets its own entry and is brought together by the sort.
                for (std::size_t k = firstOfManifold; k < seen.size() && !entry; ++k)
                    if (seen[k].key == key)
                        entry = &seen[k];
                if (!entry) {
                    seen.push_back({key, a, b, i, std::numeric_limits<float>::max()});
                    entry = &seen.back();
                }
                entry->minDistance = std::min(entry->minDistance, pt.getDistance());
            }
        }
        // Ties go by manifold index, so when a pair has several manifolds that touch, the earliest
        // is the one that gets read.
        std::sort(seen.begin(), seen.end(), [](const Seen& x, const Seen& y) {
            return x.key == y.key ? x.manifold < y.manifold : x.key < y.key;
        });

        nextContacts.clear();
        entered.clear();
        // Both lists are sorted, so one pass is enough. With {1,2} and {1,5} from the last step
        // and {1,3} and {1,5} now, the walk passes {1,2}, finds {1,3} new and {1,5} kept. A pair
        // no longer seen is not copied and so ends.
        auto previous = contacts.begin();
        for (std::size_t k = 0; k < seen.size();) {
            const PairKey key = seen[k].key;
            const Seen* touching = nullptr;
            for (; k < seen.size() && seen[k].key == key; ++k)
                if (!touching && seen[k].minDistance <= kTouchDistance)
                    touching = &seen[k];
            while (previous != contacts.end() && *previous < key)
                ++previous;
            // A known pair stays at any distance while it has a point; a new one must be near. A
            // gap of 0.012 starts nothing, 0.004 starts a contact, and back at 0.012 it still
            // holds, so a jittering body does not report again and again.
            if (previous != contacts.end() && *previous == key) {
                nextContacts.push_back(key);
            } else if (touching) {
                nextContacts.push_back(key);
                entered.push_back(Read(*touching));
            }
        }
        // Keys were appended in ascending order, so the new list is sorted for the next step. The
        // swap keeps both buffers.
        contacts.swap(nextContacts);
    }

    // The points of a pair that just began to touch.
    Contact Read(const Seen& s) const {
        Contact c{s.key, s.a, s.b, 0, {}, {}, {}};
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(s.manifold);
        for (int p = 0; p < m->getNumContacts() && c.count < Collision::kMaxContacts; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            PhysicsColliderRecord* a = nullptr;
            PhysicsColliderRecord* b = nullptr;
            bool swapped = false;
            // The manifold can hold points of other collider pairs, which are skipped. Those of
            // this pair are taken at any distance, up to the limit of the array.
            if (!Pair(*m, pt, a, b, swapped) || a != s.a || b != s.b)
                continue;
            const auto k = static_cast<std::size_t>(c.count++);
            c.point[k] = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            c.normalTowardA[k] = ToVec(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
            // Negative when the surfaces overlap.
            c.separation[k] = pt.getDistance();
        }
        return c;
    }

    // The enabled flag is read first: a record waiting to be freed has it off, so its collider
    // pointer is not followed.
    static bool Live(const PhysicsColliderRecord* r) {
        return r->enabled && !r->collider->gameObject()->destroyed();
    }

    // Statics and kinematic bodies count as at rest, which matches what Velocity reports for
    // kinematic ones.
    static Vector3 VelocityOf(const PhysicsColliderRecord* r) {
        return r->body && !r->body->kinematic ? r->body->preStepVelocity : Vector3(0);
    }

    // Goes by index and asks for the size each time, because a callback may add components and
    // move the list. It also stops as soon as a callback destroys or deactivates the object.
    static void Send(GameObject* go, const Collision& collision) {
        for (std::size_t i = 0; i < go->components().size(); ++i) {
            if (go->destroyed() || !go->activeInHierarchy())
                return;
            Component* c = go->components()[i].get();
            if (c->enabled())
                c->OnCollisionEnter(collision);
        }
    }

    // Tells one side of the pair about the other. Velocity is self minus other: a ball falling at
    // 5 onto a floor gets (0, -5, 0) and the floor gets (0, 5, 0). Normals point towards the
    // receiver, so they are turned round for the second collider.
    static void Deliver(const Contact& e, bool toA) {
        PhysicsColliderRecord* self = toA ? e.a : e.b;
        PhysicsColliderRecord* other = toA ? e.b : e.a;
        Collision collision;
        collision.collider = other->collider;
        collision.gameObject = other->collider->gameObject();
        collision.transform = other->collider->transform();
        collision.rigidbody = other->body ? other->body->rigidbody : nullptr;
        collision.relativeVelocity = VelocityOf(self) - VelocityOf(other);
        collision.contactCount = e.count;
        for (std::size_t k = 0; k < static_cast<std::size_t>(e.count); ++k) {
            ContactPoint& cp = collision.contacts[k];
            cp.point = e.point[k];
            cp.normal = toA ? e.normalTowardA[k] : -e.normalTowardA[k];
            cp.separation = e.separation[k];
            cp.thisCollider = self->collider;
            cp.otherCollider = other->collider;
        }
        GameObject* own = self->collider->gameObject();
        GameObject* bodyObject = self->body ? self->body->rigidbody->gameObject() : nullptr;
        Send(own, collision);
        // A collider on a child object also reports to the object of its body; when both are the
        // same object, it hears once.
        if (bodyObject && bodyObject != own)
            Send(bodyObject, collision);
    }

    void Dispatch() {
        dispatching = true;
        for (const Contact& e : entered) {
            if (!Live(e.a) || !Live(e.b))
                continue;  // an earlier callback took it out
            Deliver(e, true);
            Deliver(e, false);
        }
        entered.clear();
        dispatching = false;
        // The contacts that pointed at these records are cleared by now, so the records can go.
        for (PhysicsColliderRecord* r : doomedColliders)
            delete r;
        doomedColliders.clear();
        for (PhysicsBodyRecord* b : doomedBodies)
            delete b;
        doomedBodies.clear();
    }

    // Copies simulated poses to the transforms. Kinematic bodies are skipped because their
    // transform is the source, and sleeping ones because they have not moved.
    void WriteBack() {
        for (PhysicsBodyRecord* b : bodies) {
            if (!b->inWorld || b->kinematic)
                continue;
            btRigidBody* body = b->body.get();
            if (!body->isActive())
                continue;
            btTransform& x = body->getWorldTransform();
            if (b->linearFactor != Vector3(1)) {
                // The linear factor stops the solver, but hold the axis exactly anyway.
                btVector3 origin = x.getOrigin();
                btVector3 v = body->getLinearVelocity();
                for (int i = 0; i < 3; ++i) {
                    if (b->linearFactor[i] == 0) {
                        origin[i] = b->anchor[i];
                        v[i] = 0;
                    }
                }
                x.setOrigin(origin);
                body->setLinearVelocity(v);
            }
            b->rigidbody->transform()->SetPositionAndRotation(ToVec(x.getOrigin()),
                                                              ToQuat(x.getRotation()));
            // Without this the next SyncBody would see a changed transform and teleport the body,
            // which also wakes it, so nothing would ever sleep.
            MarkSynced(*b);
        }
    }
};

// --- PhysicsWorld ----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {
    // Gravity is held here, in Impl for ApplySettings to read and in Bullet's world; SetGravity
    // keeps the three equal.
    impl_->world.setGravity(ToBt(gravity_));
    impl_->gravity = gravity_;
    hook_ = runtime.AddHook(FramePhase::Physics, [this] { Step(runtime_.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook calls back into this object, so it goes first.
    runtime_.RemoveHook(hook_);
    Impl& w = *impl_;
    for (PhysicsColliderRecord* r : w.allColliders) {
        if (r->staticInWorld)
            w.world.removeCollisionObject(r->staticObject.get());
        // Components may outlive the world, so their pointers to it and to their records are
        // cleared before the records are deleted.
        r->collider->world_ = nullptr;
        r->collider->record_ = nullptr;
    }
    for (PhysicsBodyRecord* b : w.allBodies) {
        if (b->inWorld)
            w.world.removeRigidBody(b->body.get());
        b->rigidbody->world_ = nullptr;
        b->rigidbody->record_ = nullptr;
    }
    for (PhysicsColliderRecord* r : w.allColliders)
        delete r;
    for (PhysicsBodyRecord* b : w.allBodies)
        delete b;
    // A record leaves the full lists before it is put on a doomed list, so none is deleted twice.
    for (PhysicsColliderRecord* r : w.doomedColliders)
        delete r;
    for (PhysicsBodyRecord* b : w.doomedBodies)
        delete b;
}

PhysicsWorld& PhysicsWorld::Instance() {
    return Runtime::Current().Get<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!Finite(g)) {
        Log::Warning("Physics: gravity must be finite, ignored");
        return;
    }
    gravity_ = g;
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    // Bullet's own setter passes over sleeping bodies, so every dynamic body that uses gravity
    // gets the value here, and is woken to react to it.
    for (PhysicsBodyRecord* b : impl_->bodies) {
        if (b->kinematic || !b->rigidbody->useGravity())
            continue;
        b->body->setGravity(ToBt(g));
        b->body->activate(true);
    }
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    if (w.stepping) {
        Log::Warning("Physics: a step was asked for from inside a collision callback, ignored");
        return;
    }
    w.stepping = true;
    if (dt != w.appliedDt) {
        w.appliedDt = dt;
        for (PhysicsBodyRecord* b : w.bodies)
            b->body->setDamping(DampingFor(b->rigidbody->drag(), dt),
                                DampingFor(b->rigidbody->angularDrag(), dt));
    }
    // Transforms come first, then the velocity is noted, so it includes everything game code set
    // before this step.
    for (PhysicsBodyRecord* b : w.bodies) {
        w.SyncBody(*b);
        b->preStepVelocity = b->kinematic ? Vector3(0) : ToVec(b->body->getLinearVelocity());
    }
    for (PhysicsColliderRecord* r : w.statics) {
        if (r->collider->transform()->version() == r->syncedVersion)
            continue;
        w.UpdateDims(*r);
        w.PlaceStatic(*r);
    }
    // Zero substeps makes Bullet take exactly one step of length dt, without collecting leftover
    // time or interpolating.
    w.world.stepSimulation(dt, 0, dt);
    // Poses are written before callbacks run, so they see where objects ended up, and contacts are
    // collected before callbacks can alter the manifolds.
    w.WriteBack();
    w.CollectContacts();
    w.Dispatch();
    w.stepping = false;
}

// Tests the enabled colliders one by one, triggers included, in creation order, and hands overlaps
// to the sink until it returns false. A bad centre or a negative or non-finite radius finds
// nothing; radius 0 asks about a single point.
template <class Sink>
void PhysicsWorld::ForEachOverlap(const Vector3& center, float radius, int layerMask,
                                  Sink&& sink) const {
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius))
        return;
    for (const PhysicsColliderRecord* r : impl_->colliders) {
        Collider* c = r->collider;
        const GameObject* go = c->gameObject();
        if (go->destroyed() || !LayerInMask(go->layer, layerMask))
            continue;
        if (OverlapsSphere(ShapeOf(*c), center, radius) && !sink(c))
            return;
    }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   int layerMask) const {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask);
    return out;
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                 std::vector<Collider*>& results, int layerMask) const {
    results.clear();
    ForEachOverlap(center, radius, layerMask, [&](Collider* c) {
        results.push_back(c);
        return true;
    });
}

int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                        std::span<Collider*> results, int layerMask) const {
    std::size_t n = 0;
    // The sink writes before it checks for room, so an empty span must be caught here. With room
    // for 4 and six overlaps, the four oldest colliders are stored and 4 is returned.
    if (results.empty())
        return 0;
    ForEachOverlap(center, radius, layerMask, [&](Collider* c) {
        results[n++] = c;
        return n < results.size();
    });
    return static_cast<int>(n);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) const {
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0))
        return false;
    const float len = glm::length(direction);
    if (!(len > 1e-12f))
        return false;
    // Made unit length, so distances are in world units however long the given direction is. A
    // direction near zero was refused above.
    const Vector3 dir = direction / len;
    bool any = false;
    float best = maxDistance;
    for (const PhysicsColliderRecord* r : impl_->colliders) {
        Collider* c = r->collider;
        const GameObject* go = c->gameObject();
        if (go->destroyed() || !LayerInMask(go->layer, layerMask))
            continue;
        float t = 0;
        Vector3 n{0};
        if (!RayEnters(ShapeOf(*c), origin, dir, t, n))
            continue;
        // The first hit may lie exactly at maxDistance; later ones must be strictly nearer. At
        // equal distance the older collider therefore wins. On a miss the caller's hit is left
        // untouched.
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

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

// Counts bodies in Bullet's world, so an enabled body without colliders is left out.
int PhysicsWorld::bodyCount() const {
    int n = 0;
    for (const PhysicsBodyRecord* b : impl_->bodies)
        n += b->inWorld ? 1 : 0;
    return n;
}

// --- colliders ---------------------------------------------------------------------------

PhysicsColliderRecord* PhysicsWorld::CreateCollider(Collider* collider) {
    // The record belongs to the world until DestroyCollider or the destructor frees it. It starts
    // disabled, with its shape already made, so Attach can use it at once.
    auto* r = new PhysicsColliderRecord();
    r->collider = collider;
    r->serial = ++impl_->nextSerial;
    impl_->allColliders.push_back(r);
    impl_->UpdateDims(*r);
    return r;
}

void PhysicsWorld::EnableCollider(PhysicsColliderRecord* r) {
    Impl& w = *impl_;
    if (r->enabled)
        return;
    r->enabled = true;
    // Placed by serial, not by the time of enabling, so queries go through colliders in the same
    // order after one is switched off and on.
    w.colliders.insert(std::upper_bound(w.colliders.begin(), w.colliders.end(), r,
                                        [](auto* x, auto* y) { return x->serial < y->serial; }),
                       r);
    w.Attach(*r, Impl::FindOwner(*r));
}

void PhysicsWorld::DisableCollider(PhysicsColliderRecord* r) {
    Impl& w = *impl_;
    if (!r->enabled)
        return;
    w.Detach(*r);
    r->enabled = false;
    std::erase(w.colliders, r);
    w.ForgetContacts(r->serial);
}

void PhysicsWorld::DestroyCollider(PhysicsColliderRecord* r) {
    Impl& w = *impl_;
    DisableCollider(r);
    std::erase(w.allColliders, r);
    r->collider->record_ = nullptr;
    // During callbacks the contact being delivered may still refer to this record, so it is
    // already out of the world but is freed at the end of Dispatch.
    if (w.dispatching) {
        w.doomedColliders.push_back(r);
    } else {
        delete r;
    }
}

// Finds the collider's owner afresh, as needed after a change of parent. Unlike disabling, this
// keeps its contact history, so pairs that still touch are not reported again.
void PhysicsWorld::ReattachCollider(PhysicsColliderRecord* r) {
    if (!r->enabled)
        return;
    impl_->Detach(*r);
    impl_->Attach(*r, Impl::FindOwner(*r));
}

// For a collider in a body the whole body is rebuilt, because its mass, surface and choice of
// shape can all depend on this one. A disabled collider just has its shape resized; the rest
// happens when it is enabled.
void PhysicsWorld::ColliderChanged(PhysicsColliderRecord* r) {
    Impl& w = *impl_;
    if (!r->enabled) {
        w.UpdateDims(*r);
        return;
    }
    if (PhysicsBodyRecord* b = r->body) {
        w.RebuildBody(*b);
        b->syncedVersion = 0;
    } else if (r->staticInWorld) {
        w.UpdateDims(*r);
        w.ApplyStaticSurface(*r);
        w.PlaceStatic(*r);
    }
}

Rigidbody* PhysicsWorld::AttachedBody(const PhysicsColliderRecord* r) {
    return r && r->enabled && r->body ? r->body->rigidbody : nullptr;
}
bool PhysicsWorld::InWorld(const PhysicsColliderRecord* r) {
    return r && r->enabled;
}
std::uint64_t PhysicsWorld::Serial(const PhysicsColliderRecord* r) {
    return r ? r->serial : 0;
}

// --- bodies ------------------------------------------------------------------------------

PhysicsBodyRecord* PhysicsWorld::CreateBody(Rigidbody* rigidbody) {
    Impl& w = *impl_;
    auto* b = new PhysicsBodyRecord();
    b->rigidbody = rigidbody;
    // A pooled body's collider goes on and off all through play; its list is made once.
    b->colliders.reserve(1);
    // There is no motion state: poses go in through Teleport and come out through WriteBack. The
    // empty shape holds the place until a collider arrives.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody->mass(), nullptr, &w.emptyShape);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kBodyTag);
    b->body->setUserPointer(b);
    b->kinematic = false;
    w.allBodies.push_back(b);
    return b;
}

void PhysicsWorld::EnableBody(PhysicsBodyRecord* b) {
    Impl& w = *impl_;
    if (b->enabled)
        return;
    b->enabled = true;
    w.bodies.push_back(b);
    btRigidBody* body = b->body.get();
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    // The pose goes in before the rebuild, because ApplySettings takes the anchor from the Bullet
    // body's position.
    w.Teleport(*b);
    // Colliders below this body that no nearer body claims move with it from now on.
    const Transform* own = b->rigidbody->transform();
    bool adopted = false;
    for (PhysicsColliderRecord* r : w.colliders) {
        if (r->body == b || !r->collider->transform()->IsChildOf(own))
            continue;
        // A body nearer to the collider keeps it. The search can find this body because its
        // enabled flag was set above.
        if (Impl::FindOwner(*r) != b)
            continue;
        // The collider leaves its old place first, either a body further up, which is rebuilt
        // without it, or the static list.
        if (r->body) {
            PhysicsBodyRecord* previous = r->body;
            std::erase(previous->colliders, r);
            r->body = nullptr;
            w.RebuildBody(*previous);
        } else if (r->staticInWorld) {
            w.world.removeCollisionObject(r->staticObject.get());
            r->staticInWorld = false;
            std::erase(w.statics, r);
        }
        r->body = b;
        b->colliders.push_back(r);
        adopted = true;
    }
    if (adopted)
        std::sort(b->colliders.begin(), b->colliders.end(),
                  [](auto* x, auto* y) { return x->serial < y->serial; });
    w.RebuildBody(*b);
    b->syncedVersion = 0;
}

void PhysicsWorld::DisableBody(PhysicsBodyRecord* b) {
    Impl& w = *impl_;
    if (!b->enabled)
        return;
    // The flag goes off before colliders look for a new owner, so the search passes this body by
    // and they land on a body higher up or become static.
    w.RemoveFromWorld(*b);
    b->enabled = false;
    std::erase(w.bodies, b);
    // The body's list and the scratch list trade buffers, so switching pooled bodies off and on
    // keeps every list's room and allocates nothing.
    std::vector<PhysicsColliderRecord*>& orphans = w.orphans;
    orphans.clear();
    orphans.swap(b->colliders);
    b->usesCompound = false;
    // The body must not keep pointing at a shape that belongs to a collider, which may be
    // destroyed before the body is enabled again.
    b->body->setCollisionShape(&w.emptyShape);
    for (PhysicsColliderRecord* r : orphans) {
        r->body = nullptr;
        r->childIndex = -1;
        // A collider on an object that is going inactive leaves with its own OnDisable.
        if (r->collider->isActiveAndEnabled())
            w.Attach(*r, Impl::FindOwner(*r));
    }
}

// Disabling hands its colliders on first, so no collider record still points at this body when it
// is freed.
void PhysicsWorld::DestroyBody(PhysicsBodyRecord* b) {
    Impl& w = *impl_;
    DisableBody(b);
    std::erase(w.allBodies, b);
    b->rigidbody->record_ = nullptr;
    if (w.dispatching) {
        w.doomedBodies.push_back(b);
    } else {
        delete b;
    }
}

// With membership set, the body is taken out and put back around the change, since Bullet sorts
// bodies by their kinematic and static flags when they are added. A body that was outside stays
// outside.
void PhysicsWorld::BodySettingsChanged(PhysicsBodyRecord* b, bool membership) {
    Impl& w = *impl_;
    const bool wasIn = b->inWorld;
    if (membership)
        w.RemoveFromWorld(*b);
    w.ApplySettings(*b);
    if (membership && wasIn)
        w.AddToWorld(*b);
}

Vector3 PhysicsWorld::Velocity(const PhysicsBodyRecord* b) {
    return b->kinematic ? Vector3(0) : ToVec(b->body->getLinearVelocity());
}

Vector3 PhysicsWorld::AngularVelocity(const PhysicsBodyRecord* b) {
    return b->kinematic ? Vector3(0) : ToVec(b->body->getAngularVelocity());
}

void PhysicsWorld::SetVelocity(PhysicsBodyRecord* b, const Vector3& v) {
    if (b->kinematic || !Finite(v))
        return;
    // Frozen axes get no speed. A zero velocity is still set but does not wake a sleeping body.
    b->body->setLinearVelocity(ToBt(v * b->linearFactor));
    if (v != Vector3(0))
        b->body->activate(true);
}

void PhysicsWorld::SetAngularVelocity(PhysicsBodyRecord* b, const Vector3& w) {
    if (b->kinematic || !Finite(w))
        return;
    b->body->setAngularVelocity(ToBt(w) * b->body->getAngularFactor());
    if (w != Vector3(0))
        b->body->activate(true);
}

// The two modes that ignore mass are multiplied by it first: on a mass of 2, an impulse of 10 and
// a velocity change of 5 both add 5 m/s. Forces act through the next step; impulses change the
// velocity at once. Any call that passes the checks wakes the body.
void PhysicsWorld::AddForce(PhysicsBodyRecord* b, const Vector3& f, int mode) {
    if (b->kinematic || !Finite(f))
        return;
    btRigidBody* body = b->body.get();
    const float mass = b->rigidbody->mass();
    switch (static_cast<ForceMode>(mode)) {
        case ForceMode::Force:
            body->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(ToBt(f * mass));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(ToBt(f * mass));
            break;
    }
    body->activate(true);
}

bool PhysicsWorld::IsSleeping(const PhysicsBodyRecord* b) {
    // A body that is merely ready to sleep still counts as awake.
    return b->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(PhysicsBodyRecord* b) {
    if (!b->kinematic)
        b->body->activate(true);
}

void PhysicsWorld::Sleep(PhysicsBodyRecord* b) {
    if (b->kinematic)
        return;
    // Speed is cleared first, so a body that is woken later does not carry on with its old motion.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
