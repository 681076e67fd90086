/*
 * Solves contacts between rigid bodies with sequential impulses, beside Bullet's own solver.
 * solveGroup keeps the bodies and manifolds that matter, hands the group to the base class when
 * Plain finds something this code has no rows for, and otherwise builds one Body per object and
 * one Row per contact direction. It then applies last step's impulses, iterates over the rows, and
 * lets Finish write velocities, positions and impulses back. The lists are members reused from
 * call to call, and companion ids index bodies_ until Finish, so a solver can work on one group at
 * a time.
 */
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

// touching_ must be filled before this runs. Constraints get no rows here and cached friction
// directions are not read, so both go to Bullet.
bool ContactSolver::Plain(int numConstraints, const btContactSolverInfo& info) const {
    const int mode = info.m_solverMode;
    if (numConstraints > 0 || (mode & SOLVER_ENABLE_FRICTION_DIRECTION_CACHING))
        return false;
    // With two friction directions Bullet by default couples them into a cone. The rows here clamp
    // each direction on its own, so two directions are taken only when that coupling is switched
    // off.
    if ((mode & SOLVER_USE_2_FRICTION_DIRECTIONS) &&
        !(mode & SOLVER_DISABLE_IMPLICIT_CONE_FRICTION))
        return false;
    for (int i = 0; i < touching_.size(); ++i) {
        const btPersistentManifold& m = *touching_[i];
        if (m.getBody0()->hasAnisotropicFriction() || m.getBody1()->hasAnisotropicFriction())
            return false;
        for (int j = 0; j < m.getNumContacts(); ++j) {
            // AddContact ignores a point's flags and makes no rolling or spinning rows, so one
            // such point sends the whole group to Bullet.
            const btManifoldPoint& p = m.getContactPoint(j);
            if (p.m_contactPointFlags != 0 || p.m_combinedRollingFriction > 0 ||
                p.m_combinedSpinningFriction > 0)
                return false;
        }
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

btVector3 ContactSolver::AngularResponse(const Body& body, const btVector3& axis) {
    // A sphere's world inverse inertia is its local one, whatever its turn.
    const btVector3 turned = body.isotropic ? axis * body.invInertiaScalar : body.invInertia * axis;
    return turned * body.angularFactor;
}

// A row measures relative velocity along dir at the contact, with dir acting on A and -dir on B.
// angB is dir x relB, the reverse order of angA, so that it already carries B's minus sign.
void ContactSolver::MakeRow(Row& r, const btVector3& dir, const btVector3& relA,
                            const btVector3& relB) const {
    const Body& a = bodies_[static_cast<std::size_t>(r.a)];
    const Body& b = bodies_[static_cast<std::size_t>(r.b)];
    r.linA = dir;
    r.angA = relA.cross(dir);
    r.angB = dir.cross(relB);
    r.responseLinA = dir * a.invMass;
    r.responseLinB = -dir * b.invMass;
    r.responseAngA = AngularResponse(a, r.angA);
    r.responseAngB = AngularResponse(b, r.angB);
    // J M^-1 J^T; the caller turns it into the row's mass.
    r.mass = r.linA.dot(r.responseLinA) + r.angA.dot(r.responseAngA) - r.linA.dot(r.responseLinB) +
             r.angB.dot(r.responseAngB);
}

void ContactSolver::AddContact(btManifoldPoint& cp, int ia, int ib,
                               const btContactSolverInfo& info) {
    const Body& a = bodies_[static_cast<std::size_t>(ia)];
    const Body& b = bodies_[static_cast<std::size_t>(ib)];
    const btVector3& n = cp.m_normalWorldOnB;  // from B towards A
    const btVector3 relA = cp.getPositionWorldOnA() - a.object->getWorldTransform().getOrigin();
    const btVector3 relB = cp.getPositionWorldOnB() - b.object->getWorldTransform().getOrigin();
    const btScalar invDt = btScalar(1) / info.m_timeStep;
    const btScalar cfm = info.m_globalCfm * invDt;
    const bool warm = info.m_solverMode & SOLVER_USE_WARMSTARTING;

    Row& r = normals_.emplace_back();
    r.a = ia;
    r.b = ib;
    MakeRow(r, n, relA, relB);
    // Dividing once here lets the iterations multiply. With a sum of 0.5, no cfm and m_sor 1, the
    // mass is 2, and a missing velocity of 3 takes an impulse of 6.
    r.mass = info.m_sor / (r.mass + cfm);
    r.cfm = cfm * r.mass;
    r.friction = cp.m_combinedFriction;
    r.impulse = warm ? cp.m_appliedImpulse * info.m_warmstartingFactor : 0;
    r.pushImpulse = 0;
    r.pushTarget = 0;
    // Bounce only off an approach faster than the threshold.
    const btScalar approach = n.dot(PointVelocity(a.object, relA) - PointVelocity(b.object, relB));
    // approach is negative while closing. At -4 with restitution 0.5 the target is a parting speed
    // of 2; when the points already part, the product is negative and the maximum gives 0.
    r.target = btFabs(approach) < info.m_restitutionVelocityThreshold
                   ? 0
                   : btMax(btScalar(0), cp.m_combinedRestitution * -approach);
    const btScalar penetration = cp.getDistance() + info.m_linearSlop;
    if (penetration > 0) {
        // A gap of 0.01 at a step of 0.02 lowers the target by 0.5: the pair may close at that
        // speed and just touch at the end of the step.
        r.target -= penetration * invDt;  // not touching yet: may close the gap, no more
    } else {
        // An overlap of 0.05 with m_erp2 0.2 and a step of 0.02 asks for a speed of 0.05 * 0.2 *
        // 50 = 0.5. penetration is negative here, so with split impulses on, overlaps at or below
        // the threshold, the deeper ones, go to the push pass, where they add no lasting velocity.
        const btScalar out = -penetration * info.m_erp2 * invDt;
        if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold)
            r.target += out;
        else
            r.pushTarget = out;
    }
    // points_, normals_ and frictions_ run in step: contact k owns normal k and the friction rows
    // from k * frictionsPerContact_ on. The friction loop and Finish count on it.
    points_.push_back(&cp);

    // Friction along the sliding direction, or along fixed tangents when there is none.
    const btVector3 slip =
        (a.v + a.w.cross(relA)) - (b.v + b.w.cross(relB));  // forces in, no contact yet
    btVector3 dir[2];
    // Takes out the part along the normal: with n (0, 1, 0), a slip of (3, -2, 4) leaves (3, 0,
    // 4), of length 5, and the direction becomes (0.6, 0, 0.8).
    dir[0] = slip - n * n.dot(slip);
    const btScalar slip2 = dir[0].length2();
    if (!(info.m_solverMode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION) &&
        slip2 > SIMD_EPSILON) {
        dir[0] *= btScalar(1) / btSqrt(slip2);
        dir[1] = dir[0].cross(n).normalized();
    } else {
        btPlaneSpace1(n, dir[0], dir[1]);
    }
    const btScalar lateral[2] = {cp.m_appliedImpulseLateral1, cp.m_appliedImpulseLateral2};
    for (int k = 0; k < frictionsPerContact_; ++k) {
        Row& f = frictions_.emplace_back();
        f.a = ia;
        f.b = ib;
        MakeRow(f, dir[k], relA, relB);
        f.mass = info.m_sor / f.mass;
        f.cfm = 0;
        f.target = 0;
        f.pushTarget = 0;
        f.friction = cp.m_combinedFriction;
        f.impulse = warm ? lateral[k] * info.m_warmstartingFactor : 0;
        f.pushImpulse = 0;
    }
}

inline float ContactSolver::Relative(const Row& r, const btVector3& vA, const btVector3& wA,
                                     const btVector3& vB, const btVector3& wB) const {
    __m128 s = _mm_mul_ps(Load(r.linA), _mm_sub_ps(Load(vA), Load(vB)));
    s = _mm_add_ps(s, _mm_mul_ps(Load(r.angA), Load(wA)));
    s = _mm_add_ps(s, _mm_mul_ps(Load(r.angB), Load(wB)));
    return Sum3(s);
}

inline float ContactSolver::SolveVelocity(Row& r, float lower, float upper) {
    Body& a = bodies_[static_cast<std::size_t>(r.a)];
    Body& b = bodies_[static_cast<std::size_t>(r.b)];
    float delta = r.mass * (r.target - Relative(r, a.v, a.w, b.v, b.w)) - r.impulse * r.cfm;
    // The clamp is on the running total, not on this change, so a later pass can take back what an
    // earlier one gave too much: a total of 3 and a change of -5 with a lower bound of 0 apply -3
    // and leave 0.
    const float total = std::clamp(r.impulse + delta, lower, upper);
    delta = total - r.impulse;
    r.impulse = total;
    const __m128 d = _mm_set1_ps(delta);
    AddScaled(a.v, r.responseLinA, d);
    AddScaled(a.w, r.responseAngA, d);
    AddScaled(b.v, r.responseLinB, d);
    AddScaled(b.w, r.responseAngB, d);
    return delta;
}

// Works as SolveVelocity does, but on push and turn, velocities that serve this step's position
// correction and are then dropped, so pushing objects apart does not speed them up.
inline float ContactSolver::SolvePush(Row& r) {
    Body& a = bodies_[static_cast<std::size_t>(r.a)];
    Body& b = bodies_[static_cast<std::size_t>(r.b)];
    float delta = r.mass * (r.pushTarget - Relative(r, a.push, a.turn, b.push, b.turn)) -
                  r.pushImpulse * r.cfm;
    const float total = std::max(r.pushImpulse + delta, 0.0f);
    delta = total - r.pushImpulse;
    r.pushImpulse = total;
    const __m128 d = _mm_set1_ps(delta);
    AddScaled(a.push, r.responseLinA, d);
    AddScaled(a.turn, r.responseAngA, d);
    AddScaled(b.push, r.responseLinB, d);
    AddScaled(b.turn, r.responseAngB, d);
    return delta;
}

btScalar ContactSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                   btPersistentManifold** manifolds, int numManifolds,
                                   btTypedConstraint** constraints, int numConstraints,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                   btDispatcher* dispatcher) {
    moving_.resizeNoInitialize(0);
    touching_.resizeNoInitialize(0);
    for (int i = 0; i < numBodies; ++i)
        if (Moves(bodies[i]))
            moving_.push_back(bodies[i]);
    for (int i = 0; i < numManifolds; ++i)
        if (NeedsResponse(*manifolds[i]))
            touching_.push_back(manifolds[i]);
    // The base class gets the filtered lists too; an empty one goes as null, as it has no first
    // element to point at.
    if (!Plain(numConstraints, info))
        return btSequentialImpulseConstraintSolver::solveGroup(
            moving_.size() ? &moving_[0] : nullptr, moving_.size(),
            touching_.size() ? &touching_[0] : nullptr, touching_.size(), constraints,
            numConstraints, info, debugDrawer, dispatcher);
    bodies_.clear();
    normals_.clear();
    frictions_.clear();
    points_.clear();
    frictionsPerContact_ = (info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) ? 2 : 1;

    // Bodies without contacts are recorded too, since BodyIndex and Finish are what bring this
    // step's forces into their velocity.
    for (int i = 0; i < moving_.size(); ++i)
        BodyIndex(moving_[i], info);
    for (int i = 0; i < touching_.size(); ++i) {
        btPersistentManifold& m = *touching_[i];
        const int a = BodyIndex(const_cast<btCollisionObject*>(m.getBody0()), info);
        const int b = BodyIndex(const_cast<btCollisionObject*>(m.getBody1()), info);
        for (int j = 0; j < m.getNumContacts(); ++j) {
            btManifoldPoint& cp = m.getContactPoint(j);
            if (cp.getDistance() <= m.getContactProcessingThreshold())
                AddContact(cp, a, b, info);
        }
    }

    // Last step's impulses, all applied before the first iteration.
    for (std::vector<Row>* rows : {&normals_, &frictions_}) {
        // Must come after the last AddContact, which measures slip from velocities free of contact
        // impulses. Without warm starting the impulses are 0 and this changes nothing.
        for (Row& r : *rows) {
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
    const std::size_t per = static_cast<std::size_t>(frictionsPerContact_);
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        // An impulse change divided by the row's mass is a velocity change: 0.1 over a mass of 2
        // is 0.05, squared 0.0025. The largest square of the pass is kept.
        float residual = 0;
        for (Row& r : normals_) {
            const float change = SolveVelocity(r, 0, BT_LARGE_FLOAT);
            if (early)
                residual = std::max(residual, Square(change / r.mass));
        }
        // Friction follows the normals so that its bound uses their newest impulse: at 10 with
        // friction 0.4 it stays between -4 and 4. f walks through frictions_ in step with r.
        Row* f = frictions_.data();
        for (const Row& r : normals_) {
            const float bound = std::max(r.impulse, 0.0f);
            for (std::size_t k = 0; k < per; ++k, ++f) {
                const float change = SolveVelocity(*f, -f->friction * bound, f->friction * bound);
                if (early)
                    residual = std::max(residual, Square(change / f->mass));
            }
        }
        if (early && residual <= info.m_leastSquaresResidualThreshold)
            break;
    }
    if (info.m_splitImpulse) {
        for (int iteration = 0; iteration < pushIterations_; ++iteration) {
            float residual = 0;
            for (Row& r : normals_) {
                // Contacts that are apart, or whose overlap was left to the velocity pass, take no
                // part in the push.
                if (r.pushTarget == 0)
                    continue;
                const float change = SolvePush(r);
                if (early)
                    residual = std::max(residual, Square(change / r.mass));
            }
            if (early && residual <= info.m_leastSquaresResidualThreshold)
                break;
        }
    }
    Finish(info);
    return 0;
}

void ContactSolver::Finish(const btContactSolverInfo& info) {
    const std::size_t per = static_cast<std::size_t>(frictionsPerContact_);
    for (std::size_t k = 0; k < points_.size(); ++k) {
        btManifoldPoint& cp = *points_[k];
        cp.m_appliedImpulse = normals_[k].impulse;
        cp.m_appliedImpulseLateral1 = frictions_[k * per].impulse;
        if (per == 2)
            cp.m_appliedImpulseLateral2 = frictions_[k * per + 1].impulse;
    }
    for (Body& b : bodies_) {
        // Left in place, the id would pass for a valid index at the next solveGroup and point into
        // a refilled bodies_.
        b.object->setCompanionId(-1);
        if (!b.rb)
            continue;
        b.rb->setLinearVelocity(b.v);
        b.rb->setAngularVelocity(b.w);
        if (info.m_splitImpulse && (NonZero(b.push) || NonZero(b.turn))) {
            btTransform moved;
            // push acts as a velocity over one step: 0.5 at a step of 0.02 moves the body by 0.01.
            // The body's own velocity, set above, is not changed by it.
            btTransformUtil::integrateTransform(b.rb->getWorldTransform(), b.push,
                                                b.turn * info.m_splitImpulseTurnErp,
                                                info.m_timeStep, moved);
            b.rb->setWorldTransform(moved);
        }
    }
}

}  // namespace engine
