#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "tests/platform/WindowTest.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;

// The test canvas, every widget on it, drawn by the window's painter over a cleared scene.
class CanvasScreenshotTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MakeCamera({0, 0, -10}, Color(0.1f, 0.1f, 0.1f, 1));
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas =
            engine::Instantiate(engine::Resources::Instance().Load<GameObject>("UI/TestCanvas"));
        ASSERT_NE(canvas, nullptr);
        auto* grid = Find("Views/SkinView")->GetComponent<engine::GridView>();
        grid->InitGridView(12, [](engine::GridView& g, int index, int, int) {
            engine::GridItem* item = g.NewListViewItem("SkinUIItem");
            item->transform()->Find("NumText")->gameObject()->GetComponent<engine::Text>()->SetText(
                std::to_string(2 << index));
            return item;
        });
    }
    GameObject* Find(const char* path) { return canvas->transform()->Find(path)->gameObject(); }
    Rect ScreenRect(const char* path) {
        engine::Canvas::ForceUpdateCanvases();
        Rect r;
        EXPECT_TRUE(engine::Canvas::ScreenRectOf(Find(path), r)) << path;
        return r;
    }
    static Color Mix(const Color& over, const Color& under, float a) {
        return Color(Color(over) * a + Color(under) * (1 - a));
    }

    // The share of ink pixels (close to the ink colour) inside a box that lie away from its
    // edges. A missing glyph drawn as a hollow box puts its ink on the edges; real glyphs
    // cross the middle.
    static void Ink(const platform::FrameCapture& cap, const Rect& box, const Color& ink,
                    int& total, int& inner) {
        total = inner = 0;
        const int x0 = static_cast<int>(box.xMin()), x1 = static_cast<int>(box.xMax());
        const int y0 = static_cast<int>(box.yMin()), y1 = static_cast<int>(box.yMax());
        const int mx = (x1 - x0) / 5, my = (y1 - y0) / 5;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Color c = cap.At(x, y);
                if (glm::length(glm::vec3(c) - glm::vec3(ink)) > 0.25f)
                    continue;
                ++total;
                if (x > x0 + mx && x < x1 - mx && y > y0 + my && y < y1 - my)
                    ++inner;
            }
        }
    }

    GameObject* canvas = nullptr;
};

TEST_F(CanvasScreenshotTest, EveryWidgetOfTheTestCanvasIsDrawn) {
    window->Step();
    const platform::FrameCapture& cap = Shoot();
    ASSERT_FALSE(cap.empty());
    auto at = [&](const Rect& r, float fx, float fy) {
        return cap.At(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
    };
    const Color background(0.93f, 0.95f, 1.0f, 1);
    EXPECT_TRUE(testsupport::ColorNear(
        cap.At(5, static_cast<int>(ScreenRect("ScoreSlider").y) - 40), background))
        << "the canvas background covers the scene";
    EXPECT_TRUE(
        testsupport::ColorNear(at(ScreenRect("Top"), 0.5f, 0.05f), Color(0.25f, 0.45f, 0.85f, 1)));
    // The play button is the green button sprite, nine-sliced, and the coin sprite shows in
    // the top bar.
    const Color play = at(ScreenRect("Btn"), 0.5f, 0.3f);
    EXPECT_GT(play.g, play.r + 0.2f);
    EXPECT_GT(play.g, play.b + 0.2f);
    const Color coin = at(ScreenRect("Top/Coin"), 0.5f, 0.15f);
    EXPECT_GT(coin.r, coin.b + 0.3f) << "gold";
    // The non-interactable button is dimmed: tinted by 0.6 and half transparent.
    EXPECT_TRUE(testsupport::ColorNear(
        at(ScreenRect("BtnOff"), 0.05f, 0.1f),
        Mix(Color(0.9f * 0.6f, 0.3f * 0.6f, 0.3f * 0.6f, 1), background, 0.5f), 0.03f));
    // The slider stands at 3 of 5: filled up to 60 % of its width.
    const Rect slider = ScreenRect("ScoreSlider");
    EXPECT_TRUE(testsupport::ColorNear(at(slider, 0.3f, 0.5f), Color(1, 0.75f, 0.1f, 1)));
    EXPECT_TRUE(testsupport::ColorNear(at(slider, 0.8f, 0.5f), Color(0.75f, 0.78f, 0.85f, 1)));
    // The faded group is drawn at 40 %.
    EXPECT_TRUE(testsupport::ColorNear(at(ScreenRect("Faded"), 0.03f, 0.05f),
                                       Mix(Color(0.1f, 0.1f, 0.6f, 1), background, 0.4f), 0.03f));
    // Grid cells in view, clipped to the view.
    EXPECT_TRUE(testsupport::ColorNear(at(ScreenRect("Views/SkinView"), 0.5f, 0.99f),
                                       Mix(Color(1, 1, 1, 1), background, 0.6f), 0.03f));
    const Rect cell = ScreenRect("Views/SkinView/Content/SkinUIItem");
    EXPECT_TRUE(testsupport::ColorNear(at(cell, 0.05f, 0.05f), Color(0.55f, 0.35f, 0.85f, 1)));

    // Real Chinese glyphs, not boxes: the tab label's ink crosses the middle of its box.
    engine::Painter2D* painter = runtime().Find<engine::Painter2D>();
    ASSERT_NE(painter, nullptr);
    const Rect tab = ScreenRect("ViewToggle/PropToggle");
    const engine::Vector2 size = painter->MeasureText("道具", 56 * tab.height / 140);
    const Rect label{tab.center().x - size.x / 2, tab.center().y - size.y / 2, size.x, size.y};
    int total = 0, inner = 0;
    Ink(cap, label, Color(0.2f, 0.2f, 0.3f, 1), total, inner);
    EXPECT_GT(total, 50) << "the label is drawn";
    EXPECT_GT(inner, total / 5) << "the glyphs are not hollow boxes";
}

TEST_F(CanvasScreenshotTest, ChineseLocalizationDrawsChineseGlyphs) {
    engine::Localization::Instance().SetCurrentLanguage("Chinese");
    window->Step();
    const platform::FrameCapture& cap = Shoot();
    const Rect greeting = ScreenRect("Top/Greeting");
    int total = 0, inner = 0;
    Ink(cap, greeting, Color(1, 0.9f, 0.3f, 1), total, inner);
    EXPECT_GT(total, 100) << "你好 is drawn";
    EXPECT_GT(inner, total / 5);
}

TEST_F(CanvasScreenshotTest, ATapOnTheWindowReachesAButton) {
    int clicks = 0;
    Find("Btn")->GetComponent<engine::Button>()->onClick += [&] { ++clicks; };
    const engine::Vector2 c = ScreenRect("Btn").center();
    engine::Input::Instance().PressFinger(0, c);
    window->Step();
    engine::Input::Instance().ReleaseFinger(0, c);
    window->Step();
    window->Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
