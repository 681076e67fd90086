/*
 * Checks how sources, clips and the listener behave by reading what a recording backend noted:
 * which clip started, when, at what volume and whether it could be heard. The fixture writes sound
 * files into a temporary folder, points the resource loader at it and puts one listener in the
 * scene. Tests load clips by path, start them through sources, move engine time on with StepFrames
 * or StepSeconds, then compare the source's state with the backend's. Sounds end only as engine
 * time passes, so starts made without a step in between all overlap.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Unique.h"
#include "platform/headless/NullAudio.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SoundFile.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;
using engine::Resources;
using platform::NullAudio;

// A scene with a listener, a few short clips, a broken one, and the null backend to listen in.
class AudioTest : public testsupport::EngineTest {
protected:
    // Beep lasts 0.5 s and Pad 2 s, and the timing checks below depend on both lengths. Beep takes
    // the writer's defaults, which the first test expects to be 22050 Hz and one channel.
    AudioTest() {
        testsupport::WriteWav(root / "Music/Beep.wav", 0.5);
        testsupport::WriteWav(root / "Music/Pad.wav", 2.0, 22050, 2);
        // Has the start of a sound file but nothing decodable after it, so it is found and then
        // fails in decoding, a different path from a missing file.
        Write("Music/Broken.wav", "RIFF....WAVEnot really a sound");
        Write("Music/Notes.txt", "not a clip");
        Resources::Instance().SetRoot(root.path());
        listenerObject = GameObject::Create("Listener");
        listener = listenerObject->AddComponent<AudioListener>();
    }

    // An ofstream does not create folders; without this step the open would fail silently and the
    // file would never exist.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    AudioClip* Clip(const std::string& path) { return Resources::Instance().Load<AudioClip>(path); }
    // Looks the backend up on every call, so after SetBackend it yields the new one. The current
    // backend must be a NullAudio.
    NullAudio& null() { return *AudioSystem::Instance().backendAs<NullAudio>(); }
    // playOnAwake is cleared so that a sound starts only when a test calls Play, which keeps the
    // counts in played() exact. The clip stays null if the path does not load.
    AudioSource* MakeSource(const std::string& name, const std::string& clip, bool loop = false) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = Clip(clip);
        s->loop = loop;
        return s;
    }

    testsupport::TempDir root;
    // Once a test has destroyed the object and run a frame, neither this pointer nor listener may
    // be used.
    GameObject* listenerObject = nullptr;
    AudioListener* listener = nullptr;
};

TEST_F(AudioTest, ClipsLoadByPathWithTheirLength) {
    AudioClip* beep = Clip("Music/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->name, "Beep");
    EXPECT_NEAR(beep->length, 0.5f, 1e-3);
    EXPECT_EQ(beep->channels, 1);
    EXPECT_EQ(beep->frequency, 22050);

    // The folder holds two sounds, one broken file and a text: only the sounds come back.
    std::vector<std::string> names;
    for (AudioClip* c : Resources::Instance().LoadAll<AudioClip>("Music"))
        names.push_back(c->name);
    // Comparing whole vectors pins the order as well as the contents.
    EXPECT_EQ(names, (std::vector<std::string>{"Beep", "Pad"}));
}

TEST_F(AudioTest, NullBackendRecordsWhatWasPlayed) {
    // Moves the clock off zero first, so the recorded start must be frame 3 and 3 / 60 = 0.05 s
    // rather than a default zero.
    StepFrames(3);
    AudioSource* bg = MakeSource("Bg", "Music/Pad", true);
    bg->volume = 0.4f;
    bg->Play();
    ASSERT_EQ(null().played().size(), 1u);
    const NullAudio::Played& p = null().played()[0];
    EXPECT_EQ(p.clip, "Music/Pad");
    EXPECT_FLOAT_EQ(p.volume, 0.4f);
    EXPECT_TRUE(p.loop);
    EXPECT_NEAR(p.time, 3.0 / 60, 1e-9);
    EXPECT_EQ(p.frame, 3);
    EXPECT_TRUE(p.audible);
    EXPECT_TRUE(bg->isPlaying());

    // A loop goes on past its length; a one-off ends with its clip.
    AudioSource* fx = MakeSource("Fx", "Music/Beep");
    fx->Play();
    // Beep is 0.5 s long: at 0.4 s it still sounds, at 0.6 s it is over. Three more seconds take
    // Pad to 3.6 s, past its 2 s, so only looping can keep it going.
    StepSeconds(0.4);
    EXPECT_TRUE(fx->isPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(fx->isPlaying());
    StepSeconds(3);
    EXPECT_TRUE(bg->isPlaying());
    bg->Stop();
    EXPECT_FALSE(bg->isPlaying());
    EXPECT_EQ(null().CountPlayed("Music/Beep"), 1);
}

TEST_F(AudioTest, PlayRestartsTheSourcesOwnClipOnly) {
    AudioSource* a = MakeSource("A", "Music/Pad");
    AudioSource* b = MakeSource("B", "Music/Pad");
    a->Play();
    b->Play();
    a->Play();  // restarts a; b's sound is not touched
    EXPECT_EQ(null().playingCount(), 2);
    EXPECT_TRUE(b->isPlaying());
    // All three starts are recorded although two voices sound, because the restart replaced a's
    // first voice.
    EXPECT_EQ(null().played().size(), 3u);
}

// Fifteen pooled audio points and more, all sounding at once, plus one-shots on one source.
TEST_F(AudioTest, OverlappingEffectsDoNotCutEachOtherOff) {
    std::vector<AudioSource*> points;
    for (int i = 0; i < 20; ++i)
        points.push_back(MakeSource("ASPoint", "Music/Beep"));
    for (AudioSource* p : points)
        p->Play();
    EXPECT_EQ(null().playingCount(), 20);
    for (AudioSource* p : points)
        EXPECT_TRUE(p->isPlaying());

    AudioSource* music = MakeSource("Bg", "Music/Pad");
    music->Play();
    for (int i = 0; i < 3; ++i)
        music->PlayOneShot(Clip("Music/Beep"), 0.5f);
    EXPECT_TRUE(music->isPlaying()) << "one-shots must not interrupt the source's clip";
    // 20 points, the music clip and its 3 one-shots make 24; stopping the music source takes away
    // 4 of them.
    EXPECT_EQ(null().playingCount(), 24);
    EXPECT_FLOAT_EQ(null().played().back().volume, 0.5f);

    // Stop ends the clip and its one-shots, nothing else.
    music->Stop();
    EXPECT_EQ(null().playingCount(), 20);
}

TEST_F(AudioTest, DisabledListenerSilencesEverythingIncludingWhatIsPlaying) {
    AudioSource* bg = MakeSource("Bg", "Music/Pad", true);
    AudioSource* fx = MakeSource("Fx", "Music/Pad");
    bg->Play();
    fx->Play();
    EXPECT_EQ(null().audibleCount(), 2);

    listener->SetEnabled(false);
    EXPECT_TRUE(AudioSystem::Instance().muted());
    EXPECT_EQ(null().audibleCount(), 0) << "sounds already playing fall silent at once";
    EXPECT_TRUE(bg->isPlaying()) << "muted sounds go on unheard";
    // Started while muted, this one-shot is still a live voice, which is why 3 sounds rather than
    // 2 are audible once the listener is back.
    fx->PlayOneShot(Clip("Music/Beep"));
    EXPECT_FALSE(null().played().back().audible);

    listener->SetEnabled(true);
    EXPECT_FALSE(AudioSystem::Instance().muted());
    EXPECT_EQ(null().audibleCount(), 3);

    // A listener on an inactive object hears nothing either, nor does a scene without one.
    listenerObject->SetActive(false);
    EXPECT_TRUE(AudioSystem::Instance().muted());
    listenerObject->SetActive(true);
    EXPECT_FALSE(AudioSystem::Instance().muted());
    engine::Destroy(listenerObject);
    StepFrames(1);
    EXPECT_TRUE(AudioSystem::Instance().muted());
}

TEST_F(AudioTest, MissingOrBrokenClipPlaysNothingAndLogsOnce) {
    struct Case {
        const char* clip;
        const char* logged;
    };
    const Case cases[] = {{"Music/Missing", "not found: Music/Missing"},
                          {"Music/Broken", "could not be decoded: Music/Broken"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        log().ClearCaptured();
        // Two sources ask for the same bad clip, so the single log line expected below shows that
        // a repeated request does not report the failure again.
        AudioSource* s = MakeSource("S", c.clip);
        AudioSource* t = MakeSource("T", c.clip);
        EXPECT_EQ(s->clip, nullptr);
        // Playing with a null clip must be harmless and leave no record in the backend.
        s->Play();
        t->Play();
        EXPECT_FALSE(s->isPlaying());
        std::size_t lines = 0;
        for (const auto& line : log().Captured())
            lines += line.text.find(c.logged) != std::string::npos;
        EXPECT_EQ(lines, 1u);
    }
    EXPECT_TRUE(null().played().empty());
}

TEST_F(AudioTest, PrefabCarriesSourceAndListener) {
    Write("SceneGo/AudioManager.json", R"({
      "name": "AudioManager",
      "components": [{"type": "AudioListener"}],
      "children": [
        {"name": "BgAS", "components": [{"type": "AudioSource", "clip": "Music/Pad",
          "volume": 0.6, "loop": true, "playOnAwake": true}]},
        {"name": "LevelUp", "components": [{"type": "AudioSource", "clip": "Music/Beep",
          "playOnAwake": false}]}
      ]})");
    // Removes the fixture's listener, so that the unmuted state checked later can come only from
    // the one in the prefab.
    engine::Destroy(listenerObject);
    StepFrames(1);
    GameObject* prefab = Resources::Instance().Load<GameObject>("SceneGo/AudioManager");
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(null().played().empty()) << "a prefab never plays";

    GameObject* manager = engine::Instantiate(prefab);
    auto* bg = manager->transform()->Find("BgAS")->gameObject()->GetComponent<AudioSource>();
    auto* levelUp =
        manager->transform()->Find("LevelUp")->gameObject()->GetComponent<AudioSource>();
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(levelUp, nullptr);
    // Equal pointers mean that the path in the prefab resolves to the same shared clip object that
    // a direct load returns.
    EXPECT_EQ(bg->clip, Clip("Music/Pad"));
    EXPECT_FLOAT_EQ(bg->volume, 0.6f);
    EXPECT_TRUE(bg->loop);
    EXPECT_TRUE(bg->isPlaying()) << "playOnAwake starts the music";
    EXPECT_FALSE(levelUp->isPlaying());
    EXPECT_FALSE(AudioSystem::Instance().muted());
    ASSERT_EQ(null().played().size(), 1u);
    EXPECT_TRUE(null().played()[0].audible);

    // Deactivating an object stops its sound; a disabled source cannot start.
    manager->transform()->Find("BgAS")->gameObject()->SetActive(false);
    EXPECT_FALSE(bg->isPlaying());
    levelUp->SetEnabled(false);
    // This source has a valid clip and an active object, so being disabled is the only thing that
    // can hold it back.
    levelUp->Play();
    EXPECT_FALSE(levelUp->isPlaying());
}

TEST_F(AudioTest, VolumeChangeReachesThePlayingClip) {
    AudioSource* bg = MakeSource("Bg", "Music/Pad", true);
    bg->Play();
    // Keeps the voice's handle, so the backend can be asked about this very sound after the
    // source's volume changes.
    const auto voice = null().played().back().voice;
    bg->volume = 0.25f;
    StepFrames(1);
    EXPECT_FLOAT_EQ(null().VolumeOf(voice), 0.25f);
    // Out-of-range volumes are clamped on the way to the backend.
    bg->volume = 3;
    StepFrames(1);
    EXPECT_FLOAT_EQ(null().VolumeOf(voice), 1.0f);
    bg->volume = -1;
    // Clamping is checked on the start path too: Play is called with -1 and records 0 without a
    // frame in between.
    bg->Play();
    EXPECT_FLOAT_EQ(null().played().back().volume, 0.0f);
}

TEST_F(AudioTest, ANewBackendLeavesOldVoicesStaleAndDecodesClipsAgain) {
    AudioSource* bg = MakeSource("Bg", "Music/Pad", true);
    bg->Play();
    // Swapped while bg is sounding: the source still remembers a voice of the old backend, which
    // must not pass for one of the new backend's.
    AudioSystem::Instance().SetBackend(engine::MakeUnique<NullAudio>(runtime()));
    EXPECT_FALSE(bg->isPlaying());
    EXPECT_TRUE(null().played().empty());
    EXPECT_FALSE(null().muted()) << "the listener's state carries over to the new backend";
    // The clip object was loaded before the swap and is not reloaded here, yet it must play on the
    // new backend.
    bg->Play();
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_EQ(null().played().size(), 1u);
}

TEST_F(AudioTest, PauseIsPassedToTheBackend) {
    // No frame is stepped before the check, so the pause has to reach the backend within the call
    // itself.
    runtime().SetPaused(true);
    EXPECT_TRUE(null().paused());
    runtime().SetPaused(false);
    EXPECT_FALSE(null().paused());
}

}  // namespace
