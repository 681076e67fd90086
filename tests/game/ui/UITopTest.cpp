/*
 * Drives the interface's "Top" strip through the running game and reads its widgets back. A setter
 * on the player, or the play manager's next-sphere event, is the input; the texts, sliders and
 * picture found by path are the output. Texts are read straight after the call, while a bar's
 * value is read only after frames have been stepped, because it moves to its target over time. The
 * last test starts the program again on an altered copy of the assets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/player/TableManager.h"
#include "tests/game/ui/UIManagerTest.h"
#include "tests/support/TempDir.h"

namespace uitest {
namespace {

class UITopTest : public InterfaceTest {
protected:
    engine::Slider* levelBar() { return Widget<engine::Slider>("Top/LevelSlider"); }
    engine::Slider* scoreBar() { return Widget<engine::Slider>("Top/ScoreSlider"); }
    std::string scoreText() { return TextOf("Top/ScoreSlider/Score"); }
    engine::Image* nextImage() { return Widget<engine::Image>("Top/NextSphereImg"); }
    // Counts captured log entries that contain the fragment, so a test can tell a message logged
    // once from one that is repeated.
    int LogLines(const std::string& fragment) {
        return static_cast<int>(std::count_if(
            log().Captured().begin(), log().Captured().end(),
            [&](const auto& l) { return l.text.find(fragment) != std::string::npos; }));
    }
};

TEST_F(UITopTest, TheScoreReadsAgainstTheBestWhileTheBestIsAhead) {
    const struct {
        // 559 and 560 are the two sides of the switch: one short of the best shows both numbers,
        // an equal score shows one. With 0 and 0 the bar's maximum is 0 too.
        int best, score;
        const char* text;
    } cases[] = {{560, 120, "120 / 560"}, {560, 559, "559 / 560"}, {560, 560, "560"}, {0, 0, "0"}};
    for (const auto& c : cases) {
        player().SetMaxScore(c.best);
        player().SetCurrentScore(c.score);
        EXPECT_EQ(scoreText(), c.text) << c.score << " of " << c.best;
        EXPECT_EQ(scoreBar()->maxValue(), static_cast<float>(c.best));
    }
    // A new best is announced before the score itself: the number alone, the bar full.
    player().SetMaxScore(560);
    player().SetCurrentScore(700);
    EXPECT_EQ(scoreText(), "700");
    // Long enough for the bar's animation to end; the exact value checks in these tests depend on
    // it.
    StepSeconds(0.3);
    EXPECT_EQ(scoreBar()->maxValue(), 700);
    EXPECT_FLOAT_EQ(scoreBar()->value(), 700);
}

TEST_F(UITopTest, TheLevelLabelsNameThisLevelAndTheNext) {
    player().SetLevel(11);
    player().AddLevel(1);
    EXPECT_EQ(TextOf("Top/CurrentLevel/Text"), "12");
    EXPECT_EQ(TextOf("Top/NextLevel/Text"), "13");
    EXPECT_EQ(levelBar()->minValue(), 0);
    EXPECT_EQ(levelBar()->maxValue(), static_cast<float>(TableManager::GetUpgradeExp(12)));
}

TEST_F(UITopTest, TheLevelBarFollowsTheFusionsUpToItsEndAndEmptiesOnALevelUp) {
    // Read before the level changes, since the table is looked up by level and both targets below
    // are set around this level's end.
    const int exp = TableManager::GetUpgradeExp(player().GetLevel());
    player().SetFuseNum(exp - 2);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(levelBar()->value(), static_cast<float>(exp - 2));
    player().SetFuseNum(exp + 7);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(levelBar()->value(), static_cast<float>(exp)) << "full, and no further";
    player().AddLevel(1);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(levelBar()->value(), 0);
    // Level 2 is right only because the fixture's new player starts at level 1.
    EXPECT_EQ(levelBar()->maxValue(), static_cast<float>(TableManager::GetUpgradeExp(2)));
}

TEST_F(UITopTest, ANewAnnouncementTakesTheBarOnFromWhereTheLastOneHadReached) {
    // Settles the bar at 0 first, so the distance covered in the next four frames is known to
    // start there.
    player().SetFuseNum(0);
    StepSeconds(0.3);
    player().SetFuseNum(4);
    StepFrames(4);
    const float reached = levelBar()->value();
    EXPECT_GT(reached, 0.5f);
    EXPECT_LT(reached, 3.5f) << "still on its way";
    player().SetFuseNum(1);
    StepFrames(1);
    const float now = levelBar()->value();
    // Suppose the bar had reached 2.5 on its way to 4. One frame after the new target of 1 it must
    // lie between 1 and 2.5: a jump to 4 fails this check, a restart from 0 fails the next.
    EXPECT_LE(now, reached) << "no jump to the end of the first animation";
    EXPECT_GT(now, 1) << "nor back to the start";
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(levelBar()->value(), 1);
}

TEST_F(UITopTest, CoinsAndTopSpheresAreCounted) {
    EXPECT_EQ(TextOf("Top/maxSphereNum/Text"), "x0");
    player().AddCoinNum(160);
    // A new player already owns 90 coins, and 90 + 160 = 250.
    EXPECT_EQ(TextOf("Top/Coin/Text"), "250");
    player().AddMaxSphereNum(3);
    EXPECT_EQ(TextOf("Top/maxSphereNum/Text"), "x3");
}

TEST_F(UITopTest, TheNextSpherePictureShowsTheNumberThatComesNext) {
    // The upcoming sphere is stored as an index into sphereIndex, whose entry is the number that
    // names the picture.
    const int first = play().sphereIndex[static_cast<std::size_t>(play().nextBronIndex)];
    ASSERT_NE(nextImage()->sprite(), nullptr);
    EXPECT_EQ(nextImage()->sprite()->name, std::to_string(first)) << "shown from the first spawn";
    EXPECT_EQ(top().nextSphereSp.size(), 4u);
    for (int n : {2, 4, 8, 16}) {
        play().OnNextSphere.Raise(n);
        ASSERT_NE(nextImage()->sprite(), nullptr);
        EXPECT_EQ(nextImage()->sprite()->name, std::to_string(n));
        EXPECT_TRUE(nextImage()->enabled());
    }
}

// A stray file among the pictures, or a number without one, must not stop the game.
TEST_F(UITopTest, APictureNamedOtherwiseIsSkippedAndAMissingOneLeavesTheImageBlank) {
    testsupport::TempDir assets;
    namespace fs = std::filesystem;
    // The test adds and deletes pictures, so it works on a copy and leaves the shared assets as
    // they are.
    fs::copy(ORBFUSE_TEST_ASSETS, assets.path(), fs::copy_options::recursive);
    const fs::path pictures = assets / "Sprites/NexPhereImg";
    fs::copy_file(pictures / "8.png", pictures / "eight.png");
    fs::remove(pictures / "16.png");
    Restart();
    // The root has to point at the copy before Start, which loads the scene through Resources.
    engine::Resources::Instance().SetRoot(assets.path());
    Start();

    EXPECT_EQ(LogLines("下一个球的图片名不是数字 Sprites/NexPhereImg/eight"), 1);
    // Four pictures, less the removed 16; the stray copy of 8 adds no entry.
    EXPECT_EQ(top().nextSphereSp.size(), 3u);
    EXPECT_EQ(top().nextSphereSp.count(16), 0u);
    play().OnNextSphere.Raise(16);
    play().OnNextSphere.Raise(16);
    EXPECT_FALSE(nextImage()->enabled()) << "no wrong picture";
    EXPECT_EQ(LogLines("没有这个球的图片 16"), 1) << "logged once";
    play().OnNextSphere.Raise(8);
    // The blank left by 16 must not last: the next number with a picture turns the image on again.
    EXPECT_TRUE(nextImage()->enabled());
    EXPECT_EQ(nextImage()->sprite()->name, "8");
}

}  // namespace
}  // namespace uitest
