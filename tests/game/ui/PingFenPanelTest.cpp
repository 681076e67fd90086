#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Shared.h"
#include "engine/ui/Slider.h"
#include "game/play/EventManager.h"
#include "game/ui/PingFenPanel.h"
#include "services/store/AndroidStandIns.h"
#include "services/store/PlayerActivityStandIn.h"
#include "tests/game/ui/UIManagerTest.h"

namespace uitest {
namespace {

using nlohmann::json;

class PingFenPanelTest : public InterfaceTest {
protected:
    PingFenPanelTest() {
        activity = services::AndroidStandIns::Install(runtime());
        // Reports are kept in order, so a test can tell no report (an empty list) from a reported
        // 0.
        rating = ui().OnAppOfScoreEvent.Connect([this](int n) { rated.push_back(n); });
    }
    PingFenPanel& prompt() { return *ui().pingFenPanel; }
    void TapStar(int n) { Tap("PingFen/bg/ScoreSlider/Stars/" + std::to_string(n)); }
    int LitStars() {
        // Counts the lit stars wherever they are; the slider's value is checked separately.
        int lit = 0;
        for (int i = 1; i <= 5; ++i)
            lit += Shown("PingFen/bg/ScoreSlider/Stars/" + std::to_string(i) + "/On");
        return lit;
    }
    // A queued interruption that reports back at once: the queue runs dry, the moment the
    // prompt may use.
    void RunDryQueue() {
        EventManager::Instance().AddHintQueue([] { EventManager::Instance().CallHintQueueBack(); });
        StepSeconds(1.1);
    }

    engine::Shared<services::PlayerActivityStandIn> activity;
    std::vector<int> rated;
    engine::Subscription rating;
};

TEST_F(PingFenPanelTest, EachAnswerIsReportedAndFourStarsOrMoreGoOnToTheStore) {
    // Three stars are reported but open no store page, four are reported and open one: the
    // boundary lies between them.
    const struct {
        int stars;
        std::vector<int> reported;
        bool store;
    } cases[] = {{0, {}, false}, {1, {1}, false}, {3, {3}, false}, {4, {4}, true}, {5, {5}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        // Both records start empty in each round, so the expectations cover that round's answer
        // alone.
        rated.clear();
        activity->storePagesOpened.clear();
        prompt().Show();
        if (c.stars > 0)
            TapStar(c.stars);
        EXPECT_EQ(Widget<engine::Slider>("PingFen/bg/ScoreSlider")->value(), c.stars);
        EXPECT_EQ(LitStars(), c.stars);
        Tap("PingFen/bg/Button");
        EXPECT_EQ(rated, c.reported);
        if (c.stars == 0) {
            EXPECT_TRUE(Shown("PingFen/bg")) << "no star, no answer";
            continue;
        }
        EXPECT_FALSE(Shown("PingFen/bg"));
        EXPECT_TRUE(Shown("PingFen/thanks"));
        EXPECT_EQ(activity->storePagesOpened.size(), c.store ? 1u : 0u);
        // 0.9 s and then 0.9 + 0.2 = 1.1 s bracket the one second for which the thanks are shown.
        StepSeconds(0.9);
        EXPECT_TRUE(Shown("PingFen"));
        StepSeconds(0.2);
        EXPECT_FALSE(Shown("PingFen")) << "the thanks stay a second";
    }
    // The list was cleared at the start of the last round, so this is the single page opened by
    // the five-star answer.
    EXPECT_EQ(activity->storePagesOpened,
              std::vector<std::string>{"market://details?id=com.orbfuse.game"});
}

TEST_F(PingFenPanelTest, ClosingReportsZeroAndAReopenedPromptStartsAfresh) {
    prompt().Show();
    TapStar(2);
    Tap("PingFen/bg/CloseBtn");
    // The two stars already chosen are not reported: closing counts as 0.
    EXPECT_EQ(rated, std::vector<int>{0});
    EXPECT_FALSE(Shown("PingFen"));

    prompt().Show();
    TapStar(3);
    Tap("PingFen/bg/Button");
    // Shown again while the thanks for the three stars are still up, with their closing still due.
    prompt().Show();
    EXPECT_TRUE(Shown("PingFen/bg"));
    EXPECT_FALSE(Shown("PingFen/thanks"));
    EXPECT_EQ(Widget<engine::Slider>("PingFen/bg/ScoreSlider")->value(), 0);
    EXPECT_EQ(LitStars(), 0);
    // Longer than the second after which the earlier thanks would have closed the prompt.
    StepSeconds(1.5);
    EXPECT_TRUE(Shown("PingFen")) << "the earlier thanks do not close the new prompt";
}

// The prompt comes once, to the players the profile picked, after the second level-up, when
// the interruptions are over, and never over another panel.
TEST_F(PingFenPanelTest, OfferedOnceWhenTheQueueRunsDryAtACalmMoment) {
    // Levels 3 and 9 are both offered the prompt and level 2 is not, so the level is a minimum and
    // not an exact match.
    const struct {
        const char* what;
        int flag, level;
        const char* openPanel;
        bool lost;
        bool offered;
    } cases[] = {
        {"picked, level 3", 1, 3, nullptr, false, true},
        {"picked, level 9", 1, 9, nullptr, false, true},
        {"not picked", 0, 3, nullptr, false, false},
        {"too early", 1, 2, nullptr, false, false},
        {"over the settings", 1, 3, "SettingPanel", false, false},
        {"over the revive offer", 1, 3, nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the restart, so that the game starts from this profile.
        WriteProfile({{"isPingFen", c.flag}, {"playerLevel", c.level}});
        StartAgain();
        EXPECT_FALSE(Shown("PingFen")) << "not at start";
        if (c.openPanel)
            Find(c.openPanel)->SetActive(true);
        if (c.lost) {
            play().GameDie();
            // Makes sure the revive offer is really up, or the case would prove nothing.
            ASSERT_TRUE(Shown("RevivePanel"));
        }
        RunDryQueue();
        EXPECT_EQ(Shown("PingFen"), c.offered);
        if (!c.offered)
            continue;
        EXPECT_TRUE(Shown("PingFen/bg"));
        EXPECT_FALSE(Shown("PingFen/thanks"));
        EXPECT_EQ(player().GetIsPingFen(), 0) << "asked";
        Tap("PingFen/bg/CloseBtn");
        // The queue runs dry a second time in the same game, and the prompt must stay away.
        RunDryQueue();
        EXPECT_FALSE(Shown("PingFen")) << "once only";
    }
}

}  // namespace
}  // namespace uitest
