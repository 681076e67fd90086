/*
 * Gives each test an SDL window on the test's runtime, helpers that fill the scene, and a way to
 * step one frame and read its pixels back. Materials and textures are owned by the fixture, and
 * tests work with raw pointers to them that last as long as the fixture does. The window exists
 * only between SetUp and TearDown, so frames can be shot only from the test itself.
 */
#include "tests/platform/WindowTest.h"

#include <cstdio>
#include <filesystem>

namespace testsupport {

void WindowTest::SetUp() {
    ORBFUSE_REQUIRE_DISPLAY();
    std::string error;
    window = platform::SdlPlatform::Create(runtime(), WindowOptions(), error);
    // A fatal failure here makes GoogleTest skip the test body, so tests may use window without
    // checking it.
    ASSERT_NE(window, nullptr) << error;
}

void WindowTest::TearDown() {
    // The window leaves before the runtime; scene objects may still hold textures it uploaded.
    window.reset();
}

platform::SdlPlatform::Options WindowTest::WindowOptions() {
    platform::SdlPlatform::Options o;
    o.paceFrames = false;
    o.fixedFrameSeconds = 1.0 / 60;
    o.audio = false;  // sound has tests of its own; most test machines have no sound card
    return o;
}

std::string WindowTest::ScreenshotPath(const std::string& tag) {
    // GoogleTest returns null here when no test is running, so this may be called only from within
    // one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Without a tag, a second shot in the same test would overwrite the first one's file.
    if (!tag.empty())
        name += "-" + tag;
    return (std::filesystem::path(ORBFUSE_TEST_SCREENSHOTS) / (name + ".png")).string();
}

const platform::FrameCapture& WindowTest::Shoot(const std::string& tag) {
    // The capture has to be asked for before the step that draws the frame.
    window->CaptureNextFrame();
    window->Step();
    std::string error;
    const std::string file = ScreenshotPath(tag);
    // A failed save fails the test but does not end it; the pixels are still returned for
    // checking.
    EXPECT_TRUE(window->lastCapture().SavePng(file, error)) << file << ": " << error;
    return window->lastCapture();
}

engine::Camera* WindowTest::MakeCamera(const engine::Vector3& at, const engine::Color& background) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(at);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = 40;
    cam->backgroundColor = background;
    return cam;
}

engine::Material* WindowTest::MakeMaterial(const engine::Texture2D* texture,
                                           const engine::Color& color, bool lit, bool transparent) {
    // The vector holds owning pointers, so when it grows the materials themselves stay put and
    // pointers handed out earlier remain valid.
    materials.push_back(engine::MakeUnique<engine::Material>());
    engine::Material* m = materials.back().get();
    m->mainTexture = texture;
    m->color = color;
    m->lit = lit;
    m->renderMode = transparent ? engine::RenderMode::Transparent : engine::RenderMode::Opaque;
    return m;
}

engine::MeshRenderer* WindowTest::MakeShape(engine::BuiltinMesh mesh, const engine::Vector3& at,
                                            const engine::Vector3& scale,
                                            engine::Material* material, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->meshKind = mesh;
    r->SetSharedMaterial(material);
    return r;
}

engine::Texture2D* WindowTest::Keep(engine::Unique<engine::Texture2D> texture) {
    textures.push_back(std::move(texture));
    return textures.back().get();
}

::testing::AssertionResult ColorNear(const engine::Color& a, const engine::Color& e, float tol) {
    // Only red, green and blue are compared, each by itself; alpha is ignored. The default
    // tolerance of 0.02 is about 5 steps of an 8-bit channel.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - e[i]) > tol) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "got (%.3f, %.3f, %.3f), expected (%.3f, %.3f, %.3f)",
                          a.r, a.g, a.b, e.r, e.g, e.b);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
