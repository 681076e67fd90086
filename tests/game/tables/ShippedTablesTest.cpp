// The authored tables and configuration under assets/ as the game ships them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/run/Single.h"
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

// Sets no asset root and writes no files of its own. Both managers are loaded before a test body
// starts, so whatever loading logs is already captured when the test looks.
class ShippedTablesTest : public testsupport::EngineTest {
protected:
    ShippedTablesTest() {
        engine::Single<ModelManager>::Create().InitSystemData();
        engine::Single<Manager::ConfigManager>::Create().Init();
    }
    // Members are initialised before the constructor body runs, so this reference is bound before
    // the tables load. It sees them because Create in the body hands back the same manager.
    ModelManager& models = engine::Single<ModelManager>::Create();
};

// Nothing may clear the log before this loop, since the messages it looks for were written during
// construction. Each one becomes a failure that carries its own text.
TEST_F(ShippedTablesTest, LoadWithoutComplaint) {
    for (const auto& line : log().Captured())
        ADD_FAILURE() << line.text;
    // Goes by the manager's own list, so a table added there is checked here without a change to
    // this test.
    for (const std::string& name : models.fileList)
        EXPECT_GT(models.Count(name), 0) << name;
}

TEST_F(ShippedTablesTest, LevelsRunFromOneWithoutGapsAndNeverGetEasier) {
    const auto levels = models.getModels<Tables::LevelDataModel>("LevelData");
    // Must stop the test on a mismatch, because the next check indexes the first element.
    ASSERT_EQ(levels.size(), 30u);
    EXPECT_EQ(levels[0].second->num(), 5);
    // Position i must hold id i + 1, from 1 at position 0 to 30 at position 29. This catches gaps
    // and also relies on getModels returning ids in ascending order. Equal num values on
    // neighbouring levels are allowed, a drop is not.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].first, static_cast<int>(i) + 1);
        EXPECT_EQ(levels[i].second->level(), levels[i].first);
        if (i > 0) {
            EXPECT_GE(levels[i].second->num(), levels[i - 1].second->num());
        }
    }
}

// Doubling from 2 to 4096 visits 2^1 to 2^12, twelve numbers. The count of 12 then proves that the
// score table holds no other id.
TEST_F(ShippedTablesTest, EverySphereNumberHasAScoreAndAwardsGrow) {
    for (int n = 2; n <= 4096; n *= 2) {
        const auto* score = models.getModel<Tables::ScoreDataModel>("ScoreData", n);
        ASSERT_NE(score, nullptr) << n;
        EXPECT_GT(score->num(), 0);
    }
    EXPECT_EQ(models.Count("ScoreData"), 12);
    // Starting from 0 makes the first award positive, and each later one must be strictly larger
    // than the one before.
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
    // The deletion of "/n" would turn a plain "Prop/needle" into "Propeedle". Written as
    // "Prop//nneedle", the cell loses one "/n" in the single pass and comes out as "Prop/needle".
    EXPECT_EQ(needle->shopIcon(), "Sprites/Prop/needle");  // survives the "/n" deletion
    const auto skins = models.getModels<Tables::SkinDataModel>("SkinData");
    ASSERT_GE(skins.size(), 8u);
    // Ids start at 0 and have no gaps, and each path is derived from the id: skin 2 must use
    // "Textures/Skin/2/mian" and its siblings.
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

// Asks the type itself which members it reads, through the field list its Describe fills, so the
// expected names cannot drift from the code. A set is returned so that the order of description
// does not matter.
template <class T>
std::set<std::string> MembersOf() {
    engine::FieldList<T> fields;
    T::Describe(fields);
    std::set<std::string> names;
    for (const auto& field : fields.fields())
        names.insert(field.name);
    return names;
}

// A member misspelt in a configuration file is passed over without a word and its field keeps
// the default; one the game added but the file lacks does the same. The shipped files name
// exactly the members the game reads, each of a type it takes.
TEST_F(ShippedTablesTest, TheConfigurationFilesNameEveryMemberTheGameReadsAndNoOther) {
    const struct {
        const char* name;
        std::set<std::string> members;
    } files[] = {{"Config/GameConfig", MembersOf<Config::ConfigData::GameConfig>()},
                 {"Config/AdsSettings", MembersOf<Const::AdsSettings>()}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const engine::TextAsset* text = engine::Resources::Instance().LoadText(file.name);
        ASSERT_NE(text, nullptr);
        // With exceptions turned off, text that does not parse gives a discarded value, which is
        // no object, so the assertion below ends the test instead of a thrown error.
        const nlohmann::json json = nlohmann::json::parse(text->text, nullptr, false);
        ASSERT_TRUE(json.is_object());
        // Keys named "//" are left out, which lets a configuration file carry remarks. Comparing
        // whole sets catches a misspelt, an absent and a surplus member in one check.
        std::set<std::string> written;
        for (const auto& [key, value] : json.items())
            if (key != "//")
                written.insert(key);
        EXPECT_EQ(written, file.members);
    }
    // The sets above compare names only. This load makes a value of the wrong type in the ad
    // settings show up in the log. The game settings were already loaded by the fixture, so the
    // loop that follows covers both files.
    EXPECT_TRUE(Manager::ConfigManager::GetConfig<Const::AdsSettings>("AdsSettings"));
    for (const auto& line : log().Captured())
        ADD_FAILURE() << line.text;
}

// The shipped values are ones the rules can work with.
TEST_F(ShippedTablesTest, TheConfiguredValuesAreOnesTheGameCanUse) {
    const Config::ConfigData::GameConfig& c = Manager::ConfigManager::Instance().GetGameConfig();
    const auto nineDigits = [](const std::string& id) {
        return id.size() == 9 && id.find_first_not_of("0123456789") == std::string::npos;
    };
    std::set<std::string> slots;
    bool oneSlotEach = true;
    // Taking these addresses works only because the functions return references to lists that
    // outlive the call.
    for (const auto* list : {&Const::csjAdsBannerIdList(), &Const::csjAdsRewardIdList(),
                             &Const::csjAdsVideoIdList(), &Const::csjAdsDrawIdList()}) {
        // The size test must stay ahead of front(), which is undefined on an empty list. The &&
        // chain stops there when a list has no slot.
        oneSlotEach = oneSlotEach && list->size() == 1 && nineDigits(list->front());
        slots.insert(list->begin(), list->end());
    }
    // Four lists of one slot each plus the splash slot make five entries. The set merges equal
    // ids, so a slot shared by two formats would leave four.
    slots.insert(Const::csjAdsSplashId());
    // The conditions are worked out first and then checked one by one without stopping, so a
    // single run names every rule that fails.
    const struct {
        const char* what;
        bool holds;
    } cases[] = {
        {"a new player's fallback skin is in the skin table",
         models.getModel<Tables::SkinDataModel>("SkinData", c.skinId) != nullptr},
        {"a doubled award pays more than the plain one", c.getNumDoubel > 1},
        {"a skin and a prop cost coins", c.skinPrice > 0 && c.propPrice > 0},
        {"the shop's videos pay, the first at least as well as the later ones",
         c.shopAdsCoin > 0 && c.shopFirseAdsCoin >= c.shopAdsCoin},
        {"a camera shake moves and ends", c.shakeRange > 0 && c.shakeTime > 0},
        {"every ad format has one slot of nine digits", oneSlotEach},
        {"the splash slot is nine digits too", nineDigits(Const::csjAdsSplashId())},
        {"no two formats share a slot", slots.size() == 5},
        {"the ad network knows the game", !Const::csjAdsAppId().empty()},
    };
    for (const auto& check : cases)
        EXPECT_TRUE(check.holds) << check.what;
}

}  // namespace
