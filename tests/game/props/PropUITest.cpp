/*
 * Checks the prop bar and its bomb and needle buttons against the stock, the reward video and the
 * state of play. A press is paid from the stock if there is any, otherwise by a ready video, and
 * is ignored while play is not live. The tests read the widgets by path and use propEvents, which
 * records clicks and uses in order, to see what a press led to. The later tests cover the bar's
 * fade and the single free needle given at level 10.
 */
#include <gtest/gtest.h>

#include "engine/core/Function.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/EventManager.h"
#include "game/props/BombBtnLogic.h"
#include "game/props/NeedleBtnLogic.h"
#include "tests/game/props/PropsTest.h"

namespace propstest {
namespace {

// One of the two buttons, by what tells them apart.
struct Btn {
    const char* name;
    const char* path;
    int id;
    const char* use;  // the prop event its use raises
};
const Btn kBomb{"bomb", "ButtonGroup/BombBtn", 0, "use bomb"};
const Btn kNeedle{"needle", "ButtonGroup/NeedleBtn", 1, "use needle"};

class PropUITest : public PropsTest {
protected:
    engine::Button* ButtonOf(const Btn& b) { return Widget<engine::Button>(b.path); }
    // Gives the count as the player sees it. A missing text and an inactive one both read as
    // "(hidden)", so a test can compare one string for either state.
    std::string Count(const Btn& b) {
        auto* t = Widget<engine::Text>(std::string(b.path) + "/NumText");
        return t && t->gameObject()->activeSelf() ? t->text : "(hidden)";
    }
    bool VideoShown(const Btn& b) { return Find(std::string(b.path) + "/VideoImg")->activeSelf(); }
    int Uses() const { return static_cast<int>(propEvents.size()); }
};

TEST_F(PropUITest, TheUIRootFindsTheBarAndItsButtons) {
    ASSERT_NE(UIManager::Instance()->propUI, nullptr);
    EXPECT_NE(bar().cg, nullptr);
    EXPECT_NE(bar().bombBtnLogic, nullptr);
    ASSERT_NE(bar().needleBtnLogic, nullptr);
    EXPECT_NE(bar().bombBtnLogic->propDataModel, nullptr);
    EXPECT_NE(bar().needleBtnLogic->propData, nullptr);
    EXPECT_NE(bar().needleBtnLogic->ani, nullptr);
    EXPECT_EQ(Count(kBomb), "(hidden)") << "a new player has no props";
    EXPECT_TRUE(VideoShown(kBomb));
    EXPECT_FALSE(ButtonOf(kBomb)->IsInteractable()) << "and no video is ready yet";
}

// A new player has no stock, so each pass adds 2 and follows the button through x2, x1 and the
// video icon.
TEST_F(PropUITest, WithStockAPressSpendsOneAndStartsTheProp) {
    for (const Btn& b : {kBomb, kNeedle}) {
        SCOPED_TRACE(b.name);
        play().RestGame();
        Fixed(8, {0, -2, 0});
        player().AddPropNum(b.id, 2);
        EXPECT_EQ(Count(b), "x2");
        EXPECT_FALSE(VideoShown(b));
        EXPECT_TRUE(ButtonOf(b)->IsInteractable());
        ShowBar();
        propEvents.clear();
        Tap(b.path);
        EXPECT_EQ(player().GetPropNum(b.id), 1);
        EXPECT_EQ(Count(b), "x1");
        // The click is reported before the use, and both appear exactly once.
        EXPECT_EQ(propEvents, (std::vector<std::string>{std::string("click ") + b.name, b.use}));
        EXPECT_FALSE(play().isGame);
        EXPECT_FALSE(bar().gameObject()->activeSelf()) << "the bar hides while a prop runs";
        // The stock paid, so no video may have been shown.
        EXPECT_TRUE(net.shownRewards.empty());
        // The stock down to nothing: the video icon instead of the count.
        player().UseProp(b.id, 1);
        EXPECT_EQ(Count(b), "(hidden)");
        EXPECT_TRUE(VideoShown(b));
    }
}

// A watched video normally starts the prop at once. The needle has nothing to pop on an empty
// board, so there the reward goes into the stock, which rises from 0 to 1, and no use event is
// raised. The bomb starts in either case.
TEST_F(PropUITest, WithoutStockAReadyVideoPaysOneUse) {
    struct Case {
        const char* what;
        Btn btn;
        bool boardEmpty;
        const char* use;  // what the reward starts, if anything
        int stockAfter;
    };
    const Case cases[] = {
        {"bomb", kBomb, false, "use bomb", 0},
        {"bomb on an empty board", kBomb, true, "use bomb", 0},
        {"needle", kNeedle, false, "use needle", 0},
        {"needle on an empty board: into the stock", kNeedle, true, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play().RestGame();
        // The last needle case ends with a stock of 1 and others with 0, so the count is reset for
        // every case.
        player().SetPropNum(c.btn.id, 0);
        player().AddPropNum(c.btn.id, 0);
        if (!c.boardEmpty)
            Fixed(8, {0, -2, 0});
        auto ad = ReadyReward();
        EXPECT_TRUE(VideoShown(c.btn));
        EXPECT_TRUE(ButtonOf(c.btn)->IsInteractable());
        ShowBar();
        propEvents.clear();
        Tap(c.btn.path);
        ASSERT_EQ(net.shownRewards.size(), 1u);
        EXPECT_EQ(propEvents, (std::vector<std::string>{std::string("click ") + c.btn.name}))
            << "nothing before the video has been watched";
        // Watching the video is not enough for the test. The reward has to be delivered before the
        // events and the stock can be checked.
        net.WatchRewardToEnd(ad);
        Deliver();
        // The click stays in the list from before the video, so the full sequence is the click
        // followed by the use, or the click alone when the reward was stored.
        std::vector<std::string> expect{std::string("click ") + c.btn.name};
        if (c.use)
            expect.push_back(c.use);
        EXPECT_EQ(propEvents, expect);
        EXPECT_EQ(player().GetPropNum(c.btn.id), c.stockAfter);
        EXPECT_EQ(NeedleShown(), c.use && std::string(c.use) == "use needle");
        net.shownRewards.clear();
        // A needle still out would carry over into the next case, so it is put away and play is
        // set going again.
        if (NeedleShown())
            needle()->DestroyNeedle();
        play().SetGamePlay();
    }
}

TEST_F(PropUITest, WithoutStockOrVideoTheButtonCannotBePressedUntilAVideoIsReady) {
    for (const Btn& b : {kBomb, kNeedle}) {
        SCOPED_TRACE(b.name);
        ShowBar();
        EXPECT_TRUE(VideoShown(b));
        EXPECT_FALSE(ButtonOf(b)->IsInteractable());
        propEvents.clear();
        Tap(b.path);
        EXPECT_TRUE(propEvents.empty()) << "not even a click to report";
        EXPECT_TRUE(play().isGame);
    }
    // One ready video serves both buttons, since it is not tied to either prop.
    auto ad = ReadyReward();
    EXPECT_TRUE(ButtonOf(kBomb)->IsInteractable());
    EXPECT_TRUE(ButtonOf(kNeedle)->IsInteractable());
    // Stock above 0: the video going away leaves the button usable.
    player().AddPropNum(kNeedle.id, 1);
    Tap(kBomb.path);  // takes the video
    ASSERT_EQ(net.shownRewards.size(), 1u);
    // The bomb has neither stock nor video now, while the needle still has the one just added.
    EXPECT_FALSE(ButtonOf(kBomb)->IsInteractable());
    EXPECT_TRUE(ButtonOf(kNeedle)->IsInteractable());
}

// The stock is filled beforehand, so a refused press is down to the state of play and not to a
// lack of props. A refusal has to leave both the events and the count of 1 untouched.
TEST_F(PropUITest, APressWhilePlayIsNotLiveDoesNothing) {
    player().AddPropNum(kBomb.id, 1);
    player().AddPropNum(kNeedle.id, 1);
    struct Case {
        const char* what;
        engine::Function<void()> stop;
    };
    const Case cases[] = {
        {"a panel queued", [] { EventManager::Instance().AddHintQueue([] {}); }},
        {"a prop running", [this] { props().UseBombProp(nullptr); }},
        {"the round lost", [this] { play().GameDie(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings play back from whatever the previous case did to stop it.
        play().RestGame();
        ShowBar();
        c.stop();
        for (const Btn& b : {kBomb, kNeedle}) {
            propEvents.clear();
            // The press itself, whatever lies over the bar by now.
            ButtonOf(b)->onClick.Raise();
            EXPECT_TRUE(propEvents.empty()) << b.name;
            EXPECT_EQ(player().GetPropNum(b.id), 1) << b.name;
        }
    }
}

TEST_F(PropUITest, TheBarFadesInAtATouchDuringPlayAndHidesAsThePlayChanges) {
    EXPECT_FALSE(bar().gameObject()->activeSelf()) << "the level announced at start hides it";
    TouchTheTray();
    ASSERT_TRUE(bar().gameObject()->activeSelf());
    // A later alpha has to be higher than this one. A fade begun anew by the second touch would
    // fall back towards 0.
    const float early = bar().cg->alpha;
    EXPECT_LT(early, 0.5f);
    TouchTheTray();  // a touch during the fade does not start it over
    EXPECT_GT(bar().cg->alpha, early);
    // Part of the fade has already run, so waiting its full length surely reaches the end.
    StepSeconds(PropUI::kFadeSeconds);
    EXPECT_FLOAT_EQ(bar().cg->alpha, 1);

    struct Case {
        const char* what;
        engine::Function<void()> hide;
    };
    // The bomb comes last on purpose of order: it is still running when the loop ends, and the
    // check after the loop waits for its end to bring the bar back.
    const Case cases[] = {
        {"restart", [this] { play().RestGame(); }},
        {"level change", [this] { player().AddLevel(1); }},
        {"award panel closed", [this] { play().OnShowGetEnd(); }},
        {"a prop used", [this] { props().UseBombProp(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowBar();
        c.hide();
        EXPECT_FALSE(bar().gameObject()->activeSelf());
    }
    // The end of a prop use brings it back.
    ASSERT_TRUE(RunUntil([&] { return bar().gameObject()->activeSelf(); }, 120));
    EXPECT_TRUE(play().isGame);
    // Hidden half-way through a fade, then shown: the fade starts from nothing again.
    play().RestGame();
    TouchTheTray();
    play().RestGame();
    EXPECT_FALSE(bar().gameObject()->activeSelf());
    TouchTheTray();
    // Without a reset the second fade would carry on from where the first one was cut off.
    EXPECT_LT(bar().cg->alpha, 0.5f);
}

TEST_F(PropUITest, TheFirstShowingAtLevelTenGivesOneNeedleWithAPulseOnce) {
    player().SetLevel(9);
    ShowBar();
    EXPECT_EQ(player().GetPropNum(kNeedle.id), 0) << "not before level 10";
    // Reaching level 10 also hides the bar, so the gift has to wait for the next showing.
    player().AddLevel(1);
    ASSERT_FALSE(bar().gameObject()->activeSelf());
    ShowBar();
    EXPECT_EQ(player().GetPropNum(kNeedle.id), 1);
    EXPECT_EQ(Count(kNeedle), "x1");
    EXPECT_TRUE(player().GetNeedleGuide());
    // The animator sits on the needle button. It runs only for the pulse and is disabled again
    // when the bar is next shown.
    engine::Animator* pulse = bar().needleBtnLogic->ani;
    EXPECT_TRUE(pulse->enabled());
    EXPECT_EQ(pulse->currentState(), "BtnScale");
    StepSeconds(0.15);
    EXPECT_GT(bar().needleBtnLogic->transform()->localScale().x, 1.01f) << "the button pulses";

    // Shown again mid-pulse: the pulse stops, the button is its own size, no second needle.
    play().RestGame();
    // This second showing also takes place at level 10, so only the remembered guide flag keeps
    // the count at 1.
    ShowBar();
    EXPECT_FALSE(pulse->enabled());
    EXPECT_EQ(bar().needleBtnLogic->transform()->localScale(), engine::Vector3(1));
    EXPECT_EQ(player().GetPropNum(kNeedle.id), 1);

    // Nor at the next start of the game.
    StepFrames(1);
    // The flag has to be saved with the player's data. If it were lost, this start would give
    // another needle and the count would be 2.
    Restart();
    StartGame();
    EXPECT_TRUE(player().GetNeedleGuide());
    ShowBar();
    EXPECT_EQ(player().GetPropNum(kNeedle.id), 1);
}

}  // namespace
}  // namespace propstest
