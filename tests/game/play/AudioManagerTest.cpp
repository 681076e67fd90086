/*
 * Exercises the game's sounds through a null audio backend that records each clip it is asked to
 * play, so the checks read counts, loop and audible flags and the mute state instead of listening
 * to a device. The player's sound and music settings drive the manager, which plays through the
 * engine's audio system into that record. Because the record keeps growing, a test clears it just
 * before the actions it wants to count.
 */
#include "game/play/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/player/PlayerManager.h"
#include "platform/headless/NullAudio.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

class AudioManagerTest : public PlayTest {
protected:
    AudioManager& audio() { return *AudioManager::Instance(); }
    platform::NullAudio& out() {
        return *engine::AudioSystem::Instance().backendAs<platform::NullAudio>();
    }
    // Clips are recorded under their resource path, so Played("Fuse") counts "Music/Fuse".
    int Played(const char* clip) { return out().CountPlayed(std::string("Music/") + clip); }
    // A missing source counts as silence, so a failed load shows up as a failed check and not as a
    // crash.
    bool MusicOn() { return audio().bgAS && audio().bgAS->isPlaying(); }
    PlayerManager& player() { return PlayerManager::Instance(); }
};

TEST_F(AudioManagerTest, TheMusicStartsWithTheGameFromTheResource) {
    EXPECT_EQ(AudioManager::Instance(), &audio());
    EXPECT_EQ(audio().gameObject()->name, "AudioManager");
    ASSERT_NE(audio().bgAS, nullptr);
    ASSERT_NE(audio().levelUpAs, nullptr);
    ASSERT_NE(audio().audioListener, nullptr);
    for (const char* clip : {"Bgm", "Down", "Fuse", "LevelUp", "Click"})
        EXPECT_TRUE(audio().audioClips.count(clip)) << clip;
    EXPECT_TRUE(MusicOn());
    EXPECT_EQ(Played("Bgm"), 1);
    // The front entry is the first clip played since the start, so the looping one has to be the
    // music.
    EXPECT_TRUE(out().played().front().loop);
    EXPECT_FALSE(out().muted());
}

TEST_F(AudioManagerTest, EffectsFollowTheSoundSettingAndMusicTheMusicSetting) {
    const struct {
        bool sfx;
        // The order matters: music goes on, on, off, off, so the loop ends with it off and the
        // check after the loop sees a real change from off to on.
        bool music;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sfx << ", music " << c.music);
        player().SetIsSfs(c.sfx);
        player().SetIsMusic(c.music);
        EXPECT_EQ(MusicOn(), c.music);  // at once, as the setting changes
        // Cleared only after both settings are applied: music started by the setting itself must
        // not count against the zero expected for "Bgm" below.
        out().ClearPlayed();
        audio().PlayDown();
        audio().PlayFuse();
        player().AddLevel(1);  // the level-up jingle
        StepFrames(1);
        const int effects = c.sfx ? 1 : 0;
        EXPECT_EQ(Played("Down"), effects);
        EXPECT_EQ(Played("Fuse"), effects);
        EXPECT_EQ(Played("LevelUp"), effects);
        EXPECT_EQ(Played("Bgm"), 0);  // effects never restart the music
        EXPECT_EQ(MusicOn(), c.music);
    }
    // Switching the music on plays it from its start.
    player().SetIsMusic(true);
    // The last clearing happened with the music off, so the single entry comes from this switch
    // alone.
    EXPECT_EQ(Played("Bgm"), 1);
}

// Effects never cut each other off: each has an audio point of its own, even past the pool's
// fifteen.
TEST_F(AudioManagerTest, OverlappingEffectsAllSound) {
    out().ClearPlayed();
    // No frame passes between the calls, so no effect can finish before the next one starts.
    for (int i = 0; i < 20; ++i)
        audio().PlayFuse();
    EXPECT_EQ(Played("Fuse"), 20);
    EXPECT_EQ(out().audibleCount(), 21);  // and the music
}

TEST_F(AudioManagerTest, AVideoSilencesEverythingUntilItEnds) {
    const struct {
        bool music;
        bool musicAfter;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music);
        player().SetIsMusic(c.music);
        audio().PlayFuse();  // already playing when the video starts
        // Cleared for each case, so messages logged in the first case cannot satisfy the second.
        log().ClearCaptured();
        audio().Mute();
        EXPECT_TRUE(log().Contains("静音"));
        EXPECT_FALSE(MusicOn());
        EXPECT_TRUE(out().muted());
        EXPECT_EQ(out().audibleCount(), 0);
        audio().PlayDown();
        // A muted clip is still recorded, only marked inaudible, which makes the back entry the
        // one just requested.
        EXPECT_FALSE(out().played().back().audible);

        audio().RestoreTheVoice();
        EXPECT_TRUE(log().Contains("声音组件是否启用False"));
        EXPECT_TRUE(log().Contains("恢复声音"));
        EXPECT_FALSE(out().muted());
        // Restoring must bring back the music only where the setting allows it: with music off it
        // stays silent, though effects are audible again.
        EXPECT_EQ(MusicOn(), c.musicAfter);
        audio().PlayDown();
        EXPECT_TRUE(out().played().back().audible);
    }
}

TEST_F(AudioManagerTest, ADropAndAFusionSoundInPlay) {
    play().DestroyCurrentSphere();
    Place(4, {0, -2.4f + 0.233f, 0});
    StepFrames(30);
    // The resting sphere has had 30 frames to settle, so sounds from placing it are left out of
    // the counts.
    out().ClearPlayed();
    Wait(4);
    Tap();
    EXPECT_EQ(Played("Down"), 1);
    ASSERT_TRUE(RunUntil([&] { return BoardCount(8) == 1; }, 240));
    EXPECT_EQ(Played("Fuse"), 1);
    // Still one after the merge: the new 8 appearing on the board makes no drop sound of its own.
    EXPECT_EQ(Played("Down"), 1);
}

}  // namespace
}  // namespace playtest
