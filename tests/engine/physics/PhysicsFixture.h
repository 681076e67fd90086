/*
 * Builds the small scenes that the physics tests step and inspect: static boxes, dynamic balls and
 * an open tray, all made through ordinary GameObject and component calls. A test creates its
 * objects, calls Listen on those whose collisions matter, steps time, and then reads transforms or
 * counts entries in the shared journal. The listeners hold a raw pointer to that vector inside the
 * fixture, so no collision callback may run after the fixture is gone.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace physicstest {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;

// One collision-enter call as some object heard it.
struct Heard {
    // Names are copied as text, so an entry stays readable after its objects are destroyed.
    std::string self;
    std::string other;
    int contacts = 0;
    Vector3 point{0};
    Vector3 normal{0};
    bool ownColliderOn = false;
    bool ownKinematic = false;
};

// Writes every collision-enter its object hears into a shared journal.
struct CollisionLog : engine::ComponentOf<CollisionLog> {
    std::vector<Heard>* journal = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        // Without a journal, which Listen supplies, the component ignores its calls.
        if (!journal)
            return;
        Heard h;
        h.self = gameObject()->name;
        h.other = c.gameObject->name;
        h.contacts = c.contactCount;
        // With no contacts, point and normal keep their zero defaults.
        if (c.contactCount > 0) {
            h.point = c.GetContact(0).point;
            h.normal = c.GetContact(0).normal;
        }
        if (auto* col = gameObject()->GetComponent<Collider>())
            h.ownColliderOn = col->enabled();
        if (auto* rb = gameObject()->GetComponent<Rigidbody>())
            h.ownKinematic = rb->isKinematic();
        journal->push_back(h);
    }
};

// The play tray: floor surface at y = -2.4, inner sides at x = -1.6 and 1.6, tall walls.
struct Tray {
    GameObject* floor = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

class PhysicsTest : public testsupport::EngineTest {
protected:
    static constexpr float kFloorY = -2.4f;
    static constexpr float kInnerX = 1.6f;

    PhysicsWorld& world() { return PhysicsWorld::Instance(); }

    // Adds no Rigidbody, so the collider is static. The position is the box's centre: its top lies
    // at center.y + size.y / 2.
    GameObject* StaticBox(const std::string& name, const Vector3& center, const Vector3& size,
                          const std::string& tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    GameObject* Ball(const std::string& name, const Vector3& at, float radius,
                     bool frozenZ = true) {
        GameObject* go = GameObject::Create(name);
        go->tag = "Sphere";
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        // Mass grows with the square of the radius: 0.3 gives 0.36.
        rb->SetMass(radius * radius * 4);
        if (frozenZ)
            rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
        auto* sc = go->AddComponent<SphereCollider>();
        sc->SetRadius(radius);
        sc->SetMaterial({0.1f, 0.5f});
        return go;
    }

    // Centres are shifted outwards by half the 0.5 thickness so that the inner faces land on the
    // constants: the floor's centre is at -2.65 and its top at -2.4, the right wall's centre at
    // 1.85 and its face at 1.6. Walls start at floor level and rise by wallHeight.
    Tray MakeTray(float wallHeight = 16.0f) {
        Tray t;
        t.floor = StaticBox("Floor", {0, kFloorY - 0.25f, 0}, {6, 0.5f, 4}, "Ground");
        t.left = StaticBox("Left", {-kInnerX - 0.25f, kFloorY + wallHeight / 2, 0},
                           {0.5f, wallHeight, 4}, "Wall");
        t.right = StaticBox("Right", {kInnerX + 0.25f, kFloorY + wallHeight / 2, 0},
                            {0.5f, wallHeight, 4}, "Wall");
        return t;
    }

    CollisionLog* Listen(GameObject* go) {
        auto* log = go->AddComponent<CollisionLog>();
        log->journal = &heard;
        return log;
    }

    // Counts one direction only: what self heard about other, not the reverse.
    int CountHeard(const std::string& self, const std::string& other) const {
        int n = 0;
        for (const Heard& h : heard)
            n += h.self == self && h.other == other;
        return n;
    }

    // Keeps the order of the input, so tests can check the order of query results.
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->gameObject()->name);
        return out;
    }

    std::vector<Heard> heard;
};

}  // namespace physicstest
