/*
 * Checks the interface as a whole: that canvas, camera, event system and panels are connected,
 * that the HUD shows the numbers of the profile, that its restart works in live play alone, and
 * that the layout keeps touches, tray and ad banner apart. A test that needs another starting
 * state writes the profile first and then calls StartAgain. Places are compared in screen pixels,
 * which lets widgets on the canvas, points seen by the game camera and the ad layout be measured
 * against each other.
 */
#include "tests/game/ui/UIManagerTest.h"

#include <gtest/gtest.h>

#include <string>

#include <vector>
#include "game/shop/ShopPanel.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/play/EventManager.h"
#include "game/play/PropManager.h"
#include "game/player/TableManager.h"
#include "game/ui/GameTools.h"
#include "game/ui/PingFenPanel.h"
#include "game/ui/SettingPanel.h"
#include "services/adsdk/AdOverlayLayout.h"

namespace uitest {
namespace {

using nlohmann::json;

class UIManagerTest : public InterfaceTest {
protected:
    // Every widget a finger can use under the object, shown or not.
    static void Selectables(engine::Transform* t, std::vector<engine::Selectable*>& out) {
        // The cast accepts any class derived from Selectable, so a new kind of widget joins the
        // list without a change here. The object's own components come first, then those of its
        // children, level by level down.
        for (auto& c : t->gameObject()->components())
            if (auto* s = dynamic_cast<engine::Selectable*>(c.get()))
                out.push_back(s);
        for (engine::Transform* child : t->children())
            Selectables(child, out);
    }
    engine::Rect ScreenRect(const engine::GameObject* go) {
        // The layout is brought up to date first because a caller may have just switched panels on
        // without stepping a frame.
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r;
        EXPECT_TRUE(engine::Canvas::ScreenRectOf(go, r));
        return r;
    }
};

TEST_F(UIManagerTest, TheInterfaceIsBuiltFromItsThreeResourcesAndEveryPanelIsInitialised) {
    ASSERT_NE(ui().uiCamera, nullptr);
    ASSERT_NE(ui().uiCanvas, nullptr);
    ASSERT_NE(ui().uiEventSystem, nullptr);
    EXPECT_EQ(ui().uiCanvas->worldCamera(), ui().uiCamera) << "the UI camera renders the canvas";
    EXPECT_EQ(engine::EventSystem::current(), ui().uiEventSystem);
    EXPECT_EQ(ui()._uiTop, Find("Top")->GetComponent<UITop>());
    EXPECT_EQ(ui().settingPanel, Find("SettingPanel")->GetComponent<SettingPanel>());
    EXPECT_EQ(ui().pingFenPanel, Find("PingFen")->GetComponent<PingFenPanel>());
    EXPECT_FALSE(Shown("SettingPanel"));
    EXPECT_FALSE(Shown("PingFen"));
    EXPECT_EQ(UIManager::Instance(), &ui()) << "one root";
    // A part that failed to load could leave the rest standing, so the log is searched too. No
    // line may name the canvas or panel resources or report something missing from the interface,
    // apart from the one message skipped here.
    for (const auto& line : log().Captured()) {
        // The restart panel's component comes with its source.
        if (line.text.find("unknown component type 'RestGamePanel'") != std::string::npos)
            continue;
        EXPECT_EQ(line.text.find("UI/Canvas"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("UI/Panels"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("界面缺少"), std::string::npos) << line.text;
    }
    for (const char* panel : {"RevivePanel", "LevelUpPanel", "GetPanel"})
        EXPECT_FALSE(Shown(panel)) << panel;
    EXPECT_TRUE(Shown("PlayGuide")) << "up at game start";
    EXPECT_NE(ui().revivePanel, nullptr);
    EXPECT_NE(ui().playGuide, nullptr);
    EXPECT_NE(ui().levelUpPanel, nullptr);
    EXPECT_NE(ui().getPanel, nullptr);
}

TEST_F(UIManagerTest, TheReadyAnnouncementFillsTheHudFromTheProfile) {
    // A single sphere is enough to make a saved board, which is what lets the second row keep its
    // score of 120 and its 3 fusions.
    const json board = json::array({{{"name", 2}, {"pos", "0,-2.2,0"}}});
    // In the second row, a current score of 120 and a best of 560 give the text "120 / 560", a bar
    // that ends at 560 and a value of 120, while level 12 puts 13 beside it. A new player has no
    // best score, so the text is a plain "0" without the slash.
    const struct {
        const char* what;
        json profile;
        const char *level, *next, *score, *coins, *tops;
        int best, current, fusions;
    } cases[] = {
        {"a new player", json::object(), "1", "2", "0", "90", "x0", 0, 0, 0},
        {"a game in progress",
         {{"maxScore", 560},
          {"currentScore", 120},
          {"playerLevel", 12},
          {"currentFuseNum", 3},
          {"coinNum", 250},
          {"maxSphereNum", 3},
          {"gameScene", board}},
         "12",
         "13",
         "120 / 560",
         "250",
         "x3",
         560,
         120,
         3},
        // Score and fusions of a game are kept only with its board.
        {"a score without a board",
         {{"maxScore", 900}, {"currentScore", 500}, {"currentFuseNum", 4}},
         "1",
         "2",
         "0 / 900",
         "90",
         "x0",
         900,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProfile(c.profile);
        StartAgain();
        StepSeconds(0.3);  // the bars' animations
        EXPECT_EQ(TextOf("Top/CurrentLevel/Text"), c.level);
        EXPECT_EQ(TextOf("Top/NextLevel/Text"), c.next);
        EXPECT_EQ(TextOf("Top/ScoreSlider/Score"), c.score);
        EXPECT_EQ(TextOf("Top/Coin/Text"), c.coins);
        EXPECT_EQ(TextOf("Top/maxSphereNum/Text"), c.tops);
        auto* levelBar = Widget<engine::Slider>("Top/LevelSlider");
        auto* scoreBar = Widget<engine::Slider>("Top/ScoreSlider");
        // The end of the level bar is looked up for the level the profile gave, so the test keeps
        // up when the numbers in the table change.
        EXPECT_EQ(levelBar->maxValue(),
                  static_cast<float>(TableManager::GetUpgradeExp(player().GetLevel())));
        EXPECT_FLOAT_EQ(levelBar->value(), static_cast<float>(c.fusions));
        // With no best score the bar ends at 0, and its value must still read 0.
        EXPECT_EQ(scoreBar->maxValue(), static_cast<float>(c.best));
        EXPECT_FLOAT_EQ(scoreBar->value(), static_cast<float>(c.current));
    }
}

// Each on a fresh start: what a button opens covers the others.
TEST_F(UIManagerTest, TheHudButtonsRaiseTheirEvents) {
    const struct {
        const char* button;
        engine::Event<> UIManager::*raised;
    } cases[] = {{"Top/RestGameBtn", &UIManager::ClickRestBtnEvent},
                 {"Top/SettingBtn", &UIManager::ClickSettingBtnEvent},
                 {"Top/ShopBtn", &UIManager::ClickShowShopEvent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        StartAgain();
        int rest = 0, setting = 0, shop = 0;
        auto a = ui().ClickRestBtnEvent.Connect([&] { ++rest; });
        auto b = ui().ClickSettingBtnEvent.Connect([&] { ++setting; });
        auto d = ui().ClickShowShopEvent.Connect([&] { ++shop; });
        // The tapped button's event gets two listeners, its named counter and this one. A tap on
        // the shop gives shop 1 and mine 1, so mine shows that the right event came, and the sum
        // of 1 shows that no other did.
        int mine = 0;
        auto e = (ui().*c.raised).Connect([&] { ++mine; });
        Tap(c.button);
        EXPECT_EQ(mine, 1);
        EXPECT_EQ(rest + setting + shop, 1) << "its own event only";
    }

    std::vector<int> rated;
    auto d = ui().OnAppOfScoreEvent.Connect([&](int n) { rated.push_back(n); });
    // Called directly, the method passes on whatever number it gets, including the 0 that a closed
    // prompt sends.
    ui().AppOfScore(4);
    ui().AppOfScore(0);
    EXPECT_EQ(rated, (std::vector<int>{4, 0}));
}

// A lost round stays lost until the revive or the restart; a prop, a revive's bomb and a queued
// interruption run to their end.
TEST_F(UIManagerTest, TheHudRestartDoesNothingWhilePlayIsNotLive) {
    // The queued hint has an empty callback that does not report back, so the queue stays busy and
    // play stays stopped while the button is pressed.
    const struct {
        const char* what;
        void (*stop)();
    } cases[] = {
        {"lost", [] { PlayManager::Instance().GameDie(); }},
        {"queued", [] { EventManager::Instance().AddHintQueue([] {}); }},
        {"bomb", [] { PropManager::Instance().UseBombProp(nullptr); }},
        {"needle", [] { PropManager::Instance().UseNeedleProp(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAgain();
        int rest = 0;
        auto sub = ui().ClickRestBtnEvent.Connect([&] { ++rest; });
        c.stop();
        // Without this, a row that failed to stop play would be testing the button in a live game.
        ASSERT_FALSE(play().isGame);
        // The press goes to the button's place on the screen, whatever may cover it by now, such
        // as the revive panel after a lost round.
        const engine::Vector2 at = CentreOf(Find("Top/RestGameBtn"));
        TapAt(at);
        EXPECT_EQ(rest, 0);
    }
    // The same button in live play has to count 1, which shows that the zeros above do not come
    // from a press that missed.
    StartAgain();
    int rest = 0;
    auto sub = ui().ClickRestBtnEvent.Connect([&] { ++rest; });
    Tap("Top/RestGameBtn");
    EXPECT_EQ(rest, 1) << "live play";
}

// Otherwise every touch would count as one on the interface, and the sphere would never drop.
TEST_F(UIManagerTest, OnlyTheHudButtonsTakeTouchesAtTheTopAndNothingOverTheTray) {
    for (const char* button : {"Top/SettingBtn", "Top/RestGameBtn", "Top/ShopBtn"})
        EXPECT_TRUE(GameTools::IsPointerOverGameObject(CentreOf(Find(button)))) << button;
    const engine::Vector2 screen = engine::Screen::Instance().size();
    // Screen y grows upwards, so yMin is the lower edge of the HUD, and the grid below covers the
    // screen from the bottom up to it.
    const float hudBottom = ScreenRect(Find("Top")).yMin();
    int probed = 0;
    for (float y = 2; y < hudBottom; y += 20) {
        for (float x = 2; x < screen.x; x += 20) {
            ++probed;
            EXPECT_FALSE(GameTools::IsPointerOverGameObject({x, y})) << x << ", " << y;
        }
    }
    // Guards against an empty sweep: if the HUD reached down to the bottom, the loops would not
    // run and the test would pass without looking at a single point.
    EXPECT_GT(probed, 500);
    for (const char* bar : {"Top/LevelSlider", "Top/ScoreSlider"}) {
        auto* slider = Widget<engine::Slider>(bar);
        EXPECT_FALSE(slider->IsInteractable()) << bar;
        // A slider that took input could jump to the tapped point, so the value is compared across
        // the tap as well as the flag being read.
        const float before = slider->value();
        Tap(bar);
        EXPECT_EQ(slider->value(), before) << bar << " cannot be dragged";
    }
}

TEST_F(UIManagerTest, TheHudStaysAboveTheTrayAndEveryPanelButtonAboveTheBannerStrip) {
    const engine::Camera* game = GameManager::Instance()->GameCamera;
    ASSERT_NE(game, nullptr);
    // The top of the tray's front edge, the part nearest the camera.
    const float trayTop = game->WorldToScreenPoint({-1.7f, 2.1f, -0.95f}).y;
    // The children are measured one by one, since a child can reach outside the rectangle of its
    // parent.
    for (engine::Transform* child : Find("Top")->transform()->children())
        EXPECT_GT(ScreenRect(child->gameObject()).yMin(), trayTop) << child->gameObject()->name;

    const auto strip = services::AdOverlayLayout::For(engine::Screen::Instance().size()).banner;
    // A widget in a hidden panel is skipped by the loop below, so the panels are all switched on
    // first. What remains inactive then is a part that is off inside its own panel.
    for (engine::Transform* panel : ui().uiCanvas->transform()->children())
        panel->gameObject()->SetActive(true);
    std::vector<engine::Selectable*> widgets;
    Selectables(ui().uiCanvas->transform(), widgets);
    // Makes sure that the walk found the widgets, as an empty list would pass the loop unnoticed.
    EXPECT_GE(widgets.size(), 11u);
    for (engine::Selectable* w : widgets) {
        if (!w->gameObject()->activeInHierarchy())
            continue;
        // Touching is allowed: a widget whose lower edge lies exactly on the top of the strip
        // passes.
        EXPECT_GE(ScreenRect(w->gameObject()).yMin(), strip.yMax()) << w->gameObject()->name;
    }
}

TEST_F(UIManagerTest, TheTopSphereTargetIsTheHudIcon) {
    // The world position is sent back through the UI camera and must land within half a pixel of
    // the icon's centre on both axes: for an icon at x 100, from 99.5 to 100.5.
    const engine::Vector3 at = ui().GetMaxSphereUIPos();
    const engine::Vector3 screen = ui().uiCamera->WorldToScreenPoint(at);
    const engine::Vector2 icon = CentreOf(Find("Top/maxSphereNum/Image"));
    EXPECT_NEAR(screen.x, icon.x, 0.5f);
    EXPECT_NEAR(screen.y, icon.y, 0.5f);
}

}  // namespace
}  // namespace uitest
