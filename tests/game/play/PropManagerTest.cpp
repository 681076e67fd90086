/*
 * Plays the two props on the running game that PlayTest starts, and watches the board list, the
 * waiting sphere and the play state flags. The bomb runs over time: the tests start it, step or
 * run the game on, and look at what is left once isGame is true again. The needle has two halves,
 * UseNeedleProp and UseNeedlePropEnd, and between them no sphere may spawn. Record must run before
 * the action whose events are compared, since it only hears what is raised after it subscribes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/PropManager.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

using Prop = PropManager::PropType;

class PropManagerTest : public PlayTest {
protected:
    PropManager& props() { return PropManager::Instance(); }
    // Every entry of the prop lists and the revive event, in the order raised.
    void Record() {
        props().OnUsePropEvent.Subscribe([this](Prop p) { events_.push_back("use " + Name(p)); });
        props().OnUsePropEndEvent.Subscribe(
            [this](Prop p) { events_.push_back("end " + Name(p)); });
        // The handle is kept in the fixture so that the connection lasts beyond this method.
        revive_ = play().OnReviveGame.Connect([this] { events_.push_back("revive"); });
    }
    static std::string Name(Prop p) { return p == Prop::Bomb ? "bomb" : "needle"; }
    std::vector<std::string> events_;
    engine::Subscription revive_;
};

TEST_F(PropManagerTest, TheBombRemovesSmallSpheresNewestFirstAndKeepsTheRest) {
    struct Case {
        const char* what;
        std::vector<int> board;
        std::vector<int> left;  // in board order
    };
    const Case cases[] = {
        {"no small spheres", {128, 256}, {128, 256}},
        {"five small, three large", {2, 128, 4, 8, 256, 16, 512, 64}, {128, 256, 512}},
        {"empty board", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play().RestGame();
        // Held spheres neither fall nor fuse, so the list still matches the case when the bomb
        // starts, and their release afterwards is a change the loop below can see.
        for (std::size_t i = 0; i < c.board.size(); ++i)
            Hold(Place(c.board[i], {-1.0f + 0.3f * static_cast<float>(i),
                                    1.0f - 0.5f * static_cast<float>(i), 0}));
        const std::size_t before = play().gameSphereList.size();
        SphereItem* w = waiting();
        props().UseBombProp(nullptr);
        EXPECT_FALSE(play().isGame);
        // Just short of the 0.5 s wait, so the count must still be the one taken before.
        StepSeconds(0.45);
        EXPECT_EQ(play().gameSphereList.size(), before) << "half a second before anything goes";
        ASSERT_TRUE(RunUntil([&] { return play().isGame; }, 120));
        std::vector<int> left;
        for (SphereBase* s : play().gameSphereList) {
            left.push_back(s->sphereName);
            EXPECT_FALSE(s->_rigidbody->isKinematic()) << "released afterwards";
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(play().sphereTmp, w) << "the waiting sphere stays and plays on";
    }
}

TEST_F(PropManagerTest, SmallSpheresGoAFiftiethOfASecondApart) {
    for (int i = 0; i < 3; ++i)
        Hold(Place(2, {-1.0f + 0.5f * static_cast<float>(i), 0, 0}));
    props().UseBombProp(nullptr);
    StepSeconds(0.5);
    const std::size_t atStart = play().gameSphereList.size();
    EXPECT_EQ(atStart, 2u) << "the first goes when the wait ends";
    // At 1/60 s a frame, a 0.02 s wait ends on the second frame. Three frames therefore see one
    // more sphere go, from 2 to 1, and the last would need a fourth.
    StepFrames(3);  // 0.05 s
    EXPECT_EQ(play().gameSphereList.size(), 1u);
}

TEST_F(PropManagerTest, AReviveClearsLikeABombAndAnnouncesItselfBetweenTheTwoPropEvents) {
    Record();
    Place(2, {0, -2, 0});
    play().GameDie();
    play().ReviveGame();
    ASSERT_TRUE(RunUntil([&] { return play().isGame; }, 120));
    EXPECT_EQ(events_, (std::vector<std::string>{"use bomb", "revive", "end bomb"}));
    EXPECT_EQ(play().gameSphereList.size(), 0u);
}

TEST_F(PropManagerTest, TheNeedleDiscardsTheWaitingSphereAndItsEndSpawnsTheAnnouncedNext) {
    Record();
    int next = 0;
    auto sub = play().OnNextSphere.Connect([&](int n) { next = n; });
    play().DestroyCurrentSphere();
    play().SphereBron();
    // Copied now, because the spawn at the end announces another number and overwrites next.
    const int announced = next;
    props().UseNeedleProp(nullptr);
    EXPECT_EQ(play().sphereTmp, nullptr);
    EXPECT_FALSE(play().isGame);
    EXPECT_FALSE(play().isBronSphere);
    play().SphereBron();
    EXPECT_EQ(play().sphereTmp, nullptr) << "no spawn while the needle is out";
    props().UseNeedlePropEnd();
    ASSERT_NE(play().sphereTmp, nullptr);
    EXPECT_EQ(play().sphereTmp->sphereName, announced);
    EXPECT_EQ(events_, (std::vector<std::string>{"use needle", "end needle"}));
}

}  // namespace
}  // namespace playtest
