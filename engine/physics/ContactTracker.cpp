#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

namespace {

// A pair counts as touching once its closest points are this near; it stays in contact (and
// does not report again) for as long as the contact keeps any point at all.
constexpr float kTouchDistance = 0.005f;

Vector3 VelocityOf(const PhysicsColliderRecord& r) {
    return r.body && !r.body->kinematic ? r.body->preStepVelocity : Vector3(0);
}

void Send(GameObject* go, const Collision& collision) {
    for (std::size_t i = 0; i < go->components().size(); ++i) {
        if (go->destroyed() || !go->activeInHierarchy())
            return;
        Component* c = go->components()[i].get();
        if (c->enabled())
            c->OnCollisionEnter(collision);
    }
}

}  // namespace

ContactTracker::ContactTracker(const btCollisionDispatcher& dispatcher,
                               const SerialPool<PhysicsColliderRecord>& colliders)
    : dispatcher_(dispatcher), colliders_(colliders) {
    seen_.reserve(256);
    lastSeen_.reserve(256);
    order_.reserve(256);
    entered_.reserve(64);
    contacts_.reserve(256);
    nextContacts_.reserve(256);
}

PhysicsColliderRecord* ContactTracker::Resolve(const btCollisionObject* o, int index) const {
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

// The two colliders a manifold point joins, older first; false when the point does not count
// (a trigger, a collider gone from the world).
bool ContactTracker::Pair(const btPersistentManifold& m, const btManifoldPoint& pt,
                          PhysicsColliderRecord*& a, PhysicsColliderRecord*& b,
                          bool& swapped) const {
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
void ContactTracker::Collect() {
    seen_.clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const std::size_t firstOfManifold = seen_.size();
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            PhysicsColliderRecord* a = nullptr;
            PhysicsColliderRecord* b = nullptr;
            bool swapped = false;
            if (!Pair(*m, pt, a, b, swapped))
                continue;
            const PairKey key{a->serial, b->serial};
            Seen* entry = nullptr;
            for (std::size_t k = firstOfManifold; k < seen_.size() && !entry; ++k)
                if (seen_[k].key == key)
                    entry = &seen_[k];
            if (!entry) {
                seen_.push_back({key, a, b, i, std::numeric_limits<float>::max()});
                entry = &seen_.back();
            }
            entry->minDistance = std::min(entry->minDistance, pt.getDistance());
        }
    }
    Order();

    nextContacts_.clear();
    entered_.clear();
    auto previous = contacts_.begin();
    for (std::size_t k = 0; k < order_.size();) {
        const PairKey key = seen_[order_[k]].key;
        const Seen* touching = nullptr;
        for (; k < order_.size() && seen_[order_[k]].key == key; ++k)
            if (!touching && seen_[order_[k]].minDistance <= kTouchDistance)
                touching = &seen_[order_[k]];
        while (previous != contacts_.end() && *previous < key)
            ++previous;
        if (previous != contacts_.end() && *previous == key) {
            nextContacts_.push_back(key);
        } else if (touching) {
            nextContacts_.push_back(key);
            entered_.push_back(Read(*touching));
        }
    }
    contacts_.swap(nextContacts_);
}

// The pairs seen, by key and, within a pair, by manifold. The dispatcher keeps its manifolds in
// the same order from step to step while no pair begins or ends, so the last order holds for as
// long as the pairs come in the same sequence: sorting them afresh took a tenth of a resting
// pile's step.
void ContactTracker::Order() {
    bool same = seen_.size() == lastSeen_.size();
    for (std::size_t k = 0; same && k < seen_.size(); ++k)
        same = seen_[k].key == lastSeen_[k].key && seen_[k].manifold == lastSeen_[k].manifold;
    if (same)
        return;
    lastSeen_.clear();
    for (const Seen& s : seen_)
        lastSeen_.push_back({s.key, s.manifold});
    order_.resize(seen_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::sort(order_.begin(), order_.end(), [this](std::size_t i, std::size_t j) {
        const Seen& x = seen_[i];
        const Seen& y = seen_[j];
        return x.key == y.key ? x.manifold < y.manifold : x.key < y.key;
    });
}

// The points of a pair that just began to touch.
ContactTracker::Contact ContactTracker::Read(const Seen& s) const {
    Contact c{s.a->handle(), s.b->handle(), 0, {}, {}, {}};
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(s.manifold);
    for (int p = 0; p < m->getNumContacts() && c.count < Collision::kMaxContacts; ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        PhysicsColliderRecord* a = nullptr;
        PhysicsColliderRecord* b = nullptr;
        bool swapped = false;
        if (!Pair(*m, pt, a, b, swapped) || a != s.a || b != s.b)
            continue;
        const auto k = static_cast<std::size_t>(c.count++);
        c.point[k] = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 towards body 0.
        c.normalTowardA[k] = ToVec(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
        c.separation[k] = pt.getDistance();
    }
    return c;
}

void ContactTracker::Forget(std::uint64_t serial) {
    std::erase_if(contacts_,
                  [serial](const PairKey& k) { return k.a == serial || k.b == serial; });
}

bool ContactTracker::Live(const PhysicsColliderRecord* r) {
    return r && r->enabled && !r->collider->gameObject()->destroyed();
}

void ContactTracker::Deliver(const Contact& e, const PhysicsColliderRecord& self,
                             const PhysicsColliderRecord& other, bool toA) {
    Collision collision;
    collision.collider = other.collider;
    collision.gameObject = other.collider->gameObject();
    collision.transform = other.collider->transform();
    collision.rigidbody = other.body ? other.body->rigidbody : nullptr;
    collision.relativeVelocity = VelocityOf(self) - VelocityOf(other);
    collision.contactCount = e.count;
    for (std::size_t k = 0; k < static_cast<std::size_t>(e.count); ++k) {
        ContactPoint& cp = collision.contacts[k];
        cp.point = e.point[k];
        cp.normal = toA ? e.normalTowardA[k] : -e.normalTowardA[k];
        cp.separation = e.separation[k];
        cp.thisCollider = self.collider;
        cp.otherCollider = other.collider;
    }
    GameObject* own = self.collider->gameObject();
    GameObject* bodyObject = self.body ? self.body->rigidbody->gameObject() : nullptr;
    Send(own, collision);
    if (bodyObject && bodyObject != own)
        Send(bodyObject, collision);
}

void ContactTracker::Dispatch() {
    for (const Contact& e : entered_) {
        const PhysicsColliderRecord* a = colliders_.Find(e.a.slot, e.a.serial);
        const PhysicsColliderRecord* b = colliders_.Find(e.b.slot, e.b.serial);
        if (!Live(a) || !Live(b))
            continue;  // an earlier callback took it out
        Deliver(e, *a, *b, true);
        // The first callback may have destroyed a collider outright, records and all.
        a = colliders_.Find(e.a.slot, e.a.serial);
        b = colliders_.Find(e.b.slot, e.b.serial);
        if (a && b)
            Deliver(e, *b, *a, false);
    }
    entered_.clear();
}

}  // namespace engine
