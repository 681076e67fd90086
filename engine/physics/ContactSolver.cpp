#include "engine/physics/ContactSolver.h"

#include <emmintrin.h>

namespace engine {

namespace {

// The w lane of Bullet's vectors is padding; increments leave it alone. This build of Bullet
// aligns its vectors to 4 bytes only, hence the unaligned loads.
const __m128 kXyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));

inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

inline void Add(btVector3& v, __m128 increment) {
    _mm_storeu_ps(v.m_floats, _mm_add_ps(Load(v), _mm_and_ps(increment, kXyz)));
}

// x + y + z of a vector.
inline float Sum3(__m128 v) {
    const __m128 xy = _mm_add_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2))));
}

// How fast the row's two bodies still move against each other along its direction, from the
// velocities the solver has added so far (`linear` and `angular` pick which ones).
template <btVector3 btSolverBody::*linear, btVector3 btSolverBody::*angular>
inline float RowVelocity(const btSolverBody& a, const btSolverBody& b,
                         const btSolverConstraint& c) {
    __m128 v = _mm_mul_ps(Load(c.m_contactNormal1), Load(a.*linear));
    v = _mm_add_ps(v, _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.*angular)));
    v = _mm_add_ps(v, _mm_mul_ps(Load(c.m_contactNormal2), Load(b.*linear)));
    v = _mm_add_ps(v, _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.*angular)));
    return Sum3(v);
}

template <btVector3 btSolverBody::*linear, btVector3 btSolverBody::*angular>
inline void Apply(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float impulse) {
    const __m128 j = _mm_set1_ps(impulse);
    if (a.m_originalBody) {
        Add(a.*linear,
            _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_invMass)), j),
                       Load(a.m_linearFactor)));
        Add(a.*angular,
            _mm_mul_ps(Load(c.m_angularComponentA), _mm_mul_ps(j, Load(a.m_angularFactor))));
    }
    if (b.m_originalBody) {
        Add(b.*linear,
            _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_invMass)), j),
                       Load(b.m_linearFactor)));
        Add(b.*angular,
            _mm_mul_ps(Load(c.m_angularComponentB), _mm_mul_ps(j, Load(b.m_angularFactor))));
    }
}

// The rows below do what Bullet's reference rows do, in the same order of operations per lane.
template <bool upper>
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    using Body = btSolverBody;
    float delta = c.m_rhs - c.m_appliedImpulse * c.m_cfm;
    delta -= RowVelocity<&Body::m_deltaLinearVelocity, &Body::m_deltaAngularVelocity>(a, b, c) *
             c.m_jacDiagABInv;
    const float sum = c.m_appliedImpulse + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (upper && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    Apply<&Body::m_deltaLinearVelocity, &Body::m_deltaAngularVelocity>(a, b, c, delta);
    return delta * (1.0f / c.m_jacDiagABInv);
}

btScalar SolveSplitRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    using Body = btSolverBody;
    if (!c.m_rhsPenetration)
        return 0;
    float delta = c.m_rhsPenetration - c.m_appliedPushImpulse * c.m_cfm;
    delta -= RowVelocity<&Body::m_pushVelocity, &Body::m_turnVelocity>(a, b, c) * c.m_jacDiagABInv;
    const float sum = c.m_appliedPushImpulse + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedPushImpulse;
        c.m_appliedPushImpulse = c.m_lowerLimit;
    } else {
        c.m_appliedPushImpulse = sum;
    }
    Apply<&Body::m_pushVelocity, &Body::m_turnVelocity>(a, b, c, delta);
    return delta * (1.0f / c.m_jacDiagABInv);
}

}  // namespace

btScalar ContactSolver::solveGroupCacheFriendlySetup(
    btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
    btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
    btIDebugDraw* debugDrawer) {
    // The base class picks its own rows whenever the solver mode changes, so ours go in after.
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    m_resolveSingleConstraintRowGeneric = SolveRow<true>;
    m_resolveSingleConstraintRowLowerLimit = SolveRow<false>;
    m_resolveSplitPenetrationImpulse = SolveSplitRow;
    return result;
}

}  // namespace engine
