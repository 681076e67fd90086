/*
 * Checks how the shared object pool lends out spheres, burst effects and sound points, and what it
 * holds once they come back. The tests take objects, step the engine's clock where the return is
 * timed, and compare idle counts with the pool's own constants. Play draws on the same pool, so
 * the waiting sphere counts as lent out.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/play/ASPoint.h"
#include "game/play/BromEffect.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

class ObjectPoolTest : public PlayTest {
protected:
    ObjectPool& pool() { return ObjectPool::Instance(); }
};

TEST_F(ObjectPoolTest, EveryPoolIsFilledAtStartUp) {
    // The fixture's first frame took a sphere to wait at the top. Unless it goes back, its number
    // is one idle sphere short of the fill.
    play().DestroyCurrentSphere();
    for (int n = 2; n <= 4096; n *= 2)
        EXPECT_EQ(pool().IdleSpheres(n), ObjectPool::kSphereFill) << n;
    EXPECT_EQ(pool().IdleBromEffects(), ObjectPool::kBromEffectCap);
    EXPECT_EQ(pool().IdleAsPoints(), ObjectPool::kAsPointCap);
}

TEST_F(ObjectPoolTest, AnEmptyPoolMakesANamedSphereAndAFullOneDestroysTheSeventeenth) {
    std::vector<SphereBase*> out;
    // Two more than the fill, so the pool runs dry and must make the last two. All but the last
    // are kept on return, which puts the cap one above the fill.
    for (std::size_t i = 0; i < ObjectPool::kSphereFill + 2; ++i)
        out.push_back(pool().GetSphere(64));
    EXPECT_EQ(out.back()->gameObject()->name, "64");
    EXPECT_EQ(pool().IdleSpheres(64), 0u);
    for (SphereBase* s : out)
        pool().DestorySphere(s);
    EXPECT_EQ(pool().IdleSpheres(64), ObjectPool::kSphereCap);
    EXPECT_TRUE(out.back()->gameObject()->destroyed());
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        EXPECT_FALSE(out[i]->gameObject()->activeSelf());
        EXPECT_EQ(out[i]->transform()->position(), pool().endPos);
    }
}

TEST_F(ObjectPoolTest, BurstsOverlapAndEachGoesBackAfterItsTime) {
    BromEffect* a = pool().GetBromEffect({0, 0, 0});
    StepFrames(12);
    BromEffect* b = pool().GetBromEffect({1, 0, 0});
    EXPECT_NE(a, b);
    // b was shown 12 frames, or 0.2 s, after a. Here a is 1.4 s old and still on; at 1.5 s it is
    // off while b is 1.3 s old, and 0.2 s later b is off as well.
    StepSeconds(1.2);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "1.5 s after it was shown";
    EXPECT_TRUE(b->gameObject()->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(pool().IdleBromEffects(), ObjectPool::kBromEffectCap);
}

TEST_F(ObjectPoolTest, ASixteenthSoundStillPlaysAndOnlyFifteenPointsStayIdle) {
    std::vector<ASPoint*> points;
    for (int i = 0; i < 16; ++i) {
        points.push_back(pool().GetAsPoint());
        points.back()->PlayAudio(nullptr);
    }
    EXPECT_EQ(pool().IdleAsPoints(), 0u);
    EXPECT_TRUE(points.back()->gameObject()->activeSelf());
    StepSeconds(1.6);
    EXPECT_EQ(pool().IdleAsPoints(), ObjectPool::kAsPointCap);
}

}  // namespace
}  // namespace playtest
