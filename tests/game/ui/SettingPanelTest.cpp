/*
 * Drives the settings panel by taps in a running game and follows each switch from its widget to
 * the profile, to its change event and to what it silences. The fixture's table pairs a toggle's
 * path with its getter and event, so the loops put every switch through the same steps. The tests
 * count on a fresh profile having all three switches on, except where one is written first and the
 * program started again to load it. The panel is opened before a switch is tapped, because a tap
 * goes to the widget's place on the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/play/AudioManager.h"
#include "game/play/MBVibrations.h"
#include "game/play/ObjectPool.h"
#include "services/haptics/Haptics.h"
#include "tests/game/ui/UIManagerTest.h"

namespace uitest {
namespace {

using nlohmann::json;

class SettingPanelTest : public InterfaceTest {
protected:
    struct Switch {
        const char* path;
        // Pointers to members name no object, so the table is built once and applied to whatever
        // player() returns at each use.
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
        // Declared after `announced`, so it is destroyed before the vector its callback writes to.
        auto sub = (player().*s.changed).Connect([&](bool on) { announced.push_back(on); });
        // Two taps give off and then on only from a switch that starts on; the expected list below
        // rests on this.
        ASSERT_TRUE((player().*s.stored)());
        Tap(s.path);
        EXPECT_FALSE(Widget<engine::Toggle>(s.path)->isOn());
        EXPECT_FALSE((player().*s.stored)());
        Tap(s.path);
        EXPECT_TRUE((player().*s.stored)());
        // One event for each tap, carrying the new value: a repeated announcement would make the
        // list longer.
        EXPECT_EQ(announced, (std::vector<bool>{false, true}));
    }
}

TEST_F(SettingPanelTest, TheSwitchesReachTheMusicTheSoundEffectsAndTheHaptics) {
    AudioManager& audio = *AudioManager::Instance();
    ObjectPool& pool = ObjectPool::Instance();
    services::Haptics& haptics = services::Haptics::Instance();
    Tap("Top/SettingBtn");
    ASSERT_TRUE(audio.bgAS->isPlaying());

    Tap(kMusic);
    EXPECT_FALSE(audio.bgAS->isPlaying()) << "the music stops at once";
    Tap(kSfx);
    // An effect takes an idle audio point from the pool, so an unchanged count means none was
    // started.
    const std::size_t idle = pool.IdleAsPoints();
    audio.PlayFuse();
    EXPECT_EQ(pool.IdleAsPoints(), idle) << "no effect played";
    Tap(kVibbation);
    // Pulses are compared with the count just before, while the pattern count must still be zero.
    const int pulses = haptics.PulseCount();
    MBVibrations::Instance().Vibrations();
    MBVibrations::Instance().PlayAHAP(8);
    EXPECT_EQ(haptics.PulseCount(), pulses);
    EXPECT_EQ(haptics.PatternCount(), 0);

    for (const char* path : {kMusic, kSfx, kVibbation})
        Tap(path);
    EXPECT_TRUE(audio.bgAS->isPlaying());
    audio.PlayFuse();
    // With 4 idle points the count stays 4 while effects are off and is 3 here. The count is
    // unsigned, so at least one point has to be idle for the subtraction to make sense.
    EXPECT_EQ(pool.IdleAsPoints(), idle - 1) << "an effect on an audio point of its own";
    MBVibrations::Instance().Vibrations();
    EXPECT_EQ(haptics.PulseCount(), pulses + 1);
}

TEST_F(SettingPanelTest, TheSwitchesStartFromTheStoredValues) {
    // Mixed values tell a loaded setting from a default: toggles that all came up alike would
    // fail.
    WriteProfile({{"isSfx", false}, {"isMusic", true}, {"isVibbation", false}});
    StartAgain();
    EXPECT_FALSE(Widget<engine::Toggle>(kSfx)->isOn());
    EXPECT_TRUE(Widget<engine::Toggle>(kMusic)->isOn());
    EXPECT_FALSE(Widget<engine::Toggle>(kVibbation)->isOn());
    EXPECT_FALSE(player().GetIsSfx()) << "handing the stored value back changes nothing";
    EXPECT_TRUE(player().GetIsMusic());
    EXPECT_FALSE(player().GetIsVibbation());
}

// A switched-off setting shows it in its icon too, struck through, from the start and as it is
// switched; the icon's picture is there to be drawn.
TEST_F(SettingPanelTest, EachIconShowsWhetherItsSettingIsOff) {
    WriteProfile({{"isSfx", false}, {"isMusic", true}, {"isVibbation", false}});
    StartAgain();
    const auto icon = [this](const Switch& s) {
        std::string row = s.path;
        // Cuts the path at its last slash, so ".../SFX/Toggle" leads to its sibling
        // ".../SFX/Icon".
        row = row.substr(0, row.rfind('/'));
        return Widget<engine::Image>(row + "/Icon");
    };
    const auto off = [&](const Switch& s) {
        const std::string& path = icon(s)->spritePath;
        // The length test comes first because size() - 4 would wrap round on a shorter path and
        // compare would throw.
        return path.size() > 4 && path.compare(path.size() - 4, 4, "_off") == 0;
    };
    Tap("Top/SettingBtn");
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.path);
        EXPECT_EQ(off(s), !(player().*s.stored)()) << icon(s)->spritePath;
        // Two taps show the icon in both states and leave the setting as it was stored.
        for (int i = 0; i < 2; ++i) {
            Tap(s.path);
            EXPECT_EQ(off(s), !(player().*s.stored)()) << icon(s)->spritePath;
            EXPECT_NE(icon(s)->sprite(), nullptr) << icon(s)->spritePath;
        }
    }
}

}  // namespace
}  // namespace uitest
