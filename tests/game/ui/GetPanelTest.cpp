/*
 * Drives the award panel from its request to its closing and checks the coins paid, the button
 * states and the reports to the hint queue. A request goes through play().ShowGetPanel into the
 * queue, and the panel appears about a second later. It closes by the plain button, or by a reward
 * video watched to its end, which pays five times the row's coins. Closing reports to the queue,
 * which then runs the next action or, with none left, raises OnCallEventEnd and lets play resume.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/player/TableManager.h"
#include "tests/game/ui/PanelTest.h"

namespace paneltest {
namespace {

// The accessors look the panel up anew at each use. plain() and twice() are the tap targets for
// the single award and for the multiplied award that needs a video.
class GetPanelTest : public PanelTest {
protected:
    GetPanel& panel() { return *Panel("GetPanel")->GetComponent<GetPanel>(); }
    bool open() { return Shown("GetPanel"); }
    engine::GameObject* plain() { return panel().awardBtn->gameObject(); }
    engine::GameObject* twice() { return panel().doubleAwardBtn->gameObject(); }
    // The award of a new sphere number, queued as a fusion queues it, on screen a second later.
    void Award(int number) {
        play().ShowGetPanel(number);
        // The extra 0.05 s lets the one-second delay run out whatever the rounding to frames.
        StepSeconds(1.05);
        ASSERT_TRUE(open());
    }
};

TEST_F(GetPanelTest, NamesTheNumberAndPaysTheRowsCoins) {
    const struct { int number, coins; } rows[] = {{512, 20}, {1024, 50}, {2048, 120}, {4096, 300}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        // Declared inside the loop, so every row has to produce exactly one queue end and one
        // close of its own.
        int ends = 0, closes = 0;
        auto a = queue().OnCallEventEnd.Connect([&] { ++ends; });
        auto b = play().OnCloseShowGet.Connect([&] { ++closes; });
        // The balance carries over from row to row, so the payment is measured as a difference
        // from this value.
        const int coins = player().GetCoinNum();
        Award(row.number);
        const std::string n = std::to_string(row.number);
        EXPECT_NE(panel().text->text.find(n), std::string::npos) << panel().text->text;
        EXPECT_EQ(panel().awardText->text, "+" + std::to_string(row.coins));
        // The second button announces five times the row's coins: 512 shows +20 and +100, 4096
        // shows +300 and +1500.
        EXPECT_EQ(panel().doubleAwardText->text, "+" + std::to_string(row.coins * 5));
        EXPECT_FALSE(play().isGame);
        Tap(plain());
        EXPECT_FALSE(open());
        EXPECT_EQ(player().GetCoinNum(), coins + row.coins);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(play().isGame);
    }
}

TEST_F(GetPanelTest, FadesIn) {
    play().ShowGetPanel(512);
    // Stops as soon as the panel is open, since the starting alpha of 0 can only be seen before
    // the fade has advanced.
    ASSERT_TRUE(RunUntil([&] { return open(); }, 70));
    EXPECT_EQ(panel().cg->alpha, 0);
    StepSeconds(0.25);
    // Half way after a quarter of a second, which puts the whole fade near half a second; the
    // tolerance allows for frame steps. At 0.55 s it must have reached exactly 1.
    EXPECT_NEAR(panel().cg->alpha, 0.5f, 0.06f);
    StepSeconds(0.3);
    EXPECT_EQ(panel().cg->alpha, 1);
}

TEST_F(GetPanelTest, AVideoWatchedToItsEndPaysTheMultipliedAward) {
    // The video has to be loaded before the panel opens here, as the next assertion on the button
    // expects it to be usable already.
    ReadyReward();
    const int coins = player().GetCoinNum();
    Award(512);
    ASSERT_TRUE(panel().doubleAwardBtn->IsInteractable());
    Tap(twice());
    ASSERT_NE(Video(), nullptr);
    EXPECT_TRUE(open()) << "paid only once the video has been watched";
    EXPECT_EQ(player().GetCoinNum(), coins);
    WatchToEnd(Video());
    EXPECT_FALSE(open());
    // 512 pays 20 coins, so the multiplied award is 20 x 5 = 100.
    EXPECT_EQ(player().GetCoinNum(), coins + 100);
    EXPECT_TRUE(play().isGame);
}

TEST_F(GetPanelTest, WithoutAVideoTheMultipliedAwardCannotBeTaken) {
    Award(512);
    EXPECT_FALSE(panel().doubleAwardBtn->IsInteractable());
    // Tapping the disabled button must neither start a video nor close the panel.
    Tap(twice());
    EXPECT_TRUE(net.shownRewards.empty());
    EXPECT_TRUE(open());
}

TEST_F(GetPanelTest, AVideoClosedEarlyPaysNothingAndTheButtonsFollowWhatIsReady) {
    ReadyReward();
    const int coins = player().GetCoinNum();
    Award(512);
    Tap(twice());
    CloseEarly(Video());
    EXPECT_TRUE(open());
    EXPECT_EQ(player().GetCoinNum(), coins);
    EXPECT_FALSE(panel().doubleAwardBtn->IsInteractable()) << "nothing to show until one loads";
    EXPECT_TRUE(panel().awardBtn->IsInteractable());
    // The panel stays open meanwhile: the button has to come back to life when a video loads,
    // without a new showing.
    ReadyReward();
    EXPECT_TRUE(panel().doubleAwardBtn->IsInteractable());
    Tap(twice());
    // The list keeps the video that was closed early, so the second one brings it to two.
    ASSERT_EQ(net.shownRewards.size(), 2u);
    WatchToEnd(Video());
    EXPECT_EQ(player().GetCoinNum(), coins + 100);
}

// However the panel is closed, the queue hears back once: an action queued behind it runs once
// and the queue keeps waiting for that one.
TEST_F(GetPanelTest, EachShowingReportsBackToTheQueueOnce) {
    enum class Way { Plain, Video, EarlyThenPlain, PlainWhileTheVideoRuns };
    const struct {
        const char* what;
        Way way;
        int paid;
    } cases[] = {
        {"the plain award", Way::Plain, 20},
        {"a video watched", Way::Video, 100},
        {"a video closed early, then the plain award", Way::EarlyThenPlain, 20},
        {"the plain award while a video runs, which ends later", Way::PlainWhileTheVideoRuns, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadyReward();
        int behind = 0, ends = 0;
        auto sub = queue().OnCallEventEnd.Connect([&] { ++ends; });
        const int coins = player().GetCoinNum();
        play().ShowGetPanel(512);
        // Queued before the panel appears, so it waits behind the award. It never reports back by
        // itself, which lets the test see the queue stop at it.
        queue().AddHintQueue([&] { ++behind; });
        StepSeconds(1.05);
        ASSERT_TRUE(open());
        switch (c.way) {
            case Way::Plain:
                Tap(plain());
                break;
            case Way::Video:
                Tap(twice());
                WatchToEnd(Video());
                break;
            case Way::EarlyThenPlain:
                Tap(twice());
                CloseEarly(Video());
                Tap(plain());
                break;
            case Way::PlainWhileTheVideoRuns: {
                Tap(twice());
                // Kept before the plain tap, so that this same video can be finished after the
                // panel has closed. Its late end must not pay or report a second time: the case
                // expects 20 coins, not 120.
                auto video = Video();
                Tap(plain());
                WatchToEnd(video);
                break;
            }
        }
        // Gives the queue time to start the waiting action, and time for a second, unwanted report
        // to show itself.
        StepFrames(2);
        EXPECT_FALSE(open());
        EXPECT_EQ(player().GetCoinNum(), coins + c.paid);
        EXPECT_EQ(behind, 1);
        // Still zero, because the queue is waiting for the action behind the panel. A double
        // report from the panel would have passed over that action and ended the queue here.
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(queue().isHintQueueing);
        // Reports on behalf of the waiting action; with nothing left behind it the queue now ends,
        // once.
        queue().CallHintQueueBack();
        EXPECT_EQ(ends, 1);
        play().RestGame();  // re-arms nothing 512 needs, and starts each case afresh
    }
}

TEST_F(GetPanelTest, AFusionThatLevelsUpAndMakesAnAwardShowsTheLevelUpFirst) {
    // One fusion short of the threshold, so the single fusion below both levels the player up and,
    // by making 512, earns an award.
    player().SetFuseNum(TableManager::GetUpgradeExp(player().GetLevel()) - 1);
    int ends = 0;
    auto sub = queue().OnCallEventEnd.Connect([&] { ++ends; });
    play().DestroyCurrentSphere();
    Place(256, {-0.53f, -1.856f, 0});
    Place(256, {0.53f, -1.856f, 0});
    ASSERT_TRUE(RunUntil([&] { return Shown("LevelUpPanel"); }, 180));
    EXPECT_FALSE(open());
    // Past the 2.1 s during which the level-up panel ignores taps.
    StepSeconds(2.2);
    TapAt(engine::Screen::Instance().size() * 0.5f);
    ASSERT_FALSE(Shown("LevelUpPanel"));
    EXPECT_TRUE(open()) << "right after the level-up";
    // The level-up has reported back but the award is still showing, so the queue has not ended;
    // only the tap on the award ends it.
    EXPECT_EQ(ends, 0);
    Tap(plain());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(play().isGame);
}

TEST_F(GetPanelTest, TheMultipliedAwardIsWorkedOutWideAndHeldToTheRangeOfACount) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Results are held between 0 and the largest int, 2147483647. So 1,000,000,000 x 3 =
    // 3,000,000,000 is cut to the maximum, and 50 x -2 = -100 is raised to 0. The largest product,
    // the maximum squared, is about 4.6e18 and still fits a signed 64-bit integer.
    const struct {
        int award, multiplier, expected;
    } cases[] = {
        {50, 5, 250},
        {0, 5, 0},
        {kMax, 1, kMax},
        {kMax, 5, kMax},
        {1'000'000'000, 3, kMax},
        {429'496'730, 5, kMax},  // wraps to a small positive number in 32 bits
        {50, -2, 0},
        {kMax, kMax, kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPanel::DoubleAward(c.award, c.multiplier), c.expected)
            << c.award << " x " << c.multiplier;
}

}  // namespace
}  // namespace paneltest
