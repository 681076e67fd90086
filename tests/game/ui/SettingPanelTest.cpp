#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "tests/game/ui/UIManagerTest.h"

namespace uitest {
namespace {

using nlohmann::json;

class SettingPanelTest : public InterfaceTest {
protected:
    struct Switch {
        const char* path;
        bool (PlayerManager::*stored)() const;
        engine::Event<bool> PlayerManager::*changed;
    };
    static constexpr const char* kSfx = "SettingPanel/SettingBg/Setting/SFX/Toggle";
    static constexpr const char* kMusic = "SettingPanel/SettingBg/Setting/MUSIC/Toggle";
    static constexpr const char* kVibbation = "SettingPanel/SettingBg/Setting/VIBBATION/Toggle";
    const std::vector<Switch> switches{
        {kSfx, &PlayerManager::GetIsSfx, &PlayerManager::SfxChangeEvent},
        {kMusic, &PlayerManager::GetIsMusic, &PlayerManager::MusicChangeEvent},
        {kVibbation, &PlayerManager::GetIsVibbation, &PlayerManager::VibbationChangedEvent},
    };
};

TEST_F(SettingPanelTest, OpensFromTheHudClosesWithItsBackButtonAndLeavesPlayRunning) {
    EXPECT_FALSE(Shown("SettingPanel"));
    Tap("Top/SettingBtn");
    EXPECT_TRUE(Shown("SettingPanel"));
    EXPECT_TRUE(play().isGame) << "settings do not pause play";
    Tap("SettingPanel/SettingBg/BackBtn");
    EXPECT_FALSE(Shown("SettingPanel"));
}

TEST_F(SettingPanelTest, EachSwitchIsKeptByTheProfileAndAnnounced) {
    Tap("Top/SettingBtn");
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.path);
        std::vector<bool> announced;
        auto sub = (player().*s.changed).Connect([&](bool on) { announced.push_back(on); });
        ASSERT_TRUE((player().*s.stored)());
        Tap(s.path);
        EXPECT_FALSE(Widget<engine::Toggle>(s.path)->isOn());
        EXPECT_FALSE((player().*s.stored)());
        Tap(s.path);
        EXPECT_TRUE((player().*s.stored)());
        EXPECT_EQ(announced, (std::vector<bool>{false, true}));
    }
}

TEST_F(SettingPanelTest, TheSwitchesStartFromTheStoredValues) {
    WriteProfile({{"isSfx", false}, {"isMusic", true}, {"isVibbation", false}});
    StartAgain();
    EXPECT_FALSE(Widget<engine::Toggle>(kSfx)->isOn());
    EXPECT_TRUE(Widget<engine::Toggle>(kMusic)->isOn());
    EXPECT_FALSE(Widget<engine::Toggle>(kVibbation)->isOn());
    EXPECT_FALSE(player().GetIsSfx()) << "handing the stored value back changes nothing";
    EXPECT_TRUE(player().GetIsMusic());
    EXPECT_FALSE(player().GetIsVibbation());
}

}  // namespace
}  // namespace uitest
