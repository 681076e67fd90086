// The authored tables and configuration under assets/ as the game ships them.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/Const.h"
#include "game/tables/GetAwardModel.h"
#include "game/tables/LevelDataModel.h"
#include "game/tables/ModelManager.h"
#include "game/tables/PropDataModel.h"
#include "game/tables/ScoreDataModel.h"
#include "game/tables/SkinDataModel.h"
#include "tests/support/EngineTest.h"

namespace {

using Tables::ModelManager;

// Loads the real tables and configuration before each test. These tests check data as well as
// code, so an edit to a shipped table can break them.
class ShippedTablesTest : public testsupport::EngineTest {
protected:
    // Loading happens here, after the base fixture is constructed, so that complaints are already
    // in the captured log when a test body starts.
    ShippedTablesTest() {
        ModelManager::Instance().InitSystemData();
        Manager::ConfigManager::Instance().Init();
    }
    ModelManager& models = ModelManager::Instance();
};

TEST_F(ShippedTablesTest, LoadWithoutComplaint) {
    // Even one captured line fails the test, and its text becomes the failure message.
    for (const auto& line : log().Captured())
        ADD_FAILURE() << line.text;
    // A missing file leaves an empty table behind, so a count of zero catches that too.
    for (const std::string& name : models.fileList)
        EXPECT_GT(models.Count(name), 0) << name;
}

TEST_F(ShippedTablesTest, LevelsRunFromOneWithoutGapsAndNeverGetEasier) {
    const auto levels = models.getModels<Tables::LevelDataModel>("LevelData");
    // Stops the test on a wrong size, because the next line reads the first element.
    ASSERT_EQ(levels.size(), 30u);
    EXPECT_EQ(levels[0].second->num(), 5);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Ids start at 1 while the index starts at 0, so index 0 must hold level 1 and index 29
        // level 30.
        EXPECT_EQ(levels[i].first, static_cast<int>(i) + 1);
        EXPECT_EQ(levels[i].second->level(), levels[i].first);
        if (i > 0) {
            EXPECT_GE(levels[i].second->num(), levels[i - 1].second->num());
        }
    }
}

TEST_F(ShippedTablesTest, EverySphereNumberHasAScoreAndAwardsGrow) {
    // Doubling from 2 to 4096 visits twelve numbers. Together with the count of 12 below, this
    // shows that the table has no rows besides these.
    for (int n = 2; n <= 4096; n *= 2) {
        const auto* score = models.getModel<Tables::ScoreDataModel>("ScoreData", n);
        ASSERT_NE(score, nullptr) << n;
        EXPECT_GT(score->num(), 0);
    }
    EXPECT_EQ(models.Count("ScoreData"), 12);
    // Starting at zero makes the first award positive, and each later one must be strictly larger.
    int previous = 0;
    for (int n : {512, 1024, 2048, 4096}) {
        const auto* award = models.getModel<Tables::GetAwardModel>("GetAward", n);
        ASSERT_NE(award, nullptr) << n;
        EXPECT_GT(award->coin(), previous) << n;
        previous = award->coin();
    }
}

TEST_F(ShippedTablesTest, PropsAndSkinsNameTheGeneratedArt) {
    const auto* bomb = models.getModel<Tables::PropDataModel>("PropData", 0);
    const auto* needle = models.getModel<Tables::PropDataModel>("PropData", 1);
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(needle, nullptr);
    EXPECT_EQ(bomb->shopIcon(), "Sprites/Prop/bomb");
    // Parsing deletes "/n", so this path cannot be authored as it reads. One spelling that works
    // is "Prop//nneedle": a single pass removes the inner "/n" and leaves "Prop/needle".
    EXPECT_EQ(needle->shopIcon(), "Sprites/Prop/needle");  // survives the "/n" deletion
    const auto skins = models.getModels<Tables::SkinDataModel>("SkinData");
    ASSERT_GE(skins.size(), 8u);
    // Skin ids run from 0 without gaps, and the art paths follow from the id: skin 3 needs
    // "Sprites/Shop/skin_3" and "Textures/Skin/3/mian". A new skin has to keep to both patterns.
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const auto& [id, skin] = skins[i];
        EXPECT_EQ(id, static_cast<int>(i));
        const std::string n = std::to_string(id);
        EXPECT_EQ(skin->icon(), "Sprites/Shop/skin_" + n);
        EXPECT_EQ(skin->mian(), "Textures/Skin/" + n + "/mian");
        EXPECT_EQ(skin->kuang(), "Textures/Skin/" + n + "/kuang");
        EXPECT_EQ(skin->di(), "Textures/Skin/" + n + "/di");
    }
    EXPECT_NE(models.getModel<Tables::SkinDataModel>("SkinData", 3), nullptr);  // a new player's
}

TEST_F(ShippedTablesTest, ConfigurationHoldsTheDefaults) {
    // The fields are compared one by one, so a field added to GameConfig is not covered until it
    // gets a line here.
    const Config::ConfigData::GameConfig shipped =
        Manager::ConfigManager::Instance().GetGameConfig();
    const Config::ConfigData::GameConfig defaults;
    EXPECT_EQ(shipped.initCoin, defaults.initCoin);
    EXPECT_EQ(shipped.skinId, defaults.skinId);
    EXPECT_EQ(shipped.levelUpAward, defaults.levelUpAward);
    EXPECT_EQ(shipped.levelUpAwardDouble, defaults.levelUpAwardDouble);
    EXPECT_EQ(shipped.getNumDoubel, defaults.getNumDoubel);
    EXPECT_EQ(shipped.skinPrice, defaults.skinPrice);
    EXPECT_EQ(shipped.propPrice, defaults.propPrice);
    EXPECT_EQ(shipped.shopFirseAdsCoin, defaults.shopFirseAdsCoin);
    EXPECT_EQ(shipped.shopAdsCoin, defaults.shopAdsCoin);
    // Floats are compared exactly here, so the number in the file must round to the same float as
    // the default.
    EXPECT_EQ(shipped.shakeRange, defaults.shakeRange);
    EXPECT_EQ(shipped.shakeTime, defaults.shakeTime);
    EXPECT_EQ(shipped.shakeDir, defaults.shakeDir);
}

TEST_F(ShippedTablesTest, AdSlotsAreNineDigitIds) {
    // Taking addresses works because these getters return references; a getter that returned by
    // value would not compile here.
    for (const auto* list : {&Const::csjAdsBannerIdList(), &Const::csjAdsRewardIdList(),
                             &Const::csjAdsVideoIdList(), &Const::csjAdsDrawIdList()}) {
        // Must stop the test on an empty list, since calling front() on one is undefined.
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(list->front().size(), 9u);
        // Finding no character outside the digits means that the whole id is numeric.
        EXPECT_EQ(list->front().find_first_not_of("0123456789"), std::string::npos);
    }
    EXPECT_EQ(Const::csjAdsSplashId().size(), 9u);
    EXPECT_FALSE(Const::csjAdsAppId().empty());
    EXPECT_EQ(Const::interstitiaTime, 90);
}

}  // namespace
