#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Resources.h"
#include "tests/platform/WindowTest.h"

namespace {

using engine::BuiltinMesh;
using engine::Color;
using engine::Texture2D;
using engine::Vector3;

class TrayLookTest : public testsupport::WindowTest {};

// The generated art in the build's asset tree, drawn the way the play scene draws it: a skin's
// back, frame and glass front, and a ball of each of the twelve sizes. Not a pixel-exact test:
// the picture is for a person to judge (round, friendly, numbers readable and facing the
// camera), with a few checks that the pieces are where the scene puts them.
TEST_F(TrayLookTest, TwelveGeneratedSpheresInASkinnedTray) {
    auto& resources = engine::Resources::Instance();
    engine::Camera* cam = MakeCamera({0, 0.3f, -10}, {0.98f, 0.86f, 0.72f, 1});
    cam->fieldOfView = 40;
    auto texture = [&](const std::string& path) {
        const Texture2D* t = resources.Load<Texture2D>(path);
        EXPECT_NE(t, nullptr) << path << " (the asset generator makes it)";
        return t;
    };
    MakeShape(BuiltinMesh::Quad, {0, -0.2f, 0.9f}, {3.4f, 4.6f, 1},
              MakeMaterial(texture("Textures/Skin/3/di"), {1, 1, 1, 1}, true), "Bg");
    engine::Material* frame = MakeMaterial(texture("Textures/Skin/3/kuang"), {1, 1, 1, 1}, true);
    MakeShape(BuiltinMesh::Cube, {-1.7f, -0.2f, 0}, {0.2f, 4.6f, 1.8f}, frame, "Left");
    MakeShape(BuiltinMesh::Cube, {1.7f, -0.2f, 0}, {0.2f, 4.6f, 1.8f}, frame, "Right");
    MakeShape(BuiltinMesh::Cube, {0, -2.5f, 0}, {3.6f, 0.2f, 1.8f}, frame, "Floor");
    const float arts[12] = {60, 66, 76, 88, 104, 120, 138, 154, 176, 194, 216, 244};
    float x = -1.6f, y = -2.4f, rowHeight = 0;
    for (int i = 0; i < 12; ++i) {
        const float d = arts[i] * 3.2f / 453;
        if (x + d > 1.6f) {
            x = -1.6f;
            y += rowHeight;
            rowHeight = 0;
        }
        const std::string number = std::to_string(2 << i);
        auto* r = MakeShape(BuiltinMesh::Sphere, {x + d / 2, y + d / 2, 0}, Vector3(d),
                            MakeMaterial(texture("Textures/Sphere/" + number), {1, 1, 1, 1}, true),
                            number);
        r->transform()->SetEulerAngles({0, 0, (i % 3 - 1) * 20.0f});  // rolled a little
        x += d;
        rowHeight = std::max(rowHeight, d);
    }
    MakeShape(BuiltinMesh::Quad, {0, -0.2f, -0.95f}, {3.4f, 4.6f, 1},
              MakeMaterial(texture("Textures/Skin/3/mian"), {1, 1, 1, 1}, true, true), "Fg");
    const platform::FrameCapture& f = Shoot();
    EXPECT_TRUE(testsupport::ColorNear(f.At(10, 950), {0.98f, 0.86f, 0.72f, 1}, 0.01f))
        << "outside the tray";
    // The middle of the smallest ball is its own colour, not the placeholder's magenta.
    const Vector3 two = cam->WorldToScreenPoint({-1.6f + 60 * 3.2f / 453 / 2, -2.4f + 0.2f, -0.2f});
    const Color c = f.At(static_cast<int>(two.x), static_cast<int>(two.y));
    EXPECT_FALSE(c.r > 0.8f && c.g < 0.2f && c.b > 0.8f) << "generated textures loaded";
}

}  // namespace
