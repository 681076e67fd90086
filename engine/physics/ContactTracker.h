#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/SerialPool.h"
#include "engine/physics/PhysicsHandle.h"

class btCollisionDispatcher;
class btCollisionObject;
class btManifoldPoint;
class btPersistentManifold;

namespace engine {

struct PhysicsColliderRecord;

// Which pairs of colliders touch after a step, and the collision-enter callbacks of the pairs
// that began to: on both objects, in the order the older collider of each pair was created.
//
// Callbacks may switch colliders off, toggle kinematic, move, re-parent, deactivate or destroy
// objects. A pair is only delivered while both of its colliders are still in the world when its
// turn comes; once a pair's delivery has begun, its second object still hears of it (so a
// callback that freezes both objects cannot hide the contact from the other one), unless that
// object was deactivated or destroyed meanwhile. Pairs keep their colliders by handle, so one
// that went and whose record was reused meanwhile is not mistaken for the new one.
class ContactTracker {
public:
    ContactTracker(const btCollisionDispatcher& dispatcher,
                   const SerialPool<PhysicsColliderRecord>& colliders);

    // Reads the manifolds of the step just taken.
    void Collect();
    // Calls OnCollisionEnter for every pair Collect found beginning to touch.
    void Dispatch();
    // A collider leaving the world leaves its pairs: touching again later is a new contact.
    void Forget(std::uint64_t serial);

private:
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
    // Where a pair was seen, to tell whether the same pairs came in the same sequence.
    struct SeenAt {
        PairKey key;
        int manifold;
    };
    // The contact of a pair that began to touch in this step.
    struct Contact {
        PhysicsHandle a;
        PhysicsHandle b;
        int count;
        std::array<Vector3, Collision::kMaxContacts> point;
        std::array<Vector3, Collision::kMaxContacts> normalTowardA;
        std::array<float, Collision::kMaxContacts> separation;
    };

    PhysicsColliderRecord* Resolve(const btCollisionObject* o, int index) const;
    bool Pair(const btPersistentManifold& m, const btManifoldPoint& pt, PhysicsColliderRecord*& a,
              PhysicsColliderRecord*& b, bool& swapped) const;
    void Order();
    Contact Read(const Seen& s) const;
    static bool Live(const PhysicsColliderRecord* r);
    static void Deliver(const Contact& e, const PhysicsColliderRecord& self,
                        const PhysicsColliderRecord& other, bool toA);

    const btCollisionDispatcher& dispatcher_;
    const SerialPool<PhysicsColliderRecord>& colliders_;
    std::vector<PairKey> contacts_;  // sorted: pairs in contact after the last step
    std::vector<PairKey> nextContacts_;
    std::vector<Seen> seen_;          // in the dispatcher's order
    std::vector<SeenAt> lastSeen_;    // the sequence order_ was made for
    std::vector<std::size_t> order_;  // of seen_, by key
    std::vector<Contact> entered_;
};

}  // namespace engine
