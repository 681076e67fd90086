#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "engine/core/Unique.h"
#include "engine/render/Painter2D.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/run/Runtime.h"
#include "tests/platform/WindowTest.h"

namespace {

using engine::BuiltinMesh;
using engine::Color;
using engine::Texture2D;
using engine::Vector3;
using testsupport::ColorNear;

class SceneRenderTest : public testsupport::WindowTest {};

// An equirectangular sphere texture whose parts are told apart by colour: red left half, blue
// right half, a green band round the top and a yellow patch in the middle (the front).
engine::Unique<Texture2D> MarkedSphereTexture() {
    auto t = Texture2D::Solid(128, 64, 0xff0000ff);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float u = (x + 0.5f) / 128, v = (y + 0.5f) / 64;
            Color c = u < 0.5f ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1);
            if (v > 0.8f)
                c = Color(0, 1, 0, 1);
            if (std::abs(u - 0.5f) < 0.05f && std::abs(v - 0.5f) < 0.1f)
                c = Color(1, 1, 0, 1);
            t->SetPixel(x, y, c);
        }
    }
    return t;
}

TEST_F(SceneRenderTest, LitTexturedSphereAndUnlitQuad) {
    const Color background(0.1f, 0.12f, 0.3f, 1);
    MakeCamera({0, 0, -10}, background);
    // Keep takes over the owning pointer and gives back a raw one, which is what the material
    // refers to.
    Texture2D* marked = Keep(MarkedSphereTexture());
    MakeShape(BuiltinMesh::Sphere, {0, 0, 0}, Vector3(2), MakeMaterial(marked, {1, 1, 1, 1}, true),
              "ball");
    Texture2D* orange = Keep(Texture2D::Solid(4, 4, 0xff8000ff));
    MakeShape(BuiltinMesh::Quad, {-1.5f, -2.5f, 1}, {2, 2, 1},
              MakeMaterial(orange, {1, 1, 1, 1}, false), "tile");

    const platform::FrameCapture& f = Shoot();
    // Asserted before any pixel is read, because the positions below are meant for this size
    // alone.
    ASSERT_EQ(f.width, 540);
    ASSERT_EQ(f.height, 960);
    // The camera looks +z from z = -10 with a 40 degree view: 120 px per unit at the quad's
    // distance (11), about 132 px per unit at the ball's front.
    EXPECT_TRUE(ColorNear(f.At(500, 900), background, 0.01f)) << "background";
    // The quad's centre (-1.5, -2.5) at 120 px per unit lands at 270 - 180 = 90 and 480 - 300 =
    // 180. Its 2 units cover y from 60 to 300, so 330 is just above it. Without lighting the
    // texture's colour must come through unchanged.
    EXPECT_TRUE(ColorNear(f.At(90, 180), {1, 128 / 255.0f, 0, 1}, 0.01f)) << "unlit quad";
    EXPECT_TRUE(ColorNear(f.At(90, 330), background, 0.01f)) << "above the quad";

    // The ball is lit, so its colours are checked by rough bounds and not by exact values.
    const Color middle = f.At(270, 480);
    EXPECT_GT(middle.r, 0.7f) << "the middle of the texture faces the camera";
    EXPECT_GT(middle.g, 0.7f);
    EXPECT_LT(middle.b, 0.3f);
    // The side points lie 80 px from the centre, well clear of the yellow patch. The top point,
    // 120 px up, meets the ball where v is about 0.83, inside the green band that starts at 0.8.
    const Color left = f.At(190, 480), right = f.At(350, 480), top = f.At(270, 600);
    EXPECT_GT(left.r, 0.5f) << "left half red, not mirrored";
    EXPECT_LT(left.b, 0.2f);
    EXPECT_GT(right.b, 0.5f) << "right half blue";
    EXPECT_LT(right.r, 0.2f);
    EXPECT_GT(top.g, 0.5f) << "top band green, not upside down";
    EXPECT_LT(top.r, 0.3f);
    // The light comes from the upper left: red above left is brighter than red low down.
    const Color upperLeft = f.At(200, 530), lowerLeft = f.At(235, 370);
    EXPECT_GT(upperLeft.r, lowerLeft.r + 0.15f) << "shading gives the ball its roundness";
    EXPECT_GT(lowerLeft.r, 0.2f) << "the shadow side keeps some light";
    // The ball has a radius of 1 unit, about 132 px here, so 150 px from its centre is background.
    EXPECT_TRUE(ColorNear(f.At(270, 480 + 150), background, 0.01f)) << "outside the ball";
}

// The tray's skins work this way: one material, its texture swapped, every user changes.
TEST_F(SceneRenderTest, ChangingASharedMaterialsTextureChangesEveryObjectUsingIt) {
    testsupport::TempDir root;
    // Must come before the first Load, as the paths below are relative to this root and carry no
    // file extension.
    engine::Resources::Instance().SetRoot(root.path());
    std::filesystem::create_directories(root / "Skins");
    std::filesystem::create_directories(root / "Materials");
    ASSERT_TRUE(Texture2D::Solid(8, 8, 0xe02020ff)->SavePng(root / "Skins/Red.png"));
    ASSERT_TRUE(Texture2D::Solid(8, 8, 0x2040e0ff)->SavePng(root / "Skins/Blue.png"));
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before anything loads it.
    std::ofstream(root / "Materials/Skin.json") << R"({"mainTexture": "Skins/Red", "lit": false})";
    std::ofstream(root / "Tile.json")
        << R"({"components": [{"type": "MeshRenderer", "mesh": "Quad", "material": "Materials/Skin"}]})";
    auto& resources = engine::Resources::Instance();
    engine::GameObject* prefab = resources.Load<engine::GameObject>("Tile");
    ASSERT_NE(prefab, nullptr);

    MakeCamera({0, 0, -10}, {0, 0, 0, 1});
    const float xs[3] = {-1.5f, 0, 1.5f};
    engine::MeshRenderer* tiles[3];
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go =
            engine::Instantiate(prefab, {xs[i], 0, 0}, engine::QuaternionIdentity());
        tiles[i] = go->GetComponent<engine::MeshRenderer>();
    }
    // Asked for before the swap, so the copy holds the red texture. Asked for afterwards, it would
    // start out blue and prove nothing.
    tiles[2]->material();                           // this one asked for its own copy
    // 1.5 units at 132 px each are 198 px, which puts the tiles' centres at x = 72, 270 and 468.
    const int px[3] = {270 - 198, 270, 270 + 198};  // 132 px per unit at distance 10

    const platform::FrameCapture& before = Shoot("before");
    const Color red(0xe0 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f, 1);
    const Color blue(0x20 / 255.0f, 0x40 / 255.0f, 0xe0 / 255.0f, 1);
    // All three are red at first: the copied material must draw just like the shared one.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ColorNear(before.At(px[i], 480), red)) << i;

    // Nothing is assigned to the tiles here. The test depends on Load giving back the same
    // material object the tiles already use, so that changing it is enough.
    resources.Load<engine::Material>("Materials/Skin")->mainTexture =
        resources.Load<Texture2D>("Skins/Blue");
    const platform::FrameCapture& after = Shoot("after");
    EXPECT_TRUE(ColorNear(after.At(px[0], 480), blue)) << "shared";
    EXPECT_TRUE(ColorNear(after.At(px[1], 480), blue)) << "shared";
    EXPECT_TRUE(ColorNear(after.At(px[2], 480), red)) << "its own copy keeps the old texture";
}

// Opaque first, then blended things far to near, then the 2D painter over everything.
TEST_F(SceneRenderTest, DrawOrderOpaqueThenTransparentBackToFrontThen2D) {
    MakeCamera({0, 0, -10}, {0, 0, 0, 1});
    // Large enough to fill the view: at distance 12 a unit is about 110 px, which makes the wall
    // some 1320 by 2200 px.
    MakeShape(BuiltinMesh::Quad, {0, 0, 2}, {12, 20, 1}, MakeMaterial(nullptr, {1, 0, 0, 1}, false),
              "red wall");
    // Made in the wrong order on purpose: the near pane first.
    MakeShape(BuiltinMesh::Quad, {0, 0, -1}, {2, 2, 1},
              MakeMaterial(nullptr, {0, 1, 0, 0.5f}, false, true), "green pane");
    MakeShape(BuiltinMesh::Quad, {0, 0, 0}, {2, 2, 1},
              MakeMaterial(nullptr, {0, 0, 1, 0.5f}, false, true), "blue pane");
    engine::Painter2D* painter = runtime().Find<engine::Painter2D>();
    ASSERT_NE(painter, nullptr) << "the window installs its painter";
    // Painter calls belong to the frame being drawn, so they are made in a hook that runs in every
    // Render phase, the captured one included.
    runtime().AddHook(engine::FramePhase::Render, [painter] {
        // Corners in window pixels, lower left first, making a strip over the bottom 100 rows.
        // With no texture the quad is plain half-transparent white.
        const engine::Vector2 c[4] = {{0, 0}, {0, 100}, {540, 100}, {540, 0}};
        const engine::Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        painter->DrawQuad(c, uv, {1, 1, 1, 0.5f}, nullptr);
    });
    engine::GameObject* fx = engine::GameObject::Create("sparks");
    // At z = -2 the distance is 8 and a unit is about 165 px, so 2.2 units up is near y = 843,
    // well above the panes.
    fx->transform()->SetPosition({0, 2.2f, -2});
    auto* burst = fx->AddComponent<engine::ParticleBurst>();
    burst->burstCount = 24;
    burst->speed = 6;
    // A long life, equal start and end sizes and equal colours keep the sparks from shrinking,
    // fading or dying before the picture, whatever their age.
    burst->lifetime = 10;
    burst->size = 0.25f;
    burst->endSize = 0.25f;
    burst->startColor = burst->endColor = {1, 1, 1, 1};
    burst->Play();
    window->Step();  // a few frames, so the sparks spread out
    window->Step();
    window->Step();
    window->Step();

    const platform::FrameCapture& f = Shoot();
    // Red, then blue at half, then green at half: (0.25, 0.5, 0.25). Reversed panes would give
    // (0.25, 0.25, 0.5); a pane drawn before the wall would vanish under it.
    EXPECT_TRUE(ColorNear(f.At(270, 480), {0.25f, 0.5f, 0.25f, 1}, 0.03f)) << "panes";
    // Half white over red leaves red at 1 and lifts green and blue to 0.5. Had the wall been drawn
    // later, they would be 0.
    EXPECT_TRUE(ColorNear(f.At(270, 50), {1, 0.5f, 0.5f, 1}, 0.03f))
        << "the 2D quad lies over the red wall";
    EXPECT_TRUE(ColorNear(f.At(10, 700), {1, 0, 0, 1}, 0.01f)) << "the wall beside the panes";
    // The sparks fly out round (0, 2.2) at 8 units from the camera, centred near y = 840.
    int bright = 0;
    // Every second pixel in both directions is sampled. Only a white spark can pass, since the
    // wall has no green or blue and the panes and the strip end far below y = 780.
    for (int y = 480 + 300; y < 960; y += 2)
        for (int x = 120; x < 420; x += 2)
            bright += f.At(x, y).g > 0.8f && f.At(x, y).b > 0.8f;
    EXPECT_GT(bright, 20) << "particles drawn";
}

// A sphere drawn in front shows whole inside a bigger one that is nearer the camera, and the
// glass strip in front of both still lies over it.
TEST_F(SceneRenderTest, ASphereDrawnInFrontShowsInsideANearerOneAndUnderTheGlass) {
    MakeCamera({0, 0, -10}, {0, 0, 0, 1});
    MakeShape(BuiltinMesh::Sphere, {0, 0, 0}, Vector3(4),
              MakeMaterial(nullptr, {1, 0, 0, 1}, false), "big red");
    engine::MeshRenderer* held = MakeShape(BuiltinMesh::Sphere, {0, 0, 0.5f}, Vector3(1),
                                           MakeMaterial(nullptr, {0, 0, 1, 1}, false), "held");
    MakeShape(BuiltinMesh::Quad, {0, 0, -3}, {8, 0.4f, 1},
              MakeMaterial(nullptr, {0, 1, 0, 0.5f}, false, true), "glass");
    const struct {
        bool inFront;
        Color held, underGlass;
    } cases[] = {{false, {1, 0, 0, 1}, {0.5f, 0.5f, 0, 1}},
                 {true, {0, 0, 1, 1}, {0, 0.5f, 0.5f, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inFront);
        held->drawInFront = c.inFront;
        const platform::FrameCapture& f = Shoot(c.inFront ? "in-front" : "hidden");
        // The held sphere is some 60 px round the middle, the glass 37 px either side of it.
        EXPECT_TRUE(ColorNear(f.At(270, 530), c.held, 0.01f)) << "above the glass";
        EXPECT_TRUE(ColorNear(f.At(270, 480), c.underGlass, 0.03f)) << "under the glass";
        EXPECT_TRUE(ColorNear(f.At(270, 630), {1, 0, 0, 1}, 0.01f)) << "the big one around";
    }
}

TEST_F(SceneRenderTest, MissingTextureShowsMagenta) {
    testsupport::TempDir root;
    engine::Resources::Instance().SetRoot(root.path());
    std::filesystem::create_directories(root / "Materials");
    std::ofstream(root / "Materials/Lost.json") << R"({"mainTexture": "Skins/Gone", "lit": false})";
    MakeCamera({0, 0, -10}, {0, 0, 0, 1});
    // The material itself must load even though the texture it names does not exist.
    auto* lost = engine::Resources::Instance().Load<engine::Material>("Materials/Lost");
    ASSERT_NE(lost, nullptr);
    // Two separate cases that must look alike: a material whose texture is missing, and no
    // material at all.
    MakeShape(BuiltinMesh::Quad, {-1, 0, 0}, {1.5f, 1.5f, 1}, lost, "lost texture");
    MakeShape(BuiltinMesh::Cube, {1, 0, 0}, {1, 1, 1}, nullptr, "no material");
    const platform::FrameCapture& f = Shoot();
    // The points are 118 and 422, each 20 px outward from its shape's centre. Strong red and blue
    // with almost no green is magenta, even where shading darkens it.
    for (int x : {270 - 132 - 20, 270 + 132 + 20}) {
        const Color c = f.At(x, 480 + 20);
        EXPECT_GT(c.r, 0.5f) << x;
        EXPECT_LT(c.g, 0.05f) << x;
        EXPECT_GT(c.b, 0.5f) << x;
    }
    int mentions = 0;
    // The comparison adds 0 or 1, so lines are counted, and only after the shapes have been drawn.
    for (const auto& line : log().Captured())
        mentions += line.text.find("Skins/Gone") != std::string::npos;
    EXPECT_EQ(mentions, 1) << "logged once, not every frame";
}

}  // namespace

namespace {

// Textures loaded as resources keep no CPU copy (the window's memory budget): their pixels are
// read from the file when first drawn, and again when a new window draws them.
TEST_F(SceneRenderTest, FileTexturesLiveInTheirFileThenOnTheGpuAndAreReadAgainByANewWindow) {
    testsupport::TempDir root;
    engine::Resources::Instance().SetRoot(root.path());
    auto source = Texture2D::Solid(16, 8, 0x30c060ff);
    // One white texel in a corner makes the picture uneven, so that reading it back flipped or
    // shifted can be noticed.
    source->SetPixel(0, 0, {1, 1, 1, 1});
    ASSERT_TRUE(source->SavePng(root / "Green.png"));
    Texture2D* tex = engine::Resources::Instance().Load<Texture2D>("Green");
    ASSERT_NE(tex, nullptr);
    EXPECT_FALSE(tex->readable);
    EXPECT_TRUE(tex->pixels.empty()) << "in its file until drawn";
    // The size is known although no pixels are held.
    EXPECT_EQ(tex->width, 16);
    MakeCamera({0, 0, -10}, {0, 0, 0, 1});
    MakeShape(BuiltinMesh::Quad, {0, 0, 0}, {2, 2, 1}, MakeMaterial(tex, {1, 1, 1, 1}, false));
    const Color green(0x30 / 255.0f, 0xc0 / 255.0f, 0x60 / 255.0f, 1);
    // The first draw is what makes the texture read its file. The sampled point is the quad's
    // centre, away from the white corner.
    EXPECT_TRUE(ColorNear(Shoot("first").At(270, 480), green));
    EXPECT_TRUE(tex->pixelsReleased());
    EXPECT_TRUE(tex->pixels.empty()) << "on the GPU once drawn";

    window.reset();
    EXPECT_TRUE(tex->pixels.empty()) << "not read back when the window goes";
    // Copied while no window exists, so the pixels cannot come from the GPU; the file still has to
    // be there. 16 by 8 texels at 4 bytes each are 512 bytes.
    const Texture2D copy = *tex;
    ASSERT_EQ(copy.pixels.size(), 16u * 8 * 4) << "a copy has pixels of its own, from the file";
    EXPECT_EQ(copy.GetPixel(0, 0), Color(1, 1, 1, 1));
    EXPECT_EQ(copy.GetPixel(5, 5), source->GetPixel(5, 5));

    std::string error;
    // Camera and quad belong to the runtime and outlive the window, so the new one draws the same
    // scene without any setup.
    window = platform::SdlPlatform::Create(runtime(), WindowOptions(), error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_TRUE(ColorNear(Shoot("second").At(270, 480), green)) << "drawn again by a new window";
}

TEST_F(SceneRenderTest, AFileTextureGoneBeforeANewWindowIsDrawnWhiteWithALogLine) {
    testsupport::TempDir root;
    engine::Resources::Instance().SetRoot(root.path());
    ASSERT_TRUE(Texture2D::Solid(16, 8, 0x30c060ff)->SavePng(root / "Green.png"));
    Texture2D* tex = engine::Resources::Instance().Load<Texture2D>("Green");
    ASSERT_NE(tex, nullptr);
    MakeCamera({0, 0, -10}, {0, 0, 0, 1});
    MakeShape(BuiltinMesh::Quad, {0, 0, 0}, {2, 2, 1}, MakeMaterial(tex, {1, 1, 1, 1}, false));
    // Drawing once matters: it makes the texture give up its pixels to the GPU. With the window
    // and then the file removed, no source is left to read from.
    Shoot("first");
    window.reset();
    std::filesystem::remove(root / "Green.png");

    std::string error;
    window = platform::SdlPlatform::Create(runtime(), WindowOptions(), error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_TRUE(ColorNear(Shoot("second").At(270, 480), Color(1, 1, 1, 1)));
    EXPECT_TRUE(log().Contains("changed or gone"));
}

}  // namespace
