#include "game/play/MaxFusePos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/run/Runtime.h"
#include "game/play/CameraShake.h"
#include "game/play/EventManager.h"
#include "game/play/GroundManager.h"
#include "game/play/ObjectPool.h"
#include "game/play/SphereItem.h"
#include "game/player/SceneSphereData.h"
#include "game/player/TableManager.h"
#include "services/haptics/Haptics.h"
#include "tests/game/ui/UIManagerTest.h"

namespace uitest {
namespace {

using engine::Vector3;

class MaxFusePosTest : public InterfaceTest {
protected:
    MaxFusePosTest() { play().DestroyCurrentSphere(); }
    SphereItem* Place(int number, const Vector3& at) {
        auto* s = static_cast<SphereItem*>(ObjectPool::Instance().GetSphere(number));
        s->transform()->SetParent(play()._sphereGroup->transform(), true);
        s->RecoveryInit(at);
        play().AddGameSphere(s);
        s->Down();
        return s;
    }
    // Two 2048 spheres side by side on the floor, the right one a little higher, so they claim
    // each other at once, and a sphere above them that the freeze holds in the air.
    void PlaceTopPair() {
        other = Place(16, {0, 1.2f, 0});
        Place(2048, {-0.755f, -2.4f + 0.763f, 0});
        Place(2048, {0.755f, -2.4f + 0.763f + 0.05f, 0});
        ASSERT_TRUE(RunUntil([] { return EventManager::Instance().isHintQueueing; }, 60));
        claimed = engine::Runtime::Current().time().time;
    }
    double Since() const { return engine::Runtime::Current().time().time - claimed; }
    MaxFusePos& holder() { return static_cast<MaxFusePos&>(*GroundManager::Instance()->maxFuse); }
    int HeldTwins() {
        int n = 0;
        for (engine::Transform* t : GroundManager::Instance()->maxFusePos->children())
            n += t->gameObject()->name == "2048" && t->gameObject()->activeSelf();
        return n;
    }

    SphereItem* other = nullptr;
    double claimed = 0;
};

TEST_F(MaxFusePosTest, FromAClaimedPairToTheCountedTopSphereAndTheUnfrozenBoard) {
    // All four signals write to one list, so the order between different signals can be checked
    // and not just that each fired.
    std::vector<std::string> order;
    auto a = player().FuseSphereNumEvent.Connect(
        [&](int n) { order.push_back("fusions " + std::to_string(n)); });
    auto b = play().OnMaxSphereFuseEvent.Connect(
        [&](int n) { order.push_back("top sphere " + std::to_string(n)); });
    auto c = player().CurrentScoreChangeEvent.Connect(
        [&](int n) { order.push_back("score " + std::to_string(n)); });
    auto d = player().MaxSphereNumChangedEvent.Connect(
        [&](int n) { order.push_back("top spheres " + std::to_string(n)); });
    std::vector<int> awards;
    auto e = play().OnGetPanelShow.Connect([&](int n) { awards.push_back(n); });
    // Where the top sphere is on screen when it is counted.
    Vector3 landed{0};
    // Read inside the event because the sphere is put away right after; once the sequence is over,
    // sphereMax is null.
    auto f = play().OnMaxSphereFuseEvent.Connect([&](int) {
        landed = GameManager::Instance()->GameCamera->WorldToScreenPoint(
            holder().sphereMax->transform()->position());
    });

    const Vector3 camera = GameManager::Instance()->GameCamera->transform()->position();
    PlaceTopPair();
    EXPECT_FALSE(play().isGame) << "play paused at the claim";
    EXPECT_TRUE(other->_rigidbody->isKinematic()) << "the board frozen";

    // 1 s: handed to the holder, which comes forward spinning.
    ASSERT_TRUE(RunUntil([&] { return holder().IsRot; }, 90));
    // Steps run at 60 frames per second, so the tolerance of 0.05 s allows about three frames.
    EXPECT_NEAR(Since(), 1, 0.05);
    EXPECT_EQ(HeldTwins(), 2);
    // 3 s: the merge begins, at full speed.
    ASSERT_TRUE(RunUntil([&] { return holder().isFuse; }, 150));
    EXPECT_NEAR(Since(), 3, 0.05);
    EXPECT_NEAR(holder().rotspeed, holder().MaxSpeed, 1e-3f);
    const Vector3 front = holder().transform()->position();
    EXPECT_NEAR(front.z, -3, 1e-3f);
    EXPECT_NEAR(front.x, 0, 1e-3f);
    // 4 s: the top sphere pops out; the pair is gone and the spin stopped.
    ASSERT_TRUE(RunUntil([&] { return holder().sphereMax != nullptr; }, 90));
    EXPECT_NEAR(Since(), 4, 0.05);
    EXPECT_FALSE(holder().IsRot);
    EXPECT_EQ(HeldTwins(), 0);
    // The bystander 16 is the one left; the new 4096 is not a board sphere.
    EXPECT_EQ(play().gameSphereList.size(), 1u) << "the two 2048 left the board";
    EXPECT_TRUE(order.empty()) << "nothing is counted before the flight has ended";
    EXPECT_TRUE(other->_rigidbody->isKinematic());
    EXPECT_TRUE(CameraShake::Instance().shaking()) << "with a shake";
    EXPECT_EQ(services::Haptics::Instance().PatternCount(MaxFusePos::kHapticPattern), 1);
    const Vector3 shown = holder().sphereMax->transform()->position();
    // The product stays where it popped out for about a second; 0.9 s stops just short of the
    // flight.
    StepSeconds(0.9);
    EXPECT_NEAR(holder().sphereMax->transform()->position().x, shown.x, 1e-4f) << "still shown";

    // 5 s to 5.7 s: the flight to the HUD counter.
    ASSERT_TRUE(RunUntil([&] { return !order.empty(); }, 120));
    EXPECT_NEAR(Since(), 5.7, 0.05);
    // The fusion is counted first and the top-sphere total last, and a 4096 scores its own number.
    EXPECT_EQ(order, (std::vector<std::string>{"fusions 1", "top sphere 4096", "score 4096",
                                               "top spheres 1"}));
    const engine::Vector2 icon = CentreOf(Find("Top/maxSphereNum/Image"));
    // Both positions are in screen pixels, so the sphere has to land within one pixel of the
    // icon's centre.
    EXPECT_NEAR(landed.x, icon.x, 1);
    EXPECT_NEAR(landed.y, icon.y, 1);
    EXPECT_EQ(TextOf("Top/maxSphereNum/Text"), "x1");
    EXPECT_FALSE(CameraShake::Instance().shaking());
    EXPECT_EQ(GameManager::Instance()->GameCamera->transform()->position(), camera)
        << "the camera back where it stood";
    EXPECT_EQ(holder().sphereMax, nullptr) << "put away";
    EXPECT_FALSE(other->_rigidbody->isKinematic()) << "the board is free again";
    EXPECT_EQ(play().gameSphereList.size(), 1u);

    // The 4096 award follows at once; play resumes when it has been taken.
    EXPECT_EQ(awards, std::vector<int>{4096});
    EXPECT_FALSE(play().isGame);
    // Closing the award and then advancing the queue empties it, which ends the pause that began
    // at the claim.
    play().OnShowGetEnd();
    EventManager::Instance().CallHintQueueBack();
    EXPECT_TRUE(play().isGame);
    EXPECT_FALSE(EventManager::Instance().isHintQueueing);
}

TEST_F(MaxFusePosTest, NoDropWhileTheSequenceRuns) {
    PlaceTopPair();
    // Requests a waiting sphere in the middle of the pause, so that there is something a tap could
    // wrongly drop.
    play().isBronSphere = true;
    play().SphereBron();
    ASSERT_NE(play().sphereTmp, nullptr);
    // Five taps spread over 2.5 s reach into the delay, the spin and the approach, all before the
    // board is released at about 5.7 s.
    for (int i = 0; i < 5; ++i) {
        TapAt(CentreOf(Find("Top")) - engine::Vector2(0, 600));
        StepSeconds(0.5);
    }
    EXPECT_NE(play().sphereTmp, nullptr) << "the waiting sphere stays";
    EXPECT_TRUE(other->_rigidbody->isKinematic());
}

// The top sphere always counts as a fusion: when that completes a level, the level-up comes
// before the 4096 award.
TEST_F(MaxFusePosTest, ATopSphereThatCompletesALevelBringsTheLevelUpFirst) {
    // One fusion below the next level, so the top sphere's own fusion completes it.
    player().SetFuseNum(TableManager::GetUpgradeExp(player().GetLevel()) - 1);
    std::vector<std::string> shown;
    auto a = play().ShowLevelUpPanel.Connect([&] { shown.push_back("level"); });
    auto b = play().OnGetPanelShow.Connect(
        [&](int n) { shown.push_back("award " + std::to_string(n)); });
    PlaceTopPair();
    // 420 frames are 7 s, enough for the 5.7 s the sequence takes before anything is shown.
    ASSERT_TRUE(RunUntil([&] { return !shown.empty(); }, 420));
    EXPECT_EQ(shown, std::vector<std::string>{"level"});
    // Closing the level-up runs the award at once, without another second of delay.
    EventManager::Instance().CallHintQueueBack();
    EXPECT_EQ(shown, (std::vector<std::string>{"level", "award 4096"}));
}

// Declining the revive (or any restart) at any step of the sequence, from the wait before the
// hand-off to the flight: the sequence ends with its round, the new game gets nothing of it, and
// the hint queue goes on, so the next level-up still shows and play is live again.
TEST_F(MaxFusePosTest, ARoundEndedAtAnyStepOfTheSequenceEndsItAndTheQueueGoesOn) {
    const struct {
        const char* step;
        double at;  // seconds after the claim
    } moments[] = {
        {"waiting for the hand-off", 0.5},
        {"just before the hand-off", 0.98},
        {"spinning", 2},
        {"merging", 3.5},
        {"showing the top sphere", 4.5},
        {"flying", 5.4},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.step);
        play().RestGame();
        play().DestroyCurrentSphere();
        player().SetFuseNum(0);
        std::vector<int> awards;
        auto a = play().OnGetPanelShow.Connect([&](int n) { awards.push_back(n); });
        int levelUps = 0;
        auto b = play().ShowLevelUpPanel.Connect([&] { ++levelUps; });
        const int topSpheres = player().GetMaxSphereNum();
        PlaceTopPair();
        StepSeconds(m.at - Since());
        play().GameDie();
        play().RestGame();
        EXPECT_EQ(HeldTwins(), 0);
        StepSeconds(7);
        EXPECT_FALSE(holder().IsRot);
        EXPECT_EQ(holder().sphereMax, nullptr);
        EXPECT_EQ(HeldTwins(), 0) << "nothing left in the holder";
        EXPECT_EQ(player().GetMaxSphereNum(), topSpheres) << "no top sphere in the new game";
        EXPECT_EQ(player().GetCurrentScore(), 0);
        EXPECT_EQ(player().GetFuseNum(), 0);
        EXPECT_TRUE(awards.empty());
        EXPECT_FALSE(EventManager::Instance().isHintQueueing) << "the queue heard back";
        EXPECT_TRUE(play().isGame) << "play is live again";
        ASSERT_NE(play().sphereTmp, nullptr) << "the new game's first sphere waits";

        play().IsUpgrade(TableManager::GetUpgradeExp(player().GetLevel()));
        StepSeconds(1.1);
        EXPECT_EQ(levelUps, 1) << "the next hint still runs";
        EventManager::Instance().CallHintQueueBack();
        EXPECT_TRUE(play().isGame);
    }
}

// A board saved while the sequence runs (the game sent to the background, or closed) holds the
// top sphere as made: counted with its points, its pair not saved as two loose 2048. Saved
// before the hand-off, the pair is still on the board and fuses again at the next start. When
// the game goes on, the end of the flight counts nothing twice.
TEST_F(MaxFusePosTest, ABoardSavedDuringTheSequenceKeepsTheTopSphere) {
    const struct {
        const char* step;
        double at;
        bool quit;
        int saved2048;  // 2048 spheres in the saved board
        int countedAtSave;
    } saves[] = {
        {"before the hand-off", 0.5, false, 2, 0},
        {"spinning", 2, false, 0, 1},
        {"merging", 3.5, true, 0, 1},
        {"showing the top sphere", 4.5, false, 0, 1},
    };
    for (const auto& c : saves) {
        SCOPED_TRACE(c.step);
        play().RestGame();
        play().DestroyCurrentSphere();
        const int topSpheres = player().GetMaxSphereNum();
        PlaceTopPair();
        StepSeconds(c.at - Since());
        if (c.quit)
            play().OnAppQuit();
        else
            play().OnAppPause(true);
        int saved2048 = 0, saved16 = 0;
        for (const SceneSphereData& entry : player().GetGameScene()) {
            saved2048 += entry.name == 2048;
            saved16 += entry.name == 16;
        }
        EXPECT_EQ(saved2048, c.saved2048);
        EXPECT_EQ(saved16, 1) << "the rest of the board is saved";
        EXPECT_EQ(player().GetMaxSphereNum(), topSpheres + c.countedAtSave);
        EXPECT_EQ(player().GetCurrentScore(), 4096 * c.countedAtSave);
        EXPECT_EQ(player().GetFuseNum(), c.countedAtSave);

        // Played on, the sequence ends as ever, counting once.
        std::vector<int> awards;
        auto a = play().OnGetPanelShow.Connect([&](int n) { awards.push_back(n); });
        ASSERT_TRUE(RunUntil([&] { return !awards.empty(); }, 420));
        EXPECT_EQ(player().GetMaxSphereNum(), topSpheres + 1);
        EXPECT_EQ(player().GetCurrentScore(), 4096);
        EXPECT_EQ(player().GetFuseNum(), 1);
        EXPECT_FALSE(other->_rigidbody->isKinematic()) << "the board is free again";
        play().OnShowGetEnd();
        EventManager::Instance().CallHintQueueBack();
        EXPECT_TRUE(play().isGame);
    }
}

// A revive during the sequence (the round lost while the pair was claimed) clears the small
// spheres, but the board stays still and play paused until the top sphere has been counted.
TEST_F(MaxFusePosTest, AReviveDuringTheSequenceKeepsTheBoardStillAndPlayPaused) {
    SphereItem* big = Place(128, {1.2f, 0.8f, 0});
    PlaceTopPair();
    const int topSpheres = player().GetMaxSphereNum();
    StepSeconds(2 - Since());
    ASSERT_TRUE(holder().IsRot);
    play().GameDie();
    play().ReviveGame();
    StepSeconds(0.8);
    EXPECT_FALSE(play().OnBoard(other)) << "the small sphere cleared";
    EXPECT_TRUE(big->_rigidbody->isKinematic()) << "the board still held";
    EXPECT_EQ(HeldTwins(), 2);
    for (engine::Transform* t : GroundManager::Instance()->maxFusePos->children()) {
        if (t->gameObject()->name == "2048") {
            EXPECT_TRUE(t->gameObject()->GetComponent<engine::Rigidbody>()->isKinematic());
        }
    }
    EXPECT_FALSE(play().isGame) << "no aiming while the sequence runs";

    std::vector<int> awards;
    auto a = play().OnGetPanelShow.Connect([&](int n) { awards.push_back(n); });
    ASSERT_TRUE(RunUntil([&] { return !awards.empty(); }, 420));
    EXPECT_EQ(player().GetMaxSphereNum(), topSpheres + 1);
    EXPECT_FALSE(big->_rigidbody->isKinematic()) << "free once counted";
    play().OnShowGetEnd();
    EventManager::Instance().CallHintQueueBack();
    EXPECT_TRUE(play().isGame);
}

}  // namespace
}  // namespace uitest
