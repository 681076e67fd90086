#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Unique.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/XvfbDisplay.h"

namespace testsupport {

// A real window on the test's own Xvfb, running 1/60 s of game time per frame as fast as it can,
// with helpers to build small scenes and to keep screenshots under build/test-screenshots.
class WindowTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static platform::SdlPlatform::Options WindowOptions();

    // Runs one frame and returns its pixels; the PNG is written as <Suite>.<Test>[-tag].png.
    const platform::FrameCapture& Shoot(const std::string& tag = "");
    static std::string ScreenshotPath(const std::string& tag = "");

    engine::Camera* MakeCamera(const engine::Vector3& at, const engine::Color& background);
    engine::Material* MakeMaterial(const engine::Texture2D* texture, const engine::Color& color,
                                   bool lit, bool transparent = false);
    engine::MeshRenderer* MakeShape(engine::BuiltinMesh mesh, const engine::Vector3& at,
                                    const engine::Vector3& scale, engine::Material* material,
                                    const std::string& name = "shape");
    engine::Texture2D* Keep(engine::Unique<engine::Texture2D> texture);

    engine::Unique<platform::SdlPlatform> window;
    std::vector<engine::Unique<engine::Material>> materials;
    std::vector<engine::Unique<engine::Texture2D>> textures;
};

// Colour channels within tol of the expected ones.
::testing::AssertionResult ColorNear(const engine::Color& actual, const engine::Color& expected,
                                     float tol = 0.02f);

}  // namespace testsupport
