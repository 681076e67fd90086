/*
 * Checks the overlap and raycast queries against spheres and boxes placed by hand, mostly without
 * stepping the simulation, so that the queries must follow the current transforms, enabled flags
 * and layers by themselves. The overlap tests cover order, filtering, caller-owned storage and
 * exact reach; the ray tests cover the nearest hit, its geometry and refused input. The last test
 * steps first and queries a ball that has come to rest.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Scene.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Physics;
using engine::RaycastHit;

// Adds a collider but no Rigidbody, so the sphere stays where it is put.
GameObject* StaticSphere(const std::string& name, const Vector3& at, float radius, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return go;
}

TEST_F(PhysicsTest, OverlapSphereListsEnabledCollidersInCreationOrder) {
    GameObject* a = StaticSphere("a", {0, 0, 0}, 0.5f);
    GameObject* b = StaticSphere("b", {0.6f, 0, 0}, 0.5f, 3);
    GameObject* c = Ball("c", {-0.6f, 0, 0}, 0.5f);
    StaticBox("d", {0, 0.9f, 0}, {2, 0.2f, 1});
    StaticSphere("far", {5, 0, 0}, 0.5f);
    c->GetComponent<Rigidbody>()->SetKinematic(true);

    // The underside of d is at 0.9 - 0.1 = 0.8, level with the top of the probe at 0.2 + 0.6, so d
    // is in the list by bare contact.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.2f, 0}, 0.6f)),
              (std::vector<std::string>{"a", "b", "c", "d"}));
    // Two ways out of the results are tried together: b loses only its collider, while a is
    // deactivated as a whole object.
    b->GetComponent<SphereCollider>()->SetEnabled(false);
    a->SetActive(false);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.2f, 0}, 0.6f)),
              (std::vector<std::string>{"c", "d"}));
    a->SetActive(true);
    b->GetComponent<SphereCollider>()->SetEnabled(true);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.2f, 0}, 0.6f)),
              (std::vector<std::string>{"a", "b", "c", "d"}))
        << "re-enabling keeps the creation order";
    // The mask has one bit per layer; clearing bit 3 drops b, the only object on layer 3, and the
    // next query keeps b alone.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.2f, 0}, 0.6f, ~(1 << 3))),
              (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.2f, 0}, 0.6f, 1 << 3)),
              (std::vector<std::string>{"b"}));

    std::array<Collider*, 2> buffer{};
    // Four colliders match but the buffer holds two: the result counts what was written, and the
    // first in creation order are kept.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.2f, 0}, 0.6f, buffer), 2);
    EXPECT_EQ(buffer[0]->gameObject(), a);
    EXPECT_EQ(buffer[1]->gameObject(), b);
    std::vector<Collider*> reused;
    reused.reserve(8);
    const auto* storage = reused.data();
    // Four hits fit the reserved eight, so the vector must keep its storage; a changed data
    // pointer would mean the query had allocated.
    Physics::OverlapSphere({0, 0.2f, 0}, 0.6f, reused);
    EXPECT_EQ(reused.size(), 4u);
    EXPECT_EQ(reused.data(), storage);

    // A moved collider is found where its transform is now, before any step.
    c->transform()->SetPosition({5, 0, 0});
    // Creation order holds here too: c was made before far, so it comes first although it arrived
    // later.
    EXPECT_EQ(Names(Physics::OverlapSphere({5, 0, 0}, 0.1f)),
              (std::vector<std::string>{"c", "far"}));
    // The point is the centre of a, so only the negative radius can make the result empty.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
}

TEST_F(PhysicsTest, OverlapSphereAgainstATurnedBox) {
    GameObject* box = StaticBox("box", {1, 1, 0}, {2, 1, 1});
    box->transform()->SetEulerAngles({0, 0, 90});  // now 1 wide, 2 tall
    struct Probe {
        Vector3 at;
        float radius;
        bool hit;
    };
    // Turned, the box spans x 0.5 to 1.5 and y 0 to 2. From x 1.6 the gap is 0.1, so radius 0.05
    // misses and 0.11 hits; unturned, that point would lie inside. The last two probes are 0.3 off
    // the corner on both axes, which is 0.424 away, between 0.4 and 0.45.
    const Probe probes[] = {
        {{1, 1, 0}, 0.01f, true},       {{1, 1.95f, 0}, 0.01f, true},
        {{1.6f, 1, 0}, 0.05f, false},   {{1.6f, 1, 0}, 0.11f, true},
        {{1, 2.3f, 0}, 0.29f, false},   {{1, 2.3f, 0}, 0.31f, true},
        {{1.8f, 2.3f, 0}, 0.4f, false}, {{1.8f, 2.3f, 0}, 0.45f, true},  // by the corner
    };
    for (const Probe& p : probes)
        EXPECT_EQ(!Physics::OverlapSphere(p.at, p.radius).empty(), p.hit)
            << "(" << p.at.x << ", " << p.at.y << ") r " << p.radius << " box at "
            << box->transform()->eulerAngles().z;
}

TEST_F(PhysicsTest, RaycastReturnsTheNearestHitWithinItsLength) {
    GameObject* near = StaticSphere("near", {2, 0, 0}, 0.5f);
    StaticSphere("far", {4, 0, 0}, 0.5f);
    GameObject* wall = StaticBox("wall", {6, 0, 0}, {4, 4, 0.5f});
    wall->transform()->SetEulerAngles({0, 45, 0});

    RaycastHit hit;
    // The direction has length 3, yet the distance below is 2 - 0.5 = 1.5: it is measured in world
    // units, not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {3, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    EXPECT_EQ(hit.transform(), near->transform());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.4f)) << "too short to reach";
    // A ray that ends right at the surface counts as a hit.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.5f));

    near->GetComponent<SphereCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "far");
    near->GetComponent<SphereCollider>()->SetEnabled(true);

    // From inside a sphere the ray leaves it unnoticed and meets the next one.
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "far");

    // The turned slab: its broad face meets the ray at 45 degrees, 0.25 from the centre.
    ASSERT_TRUE(Physics::Raycast({6, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_NEAR(std::abs(hit.normal.x), std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-4f);
    // The ray crosses the half thickness of 0.25 at 45 degrees, so along z it is 0.25 times the
    // root of 2, about 0.354, and the distance is 5 - 0.354 = 4.646.
    EXPECT_NEAR(hit.point.z, -0.25f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(hit.distance, 5 - 0.25f * std::sqrt(2.0f), 1e-4f);

    // Layers and bad input.
    near->layer = 5;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity, ~(1 << 5)));
    EXPECT_EQ(hit.collider->gameObject()->name, "far");
    // A zero direction and a negative length give no hit rather than an error; the ray after them
    // is valid but points away from everything.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, -1));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));
}

TEST_F(PhysicsTest, ADroppedBallIsFoundByTheRayBelowTheWaitingSphere) {
    MakeTray();
    GameObject* ball = Ball("ball", {0.3f, 0, 0}, 0.3f);
    StepSeconds(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.3f, 1.7f, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider->gameObject(), ball);
    // The ray meets the top of the resting ball, one diameter of 0.6 above the floor.
    EXPECT_NEAR(hit.point.y, kFloorY + 0.6f, 0.005f);
    // This ray passes 1.3 to the side of the ball, beyond its radius of 0.3, and so reaches the
    // floor, which has no body to report.
    ASSERT_TRUE(Physics::Raycast({-1.0f, 1.7f, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider->gameObject()->tag, "Ground");
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

}  // namespace
}  // namespace physicstest
