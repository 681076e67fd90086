/*
 * Tests the list of placed spheres together with the pools they come from. The method throughout
 * is bookkeeping: count the idle spheres before, let spheres be added, fused, popped or cleared,
 * and compare the counts after, so that a sphere lost or queued twice changes a number. The log
 * lines tell apart calls the board refused from calls that passed quietly. Counts depend on when
 * they are taken, since a waiting sphere is out of its pool too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Function.h"
#include "game/play/Board.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

class BoardTest : public PlayTest {
protected:
    Board& board() { return Board::Instance(); }
    ObjectPool& pool() { return ObjectPool::Instance(); }

    // Counts whole lines equal to the text among those captured, so tests clear the log after
    // their set-up.
    int Logged(const std::string& text) {
        return static_cast<int>(std::count_if(log().Captured().begin(), log().Captured().end(),
                                              [&](const auto& l) { return l.text == text; }));
    }
    // Idle spheres of every number: a sphere queued twice, or lost, shows here.
    std::map<int, std::size_t> Idle() {
        // One entry for each power of two from 2 to 4096, twelve in all. Keyed by number, two
        // snapshots can be compared as a whole.
        std::map<int, std::size_t> idle;
        for (int n = 2; n <= 4096; n *= 2)
            idle[n] = pool().IdleSpheres(n);
        return idle;
    }
    // Two equal spheres touching side by side on the floor, claimed by each other.
    std::pair<SphereItem*, SphereItem*> ClaimedPair(int number) {
        // Borrowed only to read the radius and given back before the pair is taken, so it leaves
        // the idle counts as they were.
        SphereBase* probe = pool().GetSphere(number);
        const float r = probe->radiusx;
        pool().DestorySphere(probe);
        SphereItem* a = Place(number, {-r, -2.4f + r, 0});
        // Starting 0.01 higher puts the centres a hair more than two radii apart, so the spheres
        // meet as this one settles.
        SphereItem* b = Place(number, {r, -2.4f + r + 0.01f, 0});
        EXPECT_TRUE(RunUntil([&] { return a->isFuse && b->isFuse; }, 60)) << "claimed";
        // The sphere with isAttack set is the upper one of the pair and comes first; callers
        // unpack the result in that order.
        return a->isAttack ? std::pair{a, b} : std::pair{b, a};
    }
};

TEST_F(BoardTest, TheListHoldsASphereOnceAndLetsGoOnlyOfOneOnIt) {
    struct Case {
        const char* what;
        engine::Function<void(SphereItem* placed, SphereItem* loose)> act;
        bool stillListed;
        const char* logged;  // the one line the case writes, if any
        int backInPool;      // spheres of 8 queued idle by the case
    };
    const Case cases[] = {
        {"added again", [this](SphereItem* s, SphereItem*) { board().Add(s); }, true,
         "已经有这个球了", 0},
        {"added again through the play controller",
         [this](SphereItem* s, SphereItem*) { play().AddGameSphere(s); }, true, "已经有这个球了",
         0},
        {"removed while not on it",
         [this](SphereItem*, SphereItem* loose) { board().Remove(loose); }, true, "没有这个球", 0},
        {"put away twice",
         [](SphereItem* s, SphereItem*) {
             s->SphereDestroy();
             s->SphereDestroy();
         },
         false, nullptr, 1},
        {"a sphere never placed put away",
         [](SphereItem*, SphereItem* loose) { loose->SphereDestroy(); }, true, nullptr, 0},
    };
    play().DestroyCurrentSphere();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SphereItem* placed = Place(8, {0, -2, 0});
        auto* loose = static_cast<SphereItem*>(pool().GetSphere(8));
        // Read after both spheres have left the pool, so the difference below is only what the
        // case itself puts back.
        const std::size_t idle = pool().IdleSpheres(8);
        log().ClearCaptured();

        c.act(placed, loose);

        EXPECT_EQ(board().Contains(placed), c.stillListed);
        EXPECT_EQ(board().spheres().size(), c.stillListed ? 1u : 0u) << "nothing else changed";
        EXPECT_FALSE(board().Contains(loose));
        // Both lines are counted in each case: the one expected must appear once and the other not
        // at all, and a case with nullptr expects neither.
        for (const char* line : {"已经有这个球了", "没有这个球"})
            EXPECT_EQ(Logged(line), c.logged && std::string(c.logged) == line ? 1 : 0) << line;
        EXPECT_EQ(pool().IdleSpheres(8), idle + static_cast<std::size_t>(c.backInPool));

        play().RemoveAllGameSphere();
        // The loose sphere was never on the board, and putting such a sphere away queues nothing,
        // as the last case shows. It has to be handed to the pool directly, or each case would
        // leave one fewer idle.
        pool().DestorySphere(loose);
    }
}

TEST_F(BoardTest, TheWaitingSphereIsNeverListedAndGoesBackToItsPoolOnce) {
    SphereItem* w = waiting();
    ASSERT_NE(w, nullptr);
    const std::size_t idle = pool().IdleSpheres(w->sphereName);
    log().ClearCaptured();
    play().DestroyCurrentSphere();
    // The pointer is still good after the sphere went back, as the pool keeps it. This second call
    // must not queue it again: idle rises by one, not two.
    w->SphereDestroy();
    EXPECT_EQ(Logged("没有这个球"), 1) << "told once, harmlessly";
    EXPECT_EQ(pool().IdleSpheres(w->sphereName), idle + 1);
    EXPECT_TRUE(board().spheres().empty());
}

TEST_F(BoardTest, AClaimedPairLeavesTheBoardOnceWhateverEndsIt) {
    struct Case {
        const char* what;
        engine::Function<void(SphereItem* upper, SphereItem* lower)> during;  // the 0.1 s move
        int products;
        bool partnerPlaysOn;  // the one left behind is free on the board
    };
    const Case cases[] = {
        {"its fusion", [](SphereItem*, SphereItem*) {}, 1, false},
        {"the lower one popped", [](SphereItem*, SphereItem* lower) { lower->SphereDestroy(); }, 0,
         true},
        {"a restart",
         [this](SphereItem*, SphereItem*) {
             // A restart brings a new waiting sphere. It is put away at once because the snapshot
             // was taken with none waiting.
             play().RestGame();
             play().DestroyCurrentSphere();
         },
         0, false},
    };
    play().DestroyCurrentSphere();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<int, std::size_t> idle = Idle();
        int fused = 0;
        engine::Subscription heard =
            board().OnFuse.Connect([&](SphereItem*, SphereItem*) { ++fused; });
        auto [upper, lower] = ClaimedPair(4);

        c.during(upper, lower);
        // Well past the 0.1 s move, so a second hand-on or a late product would have time to
        // appear.
        StepSeconds(0.5);

        // Holds for the broken pairs as well: OnFuse tells that the move ended, not that a product
        // was made.
        EXPECT_EQ(fused, 1) << "the pair is handed on once, after its move";
        EXPECT_EQ(BoardCount(8), c.products);
        EXPECT_FALSE(board().Contains(lower));
        EXPECT_EQ(board().Contains(upper), c.partnerPlaysOn);
        if (c.partnerPlaysOn) {
            EXPECT_FALSE(upper->isFuse || upper->isAttack);
            EXPECT_FALSE(upper->_rigidbody->isKinematic());
            upper->SphereDestroy();
        }
        play().RemoveAllGameSphere();
        EXPECT_EQ(Idle(), idle) << "every sphere back in its pool, none twice";
    }
}

TEST_F(BoardTest, ARestartPutsEverySphereAwayOnce) {
    // Seven different numbers and no 4 among them, so only the pair added next can claim each
    // other.
    const int row[] = {2, 8, 16, 32, 128, 256, 1024};
    for (std::size_t i = 0; i < std::size(row); ++i)
        Place(row[i], {-1.2f + 0.4f * static_cast<float>(i), -0.5f, 0});
    ClaimedPair(4);
    std::map<int, std::size_t> idle = Idle();
    // Builds the counts expected after the restart: what is idle now, plus each sphere on the
    // board, plus the waiting one.
    for (SphereBase* s : board().spheres())
        ++idle[s->sphereName];
    ++idle[waiting()->sphereName];
    const std::size_t churn = pool().churn();
    log().ClearCaptured();

    play().RestGame();
    // Can be taken off only now, as the restart picks the number. If a 2 waited before and a 2
    // waits again, the pool of 2 gains one and loses one.
    --idle[waiting()->sphereName];  // the new round's first sphere
    StepSeconds(0.5);

    EXPECT_TRUE(board().spheres().empty());
    EXPECT_EQ(BoardCount(8), 0) << "the pair cut short made nothing";
    EXPECT_EQ(Idle(), idle) << "each sphere queued in its pool exactly once";
    EXPECT_EQ(pool().churn(), churn) << "none made or destroyed";
    EXPECT_EQ(Logged("没有这个球"), 1) << "only for the waiting sphere, never listed";
}

}  // namespace
}  // namespace playtest
