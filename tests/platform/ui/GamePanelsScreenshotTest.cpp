#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/RunStats.h"
#include "game/main/GameManager.h"
#include "game/play/EventManager.h"
#include "game/play/PlayManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/TableManager.h"
#include "game/ui/LevelUpPanel.h"
#include "game/ui/UIManager.h"
#include "tests/platform/WindowTest.h"

namespace {

using engine::Color;
using engine::GameObject;

// The game panels over a game in progress, drawn by a real window in each language. The
// pictures are for a person to judge (readable, friendly, nothing cut off, the game dimmed but
// still there behind), with a few checks that each panel is what is on screen.
class GamePanelsScreenshotTest : public testsupport::WindowTest {
protected:
    // The window opens once the game has played: the frames before are not drawn.
    void SetUp() override { ORBFUSE_REQUIRE_DISPLAY(); }

    void Start(const char* language) {
        engine::Instantiate(engine::Resources::Instance().Load<GameObject>("SceneGo/MainScene"));
        GameManager::Init();
        canvas = UIManager::Instance()->uiCanvas->gameObject();
        engine::Localization::Instance().SetCurrentLanguage(language);
        // Played a while by the built-in player, at a level that takes many fusions.
        PlayerManager::Instance().SetLevel(30);
        RunStats stats(runtime());
        {
            AutoPlayer bot(runtime());
            for (int i = 0; i < 60 * 120 && stats.fusions() < 14 && !bot.finished(); ++i)
                headless().Step();
        }
        for (int i = 0; i < 60; ++i)
            headless().Step();
        // Back to an early level, told to the HUD as a level-up tells it.
        PlayerManager::Instance().SetLevel(1);
        PlayerManager::Instance().AddLevel(1);
        WindowTest::SetUp();
    }
    void EveryPanelOverAGameInProgress();

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            window->Step();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    GameObject* Find(const std::string& path) {
        engine::Transform* t = canvas->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    void TapAt(engine::Vector2 at) {
        engine::Input::Instance().PressFinger(0, at);
        Frames(1);
        engine::Input::Instance().ReleaseFinger(0, at);
        Frames(1);
    }
    void Tap(const std::string& path) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r;
        ASSERT_TRUE(engine::Canvas::ScreenRectOf(Find(path), r)) << path;
        TapAt(r.center());
    }
    // Whether a window point shows the dimmed game rather than the bare one.
    static float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }

    GameObject* canvas = nullptr;
};

void GamePanelsScreenshotTest::EveryPanelOverAGameInProgress() {
    PlayManager& play = PlayManager::Instance();
    EventManager& queue = EventManager::Instance();
    ASSERT_FALSE(play.gameSphereList.empty()) << "a game in progress behind the panels";
    const engine::Vector2 screen = engine::Screen::Instance().size();
    const int cx = static_cast<int>(screen.x / 2);

    // The drag hint comes back when a hint has run and play goes on.
    queue.AddHintQueue([&queue] { queue.CallHintQueueBack(); });
    Seconds(1.2);
    ASSERT_TRUE(Find("PlayGuide")->activeSelf());
    const platform::FrameCapture& bare = Shoot("PlayGuide");
    const Color corner = bare.At(8, 8);

    // Level-up: the message, then the prompt to go on.
    PlayerManager::Instance().SetFuseNum(TableManager::GetUpgradeExp(2));
    Seconds(1.0 + 1.0);
    ASSERT_TRUE(Find("LevelUpPanel")->activeSelf());
    const platform::FrameCapture& up = Shoot("LevelUpPanel");
    EXPECT_LT(Brightness(up.At(8, 8)), Brightness(corner) - 0.2f) << "the game is dimmed";
    Seconds(1.3);
    ASSERT_TRUE(Find("LevelUpPanel")->GetComponent<LevelUpPanel>()->isContinue);
    Shoot("LevelUpPanel-continue");
    TapAt(screen * 0.5f);
    ASSERT_FALSE(Find("LevelUpPanel")->activeSelf());

    // The award of a new sphere, with a rewarded video ready for the multiplied one.
    play.ShowGetPanel(1024);
    Seconds(1.0 + 0.6);
    ASSERT_TRUE(Find("GetPanel")->activeSelf());
    const platform::FrameCapture& award = Shoot("GetPanel");
    EXPECT_GT(Brightness(award.At(cx, static_cast<int>(screen.y * 0.5f))), 0.8f)
        << "the panel's light card in the middle";
    Tap("GetPanel/AwardBtn");
    ASSERT_FALSE(Find("GetPanel")->activeSelf());

    // The HUD's restart button asks first.
    Seconds(0.5);
    ASSERT_TRUE(play.isGame);
    Tap("Top/RestGameBtn");
    ASSERT_TRUE(Find("RestGamePanel")->activeSelf());
    const platform::FrameCapture& rest = Shoot("RestGamePanel");
    EXPECT_LT(Brightness(rest.At(8, 8)), Brightness(corner) - 0.2f);
    Tap("RestGamePanel/RestGameBg/BackBtn");
    ASSERT_FALSE(Find("RestGamePanel")->activeSelf());

    // The lost round: the message, then the offer, then the decline too.
    play.GameDie();
    Seconds(0.6);
    Shoot("RevivePanel-lost");
    Seconds(1.0);
    Shoot("RevivePanel");
    Seconds(2.0);
    const platform::FrameCapture& revive = Shoot("RevivePanel-decline");
    EXPECT_LT(Brightness(revive.At(8, 8)), Brightness(corner) - 0.2f);
    Tap("RevivePanel/BtnGroup/NoBtn");
    EXPECT_TRUE(play.isGame) << "a new game";
}

TEST_F(GamePanelsScreenshotTest, English) {
    Start("English");
    ASSERT_NE(window, nullptr);
    EveryPanelOverAGameInProgress();
}

TEST_F(GamePanelsScreenshotTest, Chinese) {
    Start("Chinese");
    ASSERT_NE(window, nullptr);
    EveryPanelOverAGameInProgress();
}

}  // namespace
