/*
 * Plays the whole game through keys, a controller and the mouse wheel, and checks how the game
 * state and the panels answer. Input goes into SDL's queue or a virtual joystick and takes effect
 * only as the fixture steps frames, so steps follow the input before its result is read. Every
 * test begins with StartGame, which stores a profile and brings up the scene. The panel cases are
 * a table of open, key and check run by one parameterised test; the others are longer sessions
 * whose later steps build on the state left by earlier ones.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Function.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/Unique.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/controls/GameControls.h"
#include "game/main/GameManager.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereItem.h"
#include "game/player/PlayerManager.h"
#include "game/player/TableManager.h"
#include "game/props/NeedlePropItem.h"
#include "game/shop/ShopHint.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SkinUIItem.h"
#include "game/shop/SkinViewPanel.h"
#include "game/ui/GetPanel.h"
#include "game/ui/LevelUpPanel.h"
#include "game/ui/PingFenPanel.h"
#include "game/ui/RestGamePanel.h"
#include "game/ui/RevivePanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIManager.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "services/store/AndroidStandIns.h"
#include "tests/platform/WindowTest.h"

namespace {

using nlohmann::json;

// The real game in its window, played with keys and a controller: SDL events pushed into the
// window's own event queue, as a keyboard or a pad plugged into the machine delivers them.
class KeyboardAndControllerTest : public testsupport::WindowTest {
public:
    // A board of small and large spheres resting on the floor, and a stock of each prop.
    void StartGame(bool withBoard = false, int coins = 320) {
        // Made an array explicitly, so that a start without a board stores [] and not null.
        json board = json::array();
        if (withBoard) {
            for (const auto& [number, pos] :
                 std::vector<std::pair<int, const char*>>{{512, "-0.95,-1.7,0"},
                                                          {256, "0.35,-1.8,0"},
                                                          {64, "1.15,-1.9,0"},
                                                          {32, "0.5,-0.6,0"},
                                                          {8, "-1.2,0.3,0"}})
                board.push_back({{"name", number}, {"pos", pos}});
        }
        // The counts the tests work from: three of prop 0, the bomb, and two of prop 1, the
        // needle. Level 7 and the default 320 coins are relied on by the level-up, award and shop
        // checks.
        const json profile = {{"playerLevel", 7},
                              {"coinNum", coins},
                              {"isPingFen", 0},
                              {"gameScene", board},
                              {"propDic", {{"0", 3}, {"1", 2}}}};
        std::ofstream(dataDir() / PlayerManager::kFileName) << profile.dump();
        services::LocalAdSettings settings;
        settings.Apply("latency=0,duration=2", "test");
        services::LocalAdNetwork::Install(runtime(), settings);
        services::AndroidStandIns::Install(runtime());
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        GameManager::Init();
        Seconds(1.5);  // the board settles, the banner and a video arrive
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            window->Step();
    }
    // Sixty steps make a second. Adding a half rounds to the nearest frame, so a product just
    // under a whole number does not lose one: 1.6 s gives 96 steps.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Tests the condition before each step, so one that already holds costs no frames, and once
    // more after the last step. The default limit of 600 steps is ten seconds of play.
    bool FramesUntil(const engine::Function<bool()>& done, int max = 600) {
        for (int i = 0; i < max; ++i) {
            if (done())
                return true;
            window->Step();
        }
        return done();
    }

    // Only queues the event; nothing reacts until a frame is stepped. The window's own id is
    // filled in so that the event counts as belonging to the window under test.
    void Key(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window->window());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        // Worked out from the key under the current layout, so that the two codes in the event
        // agree.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // Down and up again between two frames, as a quick tap of the key.
    void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        Key(key, true, mod);
        Key(key, false, mod);
        Frames(4);
    }
    // The key is down for exactly `frames` steps. The three after the release let it take effect,
    // so callers can compare the travel with the held frames alone.
    void Hold(SDL_Keycode key, int frames) {
        Key(key, true);
        Frames(frames);
        Key(key, false);
        Frames(3);
    }

    PlayManager& play() { return PlayManager::Instance(); }
    UIManager& ui() { return *UIManager::Instance(); }
    // Needs a waiting sphere: call it only once Waiting() has held, because sphereTmp is
    // dereferenced unchecked.
    float WaitingX() { return play().sphereTmp->transform()->position().x; }
    bool Waiting() { return play().isGame && play().sphereTmp; }
    // A null component counts as not shown, and so does an active object beneath an inactive
    // parent.
    bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    // Casting to a reference throws std::bad_cast if another kind of network is installed, so this
    // belongs after StartGame.
    const services::LocalAdNetwork& network() {
        return dynamic_cast<const services::LocalAdNetwork&>(services::AdSdk::Instance().network());
    }
    // Where the focus frame is drawn, in pixels of a screenshot.
    engine::Rect FocusFrame() {
        engine::Rect r;
        EXPECT_TRUE(engine::FocusRing::Instance().FrameRect(r));
        return r;
    }
};

// The travel of the waiting sphere while a key is held for so many frames.
constexpr float kHeldTravel(int frames) {
    // Speed times time at 60 steps a second: 15 frames are a quarter of a second, so a quarter of
    // kAimSpeed.
    return GameControls::kAimSpeed * static_cast<float>(frames) / 60.0f;
}

// Positions are compared with one starting point throughout, so each expected value is the sum of
// all the moves so far and not just the last one.
TEST_F(KeyboardAndControllerTest, ArrowsAndADAimByTimeHeldAndEachDropKeyDrops) {
    StartGame();
    ASSERT_TRUE(FramesUntil([&] { return Waiting(); }));
    const float start = WaitingX();
    Hold(SDLK_RIGHT, 15);
    EXPECT_NEAR(WaitingX() - start, kHeldTravel(15), 0.05f) << "right, smoothly, by time held";
    Frames(20);
    EXPECT_NEAR(WaitingX() - start, kHeldTravel(15), 0.05f) << "a let-go key stops the sphere";
    Hold(SDLK_a, 10);
    // Fifteen frames to the right less ten to the left leave a net travel of five.
    EXPECT_NEAR(WaitingX() - start, kHeldTravel(5), 0.05f) << "A aims left";
    Hold(SDLK_LEFT, 5);
    Hold(SDLK_d, 5);
    // Five frames left and five right cancel out, so the net travel is still five; a D that did
    // nothing would leave it at zero.
    EXPECT_NEAR(WaitingX() - start, kHeldTravel(5), 0.05f) << "D aims right";
    // Over three seconds of holding, meant to run on well after the wall is reached. The next move
    // then shows whether the extra time was stored up: if it were, ten frames to the left would
    // not bring the sphere a full ten frames away from the wall.
    Hold(SDLK_RIGHT, 200);
    EXPECT_NEAR(WaitingX(), play().sphereTmp->maxX, 0.01f) << "stops at the wall";
    Hold(SDLK_LEFT, 10);
    EXPECT_NEAR(WaitingX(), play().sphereTmp->maxX - kHeldTravel(10), 0.05f)
        << "and comes back at once, with no dead travel to make up";
    const float aimed = WaitingX();

    for (SDL_Keycode drop : {SDLK_SPACE, SDLK_RETURN, SDLK_DOWN}) {
        SCOPED_TRACE(SDL_GetKeyName(drop));
        ASSERT_TRUE(FramesUntil([&] { return Waiting(); }));
        // Remembered before the press, so that the sphere added to the board can be shown to be
        // the very one that was waiting.
        const SphereBase* waiting = play().sphereTmp;
        const std::size_t before = play().gameSphereList.size();
        Press(drop);
        ASSERT_EQ(play().gameSphereList.size(), before + 1) << "dropped";
        EXPECT_EQ(play().gameSphereList.back(), waiting);
        // Only the first sphere was aimed by this test; the ones dropped by the other two keys are
        // new and have no expected position.
        if (drop == SDLK_SPACE) {
            EXPECT_NEAR(waiting->transform()->position().x, aimed, 0.05f) << "where it was aimed";
        }
    }
}

TEST_F(KeyboardAndControllerTest, BombAndNeedleKeysAndTheNeedleSteeredByArrowsPokedBySpace) {
    StartGame(true);
    PlayerManager& profile = PlayerManager::Instance();
    ASSERT_TRUE(FramesUntil([&] { return Waiting(); }));
    // The bar is hidden before the first touch: the key brings it up and presses the bomb.
    Press(SDLK_b);
    Seconds(2.5);
    EXPECT_EQ(profile.GetPropNum(0), 2) << "one bomb spent";
    // The comparison is strict, so of the stored 512, 256, 64, 32 and 8 the last three must be
    // gone, 64 included.
    for (const SphereBase* s : play().gameSphereList)
        EXPECT_GT(s->sphereName, 64) << "the bomb left only the large spheres";

    ASSERT_TRUE(FramesUntil([&] { return Waiting(); }));
    auto* needle = runtime().scene().FindObjectOfType<NeedlePropItem>(true);
    ASSERT_NE(needle, nullptr);
    Press(SDLK_n);
    ASSERT_TRUE(FramesUntil([&] { return needle->isOut(); }, 120)) << "the needle is out";
    // The stock falls from two to one as soon as the needle is out, before it has poked anything.
    EXPECT_EQ(profile.GetPropNum(1), 1);
    // Down the tray until it points at a sphere.
    Key(SDLK_DOWN, true);
    // The key stays down while the frames run, for at most 240 steps or four seconds, and is let
    // go once the needle has a sphere.
    ASSERT_TRUE(FramesUntil([&] { return needle->sphereItemTmp1 != nullptr; }, 240));
    Key(SDLK_DOWN, false);
    Frames(2);
    // Read again after the release, because the needle may still have moved in those frames and
    // Space needs a sphere to poke.
    SphereItem* target = needle->sphereItemTmp1;
    ASSERT_NE(target, nullptr);
    const std::size_t before = play().gameSphereList.size();
    Press(SDLK_SPACE);
    ASSERT_TRUE(FramesUntil([&] { return !needle->isOut(); }, 120)) << "poked and put away";
    EXPECT_EQ(play().gameSphereList.size(), before - 1) << "exactly one sphere popped";
    ASSERT_TRUE(FramesUntil([&] { return Waiting(); }));
}

// Each panel answered with Enter (its main button) or Esc (its "no" or close button).
struct PanelCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    // Brings the panel up and leaves it waiting for the key. A failed ASSERT in here returns from
    // this function only, so the test has to look for it afterwards.
    engine::Function<void(KeyboardAndControllerTest&)> open;
    SDL_Keycode key;
    // Runs a few frames after the key and may press further keys of its own.
    engine::Function<void(KeyboardAndControllerTest&)> check;
};

// GoogleTest finds this by argument type and prints the case's name in its messages; without it
// the struct would appear as raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelKeysTest : public KeyboardAndControllerTest,
                      public ::testing::WithParamInterface<PanelCase> {};

void OpenRestart(KeyboardAndControllerTest& t) {
    t.ui().ClikRestBtn();
    t.Frames(2);
    ASSERT_TRUE(t.Shown(t.ui().restGamePanel));
}
// The wait sets how far the revive panel has got when the key comes: 1.6 s is before its "no"
// answers, 3.5 s is after.
void LoseAndWait(KeyboardAndControllerTest& t, double seconds) {
    t.play().GameDie();
    t.Seconds(seconds);
    ASSERT_TRUE(t.Shown(t.ui().revivePanel));
}
void OpenLevelUp(KeyboardAndControllerTest& t) {
    const int level = PlayerManager::Instance().GetLevel();
    // The profile starts at level 7, so this sets the fuse count to the table's figure for level
    // 8, which sets off the level-up.
    PlayerManager::Instance().SetFuseNum(TableManager::GetUpgradeExp(level + 1));
    ASSERT_TRUE(t.FramesUntil([&] { return t.ui().levelUpPanel->isContinue; }));
    // Above level 3 a full-screen video follows the prompt: Enter leaves it playing, Esc
    // closes it, as its close button does.
    ASSERT_NE(t.network().video(), nullptr);
    t.Press(SDLK_RETURN);
    ASSERT_NE(t.network().video(), nullptr) << "Enter does not cut a video short";
    t.Press(SDLK_ESCAPE);
    ASSERT_EQ(t.network().video(), nullptr);
    // The video took the Esc and the panel did not, so the panel is still there for the case's own
    // key.
    ASSERT_TRUE(t.Shown(t.ui().levelUpPanel));
}
void OpenAward(KeyboardAndControllerTest& t) {
    t.play().ShowGetPanel(512);
    // The panel is active before it has fully faded in, so the wait also covers its alpha; the key
    // then meets a panel that is completely visible.
    ASSERT_TRUE(
        t.FramesUntil([&] { return t.Shown(t.ui().getPanel) && t.ui().getPanel->cg->alpha >= 1; }));
}
// Shared by the Enter and Esc cases: either key closes the panel and leaves the player one level
// above the stored 7.
void LevelRose(KeyboardAndControllerTest& t) {
    EXPECT_FALSE(t.Shown(t.ui().levelUpPanel));
    EXPECT_EQ(PlayerManager::Instance().GetLevel(), 8);
}
void AwardTaken(KeyboardAndControllerTest& t) {
    EXPECT_FALSE(t.Shown(t.ui().getPanel));
    EXPECT_EQ(PlayerManager::Instance().GetCoinNum(), 320 + 20) << "the table's coins for 512";
}
void OpenShop(KeyboardAndControllerTest& t) {
    t.ui().ClickShopBtn();
    t.Frames(3);
    ASSERT_TRUE(t.Shown(t.ui().shopPanel));
}

// Each row is opened, given its key and checked by AnsweredByTheKey. Where a panel has a single
// outcome, its Enter and Esc rows share one check; where the keys mean different things, as for
// restart, revive and shop, each row has its own.
const PanelCase kPanelCases[] = {
    {"RestartEsc", OpenRestart, SDLK_ESCAPE,
     [](KeyboardAndControllerTest& t) {
         EXPECT_FALSE(t.Shown(t.ui().restGamePanel));
         EXPECT_FALSE(t.Shown(t.ui().revivePanel)) << "the game goes on";
         EXPECT_TRUE(t.play().isGame);
     }},
    {"RestartEnter", OpenRestart, SDLK_RETURN,
     [](KeyboardAndControllerTest& t) {
         EXPECT_FALSE(t.Shown(t.ui().restGamePanel));
         EXPECT_TRUE(t.Shown(t.ui().revivePanel)) << "giving up leads to the revive offer";
     }},
    {"ReviveEnter", [](KeyboardAndControllerTest& t) { LoseAndWait(t, 1.6); }, SDLK_RETURN,
     [](KeyboardAndControllerTest& t) {
         // Read six frames after the key, four from Press and two from the test, while the video
         // should still be running.
         EXPECT_NE(t.network().video(), nullptr) << "the revive's video plays";
     }},
    {"ReviveEscBeforeNoAnswers", [](KeyboardAndControllerTest& t) { LoseAndWait(t, 1.6); },
     SDLK_ESCAPE,
     [](KeyboardAndControllerTest& t) {
         // The check falls 102 frames after the loss, 96 waited and six for the key, which is 1.7
         // s and so well short of the 3.3 s.
         EXPECT_TRUE(t.Shown(t.ui().revivePanel)) << "\"no\" answers only from 3.3 s";
         EXPECT_FALSE(t.play().isGame);
     }},
    {"ReviveEsc", [](KeyboardAndControllerTest& t) { LoseAndWait(t, 3.5); }, SDLK_ESCAPE,
     [](KeyboardAndControllerTest& t) {
         // The 3.5 s wait is 210 frames, past the 198 that make 3.3 s, so here the same key is
         // answered.
         EXPECT_FALSE(t.Shown(t.ui().revivePanel));
         EXPECT_TRUE(t.play().isGame) << "a new game";
         EXPECT_EQ(PlayerManager::Instance().GetCurrentScore(), 0);
     }},
    {"LevelUpEnter", OpenLevelUp, SDLK_RETURN, LevelRose},
    {"LevelUpEsc", OpenLevelUp, SDLK_ESCAPE, LevelRose},
    {"AwardEnter", OpenAward, SDLK_RETURN, AwardTaken},
    {"AwardEsc", OpenAward, SDLK_ESCAPE, AwardTaken},
    {"SettingsEsc",
     [](KeyboardAndControllerTest& t) {
         // Esc has two meanings: with nothing open it brings up the settings, and with them open
         // it closes them. This row therefore presses it twice, here and as the case's key.
         t.Press(SDLK_ESCAPE);
         ASSERT_TRUE(t.Shown(t.ui().settingPanel)) << "Esc with no panel open";
     },
     SDLK_ESCAPE, [](KeyboardAndControllerTest& t) { EXPECT_FALSE(t.Shown(t.ui().settingPanel)); }},
    {"SettingsEnter",
     [](KeyboardAndControllerTest& t) {
         t.Press(SDLK_ESCAPE);
         ASSERT_TRUE(t.Shown(t.ui().settingPanel));
     },
     SDLK_RETURN, [](KeyboardAndControllerTest& t) { EXPECT_FALSE(t.Shown(t.ui().settingPanel)); }},
    {"RatingEsc",
     [](KeyboardAndControllerTest& t) {
         // Switched on directly, without playing on until the game asks for a rating by itself.
         t.ui().pingFenPanel->gameObject()->SetActive(true);
         t.Frames(2);
         ASSERT_TRUE(t.Shown(t.ui().pingFenPanel));
     },
     SDLK_ESCAPE, [](KeyboardAndControllerTest& t) { EXPECT_FALSE(t.Shown(t.ui().pingFenPanel)); }},
    {"RatingEnter",
     [](KeyboardAndControllerTest& t) {
         t.ui().pingFenPanel->gameObject()->SetActive(true);
         t.Frames(2);
         ASSERT_TRUE(t.Shown(t.ui().pingFenPanel));
     },
     SDLK_RETURN,
     [](KeyboardAndControllerTest& t) {
         const PingFenPanel* rating = t.ui().pingFenPanel;
         // The case's Enter has already been pressed by now, with no star chosen, and must have
         // left the question standing.
         EXPECT_TRUE(rating->pingfenGo->activeInHierarchy()) << "no stars: nothing to confirm";
         // Collects every report, so the comparison with a single 4 below also fails if the rating
         // is sent twice.
         std::vector<int> rated;
         auto sub = t.ui().OnAppOfScoreEvent.Connect([&](int stars) { rated.push_back(stars); });
         // The stars are framed first; → picks them one by one.
         for (int i = 0; i < 5; ++i)
             t.Press(SDLK_RIGHT);
         // Five presses to the right reach five stars and this one goes back to four, so both
         // directions are covered.
         t.Press(SDLK_LEFT);
         EXPECT_EQ(rating->slider->value(), 4);
         t.Press(SDLK_RETURN);
         EXPECT_EQ(rated, std::vector<int>{4});
         EXPECT_TRUE(rating->thanksGo->activeInHierarchy());
     }},
    {"ShopEnter", OpenShop, SDLK_RETURN,
     [](KeyboardAndControllerTest& t) {
         EXPECT_TRUE(t.Shown(t.ui().shopPanel->shopHint)) << "bought: the hint shows";
         // Asks only for fewer coins than the 320 at the start, so the test does not depend on the
         // price.
         EXPECT_LT(PlayerManager::Instance().GetCoinNum(), 320);
         t.Press(SDLK_RETURN);
         EXPECT_FALSE(t.Shown(t.ui().shopPanel->shopHint)) << "Enter closes the hint";
         t.Press(SDLK_ESCAPE);
         EXPECT_FALSE(t.Shown(t.ui().shopPanel));
     }},
    {"ShopEsc", OpenShop, SDLK_ESCAPE,
     [](KeyboardAndControllerTest& t) {
         EXPECT_FALSE(t.Shown(t.ui().shopPanel));
         // Untouched coins show that Esc closed the shop without buying.
         EXPECT_EQ(PlayerManager::Instance().GetCoinNum(), 320);
     }},
};

TEST_P(PanelKeysTest, AnsweredByTheKey) {
    StartGame();
    const PanelCase& c = GetParam();
    c.open(*this);
    // If the panel never opened, the key would go to something else and the check would report
    // misleading failures, so the test ends here.
    if (HasFatalFailure())
        return;
    Press(c.key);
    Frames(2);
    c.check(*this);
    Shoot();
}

INSTANTIATE_TEST_SUITE_P(EnterAndEsc, PanelKeysTest, ::testing::ValuesIn(kPanelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardAndControllerTest, TabMovesAFrameAmongAPanelsButtonsAndEnterPressesTheFramedOne) {
    StartGame();
    engine::FocusRing& ring = engine::FocusRing::Instance();
    // A player on the mouse sees no frame.
    OpenRestart(*this);
    EXPECT_EQ(ring.focused(), nullptr);
    // Closed through the button's own event and not with a key, so that no key has been pressed
    // yet when the frame is first expected.
    ui().restGamePanel->BackBtn->onClick.Raise();
    Frames(2);

    const SettingPanel* settings = ui().settingPanel;
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(Shown(settings));
    auto framed = [&](const engine::Selectable* s) { return ring.focused() == s; };
    EXPECT_TRUE(framed(settings->backBtn)) << "the main button is framed first";
    // The back button is last in the order, so one Tab from it lands on the first element, the
    // sound switch.
    Press(SDLK_TAB);
    ASSERT_TRUE(framed(settings->sfxToggle)) << "Tab wraps round to the first switch";
    const platform::FrameCapture& shot = Shoot("sound-framed");
    const engine::Rect r = FocusFrame();
    // The bar is at least two pixels thick. The colour is sampled one and a half bars above the
    // rectangle's top edge, at its middle: with a bar of 2, that is 3 pixels above.
    const float bar = std::max(2.0f, 540 * ring.widthShare);
    EXPECT_TRUE(testsupport::ColorNear(
        shot.At(static_cast<int>(r.center().x), static_cast<int>(r.yMax() + bar * 1.5f)),
        ring.color, 0.1f))
        << "the frame is drawn round the framed switch";
    Press(SDLK_TAB);
    EXPECT_TRUE(framed(settings->musicToggle));
    // Shift is sent as a key of its own and also as the modifier on Tab, as a keyboard reports it;
    // it is released before the next step so that it does not affect later keys.
    Key(SDLK_LSHIFT, true);
    Press(SDLK_TAB, KMOD_LSHIFT);
    Key(SDLK_LSHIFT, false);
    EXPECT_TRUE(framed(settings->sfxToggle)) << "Shift+Tab goes back";

    // Sound has to be on to begin with, or finding it off after Enter would prove nothing.
    ASSERT_TRUE(PlayerManager::Instance().GetIsSfx());
    Press(SDLK_RETURN);
    EXPECT_FALSE(PlayerManager::Instance().GetIsSfx()) << "Enter switched the framed switch";
    EXPECT_TRUE(Shown(settings)) << "and the panel stays";
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown(settings));
    Frames(2);
    EXPECT_EQ(ring.focused(), nullptr) << "no frame without a panel";
}

// A virtual pad with the standard layout, plugged in and pulled out as a real one.
class VirtualPad {
public:
    // If the joystick cannot be attached or opened, joystick_ stays null and plugged() is false;
    // tests assert that before touching a button or axis.
    VirtualPad() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index_ < 0)
            return;
        char guid[64];
        // The mapping is keyed by this device's own GUID, which ties it to the virtual pad. It is
        // added before the pad is opened, and it is what makes SDL treat the joystick as a game
        // controller.
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index_), guid, sizeof guid);
        // Buttons and axes in SDL's own order, so SDL's button n is the pad's button n.
        const std::string mapping =
            std::string(guid) +
            ",Test Pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
            "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,"
            "dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
        SDL_GameControllerAddMapping(mapping.c_str());
        joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { Unplug(); }
    bool plugged() const { return joystick_ != nullptr; }
    // Sets the state only; SDL turns the change into events when it next updates its joysticks, so
    // frames have to be stepped afterwards. The enum value can serve as the button number because
    // the mapping keeps the same order.
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
    // Closes the handle before detaching the device. Clearing joystick_ makes a second call do
    // nothing, which the destructor relies on after a test has unplugged the pad itself.
    void Unplug() {
        if (!joystick_)
            return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(KeyboardAndControllerTest, AControllerPluggedInAimsDropsAndAnswersAndLetsGoWhenPulledOut) {
    StartGame();
    ASSERT_TRUE(FramesUntil([&] { return Waiting(); }));
    // Held by pointer so that the pad can be replaced by a new one later in the test.
    auto pad = engine::MakeUnique<VirtualPad>();
    ASSERT_TRUE(pad->plugged()) << SDL_GetError();
    Frames(3);

    const float start = WaitingX();
    // The largest value an axis can take, so the sphere should travel as far as with an arrow key
    // held for the same time.
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frames(15);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frames(3);
    EXPECT_NEAR(WaitingX() - start, kHeldTravel(15), 0.06f) << "the stick pushed all the way";
    // About nine percent of the full range, like a worn stick that does not quite return to the
    // centre; the expected travel stays the same as before.
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    Frames(15);
    EXPECT_NEAR(WaitingX() - start, kHeldTravel(15), 0.06f) << "a stick at rest does not drift";
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frames(10);
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Frames(3);
    // Fifteen frames right on the stick less ten left on the d-pad leave five.
    EXPECT_NEAR(WaitingX() - start, kHeldTravel(5), 0.06f) << "the d-pad aims";

    const std::size_t before = play().gameSphereList.size();
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    Frames(2);
    pad->Button(SDL_CONTROLLER_BUTTON_A, false);
    Frames(3);
    EXPECT_EQ(play().gameSphereList.size(), before + 1) << "A drops";

    pad->Button(SDL_CONTROLLER_BUTTON_START, true);
    Frames(2);
    pad->Button(SDL_CONTROLLER_BUTTON_START, false);
    Frames(3);
    EXPECT_TRUE(Shown(ui().settingPanel)) << "Start opens the settings";
    pad->Button(SDL_CONTROLLER_BUTTON_B, true);
    Frames(2);
    pad->Button(SDL_CONTROLLER_BUTTON_B, false);
    Frames(3);
    EXPECT_FALSE(Shown(ui().settingPanel)) << "B closes them";

    ASSERT_TRUE(FramesUntil([&] { return Waiting(); }));
    pad->Button(SDL_CONTROLLER_BUTTON_X, true);
    Frames(2);
    pad->Button(SDL_CONTROLLER_BUTTON_X, false);
    // The stock began at three, so two left means that one bomb was used.
    ASSERT_TRUE(FramesUntil([&] { return PlayerManager::Instance().GetPropNum(0) == 2; }, 120))
        << "X presses the bomb";
    ASSERT_TRUE(FramesUntil([&] { return Waiting(); }));
    auto* needle = runtime().scene().FindObjectOfType<NeedlePropItem>(true);
    pad->Button(SDL_CONTROLLER_BUTTON_Y, true);
    Frames(2);
    pad->Button(SDL_CONTROLLER_BUTTON_Y, false);
    ASSERT_TRUE(FramesUntil([&] { return needle->isOut(); }, 120)) << "Y brings the needle";
    const engine::Vector3 at = needle->transform()->position();
    // SDL counts a stick pushed down as positive, while the needle's y falls as it goes down,
    // hence the smaller y expected below.
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // down
    Frames(10);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(3);
    EXPECT_LT(needle->transform()->position().y, at.y - 0.2f) << "the stick steers the needle";

    // Pulled out with the d-pad held: nothing stays pressed.
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Frames(3);
    // The d-pad button is never released, so only the loss of the pad can end the movement.
    pad->Unplug();
    Frames(3);
    // Taken once the game has had three frames to notice the loss. A direction still held would
    // shift the needle during the next twenty.
    const engine::Vector3 left = needle->transform()->position();
    Frames(20);
    EXPECT_EQ(needle->transform()->position(), left) << "let go when pulled out";

    // Plugged in again, it plays again.
    pad = engine::MakeUnique<VirtualPad>();
    // The assignment also destroyed the first pad object, whose Unplug had nothing left to do.
    ASSERT_TRUE(pad->plugged());
    Frames(3);
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Frames(10);
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    Frames(3);
    EXPECT_GT(needle->transform()->position().y, left.y + 0.1f);
}

TEST_F(KeyboardAndControllerTest,
       InTheShopArrowsScrollTheSkinsTabReachesTheOwnedOnesAndEnterWearsOne) {
    StartGame();
    PlayerManager& profile = PlayerManager::Instance();
    // The skin worn at the start is already owned, so it is the one the test can go back to
    // without buying.
    const int first = profile.GetCurrentSkin();
    OpenShop(*this);
    Press(SDLK_RETURN);  // buys a skin, which is worn at once
    const int bought = profile.GetCurrentSkin();
    // The purchase has to change the worn skin, or wearing the first one again at the end would
    // show nothing.
    ASSERT_NE(bought, first);
    Press(SDLK_RETURN);  // closes the hint
    ASSERT_FALSE(Shown(ui().shopPanel->shopHint));

    // ↓ scrolls the skins down and ↑ back up, as the wheel does.
    const engine::GridView* grid = ui().shopPanel->skinViewPanel->grid;
    Press(SDLK_DOWN);
    EXPECT_GT(grid->scrollPosition(), 0);
    // Three presses up against one down: the surplus must stop at the top, leaving exactly zero
    // and not a negative position.
    for (int i = 0; i < 3; ++i)
        Press(SDLK_UP);
    EXPECT_EQ(grid->scrollPosition(), 0);

    engine::FocusRing& ring = engine::FocusRing::Instance();
    const SkinUIItem* framed = nullptr;
    // Tabs until the cell is found, without assuming its place in the order; twelve presses are
    // the limit.
    for (int i = 0; i < 12 && !framed; ++i) {
        Press(SDLK_TAB);
        const engine::Selectable* f = ring.focused();
        // The focus may be nowhere or on a button that is not a skin cell; both give null here and
        // the loop moves on.
        const auto* cell = f ? f->gameObject()->GetComponent<SkinUIItem>() : nullptr;
        if (cell && cell->skinId == first)
            framed = cell;
        if (cell) {
            EXPECT_TRUE(engine::FocusRing::Usable(f)) << "only owned skins are framed";
        }
    }
    ASSERT_NE(framed, nullptr) << "Tab reached the first skin's cell";
    Shoot("skin-framed");
    // Enter now presses the framed cell, where without a frame moved by Tab it bought a skin.
    Press(SDLK_RETURN);
    EXPECT_EQ(profile.GetCurrentSkin(), first) << "worn again";
    EXPECT_TRUE(Shown(ui().shopPanel)) << "and the shop stays open";
}

TEST_F(KeyboardAndControllerTest, TheMouseWheelScrollsTheShopsGrid) {
    StartGame();
    OpenShop(*this);
    Frames(2);
    engine::GridView* grid = ui().shopPanel->skinViewPanel->grid;
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->maxScrollPosition(), 0) << "more skins than the view shows";
    // The layout is brought up to date before the grid is measured, because the wheel events are
    // aimed at the rectangle's centre.
    engine::Canvas::ForceUpdateCanvases();
    engine::Rect r;
    ASSERT_TRUE(engine::Canvas::ScreenRectOf(grid->gameObject(), r));
    auto wheel = [&](float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(window->window());
        // The whole and the precise amounts are both filled in, as SDL does for a real wheel, and
        // they agree for the whole notches used here.
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = static_cast<Sint32>(r.center().x);
        // SDL counts mouse y down from the top and the rectangle counts up from the bottom, so the
        // value is flipped: a centre at 400 in a window 960 high becomes 560.
        e.wheel.mouseY = static_cast<Sint32>(window->drawableHeight() - r.center().y);
        SDL_PushEvent(&e);
        Frames(2);
    };
    wheel(-1);
    const float down = grid->scrollPosition();
    EXPECT_GT(down, 0) << "turned towards the player: the rows further down";
    Shoot("scrolled");
    wheel(1);
    EXPECT_LT(grid->scrollPosition(), down);
}

}  // namespace
