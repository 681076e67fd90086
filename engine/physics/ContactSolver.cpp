#include "engine/physics/ContactSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>
#include <emmintrin.h>

#include <algorithm>

namespace engine {

namespace {

// The w lane of Bullet's vectors is padding: sums leave it out, increments leave it alone.
// Bullet's own vectors are aligned to 4 bytes only in this build, hence the unaligned loads.
const __m128 kXyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));

inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

inline void AddScaled(btVector3& v, const btVector3& d, __m128 s) {
    _mm_storeu_ps(v.m_floats, _mm_add_ps(Load(v), _mm_and_ps(_mm_mul_ps(Load(d), s), kXyz)));
}

inline float Sum3(__m128 v) {
    const __m128 xy = _mm_add_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2))));
}

// The same products and sums, in the same order, as btVector3's dot and cross, four lanes at a
// time: the rows come out bit for bit as Bullet's vector code makes them.
inline float Dot(__m128 a, __m128 b) {
    return Sum3(_mm_mul_ps(a, b));
}

inline __m128 Cross(__m128 a, __m128 b) {
    const __m128 aYzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bZxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 aZxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 bYzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    return _mm_sub_ps(_mm_mul_ps(aYzx, bZxy), _mm_mul_ps(aZxy, bYzx));
}

inline void Store(btVector3& v, __m128 x) {
    _mm_storeu_ps(v.m_floats, x);
}

// A vector Bullet's scalar code has just written, taken lane by lane: loaded whole, it would
// wait for the scalar stores to reach the cache instead of being forwarded from them.
inline __m128 LoadFresh(const btVector3& v) {
    return _mm_set_ps(0, v.z(), v.y(), v.x());
}

// Squared lever arm (a tenth of a millimetre) below which a row is taken to pass through the
// centres: rounding leaves a sphere's normal some micrometres off them.
constexpr btScalar kNoLever = 1e-8f;

inline float Square(float x) {
    return x * x;
}

inline bool NonZero(const btVector3& v) {
    return v.x() != 0 || v.y() != 0 || v.z() != 0;
}

// The velocity of an object's point before this step's forces and contacts.
btVector3 PointVelocity(const btCollisionObject* o, const btVector3& rel) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    // Body::v already holds this step's forces. Reading the body itself keeps one step's gravity
    // from counting as an approach, which could make a resting object bounce.
    return rb ? rb->getVelocityInLocalPoint(rel) : btVector3(0, 0, 0);
}

// The change of a body's turn per unit impulse along a row's angular part. A template over the
// solver's body record, so that the header needs no vector types.
template <class Body>
__m128 AngularResponse(const Body& body, __m128 axis) {
    // A sphere's world inverse inertia is its local one, whatever its turn.
    if (body.isotropic)
        return _mm_mul_ps(_mm_mul_ps(axis, _mm_set1_ps(body.invInertiaScalar)),
                          Load(body.angularFactor));
    btVector3 a;
    Store(a, axis);
    return LoadFresh((body.invInertia * a) * body.angularFactor);
}

}  // namespace

ContactSolver::ContactSolver() {
    moving_.reserve(128);
    touching_.reserve(256);
    bodies_.reserve(128);
    normals_.reserve(256);
    frictions_.reserve(512);
    points_.reserve(256);
}

// A sleeping body counts as not moving: contacts treat it like a wall, and Finish leaves its
// velocity alone.
bool ContactSolver::Moves(const btCollisionObject* o) {
    return btRigidBody::upcast(o) && !o->isStaticOrKinematicObject() && o->isActive();
}

// One side has to move. With two unmoving sides the row's mass sum would be 0, and AddContact
// would divide by it when no cfm is set.
bool ContactSolver::NeedsResponse(const btPersistentManifold& m) {
    const btCollisionObject* a = m.getBody0();
    const btCollisionObject* b = m.getBody1();
    return m.getNumContacts() > 0 && a->hasContactResponse() && b->hasContactResponse() &&
           (Moves(a) || Moves(b));
}

bool ContactSolver::Plain(int numConstraints, const btContactSolverInfo& info) {
    const int mode = info.m_solverMode;
    if (numConstraints > 0 || (mode & SOLVER_ENABLE_FRICTION_DIRECTION_CACHING))
        return false;
    return !(mode & SOLVER_USE_2_FRICTION_DIRECTIONS) ||
           (mode & SOLVER_DISABLE_IMPLICIT_CONE_FRICTION);
}

bool ContactSolver::Plain(const btPersistentManifold& m) {
    if (m.getBody0()->hasAnisotropicFriction() || m.getBody1()->hasAnisotropicFriction())
        return false;
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        if (p.m_contactPointFlags != 0 || p.m_combinedRollingFriction > 0 ||
            p.m_combinedSpinningFriction > 0)
            return false;
    }
    return true;
}

// The solver's record of an object, made on first sight. Bullet leaves the companion id free for
// the solver while it runs; Finish gives it back as it was (-1).
int ContactSolver::BodyIndex(btCollisionObject* o, const btContactSolverInfo& info) {
    // An object in several contacts gets one record, so its rows see each other's velocity
    // changes.
    if (o->getCompanionId() >= 0)
        return o->getCompanionId();
    const int index = static_cast<int>(bodies_.size());
    Body& b = bodies_.emplace_back();
    const btVector3 zero(0, 0, 0);
    b.object = o;
    b.push = zero;
    b.turn = zero;
    btRigidBody* rb = btRigidBody::upcast(o);
    if (Moves(o)) {
        const btScalar dt = info.m_timeStep;
        b.rb = rb;
        // Per axis: a linear factor of 0 makes the inverse mass 0 there, so contacts cannot push
        // the body along that axis.
        b.invMass = rb->getLinearFactor() * rb->getInvMass();
        b.angularFactor = rb->getAngularFactor();
        b.invInertia = rb->getInvInertiaTensorWorld();
        const btVector3& diag = rb->getInvInertiaDiagLocal();
        b.isotropic = diag.x() == diag.y() && diag.y() == diag.z();
        b.invInertiaScalar = diag.x();
        // This step's forces first, as Bullet's solver does.
        b.v = rb->getLinearVelocity() + rb->getTotalForce() * rb->getInvMass() * dt;
        btVector3 torque = rb->getTotalTorque() * b.invInertia * dt;
        const int flags = rb->getFlags();
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
            torque -=
                rb->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) * b.invInertia * dt;
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
            torque += rb->computeGyroscopicImpulseImplicit_World(dt);
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
            torque += rb->computeGyroscopicImpulseImplicit_Body(dt);
        // By here torque is a change of angular velocity: inverse inertia and the time step are
        // already in it.
        b.w = rb->getAngularVelocity() + torque;
    } else {
        // Static, kinematic or asleep: contacts do not move it, but a kinematic body brings its
        // motion.
        b.rb = nullptr;
        // Zero inverse masses make the responses zero, so the solving loops can add to both sides
        // without asking which one moves.
        b.invMass = zero;
        b.angularFactor = zero;
        b.invInertia.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);
        b.isotropic = true;
        b.invInertiaScalar = 0;
        b.v = rb ? rb->getLinearVelocity() : zero;
        b.w = rb ? rb->getAngularVelocity() : zero;
    }
    o->setCompanionId(index);
    return index;
}

template <class Vector>
inline void ContactSolver::MakeRow(Row& r, Vector d, Vector relA, Vector relB, btScalar cfm) const {
    const Body& a = bodies_[static_cast<std::size_t>(r.a)];
    const Body& b = bodies_[static_cast<std::size_t>(r.b)];
    const __m128 angA = Cross(relA, d);
    const __m128 angB = Cross(d, relB);
    const __m128 linA = _mm_mul_ps(d, Load(a.invMass));
    const __m128 linB = _mm_mul_ps(_mm_xor_ps(d, _mm_set1_ps(-0.0f)), Load(b.invMass));
    const __m128 respA = AngularResponse(a, angA);
    const __m128 respB = AngularResponse(b, angB);
    Store(r.linA, d);
    Store(r.angA, angA);
    Store(r.angB, angB);
    Store(r.responseLinA, linA);
    Store(r.responseLinB, linB);
    Store(r.responseAngA, respA);
    Store(r.responseAngB, respB);
    r.linear = Dot(angA, angA) < kNoLever && Dot(angB, angB) < kNoLever;
    r.response = Dot(d, linA) + Dot(angA, respA) - Dot(d, linB) + Dot(angB, respB);
    r.cfm = cfm;
}

// Apart from the making of the rows, where each division held up the next row.
inline void ContactSolver::Weigh(Row& r, btScalar sor) {
    // A direction along which both bodies are locked (a frozen axis, a frozen turn) takes no
    // impulse at all.
    r.mass = r.response > SIMD_EPSILON ? sor / (r.response + r.cfm) : 0;
    r.cfm = r.cfm * r.mass;
}

void ContactSolver::AddContact(btManifoldPoint& cp, int ia, int ib,
                               const btContactSolverInfo& info) {
    const Body& a = bodies_[static_cast<std::size_t>(ia)];
    const Body& b = bodies_[static_cast<std::size_t>(ib)];
    const btVector3& n = cp.m_normalWorldOnB;  // from B towards A
    const __m128 relA4 =
        _mm_sub_ps(Load(cp.getPositionWorldOnA()), Load(a.object->getWorldTransform().getOrigin()));
    const __m128 relB4 =
        _mm_sub_ps(Load(cp.getPositionWorldOnB()), Load(b.object->getWorldTransform().getOrigin()));
    btVector3 relA;
    btVector3 relB;
    Store(relA, relA4);
    Store(relB, relB4);
    const btScalar invDt = invDt_;
    const bool warm = info.m_solverMode & SOLVER_USE_WARMSTARTING;

    Row& r = normals_.emplace_back();
    r.a = ia;
    r.b = ib;
    MakeRow(r, Load(n), relA4, relB4, info.m_globalCfm * invDt);
    r.friction = cp.m_combinedFriction;
    r.impulse = warm ? cp.m_appliedImpulse * info.m_warmstartingFactor : 0;
    r.pushImpulse = 0;
    r.pushTarget = 0;
    // Bounce only off an approach faster than the threshold.
    const btScalar approach = n.dot(PointVelocity(a.object, relA) - PointVelocity(b.object, relB));
    r.target = btFabs(approach) < info.m_restitutionVelocityThreshold
                   ? 0
                   : btMax(btScalar(0), cp.m_combinedRestitution * -approach);
    const btScalar penetration = cp.getDistance() + info.m_linearSlop;
    if (penetration > 0) {
        r.target -= penetration * invDt;  // not touching yet: may close the gap, no more
    } else {
        // A deep overlap (a spawn, a teleport) is taken out over a few steps: pushed out all at
        // once, a ball squeezed against a wall by its neighbours goes through the wall.
        const btScalar out = btMin(-penetration * info.m_erp2, maxPush_) * invDt;
        if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold)
            r.target += out;
        else
            r.pushTarget = out;
    }
    points_.push_back(&cp);

    // Friction along the sliding direction, or along fixed tangents when there is none.
    const bool fixed = (info.m_solverMode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION);
    btVector3 dir[2];
    btScalar slip2 = 0;
    if (!fixed) {
        const btVector3 slip =
            (a.v + a.w.cross(relA)) - (b.v + b.w.cross(relB));  // forces in, no contact yet
        dir[0] = slip - n * n.dot(slip);
        slip2 = dir[0].length2();
    }
    if (!fixed && slip2 > SIMD_EPSILON) {
        dir[0] *= btScalar(1) / btSqrt(slip2);
        dir[1] = dir[0].cross(n).normalized();
    } else {
        btPlaneSpace1(n, dir[0], dir[1]);
    }
    // On fixed tangents the second one is needed wherever a body can slide along it (in the
    // play plane it is the depth axis, locked for board spheres).
    const bool both =
        (info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) ||
        (fixed && (dir[1] * a.invMass).length2() + (dir[1] * b.invMass).length2() > SIMD_EPSILON);
    r.frictions = both ? 2 : 1;
    const btScalar lateral[2] = {cp.m_appliedImpulseLateral1, cp.m_appliedImpulseLateral2};
    for (int k = 0; k < r.frictions; ++k) {
        Row& f = frictions_.emplace_back();
        f.a = ia;
        f.b = ib;
        MakeRow(f, LoadFresh(dir[k]), relA4, relB4, 0);
        f.target = 0;
        f.pushTarget = 0;
        f.friction = cp.m_combinedFriction;
        f.frictions = 0;
        f.impulse = warm ? lateral[k] * info.m_warmstartingFactor : 0;
        f.pushImpulse = 0;
    }
}

void ContactSolver::AddContacts(btPersistentManifold& m, const btContactSolverInfo& info) {
    const int a = BodyIndex(const_cast<btCollisionObject*>(m.getBody0()), info);
    const int b = BodyIndex(const_cast<btCollisionObject*>(m.getBody1()), info);
    for (int j = 0; j < m.getNumContacts(); ++j) {
        btManifoldPoint& cp = m.getContactPoint(j);
        if (cp.getDistance() <= m.getContactProcessingThreshold())
            AddContact(cp, a, b, info);
    }
}

// The relative velocity along a row and the change an impulse makes, for the velocities or the
// push: `linear` and `angular` pick which of the body's vectors.
template <btVector3 ContactSolver::Body::*linear, btVector3 ContactSolver::Body::*angular>
float ContactSolver::Solve(Row& r, float target, float& accumulated, float lower, float upper) {
    Body& a = bodies_[static_cast<std::size_t>(r.a)];
    Body& b = bodies_[static_cast<std::size_t>(r.b)];
    __m128 rel = _mm_mul_ps(Load(r.linA), _mm_sub_ps(Load(a.*linear), Load(b.*linear)));
    if (!r.linear) {
        rel = _mm_add_ps(rel, _mm_mul_ps(Load(r.angA), Load(a.*angular)));
        rel = _mm_add_ps(rel, _mm_mul_ps(Load(r.angB), Load(b.*angular)));
    }
    float delta = r.mass * (target - Sum3(rel)) - accumulated * r.cfm;
    const float total = std::clamp(accumulated + delta, lower, upper);
    delta = total - accumulated;
    accumulated = total;
    const __m128 d = _mm_set1_ps(delta);
    AddScaled(a.*linear, r.responseLinA, d);
    AddScaled(b.*linear, r.responseLinB, d);
    if (!r.linear) {
        AddScaled(a.*angular, r.responseAngA, d);
        AddScaled(b.*angular, r.responseAngB, d);
    }
    return delta;
}

inline float ContactSolver::SolveVelocity(Row& r, float lower, float upper) {
    return Solve<&Body::v, &Body::w>(r, r.target, r.impulse, lower, upper);
}

inline float ContactSolver::SolvePush(Row& r) {
    return Solve<&Body::push, &Body::turn>(r, r.pushTarget, r.pushImpulse, 0, BT_LARGE_FLOAT);
}

btScalar ContactSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                   btPersistentManifold** manifolds, int numManifolds,
                                   btTypedConstraint** constraints, int numConstraints,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                   btDispatcher* dispatcher) {
    moving_.resizeNoInitialize(0);
    touching_.resizeNoInitialize(0);
    bodies_.clear();
    normals_.clear();
    frictions_.clear();
    points_.clear();
    invDt_ = btScalar(1) / info.m_timeStep;
    // The records are made on the passes that pick the bodies and the manifolds and learn
    // whether the contacts are plain, while each is at hand; should one not be, those made so
    // far are let go and Bullet's solver takes the group.
    bool plain = Plain(numConstraints, info);
    for (int i = 0; i < numBodies; ++i) {
        if (!Moves(bodies[i]))
            continue;
        moving_.push_back(bodies[i]);
        if (plain)
            BodyIndex(bodies[i], info);
    }
    for (int i = 0; i < numManifolds; ++i) {
        btPersistentManifold& m = *manifolds[i];
        if (!NeedsResponse(m))
            continue;
        touching_.push_back(&m);
        plain = plain && Plain(m);
        if (plain)
            AddContacts(m, info);
    }
    if (!plain) {
        for (const Body& b : bodies_)
            b.object->setCompanionId(-1);
        return btSequentialImpulseConstraintSolver::solveGroup(
            moving_.size() ? &moving_[0] : nullptr, moving_.size(),
            touching_.size() ? &touching_[0] : nullptr, touching_.size(), constraints,
            numConstraints, info, debugDrawer, dispatcher);
    }

    // Last step's impulses, all applied before the first iteration.
    for (std::vector<Row>* rows : {&normals_, &frictions_}) {
        for (Row& r : *rows) {
            Weigh(r, info.m_sor);
            Body& a = bodies_[static_cast<std::size_t>(r.a)];
            Body& b = bodies_[static_cast<std::size_t>(r.b)];
            const __m128 d = _mm_set1_ps(r.impulse);
            AddScaled(a.v, r.responseLinA, d);
            AddScaled(a.w, r.responseAngA, d);
            AddScaled(b.v, r.responseLinB, d);
            AddScaled(b.w, r.responseAngB, d);
        }
    }

    // Bullet's early stop: all rows changed their velocity by less than the threshold.
    const bool early = info.m_leastSquaresResidualThreshold > 0;
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        float residual = 0;
        for (Row& r : normals_) {
            const float change = SolveVelocity(r, 0, BT_LARGE_FLOAT);
            if (early)
                residual = std::max(residual, Square(change * r.response));
        }
        Row* f = frictions_.data();
        for (const Row& r : normals_) {
            const float bound = std::max(r.impulse, 0.0f);
            for (int k = 0; k < r.frictions; ++k, ++f) {
                const float change = SolveVelocity(*f, -f->friction * bound, f->friction * bound);
                if (early)
                    residual = std::max(residual, Square(change * f->response));
            }
        }
        if (early && residual <= info.m_leastSquaresResidualThreshold)
            break;
    }
    if (info.m_splitImpulse) {
        for (int iteration = 0; iteration < pushIterations_; ++iteration) {
            float residual = 0;
            for (Row& r : normals_) {
                if (r.pushTarget == 0)
                    continue;
                const float change = SolvePush(r);
                if (early)
                    residual = std::max(residual, Square(change * r.response));
            }
            if (early && residual <= info.m_leastSquaresResidualThreshold)
                break;
        }
    }
    Finish(info);
    return 0;
}

void ContactSolver::Finish(const btContactSolverInfo& info) {
    const Row* f = frictions_.data();
    for (std::size_t k = 0; k < points_.size(); ++k) {
        btManifoldPoint& cp = *points_[k];
        const Row& r = normals_[k];
        cp.m_appliedImpulse = r.impulse;
        cp.m_appliedImpulseLateral1 = f[0].impulse;
        cp.m_appliedImpulseLateral2 = r.frictions == 2 ? f[1].impulse : 0;
        f += r.frictions;
    }
    for (Body& b : bodies_) {
        b.object->setCompanionId(-1);
        if (!b.rb)
            continue;
        b.rb->setLinearVelocity(b.v);
        b.rb->setAngularVelocity(b.w);
        if (info.m_splitImpulse && (NonZero(b.push) || NonZero(b.turn))) {
            btTransform moved;
            btTransformUtil::integrateTransform(b.rb->getWorldTransform(), b.push,
                                                b.turn * info.m_splitImpulseTurnErp,
                                                info.m_timeStep, moved);
            b.rb->setWorldTransform(moved);
        }
    }
}

}  // namespace engine
