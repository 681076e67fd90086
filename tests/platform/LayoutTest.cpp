#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/bot/LayoutReport.h"
#include "game/ui/GameTools.h"
#include "tests/platform/GameWindowTest.h"

namespace {

using engine::GameObject;
using engine::Rect;
bool Overlap(const Rect& a, const Rect& b) {
    // Touching edges share no pixel.
    constexpr float kEdge = 0.5f;
    return a.xMin() + kEdge < b.xMax() && b.xMin() + kEdge < a.xMax() &&
           a.yMin() + kEdge < b.yMax() && b.yMin() + kEdge < a.yMax();
}

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kEdge = 0.5f;
    return inner.xMin() >= outer.xMin() - kEdge && inner.yMin() >= outer.yMin() - kEdge &&
           inner.xMax() <= outer.xMax() + kEdge && inner.yMax() <= outer.yMax() + kEdge;
}

// The real game in the real window, resized through the shapes a desktop player gives it: the
// play area (HUD, tray, prop bar, banner) fits whole, the tray is never covered and stays large,
// and the rectangles the summary reports are where the picture has them. Each shape's picture
// is left under build/test-screenshots for a person to judge.
class LayoutTest : public testsupport::GameWindowTest {
protected:
    void StartGame() {
        // Spheres along the whole floor, wall to wall, for the prop bar to hide if it could.
        const std::string board = BoardMember({{64, "-1.15,-1.95,0"},
                                               {32, "-0.35,-2.0,0"},
                                               {128, "0.45,-1.9,0"},
                                               {16, "1.3,-2.1,0"},
                                               {8, "-0.8,-1.2,0"},
                                               {4, "0.9,-1.3,0"}});
        GameWindowTest::StartGame(R"({"playerLevel":4,"currentScore":860,"maxScore":2400,)"
                                  R"("coinNum":150,"isPingFen":0,)" + board + "}",
                                  "latency=0");
        Frames(120);  // the board settles and the banner arrives
        // A touch on the tray during play brings the prop bar in.
        engine::Input& input = engine::Input::Instance();
        input.PressFinger(0, engine::Screen::Instance().size() * 0.5f);
        window->Step();
        input.CancelAll();
        Frames(30);
    }
    // Resizes the window and waits for the window system to say so, no longer.
    bool Resize(int w, int h) {
        SDL_SetWindowSize(window->window(), w, h);
        for (int i = 0; i < 200; ++i) {
            if (engine::Screen::Instance().width() == w && engine::Screen::Instance().height() == h)
                return true;
            window->Step();
        }
        return false;
    }
    static bool IsBackground(const engine::Color& c) {
        return testsupport::ColorNear(c, kBackground, 0.03f);
    }
    static constexpr engine::Color kBackground{0.99f, 0.91f, 0.8f, 1};
};

TEST_F(LayoutTest, EveryWindowShapeShowsTheWholeTrayUncovered) {
    StartGame();
    struct Shape {
        int w, h;
    };
    const Shape shapes[] = {{540, 960},  {1280, 720},  {900, 700},   {1280, 400},
                            {300, 1260}, {1920, 1080}, {1080, 1920}, {540, 960}};
    for (const Shape& s : shapes) {
        const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        ASSERT_TRUE(Resize(s.w, s.h));
        // The frame right after the resize is already laid out for it.
        const platform::FrameCapture& shot = Shoot(name);
        const LayoutReport r = LayoutReport::Measure();
        const Rect window{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        EXPECT_EQ(r.window, engine::Vector2(s.w, s.h));

        const std::pair<const char*, Rect> parts[] = {
            {"tray", r.tray}, {"hud", r.hud}, {"props", r.props}, {"banner", r.banner}};
        for (const auto& [part, rect] : parts) {
            EXPECT_GT(rect.width, 0) << part << " drawn";
            EXPECT_GT(rect.height, 0) << part << " drawn";
            EXPECT_TRUE(Inside(rect, window)) << part << " whole in the window";
        }
        for (const auto& [part, rect] : {parts[1], parts[2], parts[3]})
            EXPECT_FALSE(Overlap(rect, r.tray)) << part << " covers the tray";
        EXPECT_FALSE(Overlap(r.banner, r.hud)) << "the banner covers the HUD";
        EXPECT_FALSE(Overlap(r.banner, r.props)) << "the banner covers the prop bar";
        // Between 9:16 and 16:9, and past them while the window is wide enough, the tray takes
        // at least half the height.
        if (s.w * 16 >= s.h * 9) {
            EXPECT_GE(r.tray.height, s.h * 0.5f);
        }

        // The reported tray is the drawn one: its frame just inside each side, the background
        // just outside.
        ASSERT_EQ(shot.width, s.w);
        ASSERT_EQ(shot.height, s.h);
        const int y = static_cast<int>(r.tray.center().y);
        const int left = static_cast<int>(r.tray.xMin()), right = static_cast<int>(r.tray.xMax());
        EXPECT_TRUE(IsBackground(shot.At(left - 3, y))) << "left of the tray";
        EXPECT_FALSE(IsBackground(shot.At(left + 2, y))) << "the tray's left wall";
        EXPECT_FALSE(IsBackground(shot.At(right - 3, y))) << "the tray's right wall";
        EXPECT_TRUE(IsBackground(shot.At(right + 2, y))) << "right of the tray";
        // The background, not black, fills what the column leaves free.
        EXPECT_TRUE(IsBackground(shot.At(1, s.h / 2)));
        EXPECT_TRUE(IsBackground(shot.At(s.w - 2, s.h / 2)));
    }
}

// A panel's shade covers the whole window, the sides beside the column too, and takes their
// touches: a tap there while a panel is open never reaches the play.
TEST_F(LayoutTest, APanelShadesAndGuardsTheWholeWindowAtAnyShape) {
    StartGame();
    ASSERT_TRUE(Resize(1280, 720));
    GameObject* panel = Find("SettingPanel");
    EXPECT_FALSE(GameTools::IsPointerOverGameObject({5, 360})) << "the side is free in play";
    panel->SetActive(true);
    const platform::FrameCapture& shot = Shoot("settings");
    EXPECT_TRUE(GameTools::IsPointerOverGameObject({5, 360}));
    EXPECT_TRUE(GameTools::IsPointerOverGameObject({1275, 700}));
    EXPECT_FALSE(IsBackground(shot.At(5, 360))) << "the side is shaded";
    EXPECT_FALSE(IsBackground(shot.At(1275, 700)));
}

}  // namespace
