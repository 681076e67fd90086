/*
 * Checks the level-up thresholds and fuse scores that TableManager derives from the tables held by
 * ModelManager. Each test fills the tables first, from a small CSV or from the default data, then
 * queries the static getters and reads the captured log. A level without a row borrows a
 * neighbouring level's threshold, while an unknown fuse number scores 0.
 */
#include "game/player/TableManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/run/Single.h"
#include "game/tables/ModelManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

class TableManagerTest : public testsupport::EngineTest {
protected:
    void UseLevels(const std::string& rows) {
        std::filesystem::create_directories(root_ / "DataTables");
        // Three filler lines come before the rows, and the leading comma of each row leaves its
        // first column empty. The stream is a temporary, so the file is closed before the table is
        // loaded.
        std::ofstream(root_ / "DataTables" / "LevelData.csv") << "h\nh\nh\n" << rows;
        engine::Resources::Instance().SetRoot(root_.path());
        engine::Single<Tables::ModelManager>::Create().InitSystemData("LevelData");
    }
    testsupport::TempDir root_;
};

TEST_F(TableManagerTest, LevelsBeyondTheTableNeedAsMuchAsTheLast) {
    UseLevels(",1,5\n,2,8\n,3,11\n,4,14\n,5,17\n,6,20\n,7,23\n,8,26\n,9,29\n,10,32\n");
    EXPECT_EQ(TableManager::GetUpgradeExp(1), 5);
    EXPECT_EQ(TableManager::GetUpgradeExp(2), 8);
    EXPECT_EQ(TableManager::GetUpgradeExp(10), 32);
    EXPECT_EQ(TableManager::GetUpgradeExp(15), TableManager::GetUpgradeExp(10));
    EXPECT_EQ(TableManager::GetUpgradeExp(INT_MAX), 32);
    EXPECT_TRUE(log().Captured().empty());
}

TEST_F(TableManagerTest, LevelsWithoutARowUseTheNearestLevel) {
    // Level 3 has no row and takes the 8 of level 2. Level 9 gets the 14 of level 4, not the 0 of
    // level 5.
    UseLevels(",1,5\n,2,8\n,4,14\n,5,0\n");
    const struct {
        int level;
        int exp;
    } cases[] = {{0, 5}, {-3, 5}, {3, 8}, {4, 14}, {9, 14}};
    for (const auto& c : cases)
        EXPECT_EQ(TableManager::GetUpgradeExp(c.level), c.exp) << c.level;
    EXPECT_TRUE(log().Contains("LevelData has no level 0, using level 1"));
    EXPECT_TRUE(log().Contains("LevelData has no level 3, using level 2"));
}

TEST_F(TableManagerTest, ThresholdsNeverAllowALevelUpWithoutAFusion) {
    UseLevels(",1,0\n,2,-4\n");
    EXPECT_EQ(TableManager::GetUpgradeExp(1), 1);
    EXPECT_EQ(TableManager::GetUpgradeExp(2), 1);
    // With no rows at all the threshold becomes INT_MAX.
    UseLevels("");
    EXPECT_EQ(TableManager::GetUpgradeExp(1), INT_MAX);
    EXPECT_TRUE(log().Contains("LevelData has no levels"));
}

TEST_F(TableManagerTest, FuseScoresComeFromTheShippedTable) {
    engine::Single<Tables::ModelManager>::Create().InitSystemData();
    for (int n = 2; n <= 4096; n *= 2)
        EXPECT_EQ(TableManager::GetFuseScore(n), n);
    EXPECT_EQ(TableManager::GetUpgradeExp(1), 5);
    EXPECT_EQ(TableManager::GetUpgradeExp(31), TableManager::GetUpgradeExp(30));
    // Cleared so that the message checked below can only come from the lookups of 3 and 8192.
    log().ClearCaptured();
    EXPECT_EQ(TableManager::GetFuseScore(3), 0);
    EXPECT_EQ(TableManager::GetFuseScore(8192), 0);
    EXPECT_TRUE(log().Contains("ScoreData has no sphere number 3, scoring 0"));
}

}  // namespace
