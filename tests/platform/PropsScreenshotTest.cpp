#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereItem.h"
#include "game/player/PlayerManager.h"
#include "game/props/NeedlePropItem.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "tests/platform/GameWindowTest.h"

namespace {

// The props drawn by the real window over a game in progress, for a person to judge: the bar
// above the banner strip with its icons and counts, and the needle over the tray pointing at the
// sphere it has lit up. The pictures are left under build/test-screenshots.
class PropsScreenshotTest : public testsupport::GameWindowTest {
protected:
    void StartGame() {
        const std::string board = BoardMember({{512, "-0.95,-1.7,0"},
                                               {256, "0.35,-1.8,0"},
                                               {64, "1.15,-1.9,0"},
                                               {128, "-0.6,-0.5,0"},
                                               {32, "0.5,-0.6,0"},
                                               {16, "1.2,-0.8,0"},
                                               {8, "-1.2,0.3,0"},
                                               {4, "0,0.6,0"},
                                               {2, "0.9,0.4,0"}});
        GameWindowTest::StartGame(R"({"playerLevel":7,"currentScore":2460,"maxScore":9800,)"
                                  R"("coinNum":320,"isPingFen":0,"propDic":{"0":3},)" + board + "}",
                                  "latency=0");
        Seconds(2);  // the board settles, the banner and a video arrive
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60)); }
    // A touch on the tray during play brings the bar in.
    void TouchTheTray() {
        engine::Input& input = engine::Input::Instance();
        input.PressFinger(0, engine::Screen::Instance().size() * 0.5f);
        window->Step();
        input.CancelAll();
        Seconds(0.5);
    }
};

TEST_F(PropsScreenshotTest, TheBarAboveTheBanner) {
    ORBFUSE_REQUIRE_DISPLAY();
    StartGame();
    TouchTheTray();
    ASSERT_TRUE(Find("PropUI")->activeSelf());
    const platform::FrameCapture& f = Shoot();

    // The SDK hands out its network by a general type; the banner and its layout are read through
    // the local one. The null check must come before both uses.
    auto* network = dynamic_cast<services::LocalAdNetwork*>(&services::AdSdk::Instance().network());
    ASSERT_NE(network, nullptr);
    ASSERT_NE(network->banner(), nullptr) << "the banner strip is up";
    const engine::Rect banner = network->Layout().banner;
    for (const char* button : {"PropUI/ButtonGroup/BombBtn", "PropUI/ButtonGroup/NeedleBtn"}) {
        const engine::Rect r = ScreenRect(button);
        // Screen y grows upward, so the button's lower edge has to lie above the banner's upper
        // edge.
        EXPECT_GT(r.yMin(), banner.yMax()) << button << " sits above the banner";
        // The icon is drawn: more than the plate's cream in the button's middle.
        const engine::Color c =
            f.At(static_cast<int>(r.center().x), static_cast<int>(r.center().y));
        EXPECT_FALSE(testsupport::ColorNear(c, {1, 0.97f, 0.9f, 1}, 0.05f)) << button;
    }
    // The bomb, with 3 in the profile, shows its number; the needle, with none, shows the video
    // picture instead.
    EXPECT_EQ(Find("PropUI/ButtonGroup/BombBtn/NumText")->activeSelf(), true);
    EXPECT_EQ(Find("PropUI/ButtonGroup/NeedleBtn/VideoImg")->activeSelf(), true);

    // The bomb, tapped as a finger would: the small spheres burst one after another.
    engine::Input& input = engine::Input::Instance();
    // Press and release use the same point with one frame between them, so the game sees a tap and
    // not a drag.
    const engine::Vector2 bomb = ScreenRect("PropUI/ButtonGroup/BombBtn").center();
    input.PressFinger(0, bomb);
    window->Step();
    input.ReleaseFinger(0, bomb);
    // 39 frames catch the bursting half way; the 60 after that let it finish before the list is
    // checked.
    Seconds(0.65);
    Shoot("bomb");
    Seconds(1);
    // Of the saved spheres 128, 256 and 512 pass this check, while 64 itself would fail it.
    for (const SphereBase* s : PlayManager::Instance().gameSphereList)
        EXPECT_GT(s->sphereName, 64) << "the bomb left only the large spheres";
    Shoot("bomb-after");
}

TEST_F(PropsScreenshotTest, TheNeedleAimedAtAHighlightedSphere) {
    ORBFUSE_REQUIRE_DISPLAY();
    StartGame();
    // The profile holds no needles, so two are added before the bar comes in and the button is
    // tapped.
    PlayerManager::Instance().AddPropNum(1, 2);
    TouchTheTray();
    // The needle button, tapped as a finger would.
    engine::Input& input = engine::Input::Instance();
    const engine::Vector2 button = ScreenRect("PropUI/ButtonGroup/NeedleBtn").center();
    input.PressFinger(0, button);
    window->Step();
    input.ReleaseFinger(0, button);
    Seconds(0.3);
    Shoot("out");

    // Dragged over the 32 in the middle of the pile.
    SphereItem* target = nullptr;
    // The cast is unchecked and relies on the sphere numbered 32 being a SphereItem. With several
    // matches the last one would win; the saved board has one.
    for (SphereBase* s : PlayManager::Instance().gameSphereList)
        if (s->sphereName == 32)
            target = static_cast<SphereItem*>(s);
    ASSERT_NE(target, nullptr);
    NeedlePropItem* needle = nullptr;
    for (engine::GameObject* root : runtime().scene().roots())
        if (!needle)
            needle = root->GetComponentInChildren<NeedlePropItem>(true);
    ASSERT_NE(needle, nullptr);
    ASSERT_TRUE(needle->isOut());
    const engine::Vector3 cam = engine::Camera::main()->transform()->position();
    const engine::Vector3 at = target->transform()->position();
    // The needle moves in a plane of its own depth, so the aim is where the line from camera to
    // sphere crosses that plane. With the camera at z -10, the plane at -2 and the sphere at 0,
    // the factor is 8 / 10 and the point lies 80% of the way along.
    const engine::Vector3 tip = cam + (at - cam) * ((needle->initPos.z - cam.z) / (at.z - cam.z));
    input.PressFinger(0, engine::Screen::Instance().size() * 0.5f);
    window->Step();
    // World units the needle is taken to move per pixel of drag: at a width of 540 it is 2 / 60 *
    // 0.5, about 0.0167.
    const float perPixel =
        1080.0f / static_cast<float>(engine::Screen::Instance().width()) / 60 * 0.5f;
    // Steers by feedback: every round reads the needle's real position again, so an error in the
    // scale or a lag is corrected by the next step. It stops within half a pixel, or after 120
    // frames.
    for (int i = 0; i < 120; ++i) {
        const engine::Vector3 p = needle->transform()->position();
        engine::Vector2 step{(tip.x - p.x) / perPixel, (tip.y - p.y) / perPixel};
        if (glm::length(step) < 0.5f)
            break;
        // Long moves are shortened to 30 pixels a frame with their direction kept: (60, 80) has
        // length 100 and becomes (18, 24).
        if (glm::length(step) > 30)
            step *= 30 / glm::length(step);
        input.MoveFingerBy(0, step);
        window->Step();
    }
    // The finger rests for 9 frames, still down, so the needle can settle on its sphere before the
    // checks.
    Seconds(0.15);
    ASSERT_EQ(needle->sphereItemTmp1, target);
    EXPECT_TRUE(target->isHighlight);
    Shoot();
    // Lifting the finger sets off the poke. The pictures catch it after 12 frames and again 18
    // frames later, when the needle must be put away.
    input.ReleaseFinger(0);
    Seconds(0.2);
    Shoot("poke");
    Seconds(0.3);
    Shoot("popped");
    EXPECT_FALSE(needle->isOut());
}

}  // namespace
