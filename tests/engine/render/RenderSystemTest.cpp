/*
 * Checks what the render system hands to its draw backend: draw order, camera order and culling,
 * lighting and particles. The fixture installs a backend that draws nothing and copies the names
 * in each pass into a list. A test builds cameras and objects, steps frames of 1/60 s, then reads
 * that list through a raw pointer. Object() gives a renderer's material the name of its object,
 * which is how a recorded name leads back to an object.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Unique.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;

// Writes down what each camera pass asked for, by object name.
struct RecordingBackend : engine::DrawBackend {
    struct Pass {
        std::string camera;
        bool clearColor, clearDepth;
        std::vector<std::string> opaque, inFront, blended;
        engine::DrawLighting lighting;
    };
    std::vector<Pass> passes;
    std::vector<std::string>* cameraNames = nullptr;

    void DrawCamera(const engine::CameraPass& pass) override {
        Pass p{"", pass.clearColor, pass.clearDepth, {}, {}, {}, pass.lighting};
        for (const auto& d : pass.opaque)
            p.opaque.push_back(d.material->name);
        for (const auto& d : pass.inFront)
            p.inFront.push_back(d.material->name);
        // Blended draws mix particles and transparent meshes in one sorted list. A mesh entry
        // carries an index into transparentMeshes and not its material, so the name takes one more
        // lookup.
        for (const auto& b : pass.blended)
            p.blended.push_back(b.particles ? "particles"
                                            : pass.transparentMeshes[b.index].material->name);
        passes.push_back(std::move(p));
    }
};

class RenderSystemTest : public testsupport::EngineTest {
protected:
    // The raw pointer is taken before the move, since the runtime owns the backend afterwards. It
    // is good only as long as the runtime keeps that backend.
    RenderSystemTest() {
        auto b = engine::MakeUnique<RecordingBackend>();
        backend = b.get();
        runtime().Set<engine::DrawBackend>(std::move(b));
    }
    // The fixture owns the materials and hands out raw pointers. They survive growth of the
    // vector, because it holds owning pointers and not the Material objects themselves.
    Material* Mat(const std::string& name, bool transparent) {
        materials.push_back(engine::MakeUnique<Material>());
        Material* m = materials.back().get();
        m->name = name;
        m->renderMode = transparent ? engine::RenderMode::Transparent : engine::RenderMode::Opaque;
        return m;
    }
    MeshRenderer* Object(const std::string& name, const Vector3& at, bool transparent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->meshKind = engine::BuiltinMesh::Sphere;
        r->SetSharedMaterial(Mat(name, transparent));
        return r;
    }
    // depth orders the cameras among themselves, lower first, and is not a distance. The default
    // position is ten units back on z, so an object at z = 5 is 15 away.
    Camera* Cam(const std::string& name, float depth, Vector3 at = {0, 0, -10}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    RecordingBackend* backend;
    std::vector<engine::Unique<Material>> materials;
};

// The objects are made out of order, so creation order cannot pass for sorting. Seen from z = -10
// the opaque ones are 8, 11 and 15 units away, and the transparent ones 14, 12 and 9, drawn
// farthest first so that nearer ones blend over them.
TEST_F(RenderSystemTest, OpaqueNearToFarThenBlendedFarToNear) {
    Cam("game", 0);
    Object("far", {0, 0, 5}, false);
    Object("near", {0, 0, -2}, false);
    Object("mid", {0, 0, 1}, false);
    Object("pane", {0, 0, -1}, true);
    Object("back glass", {0, 0, 4}, true);
    Object("fog", {0, 0, 2}, true);
    StepFrames(1);
    ASSERT_EQ(backend->passes.size(), 1u);
    const auto& p = backend->passes[0];
    EXPECT_EQ(p.opaque, (std::vector<std::string>{"near", "mid", "far"}));
    EXPECT_EQ(p.blended, (std::vector<std::string>{"back glass", "fog", "pane"}));
}

// Drawn in front: after every opaque draw however near, and a transparent one stays blended.
TEST_F(RenderSystemTest, ARendererDrawnInFrontComesAfterTheOpaqueScene) {
    Cam("game", 0);
    Object("near", {0, 0, -2}, false);
    // At z = 3 it would sort between near and far, so its absence from the opaque list shows that
    // the flag places it and not the distance.
    Object("held", {0, 0, 3}, false)->drawInFront = true;
    Object("far", {0, 0, 5}, false);
    Object("pane", {0, 0, -1}, true)->drawInFront = true;
    StepFrames(1);
    ASSERT_EQ(backend->passes.size(), 1u);
    const auto& p = backend->passes[0];
    EXPECT_EQ(p.opaque, (std::vector<std::string>{"near", "far"}));
    EXPECT_EQ(p.inFront, (std::vector<std::string>{"held"}));
    EXPECT_EQ(p.blended, (std::vector<std::string>{"pane"}));
}

// ui is made first but has the greater depth, so it must draw second. Layer 5 is bit 5 of the
// mask, value 32: ui sees that bit alone and game sees all the others, so widget and ball, at the
// same position, turn up in one pass each.
TEST_F(RenderSystemTest, CamerasDrawByDepthAndSkipWhatTheyDoNotSee) {
    Camera* ui = Cam("ui", 1);
    ui->clearFlags = engine::CameraClearFlags::DepthOnly;
    ui->cullingMask = 1 << 5;
    Camera* game = Cam("game", 0);
    game->cullingMask = ~(1 << 5);
    MeshRenderer* widget = Object("widget", {0, 0, 0}, false);
    widget->gameObject()->layer = 5;
    Object("ball", {0, 0, 0}, false);
    MeshRenderer* hidden = Object("hidden", {0, 0, 0}, false);
    hidden->gameObject()->SetActive(false);
    MeshRenderer* off = Object("off", {0, 0, 0}, false);
    off->SetEnabled(false);
    StepFrames(1);
    ASSERT_EQ(backend->passes.size(), 2u);
    EXPECT_TRUE(backend->passes[0].clearColor);
    EXPECT_EQ(backend->passes[0].opaque, (std::vector<std::string>{"ball"}));
    EXPECT_FALSE(backend->passes[1].clearColor);
    EXPECT_TRUE(backend->passes[1].clearDepth);
    EXPECT_EQ(backend->passes[1].opaque, (std::vector<std::string>{"widget"}));

    // Clears the record so that the count covers the next two frames only. ui alone draws in them,
    // and its second pass is the one checked for the destroyed widget.
    backend->passes.clear();
    engine::Destroy(widget->gameObject());
    game->SetEnabled(false);
    StepFrames(2);
    ASSERT_EQ(backend->passes.size(), 2u) << "one camera left, two frames";
    EXPECT_TRUE(backend->passes[1].opaque.empty()) << "a destroyed renderer is gone";
}

TEST_F(RenderSystemTest, TheFirstEnabledLightLightsTheScene) {
    Cam("game", 0);
    StepFrames(1);
    const auto& rs = engine::RenderSystem::Instance();
    EXPECT_EQ(backend->passes.back().lighting.direction, rs.defaultLightDirection);
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1, 0.5f, 0, 1};
    light->intensity = 2;
    StepFrames(1);
    const auto& l = backend->passes.back().lighting;
    EXPECT_NEAR(l.direction.y, -1, 1e-5f);
    // Intensity is multiplied into the colour and leaves alpha alone: (1, 0.5, 0) times 2 gives
    // (2, 1, 0) with alpha still 1.
    EXPECT_EQ(l.color, engine::Color(2, 1, 0, 1));
}

TEST_F(RenderSystemTest, NothingIsDrawnWithoutABackendButParticlesStillMove) {
    // The fixture's raw pointer must not be used after this replacement, so the test reads the
    // render system's own camera counter instead.
    runtime().Set<engine::DrawBackend>(nullptr);
    Cam("game", 0);
    GameObject* fx = GameObject::Create("fx");
    auto* burst = fx->AddComponent<engine::ParticleBurst>();
    EXPECT_EQ(burst->particleCount(), burst->burstCount);
    StepFrames(1);
    EXPECT_EQ(engine::RenderSystem::Instance().camerasDrawnLastFrame(), 0);
    EXPECT_GT(burst->particles()[0].age, 0);
}

class ParticleBurstTest : public RenderSystemTest {
protected:
    ParticleBurstTest() { engine::Resources::Instance().SetRoot(root.path()); }
    testsupport::TempDir root;
};

TEST_F(ParticleBurstTest, AuthoredBurstPlaysFallsFadesAndReplaysFromItsPool) {
    // Both jitters are zero so that speed and lifetime have exact expected values. Size, green and
    // alpha end at zero, which makes the fade a plain fraction of the life left.
    std::ofstream(root / "Pop.json") << R"({"name": "Pop", "position": [1, 2, 0], "components": [
        {"type": "ParticleBurst", "burstCount": 12, "lifetime": 0.5, "lifetimeJitter": 0,
         "speed": 2, "speedJitter": 0, "size": 0.4, "endSize": 0, "gravity": 1,
         "startColor": [1, 0.8, 0, 1], "endColor": [1, 0, 0, 0], "additive": true,
         "texture": "Effect/Missing"}]})";
    GameObject* prefab = engine::Resources::Instance().Load<GameObject>("Pop");
    ASSERT_NE(prefab, nullptr);
    Cam("game", 0);
    GameObject* fx = engine::Instantiate(prefab);
    auto* burst = fx->GetComponent<engine::ParticleBurst>();
    ASSERT_EQ(burst->particleCount(), 12);
    // No such texture was written to the directory, so the burst must fall back to the shared
    // placeholder and not to null.
    EXPECT_EQ(burst->texture, &engine::RenderSystem::Instance().missingTexture());
    for (const auto& p : burst->particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4f);
        EXPECT_NEAR(p.velocity.z, 0, 1e-6f) << "a circle burst stays in the play plane";
        EXPECT_EQ(p.position, Vector3(1, 2, 0));
    }
    const float vy0 = burst->particles()[0].velocity.y;
    StepFrames(6);  // 0.1 s
    ASSERT_EQ(burst->particleCount(), 12);
    const auto& p0 = burst->particles()[0];
    // 0.1 s is a fifth of the 0.5 s life. Size falls from 0.4 to 0.32 and green from 0.8 to 0.64,
    // while gravity takes 0.981 off the upward speed.
    EXPECT_NEAR(p0.velocity.y, vy0 - 9.81f * 0.1f, 1e-3f);
    EXPECT_NEAR(burst->SizeAt(p0), 0.4f * (1 - 0.2f), 1e-3f);
    EXPECT_NEAR(burst->ColorAt(p0).g, 0.8f * (1 - 0.2f), 1e-3f);
    EXPECT_EQ(backend->passes.back().blended, (std::vector<std::string>{"particles"}));

    // 30 more frames make 36 in all, or 0.6 s, past the 0.5 s lifetime.
    StepFrames(30);
    EXPECT_FALSE(burst->isPlaying()) << "every particle dies at the end of its life";
    fx->SetActive(false);
    // The storage address is kept to compare after the replay, which must refill the same buffer.
    const auto* store = burst->particles().data();
    fx->SetActive(true);
    EXPECT_EQ(burst->particleCount(), 12) << "re-enabling a pooled effect replays it";
    EXPECT_EQ(burst->particles().data(), store) << "in the same store";
}

}  // namespace
