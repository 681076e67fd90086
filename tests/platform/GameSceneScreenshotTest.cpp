#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Unique.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/RunStats.h"
#include "game/main/GameManager.h"
#include "game/play/GroundManager.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereBase.h"
#include "game/player/PlayerManager.h"
#include "tests/platform/WindowTest.h"

namespace {

using engine::Color;
using engine::Vector3;

// The real game as the program starts it (its scene, then the start-up hook), played by the
// built-in player and drawn in a real window. The pictures are for a person to judge — a glass
// tray in a skin, readable numbered spheres, a burst where two just fused — with a few checks
// that what should be on screen is.
class GameSceneScreenshotTest : public testsupport::WindowTest {
protected:
    // The window opens once the game has played (OpenWindow): the frames before are not drawn.
    void SetUp() override {
        ORBFUSE_REQUIRE_DISPLAY();
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        GameManager::Init();
        // A level that takes many fusions, so play goes on (nothing answers a level-up yet).
        PlayerManager::Instance().SetLevel(30);
        stats = engine::MakeUnique<RunStats>(runtime());
        bot = engine::MakeUnique<AutoPlayer>(runtime());
    }
    void TearDown() override {
        bot.reset();
        stats.reset();
        WindowTest::TearDown();
    }
    void OpenWindow() { WindowTest::SetUp(); }
    bool PlayUntil(const engine::Function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition())
                return true;
            headless().Step();
        }
        return condition();
    }
    Color At(const platform::FrameCapture& f, const Vector3& world) {
        const Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return f.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static bool Magenta(const Color& c) { return c.r > 0.8f && c.g < 0.2f && c.b > 0.8f; }

    engine::Unique<RunStats> stats;
    engine::Unique<AutoPlayer> bot;
};

TEST_F(GameSceneScreenshotTest, AGameInProgressAimingAndInAnotherSkin) {
    // Well into a game, a few frames after a fusion, with the next sphere waiting at the top.
    ASSERT_TRUE(PlayUntil([&] { return stats->fusions() >= 16; }, 60 * 120));
    const int fusions = stats->fusions();
    ASSERT_TRUE(PlayUntil([&] { return stats->fusions() > fusions; }, 60 * 20));
    PlayUntil([] { return false; }, 4);
    ASSERT_FALSE(bot->finished());
    PlayManager& play = PlayManager::Instance();
    ASSERT_FALSE(play.gameSphereList.empty());

    OpenWindow();
    ASSERT_NE(window, nullptr);
    const platform::FrameCapture& f = Shoot();
    // The camera's background around the tray, the back panel inside it.
    const Color background = engine::Camera::main()->backgroundColor;
    EXPECT_TRUE(testsupport::ColorNear(f.At(4, 4), background, 0.02f)) << "below the tray";
    EXPECT_TRUE(testsupport::ColorNear(f.At(4, f.height - 4), background, 0.02f))
        << "above the tray, room for the heads-up display";
    for (const SphereBase* s : play.gameSphereList) {
        const Color c = At(f, s->transform()->position() - Vector3(0, 0, s->radiusx * 0.9f));
        EXPECT_FALSE(Magenta(c)) << s->sphereName << ": its texture is there";
        EXPECT_FALSE(testsupport::ColorNear(c, background, 0.05f)) << s->sphereName << " drawn";
    }
    // High on the back panel, right of the waiting sphere (aimed left below), where spheres
    // seldom are this early.
    const Vector3 back{1.0f, 1.2f, 0.94f};
    const Color backDay = At(f, back);

    // A person takes over and holds the sphere while aiming: the guide line's dots rise from
    // where it would land.
    bot.reset();
    ASSERT_TRUE(PlayUntil([&] { return play.sphereTmp && play.isGame; }, 60 * 10));
    engine::Input& input = engine::Input::Instance();
    const engine::Vector2 middle = engine::Screen::Instance().size() * 0.5f;
    input.PressFinger(0, middle);
    for (int i = 1; i <= 4; ++i) {
        headless().Step();
        input.MoveFinger(0, middle + engine::Vector2(-10.0f * i, 0));
    }
    Shoot("aiming");
    EXPECT_TRUE(GroundManager::Instance()->subline->activeSelf());
    input.ReleaseFinger(0);

    // A skin swaps the three shared tray materials: the whole tray changes at once.
    GroundManager::Instance()->SetSkin(6);
    const platform::FrameCapture& night = Shoot("night");
    const Color backNight = At(night, back);
    EXPECT_LT(backNight.r + backNight.g + backNight.b, backDay.r + backDay.g + backDay.b - 0.6f)
        << "the night skin's back panel is dark";
}

}  // namespace
