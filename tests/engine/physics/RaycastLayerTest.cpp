/*
 * Compares a ray's default layers with an explicit mask, using two spheres in line on the x axis,
 * the nearer one on the layer that the default leaves out.
 */
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Physics;
using engine::RaycastHit;

// A ray cast without a mask meets every layer but "Ignore Raycast"; a mask decides otherwise.
TEST_F(PhysicsTest, RaycastWithoutAMaskSkipsTheIgnoreRaycastLayer) {
    GameObject* skipped = GameObject::Create("skipped");
    skipped->layer = engine::LayerMask::NameToLayer("Ignore Raycast");
    skipped->transform()->SetPosition({2, 0, 0});
    skipped->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* behind = GameObject::Create("behind");
    behind->layer = engine::LayerMask::NameToLayer("UI");
    behind->transform()->SetPosition({4, 0, 0});
    behind->AddComponent<SphereCollider>()->SetRadius(0.5f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10));
    EXPECT_EQ(hit.collider->gameObject(), behind);
    // The skipped sphere starts at 1.5 and the one behind at 3.5, so within a length of 3 only the
    // layer rule can make this a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 3));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, Physics::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject(), skipped);
}

}  // namespace
}  // namespace physicstest
