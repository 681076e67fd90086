/*
 * Checks that the run counters tell real play from look-alike changes on the board. The tests
 * drive the game directly, with no bot, and let at least a frame pass before reading most
 * counters, because the board is tallied at the end of a frame. The cases cover a waiting sphere
 * that vanishes without being dropped, a score that falls back on restart, and spheres restored
 * from a saved board.
 */
#include <gtest/gtest.h>

#include "game/bot/RunStats.h"
#include "game/play/PropManager.h"
#include "game/player/PlayerManager.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

using engine::Vector3;

class RunStatsTest : public PlayTest {};

TEST_F(RunStatsTest, CountsDropsButNotTheWaitingSphereARestartOrTheNeedlePutsAway) {
    RunStats stats(runtime());
    Tap();
    EXPECT_EQ(stats.drops(), 1);
    // The next sphere must be waiting, or the restart would have none to put away and the drop
    // count would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return play().sphereTmp != nullptr; }, 240));

    play().GameDie();
    play().RestGame();
    StepFrames(1);
    EXPECT_EQ(stats.deaths(), 1);
    EXPECT_EQ(stats.restarts(), 1);

    PropManager::Instance().UseNeedleProp(nullptr);
    StepFrames(1);
    // The needle has taken the waiting sphere away, yet drops() must still be 1 below.
    EXPECT_EQ(play().sphereTmp, nullptr);
    PropManager::Instance().UseNeedlePropEnd();
    StepFrames(1);
    EXPECT_EQ(stats.drops(), 1);
    EXPECT_EQ(stats.props(), 1);
}

TEST_F(RunStatsTest, CountsFusionsAndTheLargestNumberMade) {
    // Leaves the two 8s as the only spheres, so the counts below are exact.
    play().DestroyCurrentSphere();
    RunStats stats(runtime());
    const float d = 0.53f;  // two 8s, touching
    Place(8, {-d / 2, -2.4f + d / 2, 0});
    Place(8, {d / 2, -2.4f + d / 2, 0});
    EXPECT_EQ(stats.maxSphere(), 0) << "counted at the end of the frame";
    StepSeconds(2);
    EXPECT_EQ(stats.fusions(), 1);
    EXPECT_EQ(stats.maxSphere(), 16);
    EXPECT_EQ(stats.boardSpheres(), 1);
    // A restart sets the score back; that is no fusion.
    play().RestGame();
    StepFrames(1);
    EXPECT_EQ(stats.fusions(), 1);
    EXPECT_EQ(stats.boardSpheres(), 0);
}

TEST_F(RunStatsTest, CountsTheSpheresPlacedBackAtTheNextStart) {
    play().DestroyCurrentSphere();
    // 16s are about 0.62 wide and stand 1.0 apart, so they stay three separate spheres until the
    // save.
    for (float x : {-1.0f, 0.0f, 1.0f})
        Place(16, {x, -2.4f + 0.31f, 0});
    StepSeconds(1);
    runtime().Quit();  // the quit path saves the board
    Restart();
    GameManager::Init();
    // Created after the game starts but before its first frame, so the restored spheres are seen
    // and not taken for drops.
    RunStats stats(runtime());
    StepFrames(1);
    EXPECT_EQ(stats.restoredSpheres(), 3);
    EXPECT_EQ(stats.boardSpheres(), 3);
    EXPECT_EQ(stats.drops(), 0);
}

TEST_F(RunStatsTest, ResidentMemoryIsSampledAsTheRunGoes) {
    RunStats stats(runtime());
    StepFrames(RunStats::kMemoryFrames * 3);
    const int now = RunStats::ResidentKB();
    EXPECT_GT(now, 0);
    // The peak is read after the current value, so it cannot be lower.
    EXPECT_GE(RunStats::PeakResidentKB(), now);
    EXPECT_GT(stats.HalfwayResidentKB(), 0);
    EXPECT_LE(stats.HalfwayResidentKB(), RunStats::PeakResidentKB());
}

}  // namespace
}  // namespace playtest
