/*
 * Follows the level-up panel from the threshold to its dismissal, together with the full-screen
 * video that may come with its prompt. Reaching the threshold stops play and queues the panel,
 * which appears a second later, ignores taps for about 2.1 s, then sets isContinue and asks for a
 * video. A tap from then on raises the level, clears the fusion count and reports to the queue.
 * Since several timers are involved, the tests step time in small, deliberate amounts.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/player/TableManager.h"
#include "tests/game/ui/PanelTest.h"

namespace paneltest {
namespace {

class LevelUpPanelTest : public PanelTest {
protected:
    LevelUpPanel& panel() { return *Panel("LevelUpPanel")->GetComponent<LevelUpPanel>(); }
    bool open() { return Shown("LevelUpPanel"); }
    // The fusion that reaches the level's threshold, as the profile announces it.
    void ReachTheThreshold() {
        // The threshold depends on the current level, so a test that wants another level must set
        // it before calling this.
        player().SetFuseNum(TableManager::GetUpgradeExp(player().GetLevel()));
    }
    // A release anywhere on the panel.
    void TapThePanel() { TapAt(engine::Screen::Instance().size() * 0.5f); }
    // A full-screen video that began playing and was closed, seconds ago on the run's clock.
    void VideoSeenSecondsAgo(double seconds) {
        // Uses up a video of its own: a test that wants another one ready afterwards has to load
        // it.
        auto ad = ReadyVideo();
        AdsMgr::Instance().ShowInterstitial();
        using L = services::IFullScreenVideoAdInteractionListener;
        net.FireVideo(ad, [](L& l) { l.OnAdShow(); });
        net.FireVideo(ad, [](L& l) { l.OnAdClose(); });
        // The listener calls are only handed over here, so the wait must come after it for the
        // seconds to count from the video.
        Deliver();
        Wait(seconds);
    }
};

TEST_F(LevelUpPanelTest, ShowsASecondAfterTheThresholdAndIsDismissedOnlyFromTwoPointOneSeconds) {
    const int level = player().GetLevel();
    int ends = 0;
    auto sub = queue().OnCallEventEnd.Connect([&] { ++ends; });
    ReachTheThreshold();
    EXPECT_FALSE(play().isGame) << "play pauses at once";
    StepSeconds(0.95);
    EXPECT_FALSE(open());
    // With 0.95 s already gone, a short search catches the moment of opening, and the later steps
    // are measured from there.
    ASSERT_TRUE(RunUntil([&] { return open(); }, 10));
    StepSeconds(1.0);
    TapThePanel();  // released 1 s after it appeared
    EXPECT_TRUE(open());
    EXPECT_EQ(player().GetLevel(), level);
    StepSeconds(1.0);  // 2.05 s
    EXPECT_FALSE(panel().isContinue);
    StepSeconds(0.1);
    EXPECT_TRUE(panel().isContinue);
    // The two groups have changed places by now: the prompt is fully visible and the level-up text
    // is gone.
    EXPECT_NEAR(panel().continueCG->alpha, 1, 1e-4f);
    EXPECT_NEAR(panel().upCG->alpha, 0, 1e-4f);
    TapThePanel();
    EXPECT_FALSE(open());
    EXPECT_EQ(player().GetLevel(), level + 1);
    EXPECT_EQ(player().GetFuseNum(), 0);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(play().isGame);
    // The panel is already closed, so a further tap must not raise the level again.
    TapThePanel();
    EXPECT_EQ(player().GetLevel(), level + 1) << "once per showing";
}

TEST_F(LevelUpPanelTest, TwoLevelUpsBackToBackShowOneAfterTheOtherAndPlayResumesAfterTheSecond) {
    const int level = player().GetLevel();
    int ends = 0;
    auto sub = queue().OnCallEventEnd.Connect([&] { ++ends; });
    ReachTheThreshold();
    // The level rises only on dismissal, so this second call announces the same threshold again
    // and queues a second showing.
    ReachTheThreshold();
    StepSeconds(1.05);
    ASSERT_TRUE(open());
    StepSeconds(2.2);
    TapThePanel();
    EXPECT_TRUE(open()) << "the second one, at once";
    EXPECT_FALSE(play().isGame);
    // The wait starts again for the second showing; a flag left over from the first would let it
    // be dismissed at once.
    EXPECT_FALSE(panel().isContinue) << "it starts over";
    StepSeconds(2.2);
    TapThePanel();
    EXPECT_FALSE(open());
    EXPECT_EQ(player().GetLevel(), level + 2);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(play().isGame);
}

// A full-screen video comes with the prompt to go on, for a player above level 3, at most one
// in 90 s.
TEST_F(LevelUpPanelTest, AFullScreenVideoFollowsFromLevelFourOnWithItsPacing) {
    const struct {
        const char* what;
        int level;                    // while the panel is up; it rises on dismissal
        std::optional<double> since;  // seconds since the last full-screen video began
        bool slotReady;
        bool shown;
    } cases[] = {
        {"level 3", 3, std::nullopt, true, false},
        {"level 4, the first of the run", 4, std::nullopt, true, true},
        {"level 4, a minute after the last", 4, 60.0, true, false},
        {"level 4, 90 s after the last", 4, 90.0, true, false},
        {"level 4, 91 s after the last", 4, 91.0, true, true},
        {"level 4, nothing loaded", 4, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes before the slot is filled, since the earlier video would otherwise take the one
        // meant for this case.
        if (c.since)
            VideoSeenSecondsAgo(*c.since);
        if (c.slotReady)
            ReadyVideo();
        // Counted after the earlier video, so only what this showing plays is compared.
        const std::size_t before = net.shownVideos.size();
        player().SetLevel(c.level);
        ReachTheThreshold();
        // 1.05 s for the panel to appear and 2.0 s of its own time, just short of the prompt; the
        // 0.15 s that follows carries it past 2.1 s.
        StepSeconds(1.05 + 2.0);
        EXPECT_EQ(net.shownVideos.size(), before) << "not before the prompt";
        EXPECT_FALSE(panel().isContinue);
        StepSeconds(0.15);
        EXPECT_TRUE(panel().isContinue);
        EXPECT_EQ(net.shownVideos.size() - before, c.shown ? 1u : 0u);
        // A video that was shown is played through and closed before the tap that dismisses the
        // panel.
        if (c.shown) {
            using L = services::IFullScreenVideoAdInteractionListener;
            net.FireVideo(net.shownVideos.back(), [](L& l) { l.OnAdShow(); });
            net.FireVideo(net.shownVideos.back(), [](L& l) { l.OnAdClose(); });
            Deliver();
        }
        TapThePanel();
        ASSERT_FALSE(open());
        Wait(200);  // every case starts with the pacing clock run out
    }
}

TEST_F(LevelUpPanelTest, TwoLevelUpsWithinAMinuteAtLevelFourShowOneVideo) {
    player().SetLevel(4);
    for (int i = 0; i < 2; ++i) {
        // Loaded on both rounds, so that the missing second video is due to the pacing and not to
        // an empty slot.
        ReadyVideo();
        ReachTheThreshold();
        // Covers the one-second delay and the 2.1 s to the prompt, with a little to spare.
        StepSeconds(3.3);
        ASSERT_TRUE(panel().isContinue);
        if (i == 0) {
            ASSERT_EQ(net.shownVideos.size(), 1u);
            using L = services::IFullScreenVideoAdInteractionListener;
            net.FireVideo(net.shownVideos[0], [](L& l) { l.OnAdShow(); });
            net.FireVideo(net.shownVideos[0], [](L& l) { l.OnAdClose(); });
            Deliver();
        }
        TapThePanel();
        // Together with the 3.3 s of the next round this stays far below the 90 s pacing.
        Wait(30);
    }
    EXPECT_EQ(net.shownVideos.size(), 1u);
    // Two dismissals take the player from 4 to 6: holding back the video does not hold back the
    // level.
    EXPECT_EQ(player().GetLevel(), 6);
}

}  // namespace
}  // namespace paneltest
