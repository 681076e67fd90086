/*
 * Checks the tray around the spheres: the rows of spawn points, the guide line under a dragged
 * sphere and the skin on the tray's materials. Spawn rows are computed by a static function that
 * can be tested without a running game, while the rest works on the live ground object. Skin
 * changes enter through the player and arrive at the materials, with textures no longer shown
 * being unloaded.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/player/PlayerManager.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

using engine::Vector3;

class GroundManagerTest : public PlayTest {};

TEST(SpawnRowTest, RowsAreSampledInSinglePrecision) {
    struct Case {
        float width;
        std::size_t count;
        float firstX;
        float lastX;
    };
    // Points lie 0.1 apart, starting half a width inside the left wall. For width 0.4 that is -1.6
    // + 0.2 = -1.4, and 28 points end at -1.4 + 27 * 0.1 = 1.3; for 0.6, 25 points run from -1.3
    // to 1.1.
    const Case cases[] = {{0.4f, 28, -1.4f, 1.3f}, {0.6f, 25, -1.3f, 1.1f}};
    for (const Case& c : cases) {
        const auto row = GroundManager::SpawnRow(-1.6f, 1.6f, 2, c.width, 0.5f);
        ASSERT_EQ(row.size(), c.count) << c.width;
        EXPECT_NEAR(row.front().x, c.firstX, 1e-5f);
        EXPECT_NEAR(row.back().x, c.lastX, 1e-5f);
        for (const Vector3& p : row) {
            // The height is 2 - 0.5 / 2 = 1.75 for both rows, so it does not depend on the width.
            EXPECT_FLOAT_EQ(p.y, 1.75f);
            EXPECT_FLOAT_EQ(p.z, 0);
        }
    }
}

TEST_F(GroundManagerTest, EverySpawnableNumberHasARowAndOthersAreReported) {
    for (int n : {2, 4, 8, 16}) {
        const auto* row = ground().GetDownPos(n);
        ASSERT_NE(row, nullptr) << n;
        EXPECT_GT(row->size(), 20u);
    }
    // A number without a row gives null plus a log message, so callers have to check the result.
    EXPECT_EQ(ground().GetDownPos(32), nullptr);
    EXPECT_TRUE(log().Contains("没有这个出生点"));
}

TEST_F(GroundManagerTest, NoTrayColliderBlocksTheMiddleOfAnyRow) {
    // Removes the sphere already waiting, so that only the one under test is at the top.
    play().DestroyCurrentSphere();
    for (int n : {2, 4, 8, 16}) {
        SphereItem* w = Wait(n);
        EXPECT_FALSE(play().DieJudge(w)) << "an empty tray never loses (" << n << ")";
    }
}

TEST_F(GroundManagerTest, TheGuideLineRisesFromThePileInStepsAndStopsAtTheSphere) {
    // The 64 has a radius of 0.424 and rests on the floor, which puts the top of the pile at -2.4
    // + 0.848 = -1.552.
    Place(64, {0, -2.4f + 0.424f, 0});
    StepSeconds(0.5);
    SphereItem* w = waiting();
    auto& input = engine::Input::Instance();
    input.PressFinger(0, Middle());
    StepFrames(1);
    // The line appears for a drag; the press gets a frame of its own first, so the move is seen as
    // a change.
    input.MoveFingerBy(0, {1, 0});
    StepFrames(2);
    ASSERT_TRUE(w->isSunline);
    ASSERT_NE(ground().subline, nullptr);
    EXPECT_TRUE(ground().subline->activeSelf());
    const auto& notes = ground().sblineNote;
    // Guards the access to notes[1] and makes sure there is at least one step to measure.
    ASSERT_GT(notes.size(), 2u);
    // Measured from index 1, the first point of the regular spacing; index 0 is not checked.
    const float base = notes[1]->position().y;
    EXPECT_NEAR(base, -2.4f + 0.848f + 0.05f, 0.05f) << "from the top of the pile";
    for (std::size_t i = 1; i < notes.size(); ++i) {
        const float y = notes[i]->position().y;
        // Each point is 0.2 above the one before: notes[3] sits 0.4 above the base. Points level
        // with the sphere or higher must be inactive.
        EXPECT_NEAR(y, base + static_cast<float>(i - 1) * 0.2f, 1e-4f);
        EXPECT_EQ(notes[i]->gameObject()->activeSelf(), y < w->transform()->position().y) << i;
    }
    play().RestGame();
    EXPECT_FALSE(ground().subline->activeSelf()) << "a restart hides it";
}

TEST_F(GroundManagerTest, SelectingASkinRetexturesTheSharedTrayMaterials) {
    ASSERT_NE(ground().di, nullptr);
    ASSERT_NE(ground().kuang, nullptr);
    ASSERT_NE(ground().mian, nullptr);
    EXPECT_NE(ground().di->mainTexture, nullptr) << "dressed before any announcement";
    PlayerManager::Instance().AddSkin(2);
    PlayerManager::Instance().SetCurrentSkin(2);
    ASSERT_NE(ground().di->mainTexture, nullptr);
    EXPECT_EQ(ground().di->mainTexture->path, "Textures/Skin/2/di");
    EXPECT_EQ(ground().kuang->mainTexture->path, "Textures/Skin/2/kuang");
    EXPECT_EQ(ground().mian->mainTexture->path, "Textures/Skin/2/mian");

    // Trying skins one after another keeps only the one on show in memory.
    auto& resources = engine::Resources::Instance();
    PlayerManager::Instance().AddSkin(3);
    PlayerManager::Instance().SetCurrentSkin(3);
    // Going back to 2 after 3 shows that a skin can be loaded again and that the one just left is
    // released.
    PlayerManager::Instance().SetCurrentSkin(2);
    for (const char* part : {"di", "kuang", "mian"}) {
        const std::string skin = "Textures/Skin/";
        EXPECT_TRUE(resources.IsLoaded<engine::Texture2D>(skin + "2/" + part)) << part;
        EXPECT_FALSE(resources.IsLoaded<engine::Texture2D>(skin + "0/" + part)) << part;
        EXPECT_FALSE(resources.IsLoaded<engine::Texture2D>(skin + "3/" + part)) << part;
    }
    EXPECT_EQ(ground().mian->mainTexture->path, "Textures/Skin/2/mian");
}

}  // namespace
}  // namespace playtest
