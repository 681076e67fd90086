// The authored scene content against what the game code expects of it: names, tags, sizes, the
// state spheres start in, the tray's children and shared materials, where its colliders are
// (and are not), the effects, and the main camera's view of the tray.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/run/Single.h"
#include "game/play/ASPoint.h"
#include "game/play/BromEffect.h"
#include "game/play/GroundManager.h"
#include "game/play/MaxFusePos.h"
#include "game/play/PropBromEffect.h"
#include "game/play/SphereItem.h"
#include "game/tables/ConfigManager.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Tests read the authored prefabs directly where the stored state matters, and instantiate them
// where physics, effects or the camera must see them. Those that finish with ExpectCleanLog also
// fail on whatever was logged since the fixture was built.
class ScenePrefabsTest : public testsupport::EngineTest {
protected:
    // Started in the constructor, before a test can load its first prefab, so that no complaint
    // about loading is missed.
    ScenePrefabsTest() { log().StartCapture(); }

    // A missing prefab is recorded as a failure but still returned as null, since a fatal
    // assertion cannot be used in a function that returns a value. Callers that go on to use the
    // pointer assert it themselves.
    GameObject* Prefab(const std::string& path) {
        GameObject* p = engine::Resources::Instance().Load<GameObject>(path);
        EXPECT_NE(p, nullptr) << path;
        return p;
    }
    // Every prefab loads without a complaint: no unknown component or field, no missing file.
    void ExpectCleanLog() {
        for (const auto& line : log().Captured())
            ADD_FAILURE() << line.text;
    }
    static std::string TexturePath(const engine::Renderer* r) {
        const engine::Material* m = r ? r->sharedMaterial() : nullptr;
        return m && m->mainTexture ? m->mainTexture->path : "<none>";
    }
    GameObject* Tray() {
        GameObject* level = engine::Instantiate(Prefab("Ground/Level"));
        return level;
    }
};

// The expected size is held as the width of the drawn art in pixels; the tests turn it into world
// units with the factor 3.2 / 453, where 3.2 is the distance between the walls' inner faces.
struct SphereCase {
    int number;
    float artPixels;
};

// The order matters: the mass check expects each entry to be heavier than the one before, the
// folder test compares sorted numbers by index, and the spawn row test takes the first four as the
// spawnable sizes.
constexpr SphereCase kSpheres[] = {{2, 60},    {4, 66},     {8, 76},     {16, 88},
                                   {32, 104},  {64, 120},   {128, 138},  {256, 154},
                                   {512, 176}, {1024, 194}, {2048, 216}, {4096, 244}};

TEST_F(ScenePrefabsTest, EverySphereIsNamedTaggedSizedAndStartsFrozenWithItsColliderOff) {
    // Zero to begin with, so the first sphere only has to have a positive mass.
    float lastMass = 0;
    for (const SphereCase& c : kSpheres) {
        SCOPED_TRACE("Sphere/" + std::to_string(c.number));
        GameObject* root = Prefab("Sphere/" + std::to_string(c.number));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name, std::to_string(c.number));
        EXPECT_EQ(root->tag, "Sphere");
        auto* item = root->GetComponent<SphereItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->sphereName, c.number);

        // The renderer sits on the collider's object: the game reads its bounds as the size.
        auto* collider = root->GetComponent<engine::SphereCollider>();
        auto* renderer = root->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(renderer, nullptr);
        // For sphere 2 this is 60 * 3.2 / 453, about 0.424; for 4096 it is 244 * 3.2 / 453, about
        // 1.724.
        const float diameter = c.artPixels * 3.2f / 453;
        const Vector3 size = renderer->bounds().size();
        EXPECT_NEAR(size.x, diameter, 1e-4f);
        EXPECT_NEAR(size.y, diameter, 1e-4f);
        // The collider's radius is in local units, so the root's scale has to be applied before it
        // can be compared with the drawn size.
        EXPECT_NEAR(collider->radius() * root->transform()->localScale().x, diameter / 2, 1e-4f)
            << "the collider is the ball drawn";
        EXPECT_EQ(renderer->meshKind, engine::BuiltinMesh::Sphere);
        EXPECT_EQ(TexturePath(renderer), "Textures/Sphere/" + std::to_string(c.number));

        // The pools hand spheres out as authored: frozen, collider off.
        EXPECT_FALSE(collider->enabled());
        auto* body = root->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
        // With z frozen, contacts cannot push a sphere out of the plane the board is played in.
        EXPECT_TRUE(
            engine::HasAny(body->constraints(), engine::RigidbodyConstraints::FreezePositionZ));
        // Discrete detection tests only the end position of each step, so a fast sphere could pass
        // through a thin collider.
        EXPECT_NE(body->collisionDetectionMode(), engine::CollisionDetectionMode::Discrete);
        EXPECT_GT(body->mass(), lastMass) << "heavier than the sphere before";
        lastMass = body->mass();
        EXPECT_LE(collider->material().bounciness, 0.2f);
    }
    ExpectCleanLog();
}

TEST_F(ScenePrefabsTest, TheSphereFolderHoldsExactlyOneResourcePerNumber) {
    // The pool registers every resource of the folder under its number.
    const auto all = engine::Resources::Instance().LoadAll<GameObject>("Sphere");
    // Fatal, because the loop at the end indexes kSpheres by the position in this list.
    ASSERT_EQ(all.size(), std::size(kSpheres));
    std::vector<int> numbers;
    for (GameObject* s : all) {
        auto* item = s->GetComponent<SphereItem>();
        ASSERT_NE(item, nullptr) << s->name;
        numbers.push_back(item->sphereName);
    }
    // Sorting makes the check independent of the order the folder is loaded in. A number present
    // twice would shift the entries and show up as a mismatch.
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], kSpheres[i].number);
}

TEST_F(ScenePrefabsTest, TrayHasItsNamedPartsAndStartsInTheDefaultSkin) {
    GameObject* root = Prefab("Ground/Level");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<GroundManager>(), nullptr);
    engine::Transform* t = root->transform();
    engine::Transform* holder = t->FindDeep("4096Pos");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->gameObject()->GetComponent<MaxFusePos>(), nullptr);
    EXPECT_EQ(holder->localPosition(), Vector3(0)) << "the hand-off resets it to zero anyway";

    // The skin is read from the configuration, so changing the default there moves the expected
    // texture paths with it, and the prefab has to follow.
    engine::Single<Manager::ConfigManager>::Create().Init();
    const std::string skin =
        "Textures/Skin/" +
        std::to_string(Manager::ConfigManager::Instance().GetGameConfig().skinId);
    struct Part {
        const char* child;
        const char* texture;
        bool transparent;
    };
    // Fg alone is expected to be transparent; the other two parts must be opaque.
    for (const Part& p :
         {Part{"Bg", "/di", false}, Part{"Level01", "/kuang", false}, Part{"Fg", "/mian", true}}) {
        SCOPED_TRACE(p.child);
        engine::Transform* part = t->FindDeep(p.child);
        ASSERT_NE(part, nullptr);
        auto* r = part->gameObject()->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr) << "the part's own object carries its renderer";
        EXPECT_EQ(TexturePath(r), skin + p.texture);
        EXPECT_EQ(r->sharedMaterial()->transparent(), p.transparent);
    }
    // A skin swaps the main texture of the frame's one material: every frame piece uses it.
    engine::Transform* frame = t->FindDeep("Level01");
    std::vector<engine::MeshRenderer*> pieces;
    frame->gameObject()->GetComponentsInChildren(pieces, true);
    EXPECT_GE(pieces.size(), 3u) << "the floor bar and both sides";
    // The material pointers are compared, not their contents: a piece with its own equal copy
    // would look right here but keep the old texture after a skin change.
    for (auto* piece : pieces)
        EXPECT_EQ(piece->sharedMaterial(),
                  frame->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial())
            << piece->gameObject()->name;

    // The guide line's markers are its active descendants; enough to span the tray's height
    // at 0.2 apart.
    engine::Transform* line = t->FindDeep("Subline");
    ASSERT_NE(line, nullptr);
    // Only direct children are counted. As each is also required to have no children, this is the
    // number of all the descendants.
    int markers = 0;
    for (engine::Transform* m : line->children()) {
        EXPECT_TRUE(m->gameObject()->activeSelf());
        EXPECT_NE(m->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
        EXPECT_TRUE(m->children().empty()) << "markers are leaves, in order";
        ++markers;
    }
    EXPECT_GE(markers, 20);
    ExpectCleanLog();
}

TEST_F(ScenePrefabsTest, FloorAndWallsHoldTheSpheresAndNothingElseIsInTheWay) {
    // The rays below find the instance's colliders through the physics world, so the returned
    // object is not needed.
    Tray();
    engine::RaycastHit hit;
    // Down from the top: the floor everywhere inside, and above the walls nothing higher than
    // just under the spawn row (a lid would block every spawn position).
    for (float x = -2.4f; x <= 2.4f; x += 0.05f) {
        SCOPED_TRACE("x = " + std::to_string(x));
        // The sweep runs to 2.4 on both sides, past the inner faces at 1.6, so the tops of the
        // walls are met as well as the floor.
        ASSERT_TRUE(engine::Physics::Raycast({x, 6, 0}, {0, -1, 0}, hit));
        EXPECT_LE(hit.point.y, 1.9f + 1e-4f);
        // Slightly less than 1.6, so that a ray on the boundary, where the added-up steps carry
        // rounding errors, is not expected to reach the floor.
        if (std::abs(x) < 1.59f) {
            EXPECT_EQ(hit.collider->gameObject()->tag, "Ground");
            EXPECT_NEAR(hit.point.y, -2.4f, 1e-3f);
        }
    }
    // Sideways from the middle: the walls' inner faces, all the way up.
    for (float y = -2.35f; y <= 1.85f; y += 0.1f) {
        SCOPED_TRACE("y = " + std::to_string(y));
        for (float dir : {-1.0f, 1.0f}) {
            // Starting in the middle, the first thing hit is the inner face, at x -1.6 or 1.6
            // depending on the direction. A gap in a wall would fail the assertion at that height.
            ASSERT_TRUE(engine::Physics::Raycast({0, y, 0}, {dir, 0, 0}, hit));
            EXPECT_EQ(hit.collider->gameObject()->tag, "Wall");
            EXPECT_NEAR(hit.point.x, 1.6f * dir, 1e-3f);
        }
    }
    // Front to back through the play space: no pane a sphere could touch.
    for (float x = -1.55f; x <= 1.55f; x += 0.1f)
        for (float y = -2.35f; y <= 2.5f; y += 0.1f)
            for (float dir : {-1.0f, 1.0f})
                EXPECT_FALSE(engine::Physics::Raycast({x, y, -5 * dir}, {0, 0, dir}, 10))
                    << "a collider across the play plane at x " << x << ", y " << y;
    // The spawn row of every spawnable size is free, away from the walls.
    for (const SphereCase& c : {kSpheres[0], kSpheres[1], kSpheres[2], kSpheres[3]}) {
        // The centre at 2 - r puts the top of every size at y 2. For sphere 2, r is about 0.212,
        // so its centres run from about x -1.338 to 1.338, leaving 0.05 to each wall.
        const float r = c.artPixels * 3.2f / 453 / 2;
        for (float x = -1.6f + r + 0.05f; x <= 1.6f - r - 0.05f; x += 0.1f)
            EXPECT_TRUE(engine::Physics::OverlapSphere({x, 2 - r, 0}, r).empty())
                << c.number << " at x " << x;
    }
}

TEST_F(ScenePrefabsTest, EffectsCarryTheirComponentsAndBurstWithGeneratedArt) {
    // The component type is a template argument and cannot be stored in a table, so each case
    // carries a small function that asks for its own type. The lambdas capture nothing and so
    // convert to plain function pointers.
    struct EffectCase {
        const char* path;
        bool (*hasOwner)(const GameObject*);
    };
    const EffectCase cases[] = {
        {"Effect/CFX_MagicPoof",
         [](const GameObject* g) { return g->GetComponent<BromEffect>() != nullptr; }},
        {"Effect/FireworkYellow",
         [](const GameObject* g) { return g->GetComponent<PropBromEffect>() != nullptr; }},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* prefab = Prefab(c.path);
        ASSERT_NE(prefab, nullptr);
        EXPECT_TRUE(c.hasOwner(prefab));
        GameObject* shown = engine::Instantiate(prefab);
        std::vector<engine::ParticleBurst*> bursts;
        shown->GetComponentsInChildren(bursts, true);
        ASSERT_FALSE(bursts.empty());
        // The bursts get one frame in the scene before they are asked whether they play.
        StepFrames(1);
        for (auto* b : bursts) {
            EXPECT_TRUE(b->isPlaying()) << b->gameObject()->name << " plays when shown";
            ASSERT_NE(b->texture, nullptr);
            // The missing texture is an object too, so the null check alone would accept art that
            // was never found.
            EXPECT_NE(b->texture, &engine::RenderSystem::Instance().missingTexture());
        }
    }
    GameObject* point = Prefab("SceneGo/ASPoint");
    ASSERT_NE(point, nullptr);
    EXPECT_NE(point->GetComponent<ASPoint>(), nullptr);
    auto* source = point->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->playOnAwake) << "it plays when asked, with the clip it is given";
    EXPECT_FALSE(source->loop);
    ExpectCleanLog();
}

TEST_F(ScenePrefabsTest, MainCameraFramesTheTrayWithRoomAboveAndBelow) {
    // The camera and the light come from this prefab, so it has to be in the scene before
    // Camera::main is asked for.
    engine::Instantiate(Prefab("SceneGo/MainScene"));
    GameObject* tray = Tray();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->orthographic);
    // Looking along positive z from a point in front of z -5, the camera has the play plane at z 0
    // ahead of it.
    EXPECT_NEAR(cam->transform()->forward().z, 1, 1e-5f);
    EXPECT_LT(cam->transform()->position().z, -5);
    EXPECT_NE(runtime().scene().FindObjectOfType<engine::Light>(), nullptr);

    // Everything the tray draws, as the camera sees it in the default 9:16 screen.
    std::vector<engine::MeshRenderer*> renderers;
    tray->GetComponentsInChildren(renderers);
    // Each minimum starts at the far end of the viewport and each maximum at the near end, so the
    // first corner on screen replaces both. With nothing drawn the four margin checks would pass,
    // but the width would be 0 - 1 and fail the last check.
    float minX = 1, maxX = 0, minY = 1, maxY = 0;
    for (auto* r : renderers) {
        const engine::Bounds b = r->bounds();
        // The three bits of the counter choose the maximum or minimum on x, y and z: corner 5 is
        // maximum x, minimum y, maximum z. All eight are needed because in perspective the nearer
        // corners land further from the centre than those behind them.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                            corner & 4 ? b.max().z : b.min().z};
            const Vector3 v = cam->WorldToViewportPoint(p);
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    }
    // Viewport coordinates run from 0 to 1 across the screen, with y counted from the bottom, so
    // the limits are shares of the screen and the top margin is the larger one.
    EXPECT_GT(minX, 0.02f);
    EXPECT_LT(maxX, 0.98f);
    EXPECT_GT(minY, 0.07f) << "room for the prop bar below";
    EXPECT_LT(maxY, 0.80f) << "room for the heads-up display above";
    EXPECT_GT(maxX - minX, 0.8f) << "the tray fills the width";
    ExpectCleanLog();
}

}  // namespace
