/*
 * Checks that game and ad settings are read from JSON files in the Config folder of an asset root,
 * and that bad or absent data falls back to defaults with a log line. The file-based tests write
 * into a temporary directory and make it the asset root before anything is loaded. Game settings
 * then pass through ConfigManager's Init and GetGameConfig, while ad settings are read through the
 * Const functions.
 */
#include "game/tables/ConfigManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/device/Device.h"
#include "engine/run/Single.h"
#include "game/tables/Const.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using Config::ConfigData::GameConfig;
using Manager::ConfigManager;

class ConfigManagerTest : public testsupport::EngineTest {
protected:
    // The unnamed stream closes at the end of its statement, so the whole text is on disk before
    // the root is set. Opening it truncates, so a second call with the same name replaces the
    // file.
    void UseConfig(const char* name, const std::string& text) {
        std::filesystem::create_directories(root_ / "Config");
        std::ofstream(root_ / "Config" / (std::string(name) + ".json"), std::ios::binary) << text;
        engine::Resources::Instance().SetRoot(root_.path());
    }
    // Writes nothing, so a load finds only what the test has already put under root_.
    void UseEmptyRoot() { engine::Resources::Instance().SetRoot(root_.path()); }
    testsupport::TempDir root_;
};

TEST_F(ConfigManagerTest, DefaultsOfAFreshConfiguration) {
    const GameConfig c;
    EXPECT_EQ(c.initCoin, 90);
    EXPECT_EQ(c.skinId, 0);
    EXPECT_EQ(c.levelUpAward, 5);
    EXPECT_EQ(c.levelUpAwardDouble, 5);
    EXPECT_EQ(c.getNumDoubel, 5);
    EXPECT_EQ(c.skinPrice, 100);
    EXPECT_EQ(c.propPrice, 50);
    EXPECT_EQ(c.shopFirseAdsCoin, 100);
    EXPECT_EQ(c.shopAdsCoin, 50);
    EXPECT_FLOAT_EQ(c.shakeRange, 0.05f);
    EXPECT_FLOAT_EQ(c.shakeTime, 1.0f);
    EXPECT_EQ(c.shakeDir, engine::Vector3(1, 1, 1));
}

TEST_F(ConfigManagerTest, AuthoredValuesReplaceDefaults) {
    // The unmatched member "unknown" must not stop the others from loading. 0.5 is exact in
    // binary, so the vector can be compared with plain equality.
    UseConfig("GameConfig", R"({"skinPrice": 250, "shakeDir": [0, 1, 0.5], "unknown": 3})");
    engine::Single<ConfigManager>::Create().Init();
    const GameConfig& c = ConfigManager::Instance().GetGameConfig();
    EXPECT_EQ(c.skinPrice, 250);
    EXPECT_EQ(c.shakeDir, engine::Vector3(0, 1, 0.5f));
    EXPECT_EQ(c.propPrice, 50);  // left out: default
}

// One bad member costs only itself. 3000000000 is above the 32-bit maximum of 2147483647, 2.5 is
// no whole number, 1e300 exceeds a float's range of about 3.4e38, and [1, 2] lacks a third
// component. The valid shakeTime beside them is still taken.
TEST_F(ConfigManagerTest, BadMembersKeepTheirDefaultsWithALogLine) {
    UseConfig("GameConfig",
              R"({"skinPrice": "lots", "propPrice": 3000000000, "getNumDoubel": 2.5,
                  "shakeRange": 1e300, "shakeDir": [1, 2], "shakeTime": 0.5})");
    engine::Single<ConfigManager>::Create().Init();
    const GameConfig& c = ConfigManager::Instance().GetGameConfig();
    EXPECT_EQ(c.skinPrice, 100);
    EXPECT_EQ(c.propPrice, 50);
    EXPECT_EQ(c.getNumDoubel, 5);
    EXPECT_FLOAT_EQ(c.shakeRange, 0.05f);
    EXPECT_EQ(c.shakeDir, engine::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(c.shakeTime, 0.5f);
    for (const char* field : {"skinPrice", "propPrice", "getNumDoubel", "shakeRange", "shakeDir"})
        EXPECT_TRUE(log().Contains(std::string("Config/GameConfig: ") + field + " has the wrong"))
            << field;
}

// The unclosed text holds skinPrice 1, so the expected 100 also proves that nothing is taken from
// a file that fails to parse.
TEST_F(ConfigManagerTest, MissingOrUnreadableConfigurationUsesDefaults) {
    const struct {
        const char* name;
        const char* text;  // nullptr: no file at all
    } cases[] = {{"missing", nullptr}, {"not JSON", "{\"skinPrice\": 1"}, {"not an object", "[1]"}};
    for (const auto& c : cases) {
        if (c.text) {
            UseConfig("GameConfig", c.text);
        } else {
            std::filesystem::remove(root_ / "Config" / "GameConfig.json");
            UseEmptyRoot();
        }
        // Without this, the message of an earlier case would satisfy the check of a later one.
        log().ClearCaptured();
        engine::Single<ConfigManager>::Create().Init();
        EXPECT_EQ(ConfigManager::Instance().GetGameConfig().skinPrice, 100) << c.name;
        EXPECT_TRUE(
            log().Contains("Config/GameConfig could not be loaded, using the default values"))
            << c.name;
    }
}

// No ConfigManager is created here: the Const functions get at the file by themselves. A list left
// out of it reads as empty, and deviceId comes from the device, not from the settings.
TEST_F(ConfigManagerTest, AdSettingsComeFromTheirConfiguration) {
    UseConfig("AdsSettings",
              R"({"csjAdsAppId": "42", "csjAdsRewardIdList": ["111111111", "222222222"],
                                 "csjAdsSplashId": "333333333"})");
    EXPECT_EQ(Const::csjAdsAppId(), "42");
    EXPECT_EQ(Const::csjAdsRewardIdList(), (std::vector<std::string>{"111111111", "222222222"}));
    EXPECT_TRUE(Const::csjAdsBannerIdList().empty());
    EXPECT_EQ(Const::csjAdsSplashId(), "333333333");
    EXPECT_EQ(Const::deviceId(), engine::Device::Instance().deviceUniqueIdentifier());
    EXPECT_EQ(Const::deviceId().size(), 64u);
}

TEST_F(ConfigManagerTest, NoAdSettingsMeansNoSlots) {
    UseEmptyRoot();
    EXPECT_TRUE(Const::csjAdsVideoIdList().empty());
    EXPECT_TRUE(Const::csjAdsSplashId().empty());
    EXPECT_TRUE(log().Contains("Config/AdsSettings could not be loaded"));
}

}  // namespace
