#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Resources.h"
#include "tests/support/TempDir.h"

#include "game/player/PlayerManager.h"
#include "game/tables/BLTools.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

using engine::Vector3;

class BoardRestoreTest : public PlayTest {
protected:
    // Quits through the normal path (the board is saved) and starts the program again.
    void QuitAndStartAgain() {
        // Quitting has to come first because it writes the board that the new run reads; the frame
        // at the end lets the restored scene run once before it is checked.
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
    // Comparing by index also fixes the order: spheres return in the order they were placed.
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

// A push can press a sphere a little into a wall, beyond the side the restore keeps it to: the
// save stores it where the next start puts it, so the file holds the board that comes back.
TEST_F(BoardRestoreTest, ASpherePressedBeyondTheSideIsStoredWhereItComesBack) {
    SphereItem* pressed = Place(2, {0, -2, 0});
    Place(16, {0, -1, 0});
    const Vector3 beyond{pressed->maxX + 0.05f, -2, 0};
    pressed->transform()->SetPosition(beyond);
    runtime().Quit();
    const std::vector<SceneSphereData> stored = PlayerManager::Instance().GetGameScene();
    ASSERT_EQ(stored.size(), 2u);
    const Vector3 kept = BLTools::ToVec3(stored[0].pos, ',');
    EXPECT_NEAR(kept.x, pressed->maxX, 1e-4f);
    EXPECT_NEAR(kept.y, beyond.y, 1e-4f);
    Restart();
    GameManager::Init();
    StepFrames(1);
    ASSERT_EQ(play().gameSphereList.size(), 2u);
    EXPECT_NEAR(play().gameSphereList[0]->transform()->position().x, kept.x, 1e-4f);
}

// A sphere whose art this run lacks (the start of the real program refuses such a run; a test
// can make one) is not placed, and every save of the run keeps it in the stored board, in its
// place after the board, until a restart gives that board up.
TEST_F(BoardRestoreTest, ASavedSphereThatCannotBePlacedStaysInTheStoredBoard) {
    Place(2, {-1, -2, 0});
    Place(8, {0, -2, 0});
    Place(2, {1, -2, 0});
    runtime().Quit();
    Restart();
    testsupport::TempDir assets;
    std::filesystem::copy(ORBFUSE_TEST_ASSETS, assets.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "Sphere/2.json");
    engine::Resources::Instance().SetRoot(assets.path());
    GameManager::Init();
    StepFrames(1);
    EXPECT_EQ(play().gameSphereList.size(), 1u);
    const std::vector<SceneSphereData> kept = {{2, "-1,-2,0"}, {2, "1,-2,0"}};
    for (int save = 0; save < 2; ++save) {
        runtime().SetPaused(true);
        runtime().SetPaused(false);
        const auto& stored = PlayerManager::Instance().GetGameScene();
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_EQ(stored[0].name, 8);
        EXPECT_EQ(std::vector<SceneSphereData>(stored.begin() + 1, stored.end()), kept);
    }
    play().RestGame();
    runtime().Quit();
    EXPECT_TRUE(PlayerManager::Instance().GetGameScene().empty());
}

// A pause or a quit before the first frame has placed the stored board leaves it stored.
TEST_F(BoardRestoreTest, APauseOrQuitBeforeTheRestoreKeepsTheStoredBoard) {
    Place(8, {-1, -2, 0});
    Place(64, {0.5f, -1.5f, 0});
    const struct {
        const char* name;
        void (*leave)(engine::Runtime&);
    } cases[] = {
        {"paused", [](engine::Runtime& r) { r.SetPaused(true); }},
        {"paused and back", [](engine::Runtime& r) { r.SetPaused(true), r.SetPaused(false); }},
        {"quit", [](engine::Runtime& r) { r.Quit(); }},
    };
    runtime().Quit();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameManager::Init();
        c.leave(runtime());
        Restart();
        GameManager::Init();
        StepFrames(1);
        EXPECT_EQ(play().gameSphereList.size(), 2u);
        runtime().Quit();
    }
}

}  // namespace
}  // namespace playtest
