// The game's sound through the real mixer, as the window plays it: SDL's disk output writes what
// the mixer makes to a file, so what a player would hear can be measured.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Unique.h"
#include "engine/device/DataFolder.h"
#include "engine/run/Runtime.h"
#include "game/main/GameManager.h"
#include "game/play/AudioManager.h"
#include "game/player/PlayerManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/support/TempDir.h"

namespace {

// Plays the game for about half a second of real time with the profile's sound settings, doing
// `during` after the first frame; the mixer's output as 16-bit samples.
std::vector<std::int16_t> Record(bool sfx, bool music, const engine::Function<void()>& during) {
    testsupport::TempDir dir;
    const auto output = dir / "mixer.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        std::ofstream(dir / "player_data")
            << R"({"isSfx":)" << (sfx ? "true" : "false") << R"(,"isMusic":)"
            << (music ? "true" : "false") << R"(,"currentSkin":3,"playerAllSkin":[3]})";
        engine::Runtime runtime;
        engine::Resources::Instance().SetRoot(ORBFUSE_TEST_ASSETS);
        engine::DataFolder::Instance().SetPath(dir.path());
        engine::AudioSystem::Instance().SetBackend(
            engine::MakeUnique<platform::SdlAudio>(runtime.log()));
        platform::HeadlessPlatform headless(runtime);
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        GameManager::Init();
        headless.Step();
        during();
        for (int i = 0; i < 30; ++i) {
            headless.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }  // the mixer closes with the runtime, which ends the file
    std::ifstream in(output, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

double Loudness(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(GameSoundTest, TheMixerPlaysWhatTheSettingsAllow) {
    const auto music = Record(true, true, [] {});
    ASSERT_GT(music.size(), 44100u / 4) << "the mixer wrote a quarter of a second at least";
    EXPECT_GT(Loudness(music), 500);

    const auto silent = Record(false, false, [] { AudioManager::Instance()->PlayFuse(); });
    ASSERT_GT(silent.size(), 44100u / 4);
    EXPECT_EQ(Loudness(silent), 0);

    // Effects alone, the music off.
    const auto effect = Record(true, false, [] { AudioManager::Instance()->PlayFuse(); });
    EXPECT_GT(Loudness(effect), 100);
}

}  // namespace
