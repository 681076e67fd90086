#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// A canvas with a top-left badge, a bottom bar stretched across with margins, and a box pivoted
// at its lower-right corner inside a centred panel.
constexpr const char* kLayout = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
                 {"type": "RectTransform"}],
  "children": [
    {"name": "Badge", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [20, -30], "sizeDelta": [200, 100]},
       {"type": "Image", "color": [1, 0, 0, 1]}]},
    {"name": "Bar", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
        "anchoredPosition": [0, 10], "sizeDelta": [-40, 150]},
       {"type": "Image", "color": [0, 1, 0, 1]}]},
    {"name": "Panel", "components": [
       {"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Image"}],
     "children": [
       {"name": "Box", "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
           "anchoredPosition": [-10, 10], "sizeDelta": [100, 50]},
          {"type": "Image", "color": [0, 0, 1, 1]}]}]}
  ]})";

class CanvasLayoutTest : public testsupport::UiTest {
protected:
    Rect ScreenRect(GameObject* go) {
        Rect r;
        EXPECT_TRUE(Canvas::ScreenRectOf(go, r));
        return r;
    }
    void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
        EXPECT_NEAR(r.x, x, 0.01f) << what;
        EXPECT_NEAR(r.y, y, 0.01f) << what;
        EXPECT_NEAR(r.width, w, 0.01f) << what;
        EXPECT_NEAR(r.height, h, 0.01f) << what;
    }
};

TEST_F(CanvasLayoutTest, AnchorsAndPivotsFollowTheWindowSize) {
    struct Case {
        Vector2 window;
        float match;
        float scale;  // window pixels per reference unit
    };
    const Case cases[] = {
        {{1080, 1920}, 0, 1},                    // the reference size
        {{540, 960}, 0, 0.5f},                   // half size, same aspect
        {{1080, 1440}, 0, 1},                    // wider window, matching the width
        {{1080, 1440}, 1, 0.75f},                // wider window, matching the height
        {{1080, 1440}, 0.5f, std::sqrt(0.75f)},  // half-way blend in log space
    };
    GameObject* canvasGo = Build(kLayout);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " match " << c.match);
        painter().SetScreenSize(c.window);
        canvasGo->GetComponent<Canvas>()->matchWidthOrHeight = c.match;
        StepFrames(1);
        const float s = c.scale, W = c.window.x, H = c.window.y;
        EXPECT_NEAR(canvasGo->GetComponent<Canvas>()->scaleFactor(), s, 1e-4f);
        ExpectRect(ScreenRect(canvasGo->transform()->Find("Badge")->gameObject()), 20 * s,
                   H - 30 * s - 100 * s, 200 * s, 100 * s, "badge hangs from the top-left corner");
        ExpectRect(ScreenRect(canvasGo->transform()->Find("Bar")->gameObject()), 20 * s, 10 * s,
                   W - 40 * s, 150 * s, "bar stretches across, less its margins");
        ExpectRect(ScreenRect(canvasGo->transform()->Find("Panel/Box")->gameObject()),
                   W / 2 + 300 * s - 10 * s - 100 * s, H / 2 - 200 * s + 10 * s, 100 * s, 50 * s,
                   "box pivoted at its lower right inside the centred panel");
    }
}

// Expand fits the reference rectangle whole by the smaller scale: a window of another shape
// gets more canvas along its longer side, and what is laid out around the centre stays whole
// and centred.
TEST_F(CanvasLayoutTest, ExpandFitsTheReferenceWholeByTheSmallerScale) {
    struct Case {
        Vector2 window;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 1},
        {{540, 960}, 0.5f},
        {{1280, 720}, 0.375f},
        {{1280, 400}, 400 / 1920.0f},
        {{300, 1260}, 300 / 1080.0f},
    };
    GameObject* canvasGo = Build(kLayout);
    auto* canvas = canvasGo->GetComponent<Canvas>();
    canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        painter().SetScreenSize(c.window);
        StepFrames(1);
        const float s = c.scale, W = c.window.x, H = c.window.y;
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f);
        EXPECT_LE(1080 * s, W + 0.01f);
        EXPECT_LE(1920 * s, H + 0.01f);
        ExpectRect(ScreenRect(canvasGo->transform()->Find("Panel")->gameObject()), W / 2 - 300 * s,
                   H / 2 - 200 * s, 600 * s, 400 * s, "panel stays centred");
        ExpectRect(ScreenRect(canvasGo->transform()->Find("Bar")->gameObject()), 20 * s, 10 * s,
                   W - 40 * s, 150 * s, "a stretched bar spans the whole window");
    }
}

// The box around what was drawn is the box around the quads the painter got, and a hidden or
// wholly faded part has none.
TEST_F(CanvasLayoutTest, TheDrawnRectangleIsWhereThePainterDrew) {
    GameObject* canvasGo = Build(kLayout);
    GameObject* panel = canvasGo->transform()->Find("Panel")->gameObject();
    auto paintedBox = [&] {
        Vector2 lo(1e9f), hi(-1e9f);
        for (const auto& q : painter().quads())
            for (const Vector2& c : q.corners) {
                lo = glm::min(lo, c);
                hi = glm::max(hi, c);
            }
        return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    };
    StepFrames(1);
    Rect drawn;
    ASSERT_TRUE(Canvas::DrawnRectOf(canvasGo, drawn));
    const Rect painted = paintedBox();
    ExpectRect(drawn, painted.x, painted.y, painted.width, painted.height, "whole canvas");

    // Only the box inside the panel is drawn once the panel's own image is off.
    panel->GetComponent<engine::Image>()->SetEnabled(false);
    StepFrames(1);
    ASSERT_TRUE(Canvas::DrawnRectOf(panel, drawn));
    const Rect box = ScreenRect(canvasGo->transform()->Find("Panel/Box")->gameObject());
    ExpectRect(drawn, box.x, box.y, box.width, box.height, "the box alone");

    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    StepFrames(1);
    EXPECT_FALSE(Canvas::DrawnRectOf(panel, drawn)) << "faded out";
    group->alpha = 1;
    panel->SetActive(false);
    StepFrames(1);
    EXPECT_FALSE(Canvas::DrawnRectOf(panel, drawn)) << "hidden";
}

TEST_F(CanvasLayoutTest, HierarchyOrderIsDrawOrderAndGroupsMultiplyAlpha) {
    GameObject* canvasGo = Build(kLayout);
    auto colours = [&] {
        StepFrames(1);
        std::vector<engine::Color> out;
        for (const auto& q : painter().quads())
            out.push_back(q.color);
        return out;
    };
    auto c = colours();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], engine::Color(1, 0, 0, 1)) << "badge first";
    EXPECT_EQ(c[1], engine::Color(0, 1, 0, 1));
    EXPECT_EQ(c[2], engine::Color(1, 1, 1, 1)) << "panel before its child";
    EXPECT_EQ(c[3], engine::Color(0, 0, 1, 1));

    // Moving the badge last draws it over everything; a hidden object draws nothing.
    canvasGo->transform()->Find("Badge")->SetAsLastSibling();
    canvasGo->transform()->Find("Bar")->gameObject()->SetActive(false);
    c = colours();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c.back(), engine::Color(1, 0, 0, 1));

    auto* group =
        canvasGo->transform()->Find("Panel")->gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    c = colours();
    EXPECT_FLOAT_EQ(c[0].a, 0.5f) << "panel";
    EXPECT_FLOAT_EQ(c[1].a, 0.5f) << "its child";
    EXPECT_FLOAT_EQ(c[2].a, 1.0f) << "the badge is outside the group";
}

TEST_F(CanvasLayoutTest, WorldPositionsConvertToTheScreenPointsDrawnAt) {
    painter().SetScreenSize({540, 960});
    GameObject* canvasGo = Build(kLayout);
    Canvas* canvas = canvasGo->GetComponent<Canvas>();
    GameObject* box = canvasGo->transform()->Find("Panel/Box")->gameObject();
    StepFrames(1);
    const Rect r = ScreenRect(box);
    // Without a camera the canvas's world space is window pixels.
    const engine::Vector3 world = box->transform()->position();
    EXPECT_NEAR(world.x, r.xMax(), 0.01f) << "the pivot is the lower-right corner";
    EXPECT_NEAR(world.y, r.yMin(), 0.01f);
    const Vector2 p = canvas->WorldToScreenPoint(world);
    EXPECT_NEAR(p.x, r.xMax(), 0.01f);
    EXPECT_NEAR(p.y, r.yMin(), 0.01f);

    // Rendered by a camera, the canvas stands in front of it and the camera's own conversion
    // gives the pixel the canvas draws at, for a perspective and an orthographic camera.
    engine::Screen::Instance().Set(540, 960);
    GameObject* camGo = GameObject::Create("UICamera");
    camGo->transform()->SetPosition({3, 1, -20});
    camGo->transform()->SetEulerAngles({0, 0, 0});
    auto* cam = camGo->AddComponent<engine::Camera>();
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas->planeDistance = 50;
    canvas->SetWorldCamera(cam);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->orthographic = ortho;
        cam->orthographicSize = 7;
        StepFrames(1);
        const engine::Vector3 w = box->transform()->position();
        EXPECT_NEAR(glm::dot(w - camGo->transform()->position(), camGo->transform()->forward()), 50,
                    1e-3f)
            << "the canvas stands planeDistance in front of the camera";
        const engine::Vector3 seen = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(seen.x, r.xMax(), 0.05f);
        EXPECT_NEAR(seen.y, r.yMin(), 0.05f);
        const Vector2 back = canvas->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, r.xMax(), 0.05f);
        EXPECT_NEAR(back.y, r.yMin(), 0.05f);
        EXPECT_NEAR(glm::length(canvas->ScreenToWorldPoint(back) - w), 0, 1e-3f);
        Rect again;
        ASSERT_TRUE(Canvas::ScreenRectOf(box, again));
        EXPECT_NEAR(again.x, r.x, 0.05f) << "drawn at the same place as without the camera";
    }

    // A camera that goes away leaves the canvas an overlay again.
    engine::Destroy(camGo);
    StepFrames(2);
    EXPECT_EQ(canvas->worldCamera(), nullptr);
    EXPECT_NEAR(box->transform()->position().x, r.xMax(), 0.01f);
}

TEST_F(CanvasLayoutTest, LocalPositionsSetByCodeStayAndReparentingKeepsThePlace) {
    GameObject* canvasGo = Build(kLayout);
    engine::Transform* badge = canvasGo->transform()->Find("Badge");
    auto* rt = badge->gameObject()->GetComponent<RectTransform>();
    StepFrames(1);
    // A tween moves the object by its local position; the layout takes the move over.
    engine::Vector3 p = badge->localPosition();
    badge->SetLocalPosition(p + engine::Vector3(15, -5, 0));
    StepFrames(1);
    EXPECT_NEAR(rt->anchoredPosition.x, 35, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, -35, 1e-3f);
    EXPECT_NEAR(badge->localPosition().x, p.x + 15, 1e-3f);

    // Re-parented keeping its world place, it stays where it was drawn.
    const Rect before = ScreenRect(badge->gameObject());
    badge->SetParent(canvasGo->transform()->Find("Panel"), true);
    StepFrames(1);
    const Rect after = ScreenRect(badge->gameObject());
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);

    // Moved under another object and put at local position zero, its pivot sits on the
    // parent's pivot.
    badge->SetLocalPosition({0, 0, 0});
    StepFrames(1);
    EXPECT_NEAR(badge->position().x, canvasGo->transform()->Find("Panel")->position().x, 0.01f);
    EXPECT_NEAR(badge->position().y, canvasGo->transform()->Find("Panel")->position().y, 0.01f);
}

}  // namespace
