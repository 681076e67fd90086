/*
 * Lets real physics bring spheres into contact and checks what a fusion leaves: the product, the
 * score, the fusion count and the spheres returned to their pools. Contact leads to a claim, which
 * sets isFuse on both and isAttack on the upper one; a short move follows and then the product.
 * Tests step in at different points of that path, by pausing before it, putting a sphere away
 * during the move, or reaching the top number. The tray's floor lies at -2.4, and start heights
 * are that plus a radius.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/play/EventManager.h"
#include "game/play/PropManager.h"
#include "game/player/PlayerManager.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

using engine::Vector3;

class FusionTest : public PlayTest {
protected:
    FusionTest() { play().DestroyCurrentSphere(); }  // nothing waiting at the top to land on
    int fusions() const { return PlayerManager::Instance().GetFuseNum(); }
};

TEST_F(FusionTest, EqualSpheresFuseExactlyOnce) {
    struct Case {
        const char* what;
        std::vector<Vector3> at;  // spheres of 8 on the floor or above one another
        int fusions;
        int sixteens;
        int eightsLeft;
    };
    // With d at 0.53 the floor height is -2.4 + 0.265 = -2.135. In the row of three the middle
    // sphere touches both neighbours but can be claimed only once, so one 8 is left.
    const float d = 0.53f;  // a little under the diameter of an 8: they touch
    const float floorY = -2.4f + d / 2;
    const Case cases[] = {
        {"side by side at the same height", {{-d / 2, floorY, 0}, {d / 2, floorY, 0}}, 1, 1, 0},
        {"three in a row: the first claim wins",
         {{-d, floorY, 0}, {0, floorY, 0}, {d, floorY, 0}},
         1,
         1,
         1},
        {"one dropped onto its own number", {{0, floorY, 0}, {0, floorY + 2, 0}}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The checks below are totals, so each case needs a fresh round. The restart also brings a
        // new waiting sphere, which has to go again.
        play().RestGame();
        play().DestroyCurrentSphere();
        for (const Vector3& p : c.at)
            Place(8, p);
        StepSeconds(2);
        EXPECT_EQ(fusions(), c.fusions);
        EXPECT_EQ(BoardCount(16), c.sixteens);
        EXPECT_EQ(BoardCount(8), c.eightsLeft);
        // A fusion scores the number it makes, 16 for two 8s.
        EXPECT_EQ(PlayerManager::Instance().GetCurrentScore(), 16 * c.fusions);
    }
}

TEST_F(FusionTest, ADroppedSphereLandingOnItsOwnNumberSpawnsTheNextAndFuses) {
    Place(4, {0, -2.4f + 0.233f, 0});
    // Lets the lower 4 come to rest before the other is dropped on it.
    StepFrames(30);
    SphereItem* w = Wait(4);
    Tap();
    EXPECT_EQ(play().sphereTmp, nullptr);
    ASSERT_TRUE(RunUntil([&] { return play().sphereTmp != nullptr; }, 240));
    ASSERT_TRUE(RunUntil([&] { return BoardCount(8) == 1; }, 60));
    EXPECT_FALSE(w->placed()) << "the dropped sphere went into the product";
}

TEST_F(FusionTest, WallsNeverFuseAndTheFloorDoesNot) {
    // A 2 has a radius of 0.212, so it starts in the corner, touching the left wall at -1.6 and
    // the floor together.
    SphereItem* s = Place(2, {-1.6f + 0.212f, -2.4f + 0.212f, 0});
    StepSeconds(1);
    EXPECT_FALSE(s->isFuse);
    EXPECT_EQ(fusions(), 0);
}

TEST_F(FusionTest, FusionsWhilePausedScoreButDoNotCount) {
    play().SetGamePuse();
    Place(2, {-0.2f, -2.188f, 0});
    Place(2, {0.2f, -2.188f, 0});
    StepSeconds(1);
    EXPECT_EQ(fusions(), 0);
    // Two 2s make a 4, so the score rises by 4 although the count stays at zero.
    EXPECT_EQ(PlayerManager::Instance().GetCurrentScore(), 4);
}

TEST_F(FusionTest, AFusionWhosePairLeftTheBoardDuringItsMoveDoesNothing) {
    // The centres are 0.4 apart, less than the diameter of 0.424, so the two touch from the start.
    SphereItem* a = Place(2, {-0.2f, -2.188f, 0});
    SphereItem* b = Place(2, {0.2f, -2.188f, 0});
    ASSERT_TRUE(RunUntil([&] { return a->isFuse && b->isFuse; }, 30));
    SphereItem* upper = a->isAttack ? a : b;
    SphereItem* lower = upper == a ? b : a;
    upper->SphereDestroy();  // a pop or a bomb in the 0.1 s move
    upper->SphereDestroy();  // and once more: putting away is idempotent
    StepSeconds(0.5);
    EXPECT_EQ(BoardCount(4), 0) << "no product";
    // The one absent is the lower sphere, still on the board. Had the second call queued the upper
    // one again, the pool would hold one more.
    EXPECT_EQ(ObjectPool::Instance().IdleSpheres(2), ObjectPool::kSphereFill - 1)
        << "the popped sphere is in its pool once";
    EXPECT_TRUE(lower->placed());
    EXPECT_FALSE(lower->isFuse) << "the partner is free to play on";
    EXPECT_FALSE(lower->_rigidbody->isKinematic());
}

TEST_F(FusionTest, PooledSpheresComeBackWithTheirAuthoredRotationAndScale) {
    SphereBase* s = ObjectPool::Instance().GetSphere(4096);
    const Vector3 scale = s->transform()->localScale();
    s->transform()->SetLocalScale(scale * 0.25f);
    s->transform()->SetEulerAngles({30, 60, 90});
    ObjectPool::Instance().DestorySphere(s);
    // The oldest idle sphere comes out first: cycle until this one returns.
    SphereBase* again = nullptr;
    // One pass more than the pool's fill, so the loop ends even if the sphere never returns; the
    // assertion after it then fails.
    for (std::size_t i = 0; i <= ObjectPool::kSphereFill && again != s; ++i) {
        again = ObjectPool::Instance().GetSphere(4096);
        if (again != s)
            ObjectPool::Instance().DestorySphere(again);
    }
    ASSERT_EQ(again, s);
    EXPECT_NEAR(s->transform()->localScale().x, scale.x, 1e-6f);
    const engine::Quaternion q = s->transform()->localRotation();
    // The absolute value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(q.w), 1, 1e-5f) << "no rotation";
}

TEST_F(FusionTest, TwoTopCandidatesFreezeTheBoardAndQueueTheHandOff) {
    SphereItem* other = Place(16, {1, -2, 0});
    Place(2048, {-0.763f, -2.4f + 0.763f, 0});
    // Placed 0.05 above its resting height, so the pair touches as it settles.
    Place(2048, {0.763f, -2.4f + 0.763f + 0.05f, 0});
    ASSERT_TRUE(RunUntil([&] { return EventManager::Instance().isHintQueueing; }, 60));
    EXPECT_FALSE(play().isGame) << "play pauses at once";
    EXPECT_TRUE(other->_rigidbody->isKinematic()) << "the board is frozen";
    // Just over the second that the hand-off waits.
    StepSeconds(1.1);
    const GroundManager& g = ground();
    ASSERT_NE(g.maxFusePos, nullptr);
    int held = 0;
    for (engine::Transform* t : g.maxFusePos->children())
        held += t->gameObject()->name == "2048";
    EXPECT_EQ(held, 2) << "handed to the top-sphere holder after a second";
}

}  // namespace
}  // namespace playtest
