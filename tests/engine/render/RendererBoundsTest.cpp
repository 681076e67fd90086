#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Bounds;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Resources;
using engine::Vector3;

class RendererBoundsTest : public testsupport::EngineTest {
protected:
    RendererBoundsTest() { Resources::Instance().SetRoot(root.path()); }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    testsupport::TempDir root;
};

void ExpectBounds(const Bounds& b, const Vector3& center, const Vector3& size) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.center[i], center[i], 1e-4f) << "centre axis " << i;
        EXPECT_NEAR(b.size()[i], size[i], 1e-4f) << "size axis " << i;
    }
}

// A sphere prefab in the style of the game's: a root scaled to the sphere's diameter with the
// renderer on a child, read before and after it is placed in the scene.
TEST_F(RendererBoundsTest, ScaledSpherePrefabBoundsBeforeAndAfterInstantiate) {
    Write("Sphere/64.json", R"({
      "name": "64", "scale": [0.9, 0.9, 0.9],
      "children": [{"name": "Model", "position": [0, 0.5, 0], "scale": [2, 2, 2],
                    "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]}]})");
    GameObject* prefab = Resources::Instance().Load<GameObject>("Sphere/64");
    ASSERT_NE(prefab, nullptr);
    auto* r = prefab->GetComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(r, nullptr);
    ExpectBounds(r->bounds(), {0, 0.45f, 0}, {1.8f, 1.8f, 1.8f});

    GameObject* placed =
        engine::Instantiate(prefab, Vector3(1, -2, 0), engine::QuaternionIdentity());
    auto* pr = placed->GetComponentInChildren<MeshRenderer>();
    ExpectBounds(pr->bounds(), {1, -2 + 0.45f, 0}, {1.8f, 1.8f, 1.8f});
    placed->transform()->SetLocalScale(Vector3(0.5f));
    ExpectBounds(pr->bounds(), {1, -2 + 0.25f, 0}, {1, 1, 1});
}

struct MeshCase {
    engine::BuiltinMesh mesh;
    Vector3 euler;
    Vector3 scale;
    Vector3 expectedSize;
};

TEST_F(RendererBoundsTest, BuiltinMeshBoundsFollowRotationAndScale) {
    const float d = std::sqrt(2.0f);
    const MeshCase cases[] = {
        {engine::BuiltinMesh::Cube, {0, 0, 45}, {1, 1, 1}, {d, d, 1}},
        {engine::BuiltinMesh::Cube, {0, 0, 0}, {3.2f, 0.2f, 1}, {3.2f, 0.2f, 1}},
        {engine::BuiltinMesh::Quad, {0, 0, 0}, {4, 5, 1}, {4, 5, 0}},
        {engine::BuiltinMesh::Cylinder, {0, 0, 90}, {1, 1, 1}, {2, 1, 1}},
        {engine::BuiltinMesh::Cone, {0, 0, 0}, {2, 2, 2}, {2, 2, 2}},
        {engine::BuiltinMesh::Sphere, {30, 60, 10}, {1.5f, 1.5f, 1.5f}, {1.5f, 1.5f, 1.5f}},
    };
    for (const MeshCase& c : cases) {
        GameObject* go = GameObject::Create("shape");
        go->transform()->SetPosition({0.5f, 1, 2});
        go->transform()->SetEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->meshKind = c.mesh;
        SCOPED_TRACE(static_cast<int>(c.mesh));
        ExpectBounds(r->bounds(), {0.5f, 1, 2}, c.expectedSize);
    }
}

// Every built-in triangle must face outwards, or culling would hollow the shapes out: in the
// left-handed frame the plain cross product of a front face's edges points inwards.
TEST_F(RendererBoundsTest, BuiltinMeshTrianglesFaceOutwards) {
    for (auto kind :
         {engine::BuiltinMesh::Sphere, engine::BuiltinMesh::Quad, engine::BuiltinMesh::Cube,
          engine::BuiltinMesh::Cylinder, engine::BuiltinMesh::Cone}) {
        const engine::Mesh* m = engine::Mesh::Builtin(kind);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->indices.size() % 3, 0u);
        int wrong = 0;
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const auto& a = m->vertices[m->indices[i]];
            const auto& b = m->vertices[m->indices[i + 1]];
            const auto& c = m->vertices[m->indices[i + 2]];
            const Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::dot(n, a.normal + b.normal + c.normal) >= 0)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "mesh " << static_cast<int>(kind);
    }
    EXPECT_EQ(engine::Mesh::Builtin(engine::BuiltinMesh::None), nullptr);
}

// The sphere's picture is equirectangular with its middle facing the camera: right of the middle
// is right on screen, the top row is the north pole.
TEST_F(RendererBoundsTest, SphereFrontShowsTheMiddleOfTheTexture) {
    const engine::Mesh* m = engine::Mesh::Builtin(engine::BuiltinMesh::Sphere);
    struct Probe {
        Vector3 direction;
        float u, v;
    };
    const Probe probes[] = {
        {{0, 0, -1}, 0.5f, 0.5f},               // nearest the camera
        {{1, 0, 0}, 0.75f, 0.5f},               // right edge of the outline
        {{-1, 0, 0}, 0.25f, 0.5f},              // left edge
        {{0, 0.7071f, -0.7071f}, 0.5f, 0.75f},  // half way up the front
    };
    for (const Probe& p : probes) {
        bool found = false;
        for (const auto& v : m->vertices) {
            if (glm::length(v.position * 2.0f - p.direction) > 1e-3f)
                continue;
            found = true;
            EXPECT_NEAR(v.uv.x, p.u, 1e-4f) << p.direction.x << "," << p.direction.y;
            EXPECT_NEAR(v.uv.y, p.v, 1e-4f) << p.direction.x << "," << p.direction.y;
        }
        EXPECT_TRUE(found) << "no vertex at " << p.direction.x << "," << p.direction.y;
    }
    for (const auto& v : m->vertices)
        if (v.position.y > 0.4999f) {
            EXPECT_NEAR(v.uv.y, 1, 1e-5f) << "the top row is the north pole";
        }
}

}  // namespace

namespace {

// However few triangles a far sphere gets, its outline stays within half a pixel of a circle.
TEST(SphereDetail, OutlineStaysWithinHalfAPixelAtEveryScreenSize) {
    for (float radius = 1; radius <= 600; radius *= 1.15f) {
        const engine::Mesh* m = engine::Mesh::SphereForScreenRadius(radius);
        int outline = 0;
        for (const auto& v : m->vertices)
            outline += std::abs(v.position.z) < 1e-5f ? 1 : 0;
        const int segments = outline - 1;  // the seam vertex comes twice
        ASSERT_GE(segments, 8);
        const float error = radius * (1 - std::cos(3.14159265f / static_cast<float>(segments)));
        EXPECT_LE(error, 0.5f) << "radius " << radius << " px, " << segments << " segments";
    }
    EXPECT_EQ(engine::Mesh::SphereForScreenRadius(1e9f),
              engine::Mesh::Builtin(engine::BuiltinMesh::Sphere));
    EXPECT_LT(engine::Mesh::SphereForScreenRadius(10)->indices.size(),
              engine::Mesh::SphereForScreenRadius(200)->indices.size());
}

}  // namespace
