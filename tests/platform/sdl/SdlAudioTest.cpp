/*
 * Plays small WAV files, written afresh for each test, through the SDL mixer backend and checks
 * decoding, voice handles and shutdown. A clip is decoded first, then played, and the handle that
 * Play() returns is what the tests use to ask about or stop that one sound. Clips and backend are
 * owned separately, so either may be destroyed first.
 */
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Unique.h"
#include "tests/support/SoundFile.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AudioClip;
using platform::SdlAudio;

// The real mixer on SDL's dummy output, which mixes and throws the sound away, so channel
// bookkeeping behaves as on a sound card.
class SdlAudioTest : public ::testing::Test {
protected:
    SdlAudioTest() {
        // SDL reads this variable when it starts audio, so it must be set before the backend is
        // created at the end of this constructor.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        log.StartCapture();
        testsupport::WriteWav(dir / "long.wav", 5.0, 22050, 1);
        testsupport::WriteWav(dir / "short.wav", 0.05, 22050, 2);
        // It starts with a WAV file's first four letters, but no valid header follows them.
        std::ofstream(dir / "broken.wav") << "RIFF not a sound at all";
        audio = engine::MakeUnique<SdlAudio>(log);
    }

    // Returns null when the file cannot be decoded, which is how the tests see a refusal.
    engine::Unique<AudioClip> Load(const char* name) {
        auto clip = engine::MakeUnique<AudioClip>();
        clip->path = std::string("Music/") + name;
        if (!audio->Decode(dir / name, *clip))
            return nullptr;
        return clip;
    }

    // Members are destroyed in reverse order, so the backend goes before the log it was given.
    engine::Log log;
    testsupport::TempDir dir;
    engine::Unique<SdlAudio> audio;
};

TEST_F(SdlAudioTest, DecodesClipsWithTheirLengthAndRefusesBrokenFiles) {
    ASSERT_TRUE(audio->open()) << SDL_GetError();
    auto clip = Load("long.wav");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 5.0f, 0.01f);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 22050);
    EXPECT_FALSE(Load("broken.wav"));
    EXPECT_FALSE(Load("absent.wav"));
}

TEST_F(SdlAudioTest, MoreSoundsThanChannelsAllPlayAndStopOneByOne) {
    ASSERT_TRUE(audio->open()) << SDL_GetError();
    auto clip = Load("long.wav");
    ASSERT_TRUE(clip);
    std::vector<SdlAudio::Voice> voices;
    // The clip lasts five seconds, so the first voices should still be sounding when the last one
    // starts, and the eight extra ones cannot simply take over finished channels.
    for (int i = 0; i < SdlAudio::kInitialChannels + 8; ++i)
        voices.push_back(audio->Play(*clip, 0.5f, false));
    EXPECT_GT(audio->channelCount(), SdlAudio::kInitialChannels);
    for (auto v : voices)
        EXPECT_TRUE(audio->IsPlaying(v));

    audio->Stop(voices[3]);
    EXPECT_FALSE(audio->IsPlaying(voices[3]));
    EXPECT_TRUE(audio->IsPlaying(voices[4]));
    // A new sound may take the freed channel; the old handle must not see it as its own.
    const auto reused = audio->Play(*clip, 1, true);
    EXPECT_TRUE(audio->IsPlaying(reused));
    EXPECT_FALSE(audio->IsPlaying(voices[3]));
    audio->Stop(voices[3]);
    EXPECT_TRUE(audio->IsPlaying(reused)) << "a stale handle stops nothing";

    // Muted and paused voices keep their place.
    audio->SetMuted(true);
    audio->SetPaused(true);
    EXPECT_TRUE(audio->IsPlaying(voices[0]));
    audio->SetPaused(false);
    audio->SetMuted(false);
    audio->StopAll();
    for (auto v : voices)
        EXPECT_FALSE(audio->IsPlaying(v));
}

TEST_F(SdlAudioTest, AShortSoundEndsByItself) {
    ASSERT_TRUE(audio->open()) << SDL_GetError();
    auto clip = Load("short.wav");
    ASSERT_TRUE(clip);
    const auto v = audio->Play(*clip, 1, false);
    EXPECT_TRUE(audio->IsPlaying(v));
    // Waits up to 200 * 10 ms = 2 s for a sound of 0.05 s, and stops waiting as soon as it ends.
    for (int i = 0; i < 200 && audio->IsPlaying(v); ++i)
        SDL_Delay(10);
    EXPECT_FALSE(audio->IsPlaying(v));
}

TEST_F(SdlAudioTest, ClipsOutliveTheBackendSafely) {
    auto clip = Load("long.wav");
    ASSERT_TRUE(clip);
    // Looped, so the sound is still playing when the backend is destroyed. The test passes by
    // getting through both resets without a crash.
    audio->Play(*clip, 1, true);
    audio.reset();  // the mixer closes only once the clip lets go of it
    clip.reset();
}

}  // namespace
