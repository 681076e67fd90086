/*
 * Checks how a camera maps between world, viewport and screen coordinates, and how the main camera
 * is chosen. Each projection test sets the window size and builds its camera through one helper. A
 * table of perspective and orthographic views drives round trips, which prove that the mappings
 * undo each other but not that they are right. The two tests after it therefore pin known pixels,
 * directions and sizes for single table rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

// Compares each axis on its own with an absolute tolerance. The checks are non-fatal, so one call
// can report all three axes, labelled with `what`.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// One row of the table. Rows are filled by position, so the order of the fields matters. Angles
// are in degrees and `rect` is in fractions of the window, while the screen size is in pixels.
struct CameraCase {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    engine::Rect rect;
    int screenW, screenH;
};

class CameraTest : public testsupport::EngineTest {
protected:
    // The window size goes into the Screen singleton, so it is shared state that every call
    // overwrites. Lens values are the same for all rows: a perspective row uses `fieldOfView`, an
    // orthographic one `orthographicSize`.
    Camera* Make(const CameraCase& c) {
        engine::Screen::Instance().Set(c.screenW, c.screenH);
        GameObject* go = GameObject::Create(c.name);
        go->transform()->SetPosition(c.position);
        go->transform()->SetEulerAngles(c.euler);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        cam->fieldOfView = 40;
        cam->orthographicSize = 4;
        cam->rect = c.rect;
        return cam;
    }
};

const CameraCase kCases[] = {
    {"game camera", false, {0, 0.3f, -10}, {0, 0, 0}, {0, 0, 1, 1}, 540, 960},
    {"turned camera", false, {2, 1, -6}, {10, -25, 5}, {0, 0, 1, 1}, 1080, 1920},
    {"camera in a corner", false, {0, 0, -8}, {0, 0, 0}, {0.5f, 0.25f, 0.5f, 0.5f}, 800, 600},
    {"interface camera", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, 540, 960},
    {"turned orthographic", true, {1, -2, -5}, {0, 30, 15}, {0, 0, 1, 1}, 640, 480},
};

TEST_F(CameraTest, ScreenViewportAndWorldPointsRoundTrip) {
    // These lie in front of every camera in the table. At zero depth a perspective projection
    // would divide by zero and nothing could be recovered.
    const Vector3 worldPoints[] = {{0, 0, 0}, {1.6f, 2, 0}, {-1.6f, -2.4f, 0.5f}, {0.3f, 1, 3}};
    // Here x and y are fractions of the camera's pixel rectangle, but z is a distance in world
    // units. In a full 540 by 960 window {0.1, 0.9, 10} becomes (54, 864, 10).
    const Vector3 screenFractions[] = {{0.5f, 0.5f, 4}, {0.1f, 0.9f, 10}, {0.95f, 0.05f, 2.5f}};
    for (const CameraCase& c : kCases) {
        Camera* cam = Make(c);
        for (const Vector3& w : worldPoints) {
            // The z of the result is the distance from the camera, which is what lets the way back
            // find a single point instead of a whole ray.
            const Vector3 s = cam->WorldToScreenPoint(w);
            ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-3f, std::string(c.name) + " world");
            const Vector3 v = cam->WorldToViewportPoint(w);
            ExpectNear(cam->ViewportToWorldPoint(v), w, 1e-3f, std::string(c.name) + " viewport");
            ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f, std::string(c.name) + " v->s");
            // The ray through the point's screen position passes through the point.
            const engine::Ray ray = cam->ScreenPointToRay(s);
            // Projecting onto the ray gives the distance along it only because the direction has
            // unit length.
            const float t = glm::dot(w - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(t), w, 1e-3f, std::string(c.name) + " ray");
        }
        const engine::Rect px = cam->pixelRect();
        for (const Vector3& f : screenFractions) {
            const Vector3 s(px.x + f.x * px.width, px.y + f.y * px.height, f.z);
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 1e-2f,
                       std::string(c.name) + " screen");
        }
        // Retires this camera before the next row makes its own.
        cam->gameObject()->SetActive(false);
    }
}

// The frame is left-handed: a camera at -z looking +z sees +x on the right and +y at the top,
// and a point straight ahead lands in the middle of the window at its distance.
TEST_F(CameraTest, GameCameraSeesTheTrayTheRightWayRound) {
    Camera* cam = Make(kCases[0]);
    const Vector3 ahead = cam->WorldToScreenPoint({0, 0.3f, 0});
    ExpectNear(ahead, {270, 480, 10}, 1e-3f, "ahead");
    // At distance 10 half the height, 3.64 units, covers 480 pixels, so one unit is about 132
    // pixels and this point lands near x = 402.
    EXPECT_GT(cam->WorldToScreenPoint({1, 0.3f, 0}).x, 270) << "+x must be on the right";
    EXPECT_GT(cam->WorldToScreenPoint({0, 1.3f, 0}).y, 480) << "+y must be at the top";
    // The top edge of the view at distance 10 is 10 * tan(20 degrees) above the axis.
    const float top = 0.3f + 10 * std::tan(glm::radians(20.0f));
    // The angle of 40 degrees is the full vertical one, so half of it reaches the upper edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}).y, 960, 1e-2f);
    const engine::Ray r = cam->ScreenPointToRay({270, 480, 0});
    ExpectNear(r.direction, {0, 0, 1}, 1e-5f, "centre ray looks +z");
    EXPECT_NEAR(cam->aspect(), 540.0f / 960.0f, 1e-6f);
}

TEST_F(CameraTest, OrthographicRaysRunParallelToTheViewDirection) {
    Camera* cam = Make(kCases[3]);
    const engine::Ray a = cam->ScreenPointToRay({0, 0, 0});
    const engine::Ray b = cam->ScreenPointToRay({540, 960, 0});
    ExpectNear(a.direction, {0, 0, 1}, 1e-5f, "a");
    ExpectNear(b.direction, {0, 0, 1}, 1e-5f, "b");
    // Opposite window corners are 2 * 4 = 8 units apart in height and 8 * 540 / 960 = 4.5 in
    // width. The zero in z says that both rays start on the same plane.
    ExpectNear(b.origin - a.origin, {2 * 4 * 540.0f / 960.0f, 8, 0}, 1e-4f, "view size");
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* ui = GameObject::Create("UICamera");
    ui->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main camera";
    GameObject* game = GameObject::Create("GameCamera");
    // The tag, not the object's name or the order of creation, is what makes the difference from
    // the first camera.
    game->tag = "MainCamera";
    auto* cam = game->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->SetEnabled(true);
    // Switching off the whole object must hide the camera just as disabling the component does,
    // and both must be reversible.
    game->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    game->SetActive(true);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

}  // namespace
