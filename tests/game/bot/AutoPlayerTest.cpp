#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/AutoPlayer.h"
#include "game/bot/RunStats.h"
#include "game/player/PlayerManager.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

using engine::Vector3;

float Radius(int number) {
    const float art[] = {60, 66, 76, 88, 104, 120, 138, 154, 176, 194, 216, 244};
    return art[static_cast<int>(std::log2(number)) - 1] * 3.2f / 453 / 2;
}
// Resting on the floor at x.
Vector3 OnFloor(int number, float x) {
    return {x, -2.4f + Radius(number), 0};
}

class AutoPlayerTest : public PlayTest {
protected:
    // Held in place, so the board is exactly as set up when the bot looks at it.
    SphereItem* Fixed(int number, const Vector3& at) {
        SphereItem* s = Place(number, at);
        Hold(s);
        return s;
    }
};

TEST_F(AutoPlayerTest, AimsForTheTopmostSphereOfItsNumberElseTheLowestColumn) {
    struct Case {
        const char* what;
        int waiting;
        std::vector<std::pair<int, Vector3>> board;
        float expect;     // the column chosen ...
        float tolerance;  // ... this closely
        float avoid;      // and never this close to here (NAN: no such place)
    };
    const float r4 = Radius(4), r8 = Radius(8), r16 = Radius(16);
    const Case cases[] = {
        {"an empty tray: the middle", 2, {}, 0, 0.05f, NAN},
        {"its number on the floor, others elsewhere",
         4,
         {{2, OnFloor(2, -1.0f)}, {4, OnFloor(4, 1.0f)}, {8, OnFloor(8, 0)}},
         1.0f,
         0.05f,
         NAN},
        {"its number high up beats an empty floor",
         2,
         {{16, OnFloor(16, -0.5f)},
          {8, {-0.5f, -2.4f + 2 * r16 + r8, 0}},
          {2, {-0.5f, -2.4f + 2 * r16 + 2 * r8 + Radius(2), 0}}},
         -0.5f,
         0.05f,
         NAN},
        {"its number buried under a bigger one: the lowest column instead",
         4,
         {{4, OnFloor(4, 0.8f)}, {8, {0.8f, -2.4f + 2 * r4 + r8, 0}}},
         0,
         0.05f,
         0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play().RestGame();
        for (const auto& [number, at] : c.board)
            Fixed(number, at);
        SphereItem* w = Wait(c.waiting);
        StepFrames(1);
        AutoPlayer bot(runtime());
        const float x = bot.ChooseTarget(*w);
        EXPECT_NEAR(x, c.expect, c.tolerance);
        if (!std::isnan(c.avoid)) {
            EXPECT_GT(std::abs(x - c.avoid), r4 + r8);
        }
        EXPECT_GE(x, w->minX);
        EXPECT_LE(x, w->maxX);
    }
}

TEST_F(AutoPlayerTest, DragsTheWaitingSphereOverItsPartnerWithTheFingerAndTheyFuse) {
    Fixed(2, OnFloor(2, -1.0f));
    Fixed(4, OnFloor(4, 1.1f));
    Wait(4);
    RunStats stats(runtime());
    AutoPlayer bot(runtime());
    float droppedAt = NAN;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!play().sphereTmp)
                return true;
            droppedAt = play().sphereTmp->transform()->position().x;
            return false;
        },
        240));
    EXPECT_NEAR(droppedAt, 1.1f, 0.05f) << "let go over the 4";
    EXPECT_EQ(stats.drops(), 1);
    ASSERT_TRUE(RunUntil([&] { return BoardCount(8) == 1; }, 240));
    EXPECT_EQ(stats.fusions(), 1);
    EXPECT_FALSE(bot.finished());
}

TEST_F(AutoPlayerTest, ARefusedReleaseIsTriedAgainInAnotherColumn) {
    // A sphere the board list does not know of, in the way of the middle of the top row: the
    // release there is refused, as a person's would be.
    SphereItem* w = Wait(2);
    auto* stray = static_cast<SphereItem*>(ObjectPool::Instance().GetSphere(8));
    stray->RecoveryInit({0, w->transform()->position().y, 0});
    Hold(stray);
    RunStats stats(runtime());
    AutoPlayer bot(runtime());
    ASSERT_TRUE(RunUntil([&] { return stats.drops() == 1; }, 600));
    EXPECT_EQ(stats.deaths(), 0);
    EXPECT_TRUE(play().isGame);
    EXPECT_FALSE(bot.finished());
}

// The pile reaches the top row everywhere: other numbers block every column but the one where
// a 16 reaches up to the waiting 16. The release test lets it go there (its own number is no
// obstacle), the round is not lost, and a player who took that column for blocked would press
// and let go on the spot forever.
TEST_F(AutoPlayerTest, LetsGoWhereOnlyItsOwnNumberReachesTheWaitingSphere) {
    SphereItem* w = Wait(16);
    const float y = w->transform()->position().y - 0.3f;
    Fixed(16, {-1.0f, y, 0});
    for (float x : {-0.4f, 0.1f, 0.6f, 1.1f})
        Fixed(8, {x, y, 0});
    RunStats stats(runtime());
    AutoPlayer bot(runtime());
    float droppedAt = NAN;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!play().sphereTmp)
                return true;
            droppedAt = play().sphereTmp->transform()->position().x;
            return false;
        },
        600));
    EXPECT_NEAR(droppedAt, -1.0f, 0.05f) << "let go over the 16";
    EXPECT_EQ(stats.drops(), 1);
    EXPECT_EQ(stats.deaths(), 0);
}

// The only way down is a gap narrower than the bot's aim is close: it steers on until the sphere
// hangs inside it rather than letting go next to it, refused, again and again.
TEST_F(AutoPlayerTest, LetsGoInsideAGapNarrowerThanItsAim) {
    SphereItem* w = Wait(16);
    const float y = w->transform()->position().y;
    const float reach = Radius(16) + Radius(8);
    // A gap of 0.024 around the column at -0.489, the rest of the row blocked by 8s.
    const float gap = w->minX + 16 * 0.05f;
    for (float x : {gap - reach - 0.012f, gap + reach + 0.012f, gap + 2 * reach + 0.5f})
        Fixed(8, {x, y, 0});
    RunStats stats(runtime());
    AutoPlayer bot(runtime());
    float droppedAt = NAN;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!play().sphereTmp)
                return true;
            droppedAt = play().sphereTmp->transform()->position().x;
            return false;
        },
        600));
    EXPECT_NEAR(droppedAt, gap, 0.012f);
    EXPECT_EQ(stats.deaths(), 0);
}

TEST_F(AutoPlayerTest, LosesTheRoundAndPlaysOnThroughTheRevivePanel) {
    // Every spawn position taken by other numbers: the bot's release loses the round.
    SphereItem* w = Wait(2);
    const float y = w->transform()->position().y;
    for (float x : {-1.2f, -0.8f, -0.4f, 0.0f, 0.4f, 0.8f, 1.2f})
        Fixed(32, {x, y, 0});
    RunStats stats(runtime());
    AutoPlayer bot(runtime());
    ASSERT_TRUE(RunUntil([&] { return stats.deaths() == 1; }, 600));
    StepFrames(1);
    EXPECT_EQ(engine::Input::Instance().touchCount(), 0) << "no finger left on the tray";
    // Revived with a video, or started again: either way a round is live again.
    ASSERT_TRUE(RunUntil([&] { return play().isGame && !play().isDie; }, 60 * 15));
    EXPECT_FALSE(bot.finished());
}

TEST_F(AutoPlayerTest, GivesUpWhenPlayStaysPaused) {
    AutoPlayer bot(runtime());
    int finished = 0;
    bot.onFinished = [&] { ++finished; };
    StepSeconds(1);
    play().SetGamePuse();
    StepSeconds(AutoPlayer::kGiveUpSeconds - 1);
    EXPECT_FALSE(bot.finished()) << "a level-up or the top sphere pauses play for a while";
    StepSeconds(2);
    EXPECT_TRUE(bot.finished());
    EXPECT_EQ(finished, 1);
}

// A seeded game of a couple of minutes, as `--bot` plays it: drops and fusions, no loss this
// early. At level 30 a level takes 64 fusions, so play runs on.
TEST_F(AutoPlayerTest, PlaysASeededGameOfACoupleOfMinutes) {
    PlayerManager::Instance().SetLevel(30);
    RunStats stats(runtime());
    AutoPlayer bot(runtime());
    RunUntil([&] { return bot.finished(); }, 60 * 120);
    EXPECT_GE(stats.drops(), 40);
    EXPECT_GE(stats.fusions(), 30);
    EXPECT_GE(stats.maxSphere(), 64);
    EXPECT_EQ(stats.deaths(), 0);
    EXPECT_GT(stats.boardSpheres(), 0);
}

}  // namespace
}  // namespace playtest
