/*
 * Checks the device's identifier and its language. The identifier is a hash that depends on a
 * machine id and the application id; the tests supply the machine id through files of their own
 * and use Restart to see what carries over to a new run. The language comes from an override by
 * name or, without one, from the locale variables. The hash and the language mappings are tested
 * alone, without the fixture.
 */
#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/device/Environment.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

using engine::Device;
using engine::Environment;
using engine::SystemLanguage;

class DeviceTest : public testsupport::EngineTest {
protected:
    // Points the device at a machine id of our choosing.
    void MachineId(const std::string& text) {
        const fs::path file = dataDir() / "etc-machine-id";
        std::ofstream(file) << text;
        // The first path does not exist, so every use also shows that a missing file is passed
        // over. The list is a field of the Device object, and the tests fill it again after each
        // Restart.
        Device::Instance().machineIdFiles = {dataDir() / "missing-machine-id", file};
    }
};

// An empty string passes too, so the callers check the length of 64 separately.
bool IsLowerHex(const std::string& s) {
    return s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceHash, Sha256MatchesKnownAnswers) {
    // SHA-256 is defined for empty input as well, and its 32 bytes come out as 64 lower-case hex
    // digits.
    EXPECT_EQ(Device::Sha256Hex(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Device::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(DeviceTest, IdIsAStableHashThatHidesTheMachineId) {
    const std::string raw = "4f0c2e6a9d1b47c3a5e8f7b6c1d2e3f4";
    MachineId(raw + "\n");
    const std::string id = Device::Instance().deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 64u);
    EXPECT_TRUE(IsLowerHex(id)) << id;
    EXPECT_EQ(id.find(raw), std::string::npos);
    // A bare hash of the machine id would be equal in every program that computes it. Here the
    // application id has a share in it, as the change further down shows.
    EXPECT_NE(id, Device::Sha256Hex(raw));
    EXPECT_EQ(Device::Instance().deviceUniqueIdentifier(), id);

    Restart();
    MachineId(raw);  // the trailing newline is not part of the id
    EXPECT_EQ(Device::Instance().deviceUniqueIdentifier(), id);

    EXPECT_EQ(Device::Instance().applicationId(), "com.orbfuse.game");
    // The identifier must follow a change at once and come back when the old id does, so a value
    // worked out earlier must not be handed out for another application id.
    Device::Instance().SetApplicationId("com.orbfuse.other");
    const std::string other = Device::Instance().deviceUniqueIdentifier();
    EXPECT_NE(other, id);
    Device::Instance().SetApplicationId("com.orbfuse.game");
    EXPECT_EQ(Device::Instance().deviceUniqueIdentifier(), id);

    Restart();
    // A different machine id under the same application id must change the result.
    MachineId("0000000000000000000000000000000a");
    EXPECT_NE(Device::Instance().deviceUniqueIdentifier(), id);
}

TEST_F(DeviceTest, WithoutAMachineIdOneIsMadeOnceAndKept) {
    // One file is missing and the other holds nothing but white space. Both count as having no
    // machine id, so one is generated and stored in the data folder.
    Device::Instance().machineIdFiles = {dataDir() / "none", dataDir() / "blank"};
    std::ofstream(dataDir() / "blank") << " \n";
    const std::string id = Device::Instance().deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 64u);
    EXPECT_TRUE(IsLowerHex(id));
    ASSERT_TRUE(fs::exists(dataDir() / Device::kGeneratedMachineIdFile));

    Restart();
    // The restart keeps the data folder, so the stored id is found again and gives the same hash.
    Device::Instance().machineIdFiles = {dataDir() / "none"};
    EXPECT_EQ(Device::Instance().deviceUniqueIdentifier(), id);

    // Another machine (another data folder) gets another id.
    fs::remove(dataDir() / Device::kGeneratedMachineIdFile);
    Restart();
    // An empty list is allowed and leads to a generated id just as unreadable files do.
    Device::Instance().machineIdFiles = {};
    EXPECT_NE(Device::Instance().deviceUniqueIdentifier(), id);
}

TEST(SystemLanguage, LocalesMapToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // The encoding after the dot and the part after @ play no role, nor do letter case and the
    // choice between - and _. For Chinese the script outranks the region: zh_SG is simplified but
    // zh_Hant_SG traditional, and zh-Hans-HK is simplified although zh_HK is not. The language
    // code has to match as a whole, so zhx is not taken for zh.
    const Case cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::ChineseSimplified},
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-TW", SystemLanguage::ChineseTraditional},
        {"zh_Hant_SG", SystemLanguage::ChineseTraditional},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        {"ZH_cn.utf8", SystemLanguage::ChineseSimplified},
        {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"ko_KR.EUC-KR", SystemLanguage::Korean},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        {"en", SystemLanguage::English},
        {"fr_FR.UTF-8@euro", SystemLanguage::French},
        {"de_DE", SystemLanguage::German},
        {"es_MX", SystemLanguage::Spanish},
        {"pt_BR", SystemLanguage::Portuguese},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"nb_NO", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"zhx_CN", SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::SystemLanguageFromLocale(c.locale), c.expected)
            << c.locale << " gave "
            << engine::SystemLanguageName(engine::SystemLanguageFromLocale(c.locale));
}

TEST(SystemLanguage, EveryNameReadsBackAsItsLanguage) {
    std::set<std::string_view> names;
    // Relies on the values running from 0 without gaps and on Unknown being the last. A language
    // added after Unknown would not be tested.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        const std::string_view name = engine::SystemLanguageName(language);
        // insert reports false for a name already in the set, which would mean two languages share
        // one name.
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        const auto back = engine::SystemLanguageFromName(name);
        ASSERT_TRUE(back) << name;
        // Chinese is the one value that does not come back as itself: its name reads as
        // ChineseSimplified, so code that chooses by language need not expect the general value
        // from a name.
        EXPECT_EQ(*back, language == SystemLanguage::Chinese ? SystemLanguage::ChineseSimplified
                                                             : language)
            << name;
    }
    EXPECT_FALSE(engine::SystemLanguageFromName("Klingon"));
}

TEST_F(DeviceTest, LanguageComesFromTheFirstLocaleVariableSet) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SystemLanguage expected;
    };
    // The order is LC_ALL, LC_MESSAGES, LANG, and an empty variable is passed over like an unset
    // one: the third row gets past two empty strings to LANG.
    const Case cases[] = {
        {"ja_JP.UTF-8", "zh_CN.UTF-8", "en_US.UTF-8", SystemLanguage::Japanese},
        {nullptr, "zh_TW.UTF-8", "en_US.UTF-8", SystemLanguage::ChineseTraditional},
        {"", "", "zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {nullptr, nullptr, "ko_KR.UTF-8", SystemLanguage::Korean},
        {nullptr, nullptr, nullptr, SystemLanguage::Unknown},
    };
    Environment& env = Environment::Instance();
    // A null pointer removes the variable while an empty string sets it to nothing; the table
    // needs both. Every row puts all three, so nothing is left over from the row before.
    auto put = [&env](const char* name, const char* value) {
        value ? env.Set(name, value) : env.Unset(name);
    };
    for (const Case& c : cases) {
        put("LC_ALL", c.lcAll);
        put("LC_MESSAGES", c.lcMessages);
        put("LANG", c.lang);
        EXPECT_EQ(Device::Instance().systemLanguage(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST_F(DeviceTest, TheLanguageOptionOverridesTheLocale) {
    Environment::Instance().Set("LANG", "ja_JP.UTF-8");
    Device& device = Device::Instance();
    EXPECT_TRUE(device.SetLanguageOverride("Chinese"));
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::ChineseSimplified);
    // The locale changes while an override is in force, which must not show until the override is
    // cleared. The last check then expects this value and not the Japanese one from the start, so
    // the locale is read afresh.
    Environment::Instance().Set("LANG", "zh_TW.UTF-8");
    EXPECT_TRUE(device.SetLanguageOverride("English"));
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::English);

    // An unknown name is refused and logged, and the earlier override stays in force.
    EXPECT_FALSE(device.SetLanguageOverride("Elvish"));
    EXPECT_TRUE(log().Contains("Elvish"));
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::English);

    device.ClearLanguageOverride();
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::ChineseTraditional);
}

}  // namespace
