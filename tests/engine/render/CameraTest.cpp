/*
 * Checks that a camera's conversions between world, viewport and screen agree with each other,
 * with its rays and with its matrices, and that framing a box and looking up the main camera work.
 * A table of camera setups feeds the tests: Make turns a row into a live camera and sets the
 * window size to match, then the test converts points there and back or compares two routes to the
 * same pixel. The window size is shared by all cameras, so a camera's results count only until the
 * next call of Make. Loops therefore finish with one camera and switch it off before making
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

// Compares each component with the same absolute tolerance. For screen points that mixes pixels in
// x and y with a distance in z. A tolerance of 0 asks for equal values.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct CameraCase {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    // In fractions of the window, not pixels: {0.5, 0.25, 0.5, 0.5} in a window of 800 x 600
    // covers x from 400 to 800 and y from 150 to 450.
    engine::Rect rect;
    int screenW, screenH;
    // Comes last and has a default, so rows of the table without a lens shift can leave it out.
    engine::Vector2 lensShift{0, 0};
};

class CameraTest : public testsupport::EngineTest {
protected:
    // Sets the window before the camera exists, then fills in the camera. The fixed values return
    // in the expected numbers: a field of view of 40 degrees gives the 20 degrees above the axis,
    // and an orthographic size of 4 gives a view 8 units high.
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
        cam->lensShift = c.lensShift;
        return cam;
    }
};

// Other tests pick rows by index (0, 2, 3 and 5), so new rows belong at the end. Between them the
// rows cover both projections, turned cameras, a partial rectangle and lens shifts, with wide and
// tall windows.
const CameraCase kCases[] = {
    {"game camera", false, {0, 0.3f, -10}, {0, 0, 0}, {0, 0, 1, 1}, 540, 960},
    {"turned camera", false, {2, 1, -6}, {10, -25, 5}, {0, 0, 1, 1}, 1080, 1920},
    {"camera in a corner", false, {0, 0, -8}, {0, 0, 0}, {0.5f, 0.25f, 0.5f, 0.5f}, 800, 600},
    {"interface camera", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, 540, 960},
    {"turned orthographic", true, {1, -2, -5}, {0, 30, 15}, {0, 0, 1, 1}, 640, 480},
    {"shifted lens", false, {0, 0.3f, -10}, {0, 0, 0}, {0, 0, 1, 1}, 1280, 720, {0.2f, -0.35f}},
    {"shifted orthographic", true, {1, 0, -5}, {0, 20, 0}, {0, 0, 1, 1}, 300, 1260, {-0.4f, 0.1f}},
};

TEST_F(CameraTest, ScreenViewportAndWorldPointsRoundTrip) {
    // The depths differ as well, since a perspective conversion that ignored z would still pass
    // for points in a single plane.
    const Vector3 worldPoints[] = {{0, 0, 0}, {1.6f, 2, 0}, {-1.6f, -2.4f, 0.5f}, {0.3f, 1, 3}};
    const Vector3 screenFractions[] = {{0.5f, 0.5f, 4}, {0.1f, 0.9f, 10}, {0.95f, 0.05f, 2.5f}};
    for (const CameraCase& c : kCases) {
        Camera* cam = Make(c);
        for (const Vector3& w : worldPoints) {
            // The z of the result carries the distance from the camera, which is what makes the
            // way back to a single world point possible.
            const Vector3 s = cam->WorldToScreenPoint(w);
            ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-3f, std::string(c.name) + " world");
            const Vector3 v = cam->WorldToViewportPoint(w);
            ExpectNear(cam->ViewportToWorldPoint(v), w, 1e-3f, std::string(c.name) + " viewport");
            // Both sides are in pixels here, hundreds of units large, so the tolerance is wider
            // than for world positions.
            ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f, std::string(c.name) + " v->s");
            // The ray through the point's screen position passes through the point.
            const engine::Ray ray = cam->ScreenPointToRay(s);
            // The distance along the ray to the point nearest w. It fits GetPoint only if the
            // direction has unit length, so this checks the normalising too.
            const float t = glm::dot(w - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(t), w, 1e-3f, std::string(c.name) + " ray");
        }
        const engine::Rect px = cam->pixelRect();
        for (const Vector3& f : screenFractions) {
            // Spreads the fractions over the camera's own pixels and not the window. For the
            // corner camera, (0.1, 0.9) becomes 400 + 0.1 * 400 = 440 and 150 + 0.9 * 300 = 420.
            const Vector3 s(px.x + f.x * px.width, px.y + f.y * px.height, f.z);
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 1e-2f,
                       std::string(c.name) + " screen");
        }
        cam->gameObject()->SetActive(false);
    }
}

// The frame is left-handed: a camera at -z looking +z sees +x on the right and +y at the top,
// and a point straight ahead lands in the middle of the window at its distance.
TEST_F(CameraTest, GameCameraSeesTheTrayTheRightWayRound) {
    Camera* cam = Make(kCases[0]);
    // The camera stands at (0, 0.3, -10), so this point is on its axis, 10 away: half of 540 x 960
    // gives 270 and 480.
    const Vector3 ahead = cam->WorldToScreenPoint({0, 0.3f, 0});
    ExpectNear(ahead, {270, 480, 10}, 1e-3f, "ahead");
    EXPECT_GT(cam->WorldToScreenPoint({1, 0.3f, 0}).x, 270) << "+x must be on the right";
    EXPECT_GT(cam->WorldToScreenPoint({0, 1.3f, 0}).y, 480) << "+y must be at the top";
    // The top edge of the view at distance 10 is 10 * tan(20 degrees) above the axis.
    const float top = 0.3f + 10 * std::tan(glm::radians(20.0f));
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}).y, 960, 1e-2f);
    const engine::Ray r = cam->ScreenPointToRay({270, 480, 0});
    ExpectNear(r.direction, {0, 0, 1}, 1e-5f, "centre ray looks +z");
    EXPECT_NEAR(cam->aspect(), 540.0f / 960.0f, 1e-6f);
}

// What the draw backend does with the matrices lands where the conversions say: a lens shift in
// one and not the other would aim at spheres drawn somewhere else.
TEST_F(CameraTest, TheProjectionDrawsWhereTheConversionsSay) {
    const Vector3 worldPoints[] = {{0, 0, 0}, {1.6f, 2, 0}, {-1.8f, -2.7f, -0.95f}, {0.3f, 1, 3}};
    for (const CameraCase& c : kCases) {
        Camera* cam = Make(c);
        const engine::Rect px = cam->pixelRect();
        for (const Vector3& w : worldPoints) {
            // Read from right to left: world to camera space, then to clip space. Swapping the
            // matrices would give a different result.
            const engine::Vector4 clip =
                cam->projectionMatrix() * cam->worldToCameraMatrix() * engine::Vector4(w, 1);
            // The divide by w brings in the perspective and leaves -1 to 1 across the camera's
            // rectangle. Adding 1 and halving maps that to 0 to 1, so an x of 0 in the corner
            // camera ends at 400 + 0.5 * 400 = 600. Depth is not compared.
            const engine::Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
            const Vector3 s = cam->WorldToScreenPoint(w);
            EXPECT_NEAR(px.x + (ndc.x + 1) * 0.5f * px.width, s.x, 0.05f) << c.name;
            EXPECT_NEAR(px.y + (ndc.y + 1) * 0.5f * px.height, s.y, 0.05f) << c.name;
        }
        cam->gameObject()->SetActive(false);
    }
}

// Framing a box fits its picture in the rectangle, touching two opposite sides, centred, and
// leaves where the camera stands alone.
TEST_F(CameraTest, FramingFitsTheBoxWholeAndCentredInTheRectangle) {
    struct Frame {
        const char* name;
        CameraCase camera;
        engine::Rect target;
    };
    // The tray of the game, front pane and frame included.
    engine::Bounds tray;
    // The box is 3.6 wide and 4.8 high with its centre at y = -0.3, while the first camera stands
    // at y = 0.3. It is off the axis, so it cannot be centred by zooming alone, and moving the
    // camera is ruled out.
    tray.SetMinMax({-1.8f, -2.7f, -0.95f}, {1.8f, 2.1f, 0.95f});
    // Targets are in window pixels. The landscape row starts from a camera that already has a lens
    // shift, so framing must also come out right when the shift is not zero to begin with.
    const Frame frames[] = {
        {"portrait", kCases[0], {0, 181, 540, 544}},
        {"landscape, the tray area narrower than the window",
         kCases[5],
         {437.5f, 135.75f, 405, 408}},
        {"tall and narrow: the width limits",
         {"tall", false, {0, 0.3f, -10}, {0, 0, 0}, {0, 0, 1, 1}, 300, 1260},
         {0, 464, 300, 302}},
        {"a corner of a camera in a corner", kCases[2], {450, 200, 120, 90}},
        {"orthographic", kCases[3], {40, 100, 200, 500}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        Camera* cam = Make(f.camera);
        // Taken before framing and compared with a tolerance of 0 afterwards, so framing may not
        // move the camera even slightly.
        const Vector3 stands = cam->transform()->position();
        cam->Frame(tray, f.target);
        const engine::Rect r = cam->ScreenBoundsOf(tray);
        EXPECT_GE(r.xMin(), f.target.xMin() - 0.05f);
        EXPECT_GE(r.yMin(), f.target.yMin() - 0.05f);
        EXPECT_LE(r.xMax(), f.target.xMax() + 0.05f);
        EXPECT_LE(r.yMax(), f.target.yMax() + 0.05f);
        // One side is enough, because the box and the target differ in shape. In the orthographic
        // row the target is 200 x 500: a box of 3.6 x 4.8 fills the width of 200 and is then about
        // 267 high.
        EXPECT_TRUE(std::abs(r.width - f.target.width) < 0.05f ||
                    std::abs(r.height - f.target.height) < 0.05f)
            << r.width << " x " << r.height << " in " << f.target.width << " x " << f.target.height;
        EXPECT_NEAR(r.center().x, f.target.center().x, 0.05f);
        EXPECT_NEAR(r.center().y, f.target.center().y, 0.05f);
        ExpectNear(cam->transform()->position(), stands, 0, "where it stands");
        cam->gameObject()->SetActive(false);
    }
}

TEST_F(CameraTest, OrthographicRaysRunParallelToTheViewDirection) {
    Camera* cam = Make(kCases[3]);
    const engine::Ray a = cam->ScreenPointToRay({0, 0, 0});
    const engine::Ray b = cam->ScreenPointToRay({540, 960, 0});
    ExpectNear(a.direction, {0, 0, 1}, 1e-5f, "a");
    ExpectNear(b.direction, {0, 0, 1}, 1e-5f, "b");
    // The rays start at opposite corners of the view, so their origins differ by its size: twice
    // the orthographic size in height, 8, and 8 * 540 / 960 = 4.5 in width. The 0 in z says that
    // both start in the same plane.
    ExpectNear(b.origin - a.origin, {2 * 4 * 540.0f / 960.0f, 8, 0}, 1e-4f, "view size");
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    // Depends on no camera being left over from an earlier test.
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* ui = GameObject::Create("UICamera");
    ui->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main camera";
    GameObject* game = GameObject::Create("GameCamera");
    game->tag = "MainCamera";
    auto* cam = game->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // Switching off the component and deactivating its object are separate ways out, and both must
    // take the camera out of the lookup and let it back in, with no frame in between.
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->SetEnabled(true);
    game->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    game->SetActive(true);
    EXPECT_EQ(Camera::main(), cam);
    // Counts the untagged camera as well. The total of 2 also shows that switching the other one
    // off and on did not enter it twice.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

}  // namespace
