#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Light.h"
#include "platform/sdl/GlyphAtlas.h"
#include "tests/platform/WindowTest.h"

namespace {

using engine::BuiltinMesh;
using engine::Color;
using engine::Texture2D;
using engine::Vector3;

class TrayLookTest : public testsupport::WindowTest {
protected:
    // A sphere picture like the game's: a coloured disc filling the square, a soft lighter
    // middle, and the number in white across the middle.
    std::unique_ptr<Texture2D> NumberTexture(int number, const Color& colour) {
        constexpr int kSize = 256;
        auto t = Texture2D::Solid(kSize, kSize, 0xffffffff);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float d = std::hypot(x - 127.5f, y - 127.5f) / 128;
                t->SetPixel(x, y, glm::mix(colour * 1.15f, colour * 0.9f, Clamp(d)));
            }
        const std::string text = std::to_string(number);
        const int size = text.size() <= 2 ? 120 : text.size() == 3 ? 92 : 70;
        const float width = glyphs.Advance(text, size);
        float pen = (kSize - width) * 0.5f;
        const float baseline = kSize * 0.5f - glyphs.MetricsAt(size).ascent * 0.36f;
        for (std::size_t at = 0; at < text.size();) {
            const auto& g = glyphs.Get(platform::GlyphAtlas::NextCodepoint(text, at), size);
            for (int gy = 0; gy < static_cast<int>(g.height); ++gy)
                for (int gx = 0; gx < static_cast<int>(g.width); ++gx) {
                    const float a =
                        glyphs.image()[(g.y + gy) * glyphs.imageSize() + g.x + gx] / 255.0f;
                    const int x = static_cast<int>(pen + g.left) + gx;
                    const int y = static_cast<int>(baseline + g.bottom + g.height) - 1 - gy;
                    t->SetPixel(x, y, glm::mix(t->GetPixel(x, y), Color(1), a));
                }
            pen += g.advance;
        }
        return t;
    }
    static float Clamp(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
    platform::GlyphAtlas glyphs;
};

// Not a pixel-exact test: the picture is for a person to judge (round, friendly, readable), with
// a few checks that the tray and the glass are where the scene puts them.
TEST_F(TrayLookTest, TwelveSpheresInTheTray) {
    engine::Camera* cam = MakeCamera({0, 0.3f, -10}, {0.98f, 0.86f, 0.72f, 1});
    cam->fieldOfView = 40;
    const Color colours[12] = {
        {0.98f, 0.36f, 0.36f, 1}, {1, 0.6f, 0.2f, 1},      {0.98f, 0.8f, 0.2f, 1},
        {0.55f, 0.82f, 0.3f, 1},  {0.25f, 0.75f, 0.6f, 1}, {0.3f, 0.7f, 0.95f, 1},
        {0.4f, 0.5f, 0.95f, 1},   {0.65f, 0.45f, 0.9f, 1}, {0.92f, 0.45f, 0.75f, 1},
        {0.85f, 0.3f, 0.5f, 1},   {0.2f, 0.55f, 0.75f, 1}, {0.95f, 0.7f, 0.1f, 1}};
    const float arts[12] = {60, 66, 76, 88, 104, 120, 138, 154, 176, 194, 216, 244};
    // Back panel, frame and floor, then the glass front.
    MakeShape(BuiltinMesh::Quad, {0, -0.2f, 0.9f}, {3.4f, 4.6f, 1},
              MakeMaterial(nullptr, {0.93f, 0.96f, 1, 1}, true), "Bg");
    engine::Material* frame = MakeMaterial(nullptr, {0.45f, 0.7f, 0.95f, 1}, true);
    MakeShape(BuiltinMesh::Cube, {-1.7f, -0.2f, 0}, {0.2f, 4.6f, 1.8f}, frame, "Left");
    MakeShape(BuiltinMesh::Cube, {1.7f, -0.2f, 0}, {0.2f, 4.6f, 1.8f}, frame, "Right");
    MakeShape(BuiltinMesh::Cube, {0, -2.5f, 0}, {3.6f, 0.2f, 1.8f}, frame, "Floor");
    float x = -1.6f, y = -2.4f, rowHeight = 0;
    for (int i = 0; i < 12; ++i) {
        const float d = arts[i] * 3.2f / 453;
        if (x + d > 1.6f) {
            x = -1.6f;
            y += rowHeight;
            rowHeight = 0;
        }
        Texture2D* tex = Keep(NumberTexture(2 << i, colours[i]));
        auto* r = MakeShape(BuiltinMesh::Sphere, {x + d / 2, y + d / 2, 0}, Vector3(d),
                            MakeMaterial(tex, {1, 1, 1, 1}, true), std::to_string(2 << i));
        r->transform()->SetEulerAngles({0, 0, (i % 3 - 1) * 20.0f});  // rolled a little
        x += d;
        rowHeight = std::max(rowHeight, d);
    }
    MakeShape(BuiltinMesh::Quad, {0, -0.2f, -0.95f}, {3.4f, 4.6f, 1},
              MakeMaterial(nullptr, {0.85f, 0.93f, 1, 0.14f}, true, true), "Fg");
    const platform::FrameCapture& f = Shoot();
    // Outside the tray: the background; the frame's sides are where the walls are.
    EXPECT_TRUE(testsupport::ColorNear(f.At(10, 950), {0.98f, 0.86f, 0.72f, 1}, 0.01f));
    const Vector3 wall = cam->WorldToScreenPoint({-1.7f, 0, -0.9f});
    const Color side = f.At(static_cast<int>(wall.x), static_cast<int>(wall.y));
    EXPECT_GT(side.b, side.r) << "the blue frame";
}

}  // namespace
