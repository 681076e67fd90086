/*
 * Follows the queue that shows panels one at a time while play is paused. Adding the first entry
 * pauses the game and starts a one-second delay; after that, each call to CallHintQueueBack runs
 * the next entry, and the call that finds none left signals the end and resumes play. The later
 * tests feed the queue from real fusions and award requests, and check the order and the number of
 * entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/EventManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/TableManager.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

class HintQueueTest : public PlayTest {
protected:
    EventManager& queue() { return EventManager::Instance(); }
};

TEST_F(HintQueueTest, PausesAtOnceRunsTheFirstAfterASecondAndTheRestInTurn) {
    std::vector<std::string> seen;
    int ends = 0;
    auto sub = queue().OnCallEventEnd.Connect([&] { ++ends; });
    queue().AddHintQueue([&] { seen.push_back("a"); });
    EXPECT_FALSE(play().isGame);
    queue().AddHintQueue([&] { seen.push_back("b"); });
    // 0.95 s and then 0.1 s bracket the delay: nothing has run just before one second, and the
    // first entry has by 1.05 s.
    StepSeconds(0.95);
    EXPECT_TRUE(seen.empty()) << "nothing before one second";
    StepSeconds(0.1);
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    queue().CallHintQueueBack();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"})) << "the next one at once";
    EXPECT_FALSE(play().isGame);
    EXPECT_EQ(ends, 0);
    // With nothing left to run, this call ends the queue, and only here does play resume.
    queue().CallHintQueueBack();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(play().isGame);
    EXPECT_FALSE(queue().isHintQueueing);
}

TEST_F(HintQueueTest, ALevelUpComesBeforeTheAwardOfTheSameFusion) {
    PlayerManager& player = PlayerManager::Instance();
    // One fusion short of the next level, so the single merge below triggers both the level-up and
    // the award for 512.
    player.SetFuseNum(TableManager::GetUpgradeExp(player.GetLevel()) - 1);
    std::vector<std::string> shown;
    auto a = play().ShowLevelUpPanel.Connect([&] { shown.push_back("level"); });
    auto b = play().OnGetPanelShow.Connect(
        [&](int n) { shown.push_back("award " + std::to_string(n)); });
    int ends = 0;
    auto c = queue().OnCallEventEnd.Connect([&] { ++ends; });
    play().DestroyCurrentSphere();
    Place(256, {-0.53f, -1.856f, 0});
    Place(256, {0.53f, -1.856f, 0});
    ASSERT_TRUE(RunUntil([&] { return !shown.empty(); }, 180));
    EXPECT_EQ(shown, std::vector<std::string>{"level"});
    queue().CallHintQueueBack();
    EXPECT_EQ(shown, (std::vector<std::string>{"level", "award 512"}));
    EXPECT_EQ(ends, 0);
    // The award panel reports its own closing before the queue is advanced; the end signal comes
    // only with the second step.
    play().OnShowGetEnd();
    queue().CallHintQueueBack();
    EXPECT_EQ(ends, 1);
}

TEST_F(HintQueueTest, TheTopAwardsAreShownOncePerRoundAndNumbersWithoutAwardQueueNothing) {
    const struct {
        int number;
        int queued;
    } steps[] = {{1024, 1}, {1024, 0}, {4, 0}, {2048, 1}, {2048, 0}};
    // The queue is never advanced here, so its growth per call shows whether that call added an
    // entry: 1024 adds one the first time and none the second.
    for (const auto& s : steps) {
        const std::size_t before = queue().EventQueue.size();
        play().ShowGetPanel(s.number);
        EXPECT_EQ(queue().EventQueue.size() - before, static_cast<std::size_t>(s.queued))
            << s.number;
    }
    play().RestGame();
    // True means the award can be given again.
    EXPECT_TRUE(PlayerManager::Instance().Get1024Get()) << "a restart re-arms the award";
}

}  // namespace
}  // namespace playtest
