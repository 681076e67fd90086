/*
 * Checks that physics components described in prefab JSON arrive with the right settings, and that
 * bad values are logged and replaced by defaults. Each test writes a prefab file into a temporary
 * directory that serves as the resource root, loads it by its path without the extension and reads
 * the components back. The first test also instantiates the prefab and lets it wait and then fall,
 * to show that the loaded settings govern the simulation.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TempDir.h"

namespace physicstest {
namespace {

using engine::CollisionDetectionMode;
using engine::Physics;
using engine::RigidbodyConstraints;

class PhysicsPrefabTest : public PhysicsTest {
protected:
    // The root member is built before this body runs, so its path is ready here, and the root is
    // set before any test loads a prefab.
    PhysicsPrefabTest() { engine::Resources::Instance().SetRoot(root.path()); }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root.path() / rel).parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // Load that follows.
        std::ofstream(root.path() / rel) << text;
    }
    testsupport::TempDir root;
};

TEST_F(PhysicsPrefabTest, ASpherePrefabCarriesItsBodyColliderAndMaterial) {
    // As the pools hand spheres out: kinematic, collider off.
    Write("Sphere/8.json", R"({
      "name": "8", "tag": "Sphere", "scale": [0.54, 0.54, 0.54],
      "components": [
        {"type": "Rigidbody", "mass": 1.5, "drag": 0.1, "angularDrag": 0.2, "useGravity": true,
         "isKinematic": true, "collisionDetectionMode": "ContinuousSpeculative",
         "constraints": ["FreezePositionZ", "FreezeRotationX", "FreezeRotationY"]},
        {"type": "SphereCollider", "radius": 0.5, "center": [0, 0, 0], "enabled": false,
         "material": {"bounciness": 0.2, "friction": 0.3}}
      ]})");
    GameObject* prefab = engine::Resources::Instance().Load<GameObject>("Sphere/8");
    ASSERT_NE(prefab, nullptr);
    EXPECT_FALSE(log().Contains("prefab")) << "no problems reported";
    MakeTray();
    GameObject* sphere =
        engine::Instantiate(prefab, Vector3(0.2f, 1.5f, 0), engine::QuaternionIdentity());
    auto* rb = sphere->GetComponent<Rigidbody>();
    auto* sc = sphere->GetComponent<SphereCollider>();
    ASSERT_TRUE(rb && sc);
    EXPECT_EQ(rb->mass(), 1.5f);
    EXPECT_EQ(rb->drag(), 0.1f);
    EXPECT_EQ(rb->angularDrag(), 0.2f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePositionZ |
                                     RigidbodyConstraints::FreezeRotationX |
                                     RigidbodyConstraints::FreezeRotationY);
    EXPECT_FALSE(sc->enabled());
    EXPECT_EQ(sc->material().bounciness, 0.2f);
    EXPECT_EQ(sc->material().friction, 0.3f);

    StepSeconds(0.5);
    // Exact equality is meant: a kinematic body gets no gravity, so half a second must not change
    // the height at all.
    EXPECT_EQ(sphere->transform()->position().y, 1.5f) << "waits, frozen";
    // The probe sits at the sphere's own centre and still finds nothing, because its collider is
    // off.
    EXPECT_TRUE(Physics::OverlapSphere({0.2f, 1.5f, 0}, 0.1f).empty());

    // Dropped.
    rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    sc->SetEnabled(true);
    rb->SetKinematic(false);
    StepSeconds(3);
    // The radius of 0.5 is scaled by 0.54, so the sphere rests with its centre 0.27 above the
    // floor.
    EXPECT_NEAR(sphere->transform()->position().y, kFloorY + 0.27f, 0.003f);
    EXPECT_EQ(sphere->transform()->position().z, 0.0f);
}

TEST_F(PhysicsPrefabTest, BadPhysicsFieldsAreReportedAndKeepTheirDefaults) {
    Write("Bad.json", R"({
      "name": "Bad",
      "components": [
        {"type": "Rigidbody", "collisionDetectionMode": "Sometimes", "constraints": ["FreezeFun"]},
        {"type": "BoxCollider", "size": [1, -2, 1], "material": {"bounciness": 3}},
        {"type": "SphereCollider", "radius": "big"}
      ]})");
    GameObject* prefab = engine::Resources::Instance().Load<GameObject>("Bad");
    ASSERT_NE(prefab, nullptr);
    // Each rejected field must be named in the log, which also shows that one bad field does not
    // stop the others from being checked.
    for (const char* field :
         {"collisionDetectionMode", "constraints", "size", "material", "radius"})
        EXPECT_TRUE(log().Contains(field)) << field;
    auto* rb = prefab->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::Discrete);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::None);
    // One negative component rejects the whole vector: {1, -2, 1} gives the default of 1 on each
    // axis.
    EXPECT_EQ(prefab->GetComponent<BoxCollider>()->size(), Vector3(1));
    EXPECT_EQ(prefab->GetComponent<BoxCollider>()->material().bounciness, 0.0f);
    EXPECT_EQ(prefab->GetComponent<SphereCollider>()->radius(), 0.5f);
}

}  // namespace
}  // namespace physicstest
