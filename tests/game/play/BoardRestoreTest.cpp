#include <gtest/gtest.h>

#include "game/player/PlayerManager.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

using engine::Vector3;

class BoardRestoreTest : public PlayTest {
protected:
    // Quits through the normal path (the board is saved) and starts the program again.
    void QuitAndStartAgain() {
        runtime().Quit();
        Restart();
        GameManager::Init();
        StepFrames(1);
    }
};

TEST_F(BoardRestoreTest, TheBoardComesBackWhereItWasWithoutTheWaitingSphere) {
    Place(8, {-1, -2, 0});
    Place(64, {0.5f, -1.5f, 0});
    Place(2, {1, 1, 0});  // in mid-air
    QuitAndStartAgain();
    ASSERT_EQ(play().gameSphereList.size(), 3u);
    const struct {
        int number;
        Vector3 at;
    } expected[] = {{8, {-1, -2, 0}}, {64, {0.5f, -1.5f, 0}}, {2, {1, 1, 0}}};
    for (std::size_t i = 0; i < 3; ++i) {
        SphereBase* s = play().gameSphereList[i];
        EXPECT_EQ(s->sphereName, expected[i].number);
        EXPECT_NEAR(s->transform()->position().x, expected[i].at.x, 1e-4f);
        EXPECT_FALSE(s->_rigidbody->isKinematic()) << "physics takes over";
    }
    EXPECT_NE(play().sphereTmp, nullptr) << "a fresh waiting sphere";
    EXPECT_TRUE(log().Contains("开始恢复场景,场景中一共有3个球"));
}

// More spheres of one number than its pool keeps are all placed (the pool makes the rest), each
// inside the tray on the play plane, and the next save writes every one of them.
TEST_F(BoardRestoreTest, EverySavedSphereIsPlacedInsideTheTray) {
    for (int i = 0; i < 20; ++i)
        Place(4, {-1.2f + 0.12f * static_cast<float>(i), -1, 0});
    // As a board saved in the middle of the top-sphere sequence: in the holder, off the plane.
    SphereItem* held = Place(2048, {0, 0, 0});
    held->transform()->SetPosition({5, 0, -3});
    QuitAndStartAgain();
    EXPECT_EQ(BoardCount(4), 20);
    ASSERT_EQ(BoardCount(2048), 1);
    EXPECT_EQ(PlayerManager::Instance().GetGameScene().size(), 21u);
    for (SphereBase* s : play().gameSphereList) {
        const Vector3 p = s->transform()->position();
        EXPECT_GE(p.x, s->minX - 1e-4f);
        EXPECT_LE(p.x, s->maxX + 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 0) << s->sphereName;
    }
    QuitAndStartAgain();
    EXPECT_EQ(BoardCount(4), 20);
    EXPECT_EQ(BoardCount(2048), 1);
}

}  // namespace
}  // namespace playtest
