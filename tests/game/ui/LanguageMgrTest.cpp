/*
 * Checks how the interface language is chosen from the device's locale, at start and on return
 * from the background. The LANG variable plays the device setting, and the outcome is read in
 * three places: the manager's languageStr, the localization's current language and a label on
 * screen. A locale must be in place before Start, or before the pause ends, because those are the
 * moments at which it is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/Device.h"
#include "engine/device/Environment.h"
#include "engine/ui/Localization.h"
#include "game/ui/LanguageMgr.h"
#include "tests/game/ui/UIManagerTest.h"

namespace uitest {
namespace {

class LanguageMgrTest : public InterfaceTest {
protected:
    // A fresh start of the program on a device set to this locale.
    void StartIn(const char* locale) {
        // The order matters: the old run is torn down, the locale is set, and only then does the
        // new run start and read it.
        Restart();
        engine::Environment::Instance().Set("LANG", locale);
        Start();
    }
    std::string shown() { return TextOf("Top/NextBg/Label"); }
    LanguageMgr& language() { return *LanguageMgr::Instance(); }
};

TEST_F(LanguageMgrTest, TheSystemLanguageChoosesChineseOrEnglishAtStart) {
    // The three Chinese locales, simplified and traditional, share one language and label; the
    // others, the plain C locale included, fall back to English.
    const struct {
        const char* locale;
        const char* language;
        const char* label;
    } cases[] = {
        {"zh_CN.UTF-8", "Chinese", "下一个"}, {"zh_TW.UTF-8", "Chinese", "下一个"},
        {"zh_HK.UTF-8", "Chinese", "下一个"}, {"ja_JP.UTF-8", "English", "Next"},
        {"en_GB.UTF-8", "English", "Next"},   {"C", "English", "Next"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        StartIn(c.locale);
        EXPECT_EQ(language().languageStr, c.language);
        EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), c.language);
        EXPECT_EQ(shown(), c.label);
    }
}

TEST_F(LanguageMgrTest, TheLanguageOptionWinsOverTheSystemLanguage) {
    Restart();
    engine::Environment::Instance().Set("LANG", "en_US.UTF-8");
    // Set against an English locale, so a Chinese result can only have come from the override.
    engine::Device::Instance().SetLanguageOverride("Chinese");
    Start();
    EXPECT_EQ(language().languageStr, "Chinese");
    EXPECT_EQ(shown(), "下一个");
}

TEST_F(LanguageMgrTest, AChangeMadeInTheBackgroundIsTakenOnReturnAndNothingElseIs) {
    int switches = 0;
    auto sub = engine::Localization::Instance().onLanguageChanged.Connect(
        [&](const std::string&) { ++switches; });
    // A pause and return with no change of locale must not raise the event, which would refresh
    // the texts for nothing.
    runtime().SetPaused(true);
    runtime().SetPaused(false);
    EXPECT_EQ(switches, 0) << "same language, nothing to do";

    runtime().SetPaused(true);
    engine::Environment::Instance().Set("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(language().languageStr, "English") << "nothing while in the background";
    runtime().SetPaused(false);
    EXPECT_EQ(language().languageStr, "Chinese");
    EXPECT_EQ(shown(), "下一个");
    EXPECT_EQ(switches, 1);

    runtime().SetPaused(true);
    // French has no texts of its own here, so leaving Chinese for it lands on English and counts
    // as the second switch.
    engine::Environment::Instance().Set("LANG", "fr_FR.UTF-8");
    runtime().SetPaused(false);
    EXPECT_EQ(shown(), "Next");
    EXPECT_EQ(switches, 2);
}

}  // namespace
}  // namespace uitest
