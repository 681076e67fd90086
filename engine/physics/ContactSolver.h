#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

class btManifoldPoint;

namespace engine {

// The contact solver of the engine's world: the same sequential impulses as Bullet's solver
// (warm started from the manifold points, friction bounded by the normal impulse, restitution
// above a speed threshold, penetration pushed out by split impulses that move bodies without
// speeding them up), laid out for contacts alone. Bullet's solver keeps a general record per
// body and per row and, built without SIMD on this platform, spends most of a pile's step in
// them; here a row holds just its Jacobian and its velocity response and is solved four lanes
// at a time.
//
// It takes the world whole, as the island manager hands it over when it does not split it
// (sorting the manifolds by island costs more than the split saves): bodies asleep stay as they
// are, and pairs that need no response (a trigger, two bodies that cannot move) are left out,
// as Bullet's islands leave them out.
//
// Groups with joints, or with contact features the engine never turns on (rolling or spinning
// friction, contact stiffness, friction anchors, anisotropic friction, cached friction
// directions), go to Bullet's solver unchanged.
class ContactSolver : public btSequentialImpulseConstraintSolver {
public:
    ContactSolver();

    // Iterations of the push that removes overlap. It starts afresh every step, with nothing
    // carried over from the last one, so a deep pile needs about as many as the velocities do.
    void SetPushIterations(int iterations) { pushIterations_ = iterations; }
    // The most a contact pushes its pair apart in one step, in world units.
    void SetMaxPush(btScalar distance) { maxPush_ = distance; }

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

private:
    struct alignas(16) Body {
        // Every field is set where a record is made: left alone here, so that making one does
        // not clear it first.
        Body() {}

        btVector3 v;     // linear velocity, this step's forces included
        btVector3 w;     // angular velocity
        btVector3 push;  // split-impulse velocities, for this step's position only
        btVector3 turn;
        btVector3 invMass;  // per axis; zero along locked axes and for bodies that do not move
        btVector3 angularFactor;
        btMatrix3x3 invInertia;
        btScalar invInertiaScalar;  // when the inertia is the same about every axis (a sphere)
        bool isotropic;
        btCollisionObject* object;
        btRigidBody* rb;  // dynamic bodies only
    };
    // One direction at one contact point. The relative velocity along it is
    // linA.vA + angA.wA - linA.vB + angB.wB; an impulse j changes the velocities by j times the
    // responses.
    struct alignas(16) Row {
        Row() {}  // as Body's

        btVector3 linA;
        btVector3 angA;
        btVector3 angB;
        btVector3 responseLinA;
        btVector3 responseAngA;
        btVector3 responseLinB;
        btVector3 responseAngB;
        int a;
        int b;
        float response;  // J M^-1 J^T: the change of relative velocity per unit impulse
        float mass;      // its inverse times the relaxation; zero when nothing can move along it
        float target;    // relative velocity the row aims for
        float pushTarget;
        float cfm;  // as made, the constraint force mixing; once weighed, times the mass
        float impulse;
        float pushImpulse;
        float friction;  // friction rows: coefficient; bounds follow the normal impulse
        // Through both centres of mass (a sphere's normal): no turning either way.
        bool linear;
        int frictions;  // normal rows: how many friction rows follow for this contact
    };

    static bool Moves(const btCollisionObject* object);
    static bool NeedsResponse(const btPersistentManifold& manifold);
    // Settings, and a group's contacts, that this solver handles itself.
    static bool Plain(int numConstraints, const btContactSolverInfo& info);
    static bool Plain(const btPersistentManifold& manifold);
    int BodyIndex(btCollisionObject* object, const btContactSolverInfo& info);
    void AddContacts(btPersistentManifold& manifold, const btContactSolverInfo& info);
    void AddContact(btManifoldPoint& point, int a, int b, const btContactSolverInfo& info);
    // Along dir at a point relA from A's centre and relB from B's; a template over the vector
    // type, as Solve over the body's vectors, so that this header needs none.
    template <class Vector>
    void MakeRow(Row& row, Vector dir, Vector relA, Vector relB, btScalar cfm) const;
    static void Weigh(Row& row, btScalar sor);
    template <btVector3 Body::*linear, btVector3 Body::*angular>
    float Solve(Row& row, float target, float& accumulated, float lower, float upper);
    // Each returns the impulse it added.
    float SolveVelocity(Row& row, float lower, float upper);
    float SolvePush(Row& row);
    void Finish(const btContactSolverInfo& info);

    int pushIterations_ = 10;
    btScalar maxPush_ = 0.05f;
    btScalar invDt_ = 0;  // of the step being solved
    btAlignedObjectArray<btCollisionObject*> moving_;
    btAlignedObjectArray<btPersistentManifold*> touching_;
    std::vector<Body> bodies_;
    std::vector<Row> normals_;
    std::vector<Row> frictions_;  // each normal row's, one after the other in the same order
    std::vector<btManifoldPoint*> points_;
};

}  // namespace engine
